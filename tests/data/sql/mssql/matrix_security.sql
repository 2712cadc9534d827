-- Form matrix: schemas, roles, users and grants as the model keeps them
-- (docs/t-sql/statements/ and
-- docs/relational-databases/system-stored-procedures/ of
-- MicrosoftDocs/sql-docs, page named above each row; no server runs here).
-- qor: version=2016
-- create-schema-transact-sql.md: AUTHORIZATION, and the elements a
-- CREATE SCHEMA holds. Today's loss: the elements are made in dbo, not in
-- the new schema (README).
CREATE SCHEMA Sales AUTHORIZATION dbo
GO
CREATE SCHEMA Hr
  CREATE TABLE Staff (id int NOT NULL, name nvarchar(40) NULL)
  CREATE VIEW StaffNames AS SELECT name FROM Staff
  GRANT SELECT ON StaffNames TO public
GO
CREATE TABLE Sales.Orders (id int NOT NULL, total money NULL)
GO
-- alter-schema-transact-sql.md: TRANSFER. Today's loss: passed over with
-- a note, the object stays where it was (README).
ALTER SCHEMA Sales TRANSFER Hr.Staff
GO
-- drop-schema-transact-sql.md
CREATE SCHEMA Tmp
GO
DROP SCHEMA IF EXISTS Tmp
GO
-- sp-addrole-transact-sql.md, sp-addapprole-transact-sql.md,
-- sp-grantdbaccess-transact-sql.md, sp-addrolemember-transact-sql.md:
-- the forms roles and users are kept from.
EXEC sp_addrole 'Clerks'
GO
EXEC sp_addapprole 'Reporting', 'secret'
GO
EXEC sp_grantdbaccess 'DOMAIN\alice', 'alice'
GO
EXEC sp_addrolemember 'Clerks', 'alice'
GO
-- create-role-transact-sql.md, create-user-transact-sql.md,
-- alter-role-transact-sql.md: read, not kept (README).
CREATE ROLE Auditors AUTHORIZATION dbo
GO
CREATE USER bob WITHOUT LOGIN WITH DEFAULT_SCHEMA = Sales
GO
ALTER ROLE Auditors ADD MEMBER bob
GO
-- grant-object-permissions-transact-sql.md: object and column
-- privileges, WITH GRANT OPTION, AS; deny-object-permissions-transact-sql.md;
-- revoke-object-permissions-transact-sql.md with CASCADE.
GRANT SELECT, INSERT, UPDATE, DELETE ON Sales.Orders TO Clerks
GO
GRANT UPDATE (total) ON OBJECT::Sales.Orders TO alice WITH GRANT OPTION
GO
GRANT REFERENCES ON Sales.Orders TO Reporting
GO
DENY DELETE ON Sales.Orders TO Reporting
GO
-- Today's loss: REVOKE changes nothing of the model, so the privileges
-- it takes back stay (README).
REVOKE GRANT OPTION FOR UPDATE ON Sales.Orders FROM alice CASCADE
GO
REVOKE INSERT ON Sales.Orders FROM Clerks
GO
-- grant-schema-permissions-transact-sql.md: a schema securable.
GRANT SELECT ON SCHEMA::Sales TO Clerks
GO
-- grant-database-permissions-transact-sql.md: statement privileges.
GRANT CREATE TABLE, CREATE VIEW TO Clerks
GO
-- grant-transact-sql.md: a privilege the model has no member for, beside
-- one it has (README).
GRANT ALTER, SELECT ON Sales.Orders TO Reporting
GO
