-- A GO line ends a batch only outside comments and quoted texts: the
-- tools read GO as a command on a line of its own, comments allowed on
-- it (docs/t-sql/language-elements/sql-server-utilities-statements-go.md;
-- docs/tools/sqlcmd/sqlcmd-utility.md, -c: "GO" on a line by itself).
-- Each body below holds a GO line the batch does not end at.
CREATE PROCEDURE dbo.P_Comment AS
BEGIN
/* disabled:
GO
CREATE TABLE dbo.NotMade1 (a int)
GO
*/
  SELECT 1
END
GO
CREATE PROCEDURE dbo.P_Nested AS
/* outer /* inner
GO
*/ still the outer comment
GO
CREATE INDEX IX_NotMade ON dbo.T_After (a)
*/
SELECT 2
GO
CREATE PROCEDURE dbo.P_String AS
  PRINT 'usage:
GO
CREATE TABLE dbo.NotMade2 (a int)
'
  DECLARE @s nvarchar(200) = N'it''s
go
CREATE TABLE dbo.NotMade3 (a int)'
  SELECT @s AS "a
GO
"
GO
-- A line comment holds a quote and a comment opener that open nothing.
CREATE PROCEDURE dbo.P_LineComment AS
  SELECT 3 -- it's /* not a comment
GO
CREATE TABLE dbo.T_After (a int, [b GO] int)
GO -- a comment on the GO line
CREATE INDEX IX_After ON dbo.T_After (a)
GO
