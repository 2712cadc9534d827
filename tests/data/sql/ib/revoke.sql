-- qor: versions=st_Firebird_30
-- A script's REVOKE takes out what it names (Firebird 3 language
-- reference, REVOKE): a privilege of several, a column of a column grant
-- and every column with a privilege revoked whole, ALL, GRANT OPTION FOR
-- (the privilege stays), a role membership and ADMIN OPTION FOR it.
-- Firebird 3 runs this script and its own extract of the database must
-- hold the grants kept here (IbRevoke test).
SET SQL DIALECT 3;
CREATE TABLE T (A INTEGER, B INTEGER);
CREATE ROLE R_CLERK;
CREATE ROLE R_AUDIT;
SET TERM ^ ;
CREATE PROCEDURE P AS BEGIN END^
SET TERM ; ^
GRANT SELECT, INSERT, DELETE ON T TO USER JOE;
REVOKE INSERT ON T FROM USER JOE;
GRANT UPDATE (A, B), REFERENCES (A) ON T TO ANN;
REVOKE UPDATE (B) ON T FROM ANN;
REVOKE REFERENCES ON T FROM ANN;
GRANT ALL ON T TO R_CLERK;
REVOKE ALL ON T FROM R_CLERK;
GRANT SELECT ON T TO PUBLIC WITH GRANT OPTION;
REVOKE GRANT OPTION FOR SELECT ON T FROM PUBLIC;
GRANT EXECUTE ON PROCEDURE P TO USER JOE;
REVOKE EXECUTE ON PROCEDURE P FROM JOE;
GRANT R_CLERK TO JOE;
GRANT R_AUDIT TO ANN WITH ADMIN OPTION;
REVOKE R_CLERK FROM JOE;
REVOKE ADMIN OPTION FOR R_AUDIT FROM ANN;
-- REVOKE ALL ON ALL: every privilege and role of the grantee goes.
GRANT SELECT ON T TO KIM WITH GRANT OPTION;
GRANT UPDATE (A) ON T TO KIM;
GRANT EXECUTE ON PROCEDURE P TO KIM;
GRANT R_CLERK TO KIM;
REVOKE ALL ON ALL FROM KIM;
-- Columns named of a privilege granted on the whole table: the grant
-- stays whole, as Firebird 3 keeps it (IbRevoke test), with a note.
GRANT UPDATE ON T TO EVE;
REVOKE UPDATE (A) ON T FROM EVE;
