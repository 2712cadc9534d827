-- qor: version=2016
-- A memory-optimized schema: hash keys and indexes are kept as
-- nonclustered ones, what has no place in the model is noted, and nothing
-- after it is lost.
CREATE TABLE dbo.SessionState (
  SessionId uniqueidentifier NOT NULL
    CONSTRAINT PK_SessionState PRIMARY KEY NONCLUSTERED HASH WITH (BUCKET_COUNT = 1048576),
  UserId int NOT NULL INDEX IX_SessionState_User NONCLUSTERED,
  Created datetime2(3) NOT NULL,
  Payload varbinary(8000) NULL,
  INDEX IX_SessionState_Created NONCLUSTERED (Created DESC),
  INDEX IX_SessionState_UserHash NONCLUSTERED HASH (UserId) WITH (BUCKET_COUNT = 65536)
) WITH (MEMORY_OPTIMIZED = ON, DURABILITY = SCHEMA_ONLY)
GO
CREATE TABLE dbo.Cart (
  CartId int IDENTITY(1, 1) NOT NULL PRIMARY KEY NONCLUSTERED HASH WITH (BUCKET_COUNT = 1024),
  SessionId uniqueidentifier NOT NULL,
  CONSTRAINT UQ_Cart_Session UNIQUE NONCLUSTERED HASH (SessionId) WITH (BUCKET_COUNT = 1024)
) WITH (MEMORY_OPTIMIZED = ON, DURABILITY = SCHEMA_AND_DATA)
GO
CREATE TYPE dbo.IdList AS TABLE (
  Id int NOT NULL PRIMARY KEY NONCLUSTERED HASH WITH (BUCKET_COUNT = 64)
) WITH (MEMORY_OPTIMIZED = ON)
GO
CREATE PROCEDURE dbo.CartCount @session uniqueidentifier
WITH NATIVE_COMPILATION, SCHEMABINDING
AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english')
  SELECT COUNT(*) FROM dbo.Cart WHERE SessionId = @session
END
GO
CREATE TABLE dbo.AfterMemory (Id int NOT NULL)
GO
