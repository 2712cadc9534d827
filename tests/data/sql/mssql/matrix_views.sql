-- Form matrix: CREATE, ALTER and DROP VIEW (docs/t-sql/statements/ of
-- MicrosoftDocs/sql-docs, page named above each row; no server runs here).
-- qor: version=2016
CREATE TABLE dbo.Base (id int NOT NULL PRIMARY KEY, v int NULL)
GO
-- create-view-transact-sql.md: column list, view attributes, WITH CHECK
-- OPTION.
CREATE VIEW dbo.V_Plain AS SELECT id, v FROM dbo.Base
GO
CREATE VIEW dbo.V_Cols (ident, val) AS SELECT id, v FROM dbo.Base
GO
CREATE VIEW dbo.V_Bound WITH SCHEMABINDING, VIEW_METADATA AS SELECT id, v FROM dbo.Base WHERE v > 0
WITH CHECK OPTION
GO
CREATE VIEW dbo.V_Enc WITH ENCRYPTION AS SELECT id FROM dbo.Base
GO
-- create-view-transact-sql.md: an indexed view (clustered index on a
-- schema-bound view).
CREATE UNIQUE CLUSTERED INDEX CX_V_Bound ON dbo.V_Bound (id)
GO
-- create-view-transact-sql.md: CREATE OR ALTER replaces the view.
CREATE OR ALTER VIEW dbo.V_Plain AS SELECT id FROM dbo.Base
GO
-- alter-view-transact-sql.md: today's loss, ALTER VIEW is read as an
-- error (README).
ALTER VIEW dbo.V_Cols (ident) AS SELECT id FROM dbo.Base
GO
-- create-view-transact-sql.md: a view over a view.
CREATE VIEW dbo.V_Over AS SELECT ident FROM dbo.V_Cols
GO
-- drop-view-transact-sql.md: IF EXISTS, several.
CREATE VIEW dbo.V_Drop AS SELECT 1 AS one
GO
DROP VIEW IF EXISTS dbo.V_Drop, dbo.V_NoSuch
GO
