-- The form matrix, a SQL dialect 1 database of character set NONE: DATE is
-- a timestamp, NUMERIC and DECIMAL beyond nine digits are stored as DOUBLE
-- PRECISION, double quotes enclose strings. Rows as in none.sql.

-- form d1_date | kept | fblangref30-datatypes-datetime
CREATE TABLE F_D1_DATES (A DATE, B TIMESTAMP, C DATE DEFAULT "NOW", D DATE DEFAULT "TODAY",
  E TIMESTAMP DEFAULT CURRENT_TIMESTAMP);
-- form d1_numerics | kept | fblangref30-dtyp-tbl-realnums
CREATE TABLE F_D1_NUMS (A NUMERIC(15,2), B DECIMAL(10), C NUMERIC(9,2), D NUMERIC(4,1),
  E DECIMAL(18,4), F DOUBLE PRECISION, G INTEGER, H SMALLINT, I FLOAT, J NUMERIC);
-- form d1_double_quoted_strings | kept | fblangref30-datatypes-datetime
CREATE TABLE F_D1_STRINGS (A VARCHAR(20) DEFAULT "none", B CHAR(3) CHECK (B <> "bad"),
  C VARCHAR(10) DEFAULT 'single');
-- form d1_domains | kept | fblangref30-ddl-domn-create
CREATE DOMAIN D_D1_AMOUNT AS NUMERIC(15,2) DEFAULT 0 CHECK (VALUE >= 0);
CREATE DOMAIN D_D1_WHEN AS DATE DEFAULT "NOW";
CREATE DOMAIN D_D1_SMALL AS DECIMAL(4,2);
CREATE TABLE F_D1_DOMS (A D_D1_AMOUNT, B D_D1_WHEN, C D_D1_SMALL);
-- form d1_computed | kept | fblangref30-ddl-tbl-computedby
CREATE TABLE F_D1_COMP (A NUMERIC(15,2), B DATE, C COMPUTED BY (A * 2), D COMPUTED BY (B + 1.5));
-- form d1_arrays | kept | fblangref30-datatypes-array
CREATE TABLE F_D1_ARRS (A INTEGER [3], B DATE [2], C VARCHAR(5) [0:1], D DOUBLE PRECISION [2]);
-- form d1_array_numeric | lost: an array of NUMERIC is written NUMERIC [1:3](15,2), which the engine refuses | fblangref30-datatypes-array
CREATE TABLE F_D1_ARR_NUM (A NUMERIC(15,2) [3]);
-- form d1_routines | kept | fblangref30-ddl-proc-create
CREATE GENERATOR F_D1_GEN;
CREATE TABLE F_D1_ORDERS (ID INTEGER NOT NULL PRIMARY KEY, PLACED DATE, TOTAL NUMERIC(15,2));
SET TERM ^;
CREATE PROCEDURE F_D1_P (AMOUNT NUMERIC(15,2), AT_TIME DATE) RETURNS (ID INTEGER, DUE DATE) AS
BEGIN
  ID = GEN_ID(F_D1_GEN, 1);
  INSERT INTO F_D1_ORDERS (ID, PLACED, TOTAL) VALUES (:ID, :AT_TIME, :AMOUNT);
  DUE = AT_TIME + 1.5;
  SUSPEND;
END^
CREATE TRIGGER F_D1_BI FOR F_D1_ORDERS BEFORE INSERT AS
BEGIN IF (NEW.PLACED IS NULL) THEN NEW.PLACED = "NOW"; END^
SET TERM ;^
-- form d1_bigint | refused | fblangref30-datatypes-bigint
CREATE TABLE F_D1_BIG (A BIGINT);
-- form d1_time | refused | fblangref30-datatypes-time
CREATE TABLE F_D1_TIME (A TIME);
-- form d1_date_literal_keyword | refused | fblangref30-datatypes-date
CREATE TABLE F_D1_DLIT (A DATE DEFAULT DATE '2020-01-01');
