-- Form matrix: the batch separator in every position
-- (docs/t-sql/language-elements/sql-server-utilities-statements-go.md of
-- MicrosoftDocs/sql-docs: GO alone on its line, blanks before it, a count
-- and a "--" comment after it, any case; no server runs here).
-- qor: version=2016
CREATE TABLE dbo.B1 (a int)
GO
CREATE TABLE dbo.B2 (a int)
go
CREATE TABLE dbo.B3 (a int)
   GO
CREATE TABLE dbo.B4 (a int)
GO -- a comment after the separator
CREATE TABLE dbo.B5 (a int);
GO
CREATE PROCEDURE dbo.P_Count AS SELECT a FROM dbo.B1
GO 2
-- A GOTO at a line's start is a statement, not a separator; [GO] is a
-- name.
CREATE PROCEDURE dbo.P_Goto AS
BEGIN
start:
  GOTO start
END
GO
CREATE TABLE [GO] ([GO] int)
GO
-- A GO line inside a block comment or a string literal is part of it.
CREATE PROCEDURE dbo.P_CommentGo AS
/*
GO
*/
SELECT a FROM dbo.B2
GO
CREATE PROCEDURE dbo.P_StringGo AS
SELECT 'first line
GO
' AS s FROM dbo.B3
GO
-- The last batch needs no separator.
CREATE TABLE dbo.B6 (a int)
