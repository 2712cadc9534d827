-- qor: version=2016
-- ALTER TABLE forms (docs/t-sql/statements/alter-table-transact-sql.md):
-- [WITH {CHECK | NOCHECK}] ADD takes what ADD takes (a column as well as a
-- constraint), and a memory-optimized table's ADD takes an index
-- (<table_index>: INDEX name [NONCLUSTERED] (columns) [ON filegroup],
-- [NONCLUSTERED] HASH (columns) WITH (BUCKET_COUNT = n)).
CREATE TABLE dbo.Orders (Id int NOT NULL CONSTRAINT PK_Orders PRIMARY KEY, CustomerId int)
GO
CREATE TABLE dbo.Customers (Id int NOT NULL CONSTRAINT PK_Customers PRIMARY KEY)
GO
ALTER TABLE dbo.Orders WITH NOCHECK ADD Amount money NULL, Placed datetime NOT NULL DEFAULT GETDATE()
GO
ALTER TABLE dbo.Orders WITH CHECK ADD CONSTRAINT FK_Orders_Customers FOREIGN KEY (CustomerId)
  REFERENCES dbo.Customers (Id)
GO
ALTER TABLE dbo.Orders NOCHECK CONSTRAINT FK_Orders_Customers
GO
CREATE TABLE dbo.Sessions (
  Id int NOT NULL CONSTRAINT PK_Sessions PRIMARY KEY NONCLUSTERED,
  UserId int NOT NULL,
  Started datetime2 NOT NULL
) WITH (MEMORY_OPTIMIZED = ON, DURABILITY = SCHEMA_AND_DATA)
GO
ALTER TABLE dbo.Sessions ADD INDEX IX_Sessions_User (UserId)
GO
ALTER TABLE dbo.Sessions ADD INDEX IX_Sessions_Started NONCLUSTERED (Started DESC), Ended datetime2 NULL
GO
ALTER TABLE dbo.Sessions ADD INDEX IX_Sessions_Hash HASH (UserId) WITH (BUCKET_COUNT = 1024)
GO
