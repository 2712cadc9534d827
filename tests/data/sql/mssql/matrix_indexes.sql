-- Form matrix: CREATE, ALTER and DROP INDEX (docs/t-sql/statements/ of
-- MicrosoftDocs/sql-docs, page named above each row; no server runs here).
-- qor: version=2016
CREATE TABLE dbo.T (a int NOT NULL, b int NOT NULL, c varchar(20) NULL, d xml NULL,
  CONSTRAINT PK_T PRIMARY KEY (a))
GO
-- create-index-transact-sql.md: UNIQUE, CLUSTERED / NONCLUSTERED, ASC /
-- DESC, INCLUDE, WHERE, WITH options, ON filegroup.
CREATE INDEX IX_T_B ON dbo.T (b)
GO
CREATE UNIQUE NONCLUSTERED INDEX UX_T_BC ON dbo.T (b ASC, c DESC) INCLUDE (a) WHERE c IS NOT NULL
GO
CREATE NONCLUSTERED INDEX IX_T_Opts ON dbo.T (c) WITH (FILLFACTOR = 70, PAD_INDEX = ON, SORT_IN_TEMPDB = ON, ONLINE = ON) ON [PRIMARY]
GO
CREATE TABLE dbo.Heap (x int NOT NULL)
GO
CREATE CLUSTERED INDEX CX_Heap ON dbo.Heap (x DESC)
GO
-- create-index-transact-sql.md: DROP_EXISTING replaces the index of the
-- same name.
CREATE INDEX IX_T_B ON dbo.T (b, c) WITH (DROP_EXISTING = ON)
GO
-- create-xml-index-transact-sql.md: PRIMARY XML INDEX, then a secondary
-- one USING it FOR PATH.
CREATE PRIMARY XML INDEX PXML_T_D ON dbo.T (d)
GO
CREATE XML INDEX SXML_T_D_Path ON dbo.T (d) USING XML INDEX PXML_T_D FOR PATH
GO
-- create-columnstore-index-transact-sql.md: noted and passed over.
CREATE NONCLUSTERED COLUMNSTORE INDEX NCCI_T ON dbo.T (b, c)
GO
-- alter-index-transact-sql.md: today's loss, ALTER INDEX is read as an
-- error (README).
ALTER INDEX IX_T_B ON dbo.T REBUILD WITH (FILLFACTOR = 90)
GO
-- drop-index-transact-sql.md: both forms, IF EXISTS.
CREATE INDEX IX_T_Drop1 ON dbo.T (c)
GO
CREATE INDEX IX_T_Drop2 ON dbo.T (c)
GO
DROP INDEX IX_T_Drop1 ON dbo.T
GO
DROP INDEX IF EXISTS dbo.T.IX_T_Drop2
GO
