-- A script is read as the mysql client reads it: the delimiter ends a
-- statement wherever it stands outside quotes and comments, glued to the
-- word before it or not; under another delimiter a ";" still ends each
-- statement the server is sent (a DROP between routines, a view's query);
-- what the model does not hold is passed over with a note. A routine body
-- of one statement ends at its ";", and a BEGIN ... END body at its END
-- when statements follow it, as the server ends them.
CREATE TABLE t (id int NOT NULL, label varchar(20), PRIMARY KEY (id));
ALTER DATABASE CHARACTER SET utf8mb4;
CREATE PROCEDURE p_gone() SELECT 1;

DELIMITER $$
DROP PROCEDURE IF EXISTS p_first;
CREATE PROCEDURE p_first(IN n int)
BEGIN
  SELECT 'END$$ in a string' AS `x$$y` FROM t WHERE id = n; -- END$$ in a comment
END$$
DROP FUNCTION IF EXISTS f_second;
DROP PROCEDURE IF EXISTS p_gone;
CREATE FUNCTION f_second(x int) RETURNS int DETERMINISTIC
BEGIN
  RETURN x + 1;
END$$
CREATE VIEW v_glued AS SELECT id, label FROM t$$
CREATE VIEW v_first AS SELECT id FROM t; CREATE VIEW v_second AS SELECT label FROM t$$
CREATE TABLE t_glued (a int)ENGINE=InnoDB$$
CREATE FUNCTION f_single(x int) RETURNS int DETERMINISTIC RETURN x * 2;
CREATE TABLE t_after_single (a int)$$
CREATE PROCEDURE p_block() BEGIN SELECT CASE WHEN 1 THEN 2 END; END;
CREATE PROCEDURE p_labelled() lbl: BEGIN IF 1 THEN SELECT 1; END IF; END lbl;
CREATE TABLE t_after_blocks (a int)$$
CREATE EVENT e_daily ON SCHEDULE EVERY 1 DAY DO
BEGIN
  DELETE FROM t WHERE id < 0;
  CREATE VIEW v_in_event AS SELECT 1;
END$$
BEGIN NOT ATOMIC
  DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN END;
  CREATE VIEW v_in_block AS SELECT 1;
END$$
DELIMITER ;

CREATE VIEW x$plain AS SELECT id FROM t;
CALL p_first(1);
PREPARE s FROM 'SELECT 1';
EXECUTE s;
DEALLOCATE PREPARE s;
PREPARE s FROM 'SELECT 2';
DROP PREPARE s;
CREATE EVENT e_once ON SCHEDULE AT '2030-01-01 00:00:00' DO DELETE FROM t;
ALTER EVENT e_daily DISABLE;

DELIMITER //
CREATE TRIGGER t_bi BEFORE INSERT ON t FOR EACH ROW
BEGIN
  SET NEW.label = upper(NEW.label);
END//
CREATE PROCEDURE p_slashes() SELECT id FROM t//
DELIMITER ;

-- A column named delimiter that starts a line belongs to its statement:
-- the client takes the DELIMITER command only between statements.
CREATE TABLE t_words (delimiter int, b int);
CREATE VIEW v_words AS SELECT b,
  delimiter FROM t_words;
DELIMITER $$
CREATE PROCEDURE p_words()
BEGIN
  SELECT b FROM t_words ORDER BY
  delimiter DESC;
END$$
DELIMITER ;
