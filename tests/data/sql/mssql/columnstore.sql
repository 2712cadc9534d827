-- qor: version=2016
-- Columnstore indexes (noted, passed over: the model has no place for
-- them) and indexes declared inside CREATE TABLE, of the table or of one
-- column (kept as indexes).
CREATE TABLE dbo.Sales (
  Id bigint NOT NULL,
  SoldOn date NOT NULL INDEX IX_Sales_SoldOn,
  StoreId int NOT NULL INDEX IX_Sales_Store NONCLUSTERED WITH (FILLFACTOR = 90),
  Amount money NOT NULL,
  Region nchar(2) NULL,
  CONSTRAINT PK_Sales PRIMARY KEY NONCLUSTERED (Id),
  INDEX IX_Sales_Store_Day UNIQUE NONCLUSTERED (StoreId, SoldOn DESC) INCLUDE (Amount),
  INDEX IX_Sales_Region (Region) WHERE Region IS NOT NULL,
  INDEX CCI_Sales CLUSTERED COLUMNSTORE
)
GO
CREATE NONCLUSTERED COLUMNSTORE INDEX NCCI_Sales ON dbo.Sales (SoldOn, Amount)
  WHERE SoldOn >= '20200101' WITH (DROP_EXISTING = OFF, COMPRESSION_DELAY = 0)
GO
CREATE CLUSTERED COLUMNSTORE INDEX CCI_History ON dbo.SalesHistory WITH (DATA_COMPRESSION = COLUMNSTORE_ARCHIVE)
GO
CREATE TABLE dbo.AfterColumnstore (Id int NOT NULL INDEX IX_After)
GO
