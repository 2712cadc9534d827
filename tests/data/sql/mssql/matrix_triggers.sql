-- Form matrix: CREATE, ALTER, ENABLE / DISABLE and DROP TRIGGER of each
-- kind (docs/t-sql/statements/ of MicrosoftDocs/sql-docs, page named
-- above each row; no server runs here).
-- qor: version=2016
CREATE TABLE dbo.Orders (id int NOT NULL PRIMARY KEY, qty int NULL)
GO
CREATE TABLE dbo.Audit (id int NULL, action char(1) NULL)
GO
CREATE VIEW dbo.V_Orders AS SELECT id, qty FROM dbo.Orders
GO
-- create-trigger-transact-sql.md: DML triggers AFTER / FOR, several
-- events, options.
CREATE TRIGGER dbo.TR_Orders_Ins ON dbo.Orders AFTER INSERT AS
INSERT INTO dbo.Audit (id, action) SELECT id, 'I' FROM inserted
GO
CREATE TRIGGER dbo.TR_Orders_Upd ON dbo.Orders WITH EXECUTE AS CALLER FOR UPDATE, DELETE
NOT FOR REPLICATION
AS
BEGIN
  SET NOCOUNT ON
  IF UPDATE(qty) INSERT INTO dbo.Audit (id, action) SELECT id, 'U' FROM deleted
END
GO
-- create-trigger-transact-sql.md: INSTEAD OF on a view.
CREATE TRIGGER dbo.TR_V_Orders ON dbo.V_Orders INSTEAD OF INSERT AS
INSERT INTO dbo.Orders (id, qty) SELECT id, qty FROM inserted
GO
-- create-trigger-transact-sql.md: CREATE OR ALTER, and ALTER TRIGGER
-- replaces the definition.
CREATE OR ALTER TRIGGER dbo.TR_Orders_Ins ON dbo.Orders AFTER INSERT AS
INSERT INTO dbo.Audit (id) SELECT id FROM inserted
GO
ALTER TRIGGER dbo.TR_Orders_Upd ON dbo.Orders AFTER UPDATE AS
SELECT 1
GO
-- create-trigger-transact-sql.md: a DDL trigger ON DATABASE, a logon
-- trigger ON ALL SERVER.
CREATE TRIGGER TR_Ddl ON DATABASE FOR CREATE_TABLE, DROP_TABLE AS
PRINT 'ddl'
GO
CREATE TRIGGER TR_Logon ON ALL SERVER FOR LOGON AS
PRINT 'logon'
GO
-- disable-trigger-transact-sql.md, enable-trigger-transact-sql.md.
DISABLE TRIGGER dbo.TR_Orders_Ins ON dbo.Orders
GO
ENABLE TRIGGER ALL ON dbo.Orders
GO
-- drop-trigger-transact-sql.md: DML and DDL forms.
CREATE TRIGGER dbo.TR_Drop ON dbo.Orders AFTER DELETE AS SELECT 1
GO
DROP TRIGGER IF EXISTS dbo.TR_Drop
GO
CREATE TRIGGER TR_Ddl2 ON DATABASE FOR ALTER_TABLE AS PRINT 'ddl'
GO
-- Today's loss: an error at ON DATABASE / ON ALL SERVER after the
-- trigger is dropped (README).
DROP TRIGGER TR_Ddl2 ON DATABASE
GO
DROP TRIGGER TR_Logon ON ALL SERVER
GO
