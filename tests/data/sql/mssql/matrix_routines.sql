-- Form matrix: CREATE, ALTER and DROP PROCEDURE and FUNCTION of each kind
-- (docs/t-sql/statements/ of MicrosoftDocs/sql-docs, page named above
-- each row; no server runs here).
-- qor: version=2016
CREATE TABLE dbo.Items (id int NOT NULL PRIMARY KEY, name nvarchar(50) NULL, price money NULL)
GO
CREATE TYPE dbo.IdList AS TABLE (id int NOT NULL)
GO
-- create-procedure-transact-sql.md: parameters with defaults, OUTPUT,
-- READONLY table-valued, VARYING cursor; procedure options.
CREATE PROCEDURE dbo.P_Params
  @id int,
  @name nvarchar(50) = N'none',
  @price money = NULL OUTPUT,
  @ids dbo.IdList READONLY
AS
SELECT @price = price FROM dbo.Items WHERE id = @id
GO
CREATE PROC dbo.P_Cursor @c CURSOR VARYING OUTPUT AS
SET @c = CURSOR FOR SELECT id FROM dbo.Items
OPEN @c
GO
CREATE PROCEDURE dbo.P_Options WITH RECOMPILE, EXECUTE AS OWNER AS
BEGIN
  SET NOCOUNT ON;
  SELECT id FROM dbo.Items;
END
GO
CREATE PROCEDURE dbo.P_Encrypted (@a int, @b int OUT) WITH ENCRYPTION AS
SELECT @b = @a
GO
CREATE PROCEDURE dbo.P_Replication FOR REPLICATION AS
SELECT 1
GO
-- create-procedure-transact-sql.md: CREATE OR ALTER, and ALTER replaces
-- the definition.
CREATE OR ALTER PROCEDURE dbo.P_Replaced AS SELECT 1
GO
ALTER PROCEDURE dbo.P_Replaced @x int AS SELECT name FROM dbo.Items WHERE id = @x
GO
-- create-function-transact-sql.md: a scalar function with options.
CREATE FUNCTION dbo.F_Scalar (@p money, @rate decimal(5, 2) = 1.0)
RETURNS money
WITH SCHEMABINDING, RETURNS NULL ON NULL INPUT
AS
BEGIN
  RETURN @p * @rate
END
GO
-- create-function-transact-sql.md: an inline table-valued function.
CREATE FUNCTION dbo.F_Inline (@min money) RETURNS TABLE
AS RETURN (SELECT id, price FROM dbo.Items WHERE price >= @min)
GO
-- create-function-transact-sql.md: a multi-statement table-valued
-- function.
CREATE FUNCTION dbo.F_Multi (@n int)
RETURNS @r TABLE (id int PRIMARY KEY, total money NOT NULL)
AS
BEGIN
  INSERT INTO @r (id, total) SELECT id, dbo.F_Scalar(price, 2) FROM dbo.F_Inline(0)
  RETURN
END
GO
-- create-function-transact-sql.md: a CLR function (EXTERNAL NAME).
CREATE FUNCTION dbo.F_Clr (@s nvarchar(4000)) RETURNS nvarchar(4000)
AS EXTERNAL NAME Utils.[Utils.Text].Reverse
GO
-- create-procedure-transact-sql.md: a CLR procedure.
CREATE PROCEDURE dbo.P_Clr @s nvarchar(100) AS EXTERNAL NAME Utils.[Utils.Procs].Run
GO
-- alter-function-transact-sql.md: ALTER FUNCTION replaces it.
ALTER FUNCTION dbo.F_Inline (@min money) RETURNS TABLE
AS RETURN SELECT id FROM dbo.Items WHERE price > @min
GO
-- drop-procedure-transact-sql.md, drop-function-transact-sql.md.
CREATE PROCEDURE dbo.P_Drop AS SELECT 1
GO
CREATE FUNCTION dbo.F_Drop () RETURNS int AS BEGIN RETURN 1 END
GO
DROP PROCEDURE IF EXISTS dbo.P_Drop
GO
DROP FUNCTION dbo.F_Drop
GO
