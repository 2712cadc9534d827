-- sp_rename without a type (docs/relational-databases/system-stored-
-- procedures/sp-rename-transact-sql.md: @objtype defaults to NULL; a
-- column is named table.column or schema.table.column): a name of no
-- object whose table has that column renames the column.
CREATE TABLE dbo.Items (Id int NOT NULL, Code varchar(10), Label varchar(20))
GO
EXEC sp_rename 'Items.Code', 'Sku'
GO
CREATE INDEX IX_Items_Sku ON dbo.Items (Sku)
GO
EXEC sp_rename 'dbo.Items.Label', 'Title'
GO
EXEC sp_rename 'dbo.Items', 'Products'
GO
-- No such column: nothing changes, with a note.
EXEC sp_rename 'Products.Missing', 'Other'
GO
-- A name taken: the server refuses it.
EXEC sp_rename 'Products.Sku', 'Title'
GO
-- A table name taken: the table keeps its name, and what names it too.
CREATE TABLE dbo.Taken (x int)
GO
EXEC sp_rename 'dbo.Products', 'Taken'
GO
-- A view's grants follow it.
CREATE VIEW dbo.V_Items AS SELECT Id FROM dbo.Products
GO
GRANT SELECT ON dbo.V_Items TO public
GO
EXEC sp_rename 'dbo.V_Items', 'V_Products'
GO
