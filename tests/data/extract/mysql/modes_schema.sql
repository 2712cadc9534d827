-- A schema for the session round trip: routines and triggers created
-- under other modes than the client's (NO_BACKSLASH_ESCAPES, ANSI, a mode
-- of our own), a view and a trigger made under utf8mb3 (the view's derived
-- columns take that character set), comments with blanks at their ends
-- and line breaks, a table whose name holds a line break, and a table, a
-- routine and a trigger whose names begin with a blank or end with a line
-- break, as the server holds them.
CREATE TABLE `line
break` (id INT NOT NULL PRIMARY KEY, note VARCHAR(20)) COMMENT '  spaced\nlines  ';
CREATE TABLE paths (p VARCHAR(40));
CREATE TABLE ` lead` (a INT);
CREATE TABLE words (w VARCHAR(20) CHARACTER SET utf8mb3 NOT NULL,
  n VARCHAR(20) COMMENT ' padded\ncolumn ');
SET NAMES utf8mb3;
CREATE VIEW v_words AS SELECT CONCAT(w, '!') AS shout, 'plain' AS lit FROM words;
CREATE TRIGGER tr_words BEFORE INSERT ON words FOR EACH ROW SET NEW.n = CONCAT(NEW.w, '!');
SET NAMES utf8mb4;
SET sql_mode = 'NO_BACKSLASH_ESCAPES';
DELIMITER $$
CREATE PROCEDURE p_path(OUT s VARCHAR(20))
COMMENT '  leading blanks, a \ and a line
break'
BEGIN
  SET s = 'C:\';
END$$
CREATE TRIGGER tr_path BEFORE INSERT ON paths FOR EACH ROW
BEGIN
  SET NEW.p = CONCAT(NEW.p, 'C:\');
END$$
DELIMITER ;
SET sql_mode = 'ANSI';
CREATE FUNCTION f_ansi() RETURNS VARCHAR(30) RETURN (SELECT MAX("w") FROM "words") || '?';
CREATE TRIGGER "tr ansi" BEFORE UPDATE ON "paths" FOR EACH ROW SET NEW."p" = NEW."p" || '?';
SET sql_mode = 'PIPES_AS_CONCAT,ONLY_FULL_GROUP_BY';
CREATE FUNCTION f_custom() RETURNS VARCHAR(10) DETERMINISTIC RETURN 'a' || 'b';
SET sql_mode = DEFAULT;
CREATE PROCEDURE ` p lead`() SELECT 1;
CREATE TRIGGER `tr
nl
` AFTER INSERT ON ` lead` FOR EACH ROW SET @x = NEW.a;
