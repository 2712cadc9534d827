-- Texts the engine keeps as typed: checks whose stored source begins with
-- the comment above CHECK, defaults with comments and keywords in any
-- case, computed columns with comments and line breaks, and bodies with
-- comments and indents.
create domain D_QTY as integer default /* none yet */ 0 /* checked */ check (value >= 0);
CREATE DOMAIN D_CODE AS VARCHAR(8) -- upper case only
  CHECK (VALUE = UPPER(VALUE));
CREATE TABLE T_TEXTS (
  ID INTEGER NOT NULL PRIMARY KEY,
  QTY D_QTY Default /* own */ 1,
  CODE D_CODE,
  NOTE VARCHAR(20) default
    'x' -- after the value
  ,
  STAMP TIMESTAMP DEFAULT Current_Timestamp,
  A INTEGER,
  /* a positive A */ CHECK (A > 0),
  B INTEGER CONSTRAINT CK_B /* named */ CHECK (B > 1),
  C INTEGER -- on its own line
    CHECK (C > 2),
  TWICE COMPUTED BY (a * 2 /* twice */),
  TAGGED Computed By (
    -- the code and the note
    Code || '-' || Coalesce(Note, 'none')));
ALTER TABLE T_TEXTS ADD
  /* added later */
  CHECK (A < 100);

SET TERM ^;
CREATE PROCEDURE P_TEXTS (X INTEGER = /* one */ 1, Y D_QTY default 2, Z VARCHAR(5) DEFAULT 'z')
RETURNS (R INTEGER)
AS
  -- the sum
  DECLARE S INTEGER;
BEGIN
    S = X + Y; /* indented */
  R = S;
  SUSPEND;
END^
CREATE TRIGGER T_TEXTS_BI FOR T_TEXTS BEFORE INSERT AS
  -- before the block
BEGIN
  NEW.NOTE = COALESCE(NEW.NOTE, 'n');
END^
SET TERM ;^
CREATE VIEW V_TEXTS AS
  /* the positive ones */
  SELECT ID, QTY FROM T_TEXTS WHERE QTY > 0;
