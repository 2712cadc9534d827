-- qor: version=2016
-- A system-versioned table: the period columns keep their type and NOT
-- NULL, the period and the versioning are noted, and ALTER TABLE adding
-- and dropping a period changes nothing else.
CREATE TABLE dbo.Price (
  Id int NOT NULL CONSTRAINT PK_Price PRIMARY KEY CLUSTERED,
  Amount decimal(10, 2) NOT NULL,
  ValidFrom datetime2(7) GENERATED ALWAYS AS ROW START HIDDEN NOT NULL,
  ValidTo datetime2(7) GENERATED ALWAYS AS ROW END HIDDEN NOT NULL,
  PERIOD FOR SYSTEM_TIME (ValidFrom, ValidTo)
) WITH (SYSTEM_VERSIONING = ON (HISTORY_TABLE = dbo.PriceHistory))
GO
CREATE TABLE dbo.Rate (Id int NOT NULL PRIMARY KEY, Rate float NOT NULL)
GO
ALTER TABLE dbo.Rate ADD
  SysStart datetime2 GENERATED ALWAYS AS ROW START NOT NULL
    CONSTRAINT DF_Rate_SysStart DEFAULT SYSUTCDATETIME(),
  SysEnd datetime2 GENERATED ALWAYS AS ROW END NOT NULL
    CONSTRAINT DF_Rate_SysEnd DEFAULT CONVERT(datetime2, '9999-12-31 23:59:59.9999999'),
  PERIOD FOR SYSTEM_TIME (SysStart, SysEnd)
GO
ALTER TABLE dbo.Rate SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = dbo.RateHistory))
GO
ALTER TABLE dbo.Rate SET (SYSTEM_VERSIONING = OFF)
GO
ALTER TABLE dbo.Rate DROP PERIOD FOR SYSTEM_TIME
GO
CREATE VIEW dbo.PriceAsOf AS
SELECT p.Id, p.Amount FROM dbo.Price FOR SYSTEM_TIME AS OF '2020-01-01' AS p
GO
CREATE PROCEDURE dbo.PriceHistoryOf @id int, @from datetime2, @to datetime2 AS
SELECT Amount, ValidFrom FROM dbo.Price FOR SYSTEM_TIME BETWEEN @from AND @to WHERE Id = @id
UNION ALL
SELECT Amount, ValidFrom FROM dbo.Price FOR SYSTEM_TIME FROM @from TO @to p2 WHERE p2.Id = @id
UNION ALL
SELECT Amount, ValidFrom FROM dbo.Price FOR SYSTEM_TIME CONTAINED IN (@from, @to) WHERE Id = @id
UNION ALL
SELECT r.Rate, NULL FROM dbo.Rate FOR SYSTEM_TIME ALL AS r
GO
