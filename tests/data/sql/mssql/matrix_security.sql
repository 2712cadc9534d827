-- Form matrix: schemas, roles, users and grants as the model keeps them
-- (docs/t-sql/statements/ and
-- docs/relational-databases/system-stored-procedures/ of
-- MicrosoftDocs/sql-docs, page named above each row; no server runs here).
-- qor: version=2016
-- create-schema-transact-sql.md: AUTHORIZATION, and the elements a
-- CREATE SCHEMA holds, made in the new schema ("Objects created by the
-- CREATE SCHEMA statement are created inside the schema that is being
-- created"); the grant's bare name is the new schema's view.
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
-- REVOKE takes out what it names: GRANT OPTION FOR leaves the privilege
-- without the option; a privilege of several; ALL (the five of a table)
-- out of a table's ALL but one revoked; columns out of a column grant;
-- a DENY is revoked as a grant is (revoke-transact-sql.md: "removes a
-- previously granted or denied permission"); TO in place of FROM; a
-- database permission; a revoke of what was never granted changes nothing.
REVOKE GRANT OPTION FOR UPDATE ON Sales.Orders FROM alice CASCADE
GO
REVOKE INSERT ON Sales.Orders FROM Clerks
GO
GRANT ALL ON Sales.Orders TO Auditor
GO
REVOKE DELETE ON OBJECT::Sales.Orders TO Auditor
GO
GRANT SELECT (id, total) ON Sales.Orders TO bob
GO
REVOKE SELECT ON Sales.Orders (total) FROM bob
GO
GRANT UPDATE ON Sales.Orders TO carol
GO
DENY SELECT ON Sales.Orders TO carol
GO
REVOKE SELECT, UPDATE ON Sales.Orders FROM carol AS dbo
GO
GRANT CREATE TABLE TO carol
GO
REVOKE CREATE TABLE FROM carol
GO
REVOKE EXECUTE ON Sales.Orders FROM Clerks
GO
-- sp-droprolemember-transact-sql.md: the membership goes.
EXEC sp_addrolemember 'Clerks', 'bob'
GO
EXEC sp_droprolemember @rolename = 'Clerks', @membername = 'bob'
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
-- revoke-object-permissions-transact-sql.md: columns named of a privilege
-- granted on the whole table; the reference does not say what the server
-- keeps, and the grant stays whole with a note (README).
GRANT SELECT ON Sales.Orders TO dave
GO
REVOKE SELECT (total) ON Sales.Orders FROM dave
GO
