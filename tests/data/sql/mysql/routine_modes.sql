-- Routines, triggers and views made under other session settings than
-- the script's start, set as a dump sets them: each takes the mode, client
-- character set and collation the session holds when it is created (a
-- view its mode only where it reads the view's text otherwise). Under
-- NO_BACKSLASH_ESCAPES a backslash ends no literal, under ANSI a double
-- quote quotes a name. What a saved variable put back, or DEFAULT, leaves
-- the setting unknown again; a GLOBAL setting is not the session's. The
-- executable comments after a change of mode are found under the new one:
-- the backslash before ";" does not hide the one that puts the mode back.
-- SET NAMES gives the client character set and the collation it names
-- (none named: the character set's default, not known here), SET
-- CHARACTER SET the client character set alone.
/*!50003 SET @saved_sql_mode       = @@sql_mode */ ;
/*!50003 SET sql_mode              = 'NO_BACKSLASH_ESCAPES' */ ;
DELIMITER ;;
CREATE PROCEDURE p_path(OUT s VARCHAR(20))
    COMMENT '  C:\ and a
line break '
BEGIN
  SET s = 'C:\'; -- ";;" after a backslash is no literal
END ;;
CREATE TRIGGER tr_path BEFORE INSERT ON paths FOR EACH ROW
BEGIN
  SET NEW.p = CONCAT(NEW.p, 'C:\'); -- ";;" after a backslash is no literal
END ;;
DELIMITER ;
/*!50003 SET sql_mode              = @saved_sql_mode */ ;
CREATE PROCEDURE p_after() SELECT 'it\'s', "a \"quote\"";
SET @saved_cs_client = @@character_set_client, character_set_client = utf8mb3;
SET collation_connection = 'utf8mb3_general_ci';
SET sql_mode = 'ANSI';
CREATE FUNCTION "f ansi"() RETURNS VARCHAR(30) RETURN (SELECT MAX("w") FROM "words") || '?';
CREATE VIEW v_ansi AS SELECT "w", 'C:\\' AS path FROM "words";
CREATE TRIGGER "tr ansi" BEFORE UPDATE ON "words" FOR EACH ROW SET NEW."w" = NEW."w" || '!';
SET SESSION sql_mode = 'PIPES_AS_CONCAT,ONLY_FULL_GROUP_BY';
CREATE FUNCTION f_custom() RETURNS VARCHAR(10) RETURN 'a' || 'b';
CREATE VIEW v_utf8mb3 AS SELECT CONCAT('a', 'b') AS ab;
SET sql_mode = DEFAULT, character_set_client = @saved_cs_client, collation_connection = DEFAULT;
CREATE PROCEDURE p_plain() SELECT 'a\'b';
SET @@session.sql_mode = '';
CREATE PROCEDURE p_empty_mode() SELECT 1;
SET GLOBAL sql_mode = @@GLOBAL.sql_mode;
CREATE PROCEDURE p_global_untouched() SELECT "a string";
SET NAMES latin1;
CREATE VIEW v_names AS SELECT 'x' AS x;
CREATE TRIGGER tr_names AFTER DELETE ON words FOR EACH ROW SET @gone = OLD.w;
SET NAMES 'utf8mb3' COLLATE 'utf8mb3_bin', sql_mode = 'ANSI_QUOTES';
CREATE PROCEDURE p_names_collate() SELECT "w" FROM words;
SET CHARACTER SET cp1251;
CREATE FUNCTION f_charset() RETURNS INT RETURN 1;
SET NAMES DEFAULT;
CREATE PROCEDURE p_names_default() SELECT 1;
