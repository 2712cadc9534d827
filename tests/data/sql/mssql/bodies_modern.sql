-- qor: version=2016
-- Bodies with the forms of newer servers and of the common maintenance
-- scripts: each is read without a message, and links what it uses.
CREATE TABLE dbo.Item (Id int NOT NULL PRIMARY KEY, Name nvarchar(50) NOT NULL, precision int NULL)
GO
CREATE TABLE dbo.Tag (ItemId int NOT NULL, Tag nvarchar(20) NOT NULL)
GO
CREATE TABLE dbo.ItemLog (Id int NOT NULL, At datetime2 NOT NULL)
GO
CREATE FUNCTION dbo.fn_split (@s nvarchar(max)) RETURNS TABLE AS RETURN SELECT value FROM STRING_SPLIT(@s, ',')
GO
CREATE FUNCTION dbo.TagsOf (@id int) RETURNS nvarchar(max)
BEGIN
  RETURN STUFF((SELECT ',' + t.Tag FROM dbo.Tag t WHERE t.ItemId = @id
                FOR XML PATH(''), TYPE).value('.', 'nvarchar(max)'), 1, 1, '')
END
GO
CREATE PROCEDURE dbo.ImportItems @json nvarchar(max) AS
INSERT INTO dbo.Item (Id, Name, precision)
SELECT j.Id, j.Name, j.precision
FROM OPENJSON(@json) WITH (Id int '$.id', Name nvarchar(50) '$.name', precision int) AS j
WHERE CAST(j.Name AS xml).exist('/a') = 0
GO
CREATE PROCEDURE dbo.ItemsAsOf @at datetime2 AS
SELECT i.Id, i.Name, l.At
FROM dbo.Item FOR SYSTEM_TIME AS OF @at i
LEFT JOIN dbo.Tag t
  JOIN dbo.ItemLog l ON l.Id = t.ItemId
  ON t.ItemId = i.Id
CROSS APPLY ::fn_split(i.Name) s
GO
CREATE PROCEDURE dbo.Maintain AS
EXEC sp_configure @configname = 'show advanced options', @configvalue = 1
RECONFIGURE
EXEC sp_configure
UPDATE STATISTICS dbo.Item WITH ROWCOUNT = 1000000, PAGECOUNT = 10000
UPDATE STATISTICS dbo.Item WITH RESAMPLE ON PARTITIONS (1, 2), NORECOMPUTE
ALTER TABLE dbo.ItemLog ADD PERIOD FOR SYSTEM_TIME (At, At)
ALTER TABLE dbo.ItemLog DROP PERIOD FOR SYSTEM_TIME
SELECT precision FROM dbo.Item ORDER BY precision
GO
