-- A chain of migrations read top to bottom: the model is the state the
-- last one leaves, as on the server.
CREATE TABLE dbo.Customer (
  Id int NOT NULL CONSTRAINT PK_Customer PRIMARY KEY,
  Name nvarchar(50) NULL,
  Legacy int NULL
)
GO
CREATE TABLE dbo.Orders (
  Id int NOT NULL CONSTRAINT PK_Orders PRIMARY KEY,
  CustomerId int NOT NULL,
  CONSTRAINT FK_Orders_Customer FOREIGN KEY (CustomerId) REFERENCES dbo.Customer (Id)
)
GO
CREATE TABLE dbo.Scratch (a int CONSTRAINT DF_Scratch_a DEFAULT 0)
GO
CREATE INDEX IX_Scratch ON dbo.Scratch (a)
GO
CREATE TABLE dbo.Staging (Id int NOT NULL, Code char(3))
GO
CREATE INDEX IX_Staging_Code ON dbo.Staging (Code)
GO
CREATE VIEW dbo.V_Customer AS SELECT Id, Name FROM dbo.Customer
GO
CREATE PROCEDURE dbo.GetCustomer @id int AS SELECT Name FROM dbo.Customer WHERE Id = @id
GO
GRANT EXECUTE ON dbo.GetCustomer TO public
GO
GRANT SELECT ON dbo.Scratch TO public
GO
-- Second migration.
CREATE OR ALTER PROCEDURE dbo.GetCustomer @id int AS SELECT Id, Name FROM dbo.V_Customer WHERE Id = @id
GO
IF OBJECT_ID('dbo.V_Customer') IS NOT NULL DROP VIEW dbo.V_Customer
GO
CREATE VIEW dbo.V_Customer AS
SELECT c.Id, c.Name, o.Id AS OrderId FROM dbo.Customer c JOIN dbo.Orders o ON o.CustomerId = c.Id
GO
ALTER TABLE dbo.Customer DROP COLUMN Legacy
GO
ALTER TABLE dbo.Orders DROP CONSTRAINT FK_Orders_Customer
GO
ALTER TABLE dbo.Orders ADD CONSTRAINT FK_Orders_Customer FOREIGN KEY (CustomerId)
  REFERENCES dbo.Customer (Id) ON DELETE CASCADE
GO
IF COL_LENGTH('dbo.Customer', 'Name') IS NULL
  ALTER TABLE dbo.Customer ADD Name nvarchar(100) NULL
GO
ALTER TABLE dbo.Customer ADD Email nvarchar(200) NULL
GO
DROP TABLE dbo.Scratch
GO
CREATE FUNCTION dbo.F_Old () RETURNS int AS BEGIN RETURN 1 END
GO
DROP FUNCTION IF EXISTS dbo.F_Old
GO
-- Third migration.
ALTER PROCEDURE dbo.GetCustomer @id int, @name nvarchar(50) OUTPUT AS
SELECT @name = Name FROM dbo.V_Customer WHERE Id = @id
GO
CREATE TRIGGER dbo.TR_Orders ON dbo.Orders AFTER INSERT AS SELECT 1
GO
ALTER TRIGGER dbo.TR_Orders ON dbo.Orders AFTER INSERT, UPDATE AS
UPDATE dbo.Customer SET Name = Name
GO
EXEC sp_rename 'dbo.Orders.CustomerId', 'CustId', 'COLUMN'
GO
EXEC sp_rename @objname = 'dbo.Staging', @newname = 'Archive'
GO
EXEC sp_rename N'dbo.Archive.IX_Staging_Code', N'IX_Archive_Code', N'INDEX'
GO
CREATE TABLE dbo.Customer (Id int)
GO
CREATE INDEX IX_Orders_Cust ON dbo.Orders (CustId)
GO
CREATE INDEX IX_Orders_Cust ON dbo.Orders (CustId, Id) WITH (DROP_EXISTING = ON)
GO
