-- qor: roundtrip-except=DBO.P_NOBODY,DBO.F_NOBODY,DBO.V_NOBODY,DBO.TR_NOBODY
-- A routine or view header that ends at GO is refused by the server; the
-- next batch is still run (docs/t-sql/language-elements/sql-server-
-- utilities-statements-go.md: each batch is sent on its own), so here it
-- is still read.
CREATE PROCEDURE dbo.P_NoBody
GO
CREATE TABLE dbo.AfterProcedure (a int)
GO
CREATE FUNCTION dbo.F_NoBody (@a int) RETURNS int
GO
CREATE TABLE dbo.AfterFunction (a int)
GO
CREATE VIEW dbo.V_NoBody
GO
CREATE TABLE dbo.AfterView (a int)
GO
CREATE TRIGGER dbo.TR_NoBody ON dbo.AfterView AFTER INSERT
GO
CREATE TABLE dbo.AfterTrigger (a int)
GO
