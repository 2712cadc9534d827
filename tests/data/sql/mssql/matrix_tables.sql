-- Form matrix: CREATE, ALTER and DROP TABLE, every column, constraint and
-- index form a table declares. Each row is a form of the reference page
-- named above it (MicrosoftDocs/sql-docs, docs/t-sql/statements/); no
-- server runs here, so that page is each row's judge. Rows that are not
-- kept today show their loss in the dump and are named in the README.
-- qor: version=2016
-- create-table-transact-sql.md: <column_definition> data types, NULL /
-- NOT NULL, COLLATE, DEFAULT, IDENTITY, ROWGUIDCOL, SPARSE, FILESTREAM.
CREATE TABLE dbo.Cols (
  c_id int IDENTITY(100, 5) NOT FOR REPLICATION NOT NULL,
  c_dec decimal(9, 3) NULL,
  c_name nvarchar(40) COLLATE Latin1_General_CS_AS NOT NULL,
  c_named_default int CONSTRAINT DF_Cols_Named DEFAULT 7,
  c_default_expr datetime2(3) DEFAULT SYSDATETIME(),
  c_guid uniqueidentifier ROWGUIDCOL NOT NULL DEFAULT NEWSEQUENTIALID(),
  c_sparse varchar(10) SPARSE NULL,
  c_max varbinary(max) NULL,
  c_user dbo.Phone NULL,
  c_xml xml NULL,
  c_time time(0)
)
GO
-- create-table-transact-sql.md: <computed_column_definition>, PERSISTED
-- and NOT NULL after it.
CREATE TABLE dbo.Computed (
  a int NOT NULL,
  b int NOT NULL,
  s AS a + b,
  p AS (a * b) PERSISTED NOT NULL
)
GO
-- create-table-transact-sql.md: <column_constraint>, every kind on a column.
CREATE TABLE dbo.Parent (
  id int NOT NULL CONSTRAINT PK_Parent PRIMARY KEY CLUSTERED,
  code char(4) NOT NULL CONSTRAINT UQ_Parent_Code UNIQUE NONCLUSTERED,
  qty int CHECK (qty >= 0)
)
GO
CREATE TABLE dbo.Child (
  id int PRIMARY KEY NONCLUSTERED,
  parent_id int NOT NULL CONSTRAINT FK_Child_Parent FOREIGN KEY REFERENCES dbo.Parent (id) ON DELETE CASCADE ON UPDATE NO ACTION,
  parent_code char(4) REFERENCES dbo.Parent (code) ON DELETE SET NULL,
  n int CONSTRAINT CK_Child_N CHECK NOT FOR REPLICATION (n <> 0)
)
GO
-- create-table-transact-sql.md: <table_constraint>, each kind at table
-- level, with its options and filegroup.
CREATE TABLE dbo.Keys (
  a int NOT NULL,
  b int NOT NULL,
  c int NULL,
  d int NULL,
  CONSTRAINT PK_Keys PRIMARY KEY NONCLUSTERED (a ASC, b DESC) WITH (FILLFACTOR = 80) ON [PRIMARY],
  CONSTRAINT UQ_Keys_C UNIQUE CLUSTERED (c),
  CONSTRAINT FK_Keys_Parent FOREIGN KEY (d) REFERENCES dbo.Parent (id) ON DELETE SET DEFAULT ON UPDATE CASCADE NOT FOR REPLICATION,
  CONSTRAINT CK_Keys CHECK (a < b AND c IS NULL OR d > 0),
  CHECK (b > 0)
) ON [PRIMARY]
GO
-- create-table-transact-sql.md: <table_index> and a column's INDEX
-- (SQL Server 2014 on).
CREATE TABLE dbo.Inline (
  a int NOT NULL INDEX IX_Inline_A NONCLUSTERED,
  b int NOT NULL,
  c varchar(10),
  INDEX IX_Inline_BC NONCLUSTERED (b, c DESC),
  INDEX IX_Inline_Filtered UNIQUE NONCLUSTERED (c) WHERE c IS NOT NULL
)
GO
-- create-table-transact-sql.md: MASKED WITH (FUNCTION = ...) and
-- ENCRYPTED WITH (...) before NULL / NOT NULL: the option is noted (the
-- model has no place for it), the nullability after it kept.
CREATE TABLE dbo.Masked (
  m varchar(10) MASKED WITH (FUNCTION = 'default()') NOT NULL,
  after_mask int NOT NULL,
  e char(11) COLLATE Latin1_General_BIN2 ENCRYPTED WITH (COLUMN_ENCRYPTION_KEY = CEK1, ENCRYPTION_TYPE = DETERMINISTIC, ALGORITHM = 'AEAD_AES_256_CBC_HMAC_SHA_256') NOT NULL,
  n varchar(20) MASKED WITH (FUNCTION = 'partial(1, "xx", 0)') NULL
)
GO
-- create-table-transact-sql.md: IDENTITY NOT FOR REPLICATION, without
-- seed and increment; alter-table-transact-sql.md: ALTER COLUMN ... DROP
-- and ADD NOT FOR REPLICATION.
CREATE TABLE dbo.Replicated (
  a int IDENTITY NOT FOR REPLICATION,
  b int NOT NULL,
  c bigint IDENTITY(1, 1) NOT FOR REPLICATION NOT NULL
)
GO
ALTER TABLE dbo.Replicated ALTER COLUMN a DROP NOT FOR REPLICATION
GO
ALTER TABLE dbo.Replicated ALTER COLUMN a ADD NOT FOR REPLICATION
GO
ALTER TABLE dbo.Replicated ALTER COLUMN c DROP NOT FOR REPLICATION
GO
-- alter-table-transact-sql.md: ADD column, ADD constraint, ADD several.
CREATE TABLE dbo.Altered (id int NOT NULL, old_col int, gone int, typed smallint)
GO
ALTER TABLE dbo.Altered ADD added varchar(20) NULL CONSTRAINT DF_Altered_Added DEFAULT ('x')
GO
ALTER TABLE dbo.Altered ADD CONSTRAINT PK_Altered PRIMARY KEY (id), more int NULL, CHECK (more > 0)
GO
-- alter-table-transact-sql.md: ALTER COLUMN new type, collation and NULL.
ALTER TABLE dbo.Altered ALTER COLUMN typed bigint NOT NULL
GO
ALTER TABLE dbo.Altered ALTER COLUMN added varchar(30) COLLATE Latin1_General_BIN NULL
GO
-- alter-table-transact-sql.md: DROP COLUMN, DROP CONSTRAINT, IF EXISTS.
ALTER TABLE dbo.Altered DROP COLUMN gone
GO
ALTER TABLE dbo.Altered DROP CONSTRAINT DF_Altered_Added
GO
ALTER TABLE dbo.Altered DROP COLUMN IF EXISTS no_such_col
GO
-- alter-table-transact-sql.md: WITH CHECK / NOCHECK ADD a key, then
-- CHECK / NOCHECK CONSTRAINT.
ALTER TABLE dbo.Altered WITH NOCHECK ADD CONSTRAINT FK_Altered_Parent FOREIGN KEY (more) REFERENCES dbo.Parent (id)
GO
ALTER TABLE dbo.Altered NOCHECK CONSTRAINT FK_Altered_Parent
GO
ALTER TABLE dbo.Altered WITH CHECK CHECK CONSTRAINT ALL
GO
-- alter-table-transact-sql.md: ADD DEFAULT ... FOR column.
ALTER TABLE dbo.Altered ADD CONSTRAINT DF_Altered_Old DEFAULT (0) FOR old_col
GO
-- alter-table-transact-sql.md: ENABLE / DISABLE TRIGGER, SET (LOCK_ESCALATION).
ALTER TABLE dbo.Altered DISABLE TRIGGER ALL
GO
ALTER TABLE dbo.Altered SET (LOCK_ESCALATION = AUTO)
GO
-- alter-table-transact-sql.md: WITH NOCHECK ADD a column.
ALTER TABLE dbo.Altered WITH NOCHECK ADD late int NULL
GO
-- alter-table-transact-sql.md: ADD INDEX of a memory-optimized table.
CREATE TABLE dbo.InMemory (id int NOT NULL PRIMARY KEY NONCLUSTERED, v int NOT NULL) WITH (MEMORY_OPTIMIZED = ON)
GO
ALTER TABLE dbo.InMemory ADD INDEX IX_InMemory_V NONCLUSTERED (v)
GO
-- sp-rename-transact-sql.md (docs/relational-databases/
-- system-stored-procedures/): a column renamed without 'COLUMN'.
EXEC sp_rename 'dbo.Altered.more', 'most'
GO
-- drop-table-transact-sql.md: DROP TABLE [IF EXISTS] several.
CREATE TABLE dbo.Dropped1 (a int)
GO
CREATE TABLE dbo.Dropped2 (a int)
GO
DROP TABLE IF EXISTS dbo.Dropped1, dbo.Dropped2
GO
-- create-table-transact-sql.md: a temporary table (#) is no object of the
-- database; a global one (##) is kept.
CREATE TABLE #Local (a int)
GO
CREATE TABLE ##Global (a int)
GO
