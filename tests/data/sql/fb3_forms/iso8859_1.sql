-- The form matrix, a dialect 3 database of character set ISO8859_1 whose
-- default collation is changed to PT_BR, the file sent in ISO8859_1
-- through an ISO8859_1 session: accented names and texts, the set's
-- collations. Rows as in none.sql; the change of the default stands first,
-- so that once kept it holds for every row after it.

-- form iso8859_1_default_collation_pt_br | kept | fblangref30-ddl-collation-create
ALTER CHARACTER SET ISO8859_1 SET DEFAULT COLLATION PT_BR;
CREATE TABLE F_I_PT (NOME VARCHAR(20), CIDADE VARCHAR(20) COLLATE ISO8859_1);
-- form iso8859_1_names | kept | fblangref30-structure
CREATE TABLE "Ação" ("Código" INTEGER NOT NULL PRIMARY KEY, "Descrição" VARCHAR(30) DEFAULT 'não',
  "Preço" NUMERIC(15,2));
CREATE VIEW "Ações" AS SELECT "Código", "Descrição" FROM "Ação";
CREATE DOMAIN "Situação" AS CHAR(1) CHECK (VALUE IN ('A', 'É'));
COMMENT ON TABLE "Ação" IS 'Ações à venda';
-- form iso8859_1_collations | kept | fblangref30-datatypes-chartypes-collation
CREATE TABLE F_I_COLL (A VARCHAR(10) COLLATE PT_BR, B VARCHAR(10) COLLATE DE_DE, C VARCHAR(10) COLLATE FR_CA,
  D VARCHAR(10) COLLATE ES_ES_CI_AI, E VARCHAR(10) COLLATE PT_PT, F VARCHAR(10) COLLATE ISO8859_1,
  G CHAR(5) COLLATE DA_DA, H BLOB SUB_TYPE TEXT COLLATE FR_FR);
CREATE COLLATION F_I_PT_CI FOR ISO8859_1 FROM PT_BR CASE INSENSITIVE;
CREATE TABLE F_I_OWN (A VARCHAR(10) COLLATE F_I_PT_CI);
-- form iso8859_1_texts | kept | fblangref30-ddl-tbl-default
CREATE EXCEPTION F_I_EX 'Operação inválida: @1';
CREATE TABLE F_I_TEXTS (A VARCHAR(10) DEFAULT 'coração' CHECK (A <> 'ruído'));
SET TERM ^;
CREATE PROCEDURE F_I_P RETURNS (R VARCHAR(20)) AS
BEGIN
  /* saída */
  R = 'Olá, mundo';
  SUSPEND;
END^
SET TERM ;^
