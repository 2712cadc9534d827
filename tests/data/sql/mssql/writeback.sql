-- Forms our own writer once wrote back as something else: checks whose
-- text starts and ends with parentheses of two pairs, a persisted NOT NULL
-- computed column, a CLR type, an index on a partition scheme, grants on a
-- function that returns a table, on a schema and on a type, the
-- database's CONNECT with and without a grantor.
CREATE SCHEMA Sales
GO
CREATE TABLE Sales.Orders (
  Id int NOT NULL,
  Qty int NOT NULL,
  Price money NOT NULL,
  OrderDate date NOT NULL,
  Total AS (Qty * Price) PERSISTED NOT NULL,
  Half AS (Qty / 2),
  CONSTRAINT CK_Orders_Range CHECK ((Qty) > (0) OR (Price) = (0)),
  CHECK ((Qty)=(1))
)
GO
CREATE TYPE dbo.Point EXTERNAL NAME Geometry.[Geometry.Point]
GO
CREATE TYPE dbo.Code FROM varchar(10) NOT NULL
GO
CREATE PARTITION FUNCTION pf_Date (date) AS RANGE RIGHT FOR VALUES ('2020-01-01')
GO
CREATE PARTITION SCHEME ps_Date AS PARTITION pf_Date ALL TO ([PRIMARY])
GO
CREATE INDEX IX_Orders_Date ON Sales.Orders (OrderDate) ON ps_Date (OrderDate)
GO
CREATE FUNCTION Sales.OrdersOf (@Qty int) RETURNS TABLE
AS RETURN (SELECT Id FROM Sales.Orders WHERE Qty = @Qty)
GO
GRANT SELECT ON Sales.OrdersOf TO Reporter
GO
GRANT SELECT, EXECUTE ON SCHEMA::Sales TO Reporter
GO
GRANT REFERENCES ON TYPE::dbo.Code TO Reporter
GO
GRANT EXECUTE ON XML SCHEMA COLLECTION::dbo.Orders TO Reporter
GO
GRANT CONNECT TO Reporter, Clerk
GO
GRANT CONNECT TO Auditor AS dbo
GO
