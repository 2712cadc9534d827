-- qor: versions=st_Firebird_30
-- qor: engine=fb3
-- q-quoted strings, whose text may hold quotes and the terminator, in a
-- default, a comment and a body read to its terminator; SET TERM written
-- without a blank on both ends.
CREATE TABLE NOTES (ID INTEGER NOT NULL, TXT VARCHAR(40) DEFAULT q'!n/a, it's!');
COMMENT ON TABLE NOTES IS q'{the notes' table}';
SET TERM ^;
CREATE PROCEDURE ADD_NOTE (T VARCHAR(40)) AS
BEGIN
  INSERT INTO NOTES (ID, TXT) VALUES (1, q'[it's ; END^ done]');
  INSERT INTO NOTES (ID, TXT) VALUES (2, Q'<'>' || :T);
END^
SET TERM ;^
CREATE VIEW V_NOTES AS SELECT ID, TXT || q'(')' AS TXT FROM NOTES;
