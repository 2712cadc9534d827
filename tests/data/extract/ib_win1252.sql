-- A Firebird 3 database in WIN1252 with accented names, descriptions,
-- defaults and literals: western European letters the set holds (ß, é,
-- ñ, ø, œ) and its own characters (€, „, …). This file is UTF-8;
-- the fixture sends it as a WIN1252 client would: in WIN1252, through a
-- WIN1252 session.
CREATE DOMAIN "Währung" AS NUMERIC(10,2) DEFAULT 0 CHECK (VALUE >= 0);
CREATE SEQUENCE "Zähler";
CREATE EXCEPTION "Fehlgeschlagen" 'Überweisung fehlgeschlagen: … zu wenig €';
CREATE ROLE "Kassierer";

CREATE TABLE "Straße" (
  "Nr" INTEGER NOT NULL,
  "Größe" "Währung",
  "Café" VARCHAR(20) DEFAULT 'Crème brûlée',
  "Señal" CHAR(1) DEFAULT 'ñ',
  CONSTRAINT "PK_Straße" PRIMARY KEY ("Nr"),
  CONSTRAINT "Prüfung" CHECK ("Café" <> 'Œuvre'));
CREATE UNIQUE INDEX "Idx_Café" ON "Straße" ("Café");

CREATE VIEW "Übersicht" AS
  SELECT "Nr", "Café" FROM "Straße" WHERE "Größe" > 0 /* nur über null */;

SET TERM ^;
CREATE PROCEDURE "Résumé" ("Größe" NUMERIC(10,2) = 1.5)
RETURNS ("Ergebnis" VARCHAR(40))
AS
BEGIN
  -- „Ergebnis“ in Euro
  "Ergebnis" = 'Größe: ' || "Größe" || ' €';
  IF ("Größe" < 0) THEN
    EXCEPTION "Fehlgeschlagen";
  SUSPEND;
END^
CREATE TRIGGER "Vor Einfügen" FOR "Straße" ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW."Nr" IS NULL) THEN
    NEW."Nr" = NEXT VALUE FOR "Zähler";
  NEW."Café" = COALESCE(NEW."Café", 'Kaffee für Søren');
END^
SET TERM ;^

COMMENT ON TABLE "Straße" IS 'Straßen und Plätze';
COMMENT ON COLUMN "Straße"."Größe" IS 'Größe in m²';
COMMENT ON PROCEDURE "Résumé" IS 'Zusammenfassung';
COMMENT ON EXCEPTION "Fehlgeschlagen" IS 'Wenn es schiefgeht';

GRANT SELECT, UPDATE ("Café") ON "Straße" TO ROLE "Kassierer";
GRANT SELECT ON "Übersicht" TO "Jürgen";
GRANT EXECUTE ON PROCEDURE "Résumé" TO ROLE "Kassierer";
GRANT USAGE ON EXCEPTION "Fehlgeschlagen" TO PROCEDURE "Résumé";
GRANT "Kassierer" TO "Jürgen";
