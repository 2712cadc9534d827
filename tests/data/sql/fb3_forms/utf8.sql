-- The form matrix, a dialect 3 database of character set UTF8 read and
-- written through a UTF8 session: columns and domains that take the
-- database's set, texts and names beyond ASCII, the character sets'
-- default collations. Rows as in none.sql.

-- form utf8_default_set_columns | kept | fblangref30-ddl-tbl-character
CREATE TABLE F_U_COLS (A VARCHAR(10), B CHAR(3), C BLOB SUB_TYPE TEXT, D VARCHAR(10) CHARACTER SET UTF8,
  E VARCHAR(10) COLLATE UNICODE_CI, F VARCHAR(10) CHARACTER SET NONE, G CHAR(2) CHARACTER SET OCTETS,
  H BLOB SUB_TYPE TEXT COLLATE UNICODE_CI_AI, I VARCHAR(8191), J NCHAR(4));
-- form utf8_default_set_domains | kept | fblangref30-ddl-domn-typespec
CREATE DOMAIN D_U_NAME AS VARCHAR(30);
CREATE DOMAIN D_U_CI AS VARCHAR(30) COLLATE UNICODE_CI;
CREATE DOMAIN D_U_TEXT AS BLOB SUB_TYPE TEXT SEGMENT SIZE 200;
CREATE TABLE F_U_DOMS (A D_U_NAME, B D_U_CI, C D_U_TEXT, D D_U_NAME COLLATE UNICODE);
-- form utf8_names | kept | fblangref30-structure
CREATE TABLE "Straße" ("Größe" INTEGER, "Überblick" VARCHAR(10), "名前" VARCHAR(5));
CREATE VIEW "Übersicht" AS SELECT "Größe" FROM "Straße";
CREATE DOMAIN "Gewicht" AS NUMERIC(9,3);
CREATE SEQUENCE "Zähler";
CREATE EXCEPTION "Fehler" 'Wert ungültig';
-- form utf8_texts | kept | fblangref30-ddl-tbl-default
CREATE TABLE F_U_TEXTS (A VARCHAR(20) DEFAULT 'grüße', B VARCHAR(20) CHECK (B <> 'ñandú'),
  C COMPUTED BY (A || '€'));
CREATE EXCEPTION F_U_EX 'Ошибка: значение ''@1'' недопустимо';
COMMENT ON TABLE F_U_TEXTS IS 'Комментарий – ünïcödé';
SET TERM ^;
CREATE PROCEDURE F_U_P (S VARCHAR(10) = 'café') RETURNS (R VARCHAR(20)) AS
BEGIN
  /* Überprüfung */
  R = S || ' – ok';
  SUSPEND;
END^
SET TERM ;^
-- form utf8_four_byte_default | kept | fblangref30-datatypes-chartypes-unicode
CREATE TABLE F_U_EMOJI_DEFAULT (A VARCHAR(10) DEFAULT '😀');
-- form utf8_four_byte_check | kept | fblangref30-datatypes-chartypes-unicode
CREATE TABLE F_U_EMOJI_CHECK (B VARCHAR(10) CHECK (B <> '😀'));
-- form utf8_four_byte_comment | kept | fblangref30-datatypes-chartypes-unicode
CREATE TABLE F_U_EMOJI_COMMENT (C INTEGER);
COMMENT ON TABLE F_U_EMOJI_COMMENT IS 'an emoji: 😀';
-- form utf8_four_byte_body | kept | fblangref30-datatypes-chartypes-unicode
SET TERM ^;
CREATE PROCEDURE F_U_EMOJI_P RETURNS (R VARCHAR(10)) AS BEGIN R = '😀'; SUSPEND; END^
SET TERM ;^
-- form utf8_four_byte_name | refused | fblangref30-datatypes-chartypes-unicode
CREATE TABLE "F_U_😀" (D INTEGER);
-- form utf8_collations_created | kept | fblangref30-ddl-collation-create
CREATE COLLATION F_U_CO_NUM FOR UTF8 FROM UNICODE 'NUMERIC-SORT=1';
CREATE COLLATION F_U_CO_CI FOR UTF8 FROM UNICODE_CI PAD SPACE;
CREATE COLLATION "Sortierung" FOR UTF8 FROM UNICODE CASE INSENSITIVE ACCENT INSENSITIVE;
CREATE TABLE F_U_SORTED (A VARCHAR(10) COLLATE F_U_CO_NUM, B VARCHAR(10) COLLATE "Sortierung");
-- form utf8_collation_locale | kept | fblangref30-ddl-collation-specatt
CREATE COLLATION F_U_CO_DE FOR UTF8 FROM UNICODE 'LOCALE=de_DE';
-- form utf8_default_collation_changed | kept | fblangref30-ddl-collation-create
ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE_CI_AI;
CREATE TABLE F_U_DEFAULT_COLL (A VARCHAR(10), B VARCHAR(10) COLLATE UTF8);
-- form other_set_default_collation_changed | kept | fblangref30-ddl-collation-create
ALTER CHARACTER SET WIN1252 SET DEFAULT COLLATION PXW_INTL;
CREATE TABLE F_U_OTHER_COLL (A VARCHAR(10) CHARACTER SET WIN1252);
-- form comment_on_schema | kept | fblangref30-ddl-comment-create
COMMENT ON SCHEMA IS 'Beschreibung – ü';
-- form udf_descriptor_argument_of_another_set | kept | fblangref30-ddl-extfunc-declare
DECLARE EXTERNAL FUNCTION F_U_UDF_DESC VARCHAR(10) CHARACTER SET NONE BY DESCRIPTOR,
  CSTRING(20) CHARACTER SET WIN1252 RETURNS INTEGER BY VALUE
  ENTRY_POINT 'f_desc' MODULE_NAME 'f_udf_module';
