-- The form matrix, a dialect 3 database of character set WIN1251, the file
-- sent in WIN1251 through a WIN1251 session: Cyrillic names, texts and
-- collations. Rows as in none.sql.

-- form win1251_names | kept | fblangref30-structure
CREATE TABLE "Клиенты" ("Имя" VARCHAR(20) NOT NULL, "Город" VARCHAR(20) DEFAULT 'Москва',
  CONSTRAINT "ПК_Клиенты" PRIMARY KEY ("Имя"));
CREATE INDEX "Клиенты_Город" ON "Клиенты" ("Город");
CREATE VIEW "Москвичи" AS SELECT "Имя" FROM "Клиенты" WHERE "Город" = 'Москва';
CREATE DOMAIN "Сумма" AS NUMERIC(15,2) CHECK (VALUE >= 0);
CREATE SEQUENCE "Счётчик";
CREATE ROLE "Кассир";
GRANT SELECT ON "Клиенты" TO "Кассир";
COMMENT ON TABLE "Клиенты" IS 'Клиенты фирмы';
-- form win1251_collations | kept | fblangref30-datatypes-chartypes-caseinsenstv
CREATE TABLE F_W_COLL (A VARCHAR(20), B VARCHAR(20) COLLATE PXW_CYRL, C VARCHAR(20) COLLATE WIN1251_UA,
  D VARCHAR(20) COLLATE WIN1251, E BLOB SUB_TYPE TEXT COLLATE PXW_CYRL);
CREATE COLLATION "Циферки" FOR WIN1251 FROM PXW_CYRL PAD SPACE;
CREATE COLLATION F_W_NOPAD FOR WIN1251 FROM WIN1251 NO PAD;
CREATE TABLE F_W_OWN (A VARCHAR(10) COLLATE "Циферки", B VARCHAR(10) COLLATE F_W_NOPAD);
-- form win1251_texts | kept | fblangref30-ddl-exception-create
CREATE EXCEPTION F_W_EX 'Запись не найдена';
CREATE TABLE F_W_TEXTS (A VARCHAR(10) DEFAULT 'нет' CHECK (A <> 'плохо'), B COMPUTED BY (A || 'ё'));
SET TERM ^;
CREATE PROCEDURE F_W_P RETURNS (R VARCHAR(20)) AS
BEGIN
  -- выборка
  R = 'Привет';
  SUSPEND;
END^
SET TERM ;^
-- form win1251_default_collation_changed | kept | fblangref30-ddl-collation-create
ALTER CHARACTER SET WIN1251 SET DEFAULT COLLATION PXW_CYRL;
CREATE TABLE F_W_DEFAULT_COLL (A VARCHAR(10));
