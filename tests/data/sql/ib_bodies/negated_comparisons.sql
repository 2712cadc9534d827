-- qor: versions=st_Firebird_25,st_Firebird_30
-- qor: engine=fb3
-- The negated comparisons the engine takes beside != and <>: ^= and ~=
-- (not equal), !<, ^<, ~< (not less) and !>, ^>, ~> (not greater), in a
-- check and in a routine's condition, whose columns are still linked.
CREATE TABLE LIMITS (LO INTEGER, HI INTEGER,
  CONSTRAINT CK_NE CHECK (LO != 1 AND LO ^= 2 AND LO ~= 3),
  CONSTRAINT CK_ORDER CHECK (LO !< 0 AND HI ^> 100 AND HI ~< 200 AND LO !> 300 AND LO ^< 400 AND HI ~> -1));
SET TERM #;
CREATE PROCEDURE P_NEGATED RETURNS (N INTEGER) AS
BEGIN
  N = 0;
  FOR SELECT LO FROM LIMITS WHERE HI ~= LO AND HI^<LO INTO :N DO
    IF (N !> 5 OR N ~> 9) THEN SUSPEND;
END#
SET TERM ;#
