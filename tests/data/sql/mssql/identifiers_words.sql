-- qor: version=2016
-- Regular identifiers: letters beyond ASCII, and words the server does
-- not reserve (docs/relational-databases/databases/database-identifiers.md:
-- the first character a letter of the Unicode Standard 3.2, then letters,
-- decimal numbers, @, $, # and _; docs/t-sql/language-elements/
-- reserved-keywords-transact-sql.md: PERIOD is none).
CREATE TABLE dbo.Maße (Größe int NOT NULL, Breite int, 名前 nvarchar(20), Länge int)
GO
CREATE TABLE dbo.顧客 (番号 int NOT NULL PRIMARY KEY, 住所 nvarchar(100))
GO
CREATE INDEX IX_Größe ON dbo.Maße (Größe)
GO
-- PERIOD names a column unless FOR follows it
-- (docs/t-sql/statements/create-table-transact-sql.md,
-- PERIOD FOR SYSTEM_TIME).
CREATE TABLE dbo.Rates (Id int NOT NULL, period int, Amount decimal(9, 2), [Period End] date)
GO
CREATE TABLE dbo.Plans (Id int, Period varchar(7), Later int)
GO
ALTER TABLE dbo.Plans DROP COLUMN Period
GO
ALTER TABLE dbo.Plans ADD period date, Tail int
GO
