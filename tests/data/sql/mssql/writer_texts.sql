-- qor: version=2016
-- What our writer must say for its script to read back the same.
-- A sequence's MINVALUE: left out, a CYCLE sequence restarts at its type's
-- minimum (docs/t-sql/statements/create-sequence-transact-sql.md).
CREATE SEQUENCE dbo.Ticket AS int START WITH 1 INCREMENT BY 1 MINVALUE 1 MAXVALUE 999 CYCLE
GO
CREATE SEQUENCE dbo.Countdown AS bigint START WITH 100 INCREMENT BY -1 MINVALUE 0 MAXVALUE 100
GO
-- A natively compiled procedure's parameters may be NOT NULL, before the
-- default (docs/t-sql/statements/create-procedure-transact-sql.md:
-- @parameter data_type [ NULL | NOT NULL ] [ = default ] [ OUT | OUTPUT ]).
CREATE TABLE dbo.Accounts (Id int NOT NULL PRIMARY KEY NONCLUSTERED, Balance money NOT NULL)
  WITH (MEMORY_OPTIMIZED = ON)
GO
CREATE PROCEDURE dbo.P_Native @Id int NOT NULL, @Amount money NOT NULL = 0, @Note nvarchar(20) = NULL
WITH NATIVE_COMPILATION, SCHEMABINDING
AS BEGIN ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english')
  UPDATE dbo.Accounts SET Balance = Balance + @Amount WHERE Id = @Id
END
GO
-- An index on a partition scheme keeps the scheme's name as written
-- (docs/t-sql/statements/create-index-transact-sql.md, ON
-- partition_scheme_name (column_name)).
CREATE TABLE dbo.Events (Id int NOT NULL, Happened date NOT NULL)
GO
CREATE INDEX IX_Events_Happened ON dbo.Events (Happened) ON psByYear (Happened)
GO
CREATE INDEX IX_Events_Id ON dbo.Events (Id) ON [ps Mixed Case] (Happened)
GO
