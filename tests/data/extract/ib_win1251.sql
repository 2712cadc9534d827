-- A Firebird 3 database in WIN1251 whose names are all quoted Cyrillic:
-- domains, tables, columns, indices, every constraint kind, a view,
-- a procedure, a function, a trigger, a sequence, an exception, a role,
-- a collation, a package and its routines, descriptions, grants on and to
-- them, and Cyrillic comments
-- and literals in bodies, defaults and checks. This file is UTF-8;
-- the fixture sends it as a WIN1251 client would: in WIN1251, through a
-- WIN1251 session.
CREATE COLLATION "Циферки" FOR WIN1251 FROM PXW_CYRL PAD SPACE;
CREATE DOMAIN "Сумма" AS NUMERIC(12,2) DEFAULT 0 CHECK (VALUE >= 0);
CREATE DOMAIN "Имя" AS VARCHAR(40) DEFAULT 'без имени' NOT NULL;
CREATE SEQUENCE "Счётчик";
CREATE EXCEPTION "Ошибка" 'Запись не найдена';
CREATE ROLE "Бухгалтер";

CREATE TABLE "Клиенты" (
  "Код" INTEGER NOT NULL,
  "Имя клиента" "Имя",
  "Город" VARCHAR(30) DEFAULT 'Москва' COLLATE "Циферки",
  "Баланс" "Сумма",
  "Полное имя" COMPUTED BY ("Имя клиента" || ', г. ' || "Город"),
  CONSTRAINT "ПК_Клиенты" PRIMARY KEY ("Код"),
  CONSTRAINT "УК_Имя" UNIQUE ("Имя клиента"),
  CONSTRAINT "Пров_Город" CHECK ("Город" <> 'Нигде'));
CREATE TABLE "Заказы" (
  "Номер" INTEGER NOT NULL,
  "Клиент" INTEGER,
  "Сумма заказа" "Сумма",
  "Примечание" VARCHAR(100),
  CONSTRAINT "ПК_Заказы" PRIMARY KEY ("Номер"),
  CONSTRAINT "ВК_Клиент" FOREIGN KEY ("Клиент") REFERENCES "Клиенты" ("Код") ON DELETE CASCADE);
CREATE INDEX "Инд_Город" ON "Клиенты" ("Город");
CREATE DESCENDING INDEX "Инд_Сумма" ON "Заказы" ("Сумма заказа");

CREATE VIEW "Крупные заказы" ("Номер", "Клиент", "Сумма") AS
  SELECT "з"."Номер", "к"."Имя клиента", "з"."Сумма заказа"
  FROM "Заказы" "з" JOIN "Клиенты" "к" ON "к"."Код" = "з"."Клиент"
  /* больше тысячи рублей */
  WHERE "з"."Сумма заказа" > 1000;

SET TERM ^;
CREATE PROCEDURE "Добавить клиента" ("Имя" VARCHAR(40), "Город" VARCHAR(30) = 'Казань')
RETURNS ("Новый код" INTEGER)
AS
  DECLARE VARIABLE "Сообщение" VARCHAR(80) = 'Клиент добавлен';
BEGIN
  /* Новый код берётся из счётчика */
  "Новый код" = NEXT VALUE FOR "Счётчик";
  IF ("Имя" = 'Иванов') THEN
    EXCEPTION "Ошибка" 'Иванов уже есть';
  INSERT INTO "Клиенты" ("Код", "Имя клиента", "Город")
    VALUES (:"Новый код", :"Имя", :"Город");
  SUSPEND;
END^
CREATE FUNCTION "Налог" ("Сумма" NUMERIC(12,2), "Код" VARCHAR(5) COLLATE "Циферки" = 'НДС') RETURNS NUMERIC(12,2)
AS
BEGIN
  -- налог: двадцать процентов
  RETURN "Сумма" * 0.2;
END^
CREATE TRIGGER "Перед вставкой" FOR "Заказы" ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW."Номер" IS NULL) THEN
    NEW."Номер" = NEXT VALUE FOR "Счётчик";
  IF (NEW."Примечание" IS NULL) THEN
    NEW."Примечание" = 'Новый заказ';
END^
CREATE PACKAGE "Отчёты" AS
BEGIN
  FUNCTION "Итого" ("Клиент" INTEGER) RETURNS NUMERIC(18,2);
  PROCEDURE "Очистить" ("Клиент" INTEGER);
END^
CREATE PACKAGE BODY "Отчёты" AS
BEGIN
  FUNCTION "Итого" ("Клиент" INTEGER) RETURNS NUMERIC(18,2) AS
  BEGIN
    -- сумма всех заказов клиента
    RETURN (SELECT SUM("Сумма заказа") FROM "Заказы" WHERE "Клиент" = :"Клиент");
  END
  PROCEDURE "Очистить" ("Клиент" INTEGER) AS
  BEGIN
    DELETE FROM "Заказы" WHERE "Клиент" = :"Клиент";
  END
END^
SET TERM ;^

COMMENT ON DOMAIN "Сумма" IS 'Деньги в рублях';
COMMENT ON TABLE "Клиенты" IS 'Справочник клиентов';
COMMENT ON COLUMN "Клиенты"."Город" IS 'Город доставки';
COMMENT ON VIEW "Крупные заказы" IS 'Заказы больше тысячи';
COMMENT ON INDEX "Инд_Город" IS 'Поиск по городу';
COMMENT ON PROCEDURE "Добавить клиента" IS 'Добавляет клиента';
COMMENT ON PROCEDURE PARAMETER "Добавить клиента"."Имя" IS 'Фамилия';
COMMENT ON FUNCTION "Налог" IS 'Налог с суммы';
COMMENT ON TRIGGER "Перед вставкой" IS 'Нумерует заказы';
COMMENT ON SEQUENCE "Счётчик" IS 'Номера клиентов и заказов';
COMMENT ON EXCEPTION "Ошибка" IS 'Нет такой записи';
COMMENT ON ROLE "Бухгалтер" IS 'Считает деньги';
COMMENT ON PACKAGE "Отчёты" IS 'Отчёты';
COMMENT ON COLLATION "Циферки" IS 'Порядок справочника';

GRANT SELECT ON "Крупные заказы" TO ROLE "Бухгалтер";
GRANT SELECT, UPDATE ("Баланс") ON "Клиенты" TO "Бухгалтер";
GRANT EXECUTE ON PROCEDURE "Добавить клиента" TO ROLE "Бухгалтер";
GRANT EXECUTE ON FUNCTION "Налог" TO ROLE "Бухгалтер";
GRANT EXECUTE ON PACKAGE "Отчёты" TO ROLE "Бухгалтер";
GRANT USAGE ON SEQUENCE "Счётчик" TO PROCEDURE "Добавить клиента";
GRANT USAGE ON EXCEPTION "Ошибка" TO PROCEDURE "Добавить клиента";
GRANT INSERT ON "Клиенты" TO PROCEDURE "Добавить клиента";
GRANT SELECT ON "Заказы" TO PACKAGE "Отчёты";
GRANT EXECUTE ON PACKAGE "Отчёты" TO USER "Кассир";
GRANT "Бухгалтер" TO "Кассир";
