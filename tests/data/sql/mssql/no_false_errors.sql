-- Script statements the server takes that were read as errors. Each
-- batch reads without an error (notes name what the model has no place
-- for), and what follows it is read. No server runs here: each form's
-- validity is that of the reference page named beside it
-- (MicrosoftDocs/sql-docs).
CREATE TABLE dbo.Sales (Id int NOT NULL, Cat varchar(10), Email varchar(50) NULL)
GO
-- docs/t-sql/language-elements/while-transact-sql.md: BEGIN on the WHILE
-- line, after a DECLARE and after a query.
DECLARE @i int = 0
WHILE (@i < 3) BEGIN
  SET @i = @i + 1
END
GO
SELECT 1 AS one
WHILE (1 = 0) BEGIN
  PRINT 'never'
END
CREATE TABLE dbo.AfterWhile (a int)
GO
-- docs/t-sql/statements/alter-table-transact-sql.md: ALTER COLUMN
-- { ADD | DROP } MASKED [ WITH ( FUNCTION = '...' ) ], and a new type with
-- its mask.
ALTER TABLE dbo.Sales ALTER COLUMN Email ADD MASKED WITH (FUNCTION = 'email()')
GO
ALTER TABLE dbo.Sales ALTER COLUMN Email DROP MASKED
GO
ALTER TABLE dbo.Sales ALTER COLUMN Cat varchar(20) MASKED WITH (FUNCTION = 'default()')
GO
-- docs/t-sql/statements/drop-security-policy-transact-sql.md
DROP SECURITY POLICY IF EXISTS dbo.SalesFilter
GO
DROP SECURITY POLICY dbo.SalesFilter
GO
-- docs/t-sql/statements/alter-resource-governor-transact-sql.md
ALTER RESOURCE GOVERNOR WITH (CLASSIFIER_FUNCTION = dbo.Classifier)
GO
ALTER RESOURCE GOVERNOR RECONFIGURE
GO
-- docs/t-sql/statements/drop-resource-pool-transact-sql.md
DROP RESOURCE POOL BigPool
GO
-- docs/t-sql/statements/create-database-transact-sql.md: a filegroup
-- CONTAINS MEMORY_OPTIMIZED_DATA or FILESTREAM.
CREATE DATABASE Shop
ON PRIMARY (NAME = shop_data, FILENAME = 'c:\data\shop.mdf'),
FILEGROUP shop_mod CONTAINS MEMORY_OPTIMIZED_DATA (NAME = shop_mod1, FILENAME = 'c:\data\shop_mod1'),
FILEGROUP shop_fs CONTAINS FILESTREAM DEFAULT (NAME = shop_fs1, FILENAME = 'c:\data\shop_fs1')
LOG ON (NAME = shop_log, FILENAME = 'c:\data\shop_log.ldf')
GO
-- alter-schema-transact-sql.md, alter-user-transact-sql.md,
-- alter-authorization-transact-sql.md: passed over with a note, as the
-- parser's table of ALTER statements meant (their words are keywords).
CREATE SCHEMA Staging
GO
ALTER SCHEMA Staging TRANSFER dbo.Sales
GO
ALTER USER bob WITH DEFAULT_SCHEMA = Staging
GO
ALTER AUTHORIZATION ON SCHEMA::Staging TO dbo
GO
CREATE TABLE dbo.AfterAll (a int)
GO
