-- Body forms the server takes that were read as errors, after which
-- the body's later links were lost. Each body reads without a message and
-- links what its statements use, the statement after the form included
-- (dbo.Later). No server runs here: each form's validity is that of the
-- reference page named beside it (MicrosoftDocs/sql-docs).
CREATE TABLE dbo.Sales (Id int NOT NULL, Yr int, Amt money)
GO
CREATE TABLE dbo.Other (Id int NOT NULL, X int)
GO
CREATE TABLE dbo.Later (Id int)
GO
CREATE FUNCTION dbo.Split (@s varchar(100)) RETURNS TABLE AS RETURN SELECT 1 AS v
GO
-- docs/t-sql/queries/from-using-pivot-and-unpivot.md: the pivoted column
-- named through its source's alias.
CREATE PROCEDURE dbo.P_Pivot AS
SELECT p.[2020], p.[2021] FROM (SELECT s.Yr, s.Amt FROM dbo.Sales s) AS src
PIVOT (SUM(src.Amt) FOR src.Yr IN ([2020], [2021])) AS p
SELECT Id FROM dbo.Later
GO
-- docs/t-sql/queries/from-transact-sql.md: [ ( ] <joined_table> [ ) ]
-- of derived tables; the right side of a JOIN ... ON is itself joined by
-- APPLY.
CREATE PROCEDURE dbo.P_ParenthesisedJoin AS
SELECT a.Id FROM ((SELECT Id FROM dbo.Sales) a JOIN (SELECT Id FROM dbo.Other) b ON a.Id = b.Id)
SELECT Id FROM dbo.Later
GO
CREATE PROCEDURE dbo.P_ApplyInJoin AS
SELECT s.Id FROM dbo.Sales s JOIN dbo.Other o CROSS APPLY dbo.Split(o.X) x ON o.Id = s.Id
SELECT s.Id FROM dbo.Sales s LEFT JOIN dbo.Other o OUTER APPLY dbo.Split(o.X) x ON o.Id = s.Id
SELECT Id FROM dbo.Later
GO
-- docs/relational-databases/system-stored-procedures/sp-executesql-transact-sql.md:
-- a text that opens with the ";" its author puts before WITH.
CREATE PROCEDURE dbo.P_Dynamic AS
EXEC sp_executesql N';WITH c AS (SELECT Id FROM dbo.Sales) SELECT Id FROM c'
SELECT Id FROM dbo.Later
GO
-- docs/t-sql/language-elements/set-operators-union-transact-sql.md and
-- docs/t-sql/queries/top-transact-sql.md: parenthesised terms with their
-- own TOP and ORDER BY, joined by UNION, in a derived table and in IN.
CREATE PROCEDURE dbo.P_TopUnion AS
SELECT d.Id FROM ((SELECT TOP 5 Id FROM dbo.Sales ORDER BY Id) UNION ALL (SELECT TOP 5 Id FROM dbo.Other ORDER BY Id DESC)) d
SELECT Id FROM dbo.Sales WHERE Id IN ((SELECT TOP 5 Id FROM dbo.Sales ORDER BY Id) UNION (SELECT Id FROM dbo.Other))
SELECT Id FROM dbo.Later
GO
