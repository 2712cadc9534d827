-- Form matrix: identifiers of every class
-- (docs/relational-databases/databases/database-identifiers.md and
-- docs/t-sql/language-elements/reserved-keywords-transact-sql.md of
-- MicrosoftDocs/sql-docs; no server runs here). Regular identifiers take
-- letters of any script, digits, _, @, # and $; delimited ones anything
-- between [ ] (] doubled) or, under QUOTED_IDENTIFIER ON, " " (" doubled);
-- words that are not reserved are regular identifiers.
-- qor: version=2016
CREATE TABLE dbo.Regular (a1 int, _under int, x$y int, x#y int, x@y int)
GO
CREATE TABLE [dbo].[Bracketed Name] ([col with blanks] int, [a]]b] int, [select] int, [1st] int)
GO
SET QUOTED_IDENTIFIER ON
GO
CREATE TABLE "dbo"."Quoted Name" ("quoted ""col""" int, "order" int)
GO
SET QUOTED_IDENTIFIER OFF
GO
-- Words that are not reserved, as names of tables and columns.
CREATE TABLE dbo.Keywords (name int, type int, status int, value int, data int, level int, date int, text int, role int, action int)
GO
-- PERIOD is not reserved: a column of that name.
CREATE TABLE dbo.PeriodCol (id int, period int, after_period int)
GO
-- A letter beyond ASCII in a regular identifier.
CREATE TABLE dbo.Unicode (Größe int, 名前 nvarchar(10), after_unicode int)
GO
-- A delimited name beyond ASCII is kept.
CREATE TABLE dbo.[Ünïcödé] ([Größe] int)
GO
-- A temporary table (#) is no object of the database; a global one (##)
-- is.
CREATE TABLE #scratch (a int)
GO
CREATE TABLE ##shared (a int)
GO
-- Three- and four-part names in a body link nothing of another database
-- or server; a two-part name links the object.
CREATE PROCEDURE dbo.P_Names AS
SELECT a1 FROM dbo.Regular
SELECT x FROM OtherDb.dbo.Regular
SELECT x FROM Srv.OtherDb.dbo.Regular
SELECT [col with blanks] FROM [dbo].[Bracketed Name]
GO
