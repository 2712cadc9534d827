-- Form matrix: CREATE, ALTER and DROP SEQUENCE, TYPE and SYNONYM, and
-- sp_addtype (docs/t-sql/statements/ and
-- docs/relational-databases/system-stored-procedures/ of
-- MicrosoftDocs/sql-docs, page named above each row; no server runs here).
-- qor: version=2016
-- create-sequence-transact-sql.md: every option.
CREATE SEQUENCE dbo.S_Plain
GO
CREATE SEQUENCE dbo.S_Full AS bigint START WITH 10 INCREMENT BY 5 MINVALUE 10 MAXVALUE 1000 NO CYCLE CACHE 20
GO
CREATE SEQUENCE dbo.S_Cycle AS int START WITH 1 INCREMENT BY -1 MINVALUE -100 MAXVALUE 1 CYCLE NO CACHE
GO
CREATE SEQUENCE dbo.S_Ring AS int START WITH 1 INCREMENT BY 1 MINVALUE 1 MAXVALUE 10 CYCLE
GO
CREATE SEQUENCE dbo.S_Dec AS decimal(12, 0) START WITH 1 NO MINVALUE NO MAXVALUE
GO
-- alter-sequence-transact-sql.md: noted and passed over (README).
ALTER SEQUENCE dbo.S_Plain RESTART WITH 100 INCREMENT BY 2
GO
-- drop-sequence-transact-sql.md
CREATE SEQUENCE dbo.S_Drop
GO
DROP SEQUENCE IF EXISTS dbo.S_Drop
GO
-- create-type-transact-sql.md: an alias type FROM a base type, NULL /
-- NOT NULL; a table type with its keys; a CLR type.
CREATE TYPE dbo.Phone FROM varchar(20) NOT NULL
GO
CREATE TYPE dbo.Amount FROM decimal(18, 4) NULL
GO
CREATE TYPE dbo.Rows AS TABLE (id int NOT NULL PRIMARY KEY, name nvarchar(30) NULL, CHECK (id > 0))
GO
CREATE TYPE dbo.Point EXTERNAL NAME Geo.[Geo.Point]
GO
-- sp-addtype-transact-sql.md: the old form of an alias type.
EXEC sp_addtype 'Zip', 'char(5)', 'NOT NULL'
GO
-- drop-type-transact-sql.md
CREATE TYPE dbo.Gone FROM int
GO
DROP TYPE IF EXISTS dbo.Gone
GO
CREATE TABLE dbo.Uses (p dbo.Phone, a dbo.Amount, z Zip, pt dbo.Point NULL, n int DEFAULT (NEXT VALUE FOR dbo.S_Full))
GO
-- create-synonym-transact-sql.md: noted, not kept (README).
CREATE SYNONYM dbo.Syn FOR dbo.Uses
GO
DROP SYNONYM IF EXISTS dbo.Syn
GO
