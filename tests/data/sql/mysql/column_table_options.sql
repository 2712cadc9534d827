-- Column attributes and table options as the server prints them and as
-- they are written by hand: INVISIBLE on any column, WITHOUT SYSTEM
-- VERSIONING, COMPRESSED (with its method too), the engines' options, a
-- MERGE table's UNION with the options after it, and a NEXTVAL default:
-- the database the script is in is left out of it, another one is kept.
USE shop;
CREATE TABLE cols (
  a int,
  b int DEFAULT 3 INVISIBLE,
  c int AS (a + 1) VIRTUAL INVISIBLE,
  d text COMPRESSED CHARACTER SET latin1 DEFAULT NULL,
  e varchar(100) COMPRESSED=zlib NOT NULL,
  f int WITHOUT SYSTEM VERSIONING
) WITH SYSTEM VERSIONING;
CREATE TABLE opts (a int) ENGINE=InnoDB STATS_PERSISTENT=1 STATS_AUTO_RECALC=0
  STATS_SAMPLE_PAGES=20 `PAGE_COMPRESSED`=1 `PAGE_COMPRESSION_LEVEL`=3 STATS_PERSISTENT=0;
CREATE TABLE aria (a int) ENGINE=Aria PAGE_CHECKSUM=1 TRANSACTIONAL=1;
CREATE TABLE m1 (a int) ENGINE=MyISAM;
CREATE TABLE m2 (a int) ENGINE=MyISAM;
CREATE TABLE merged (a int) ENGINE=MRG_MyISAM UNION=(m1, `shop`.`m2`) INSERT_METHOD=LAST;
CREATE TABLE unknown_option (a int) ENCRYPTED=YES;
CREATE SEQUENCE s;
CREATE TABLE seq_defaults (
  a int DEFAULT nextval(`shop`.`s`),
  b int DEFAULT NEXTVAL(other.s),
  c int DEFAULT nextval(s)
);
