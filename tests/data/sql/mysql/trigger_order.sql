-- The triggers of one table, timing and event run in the order the server
-- numbers them: a new one last, FOLLOWS after the one named, PRECEDES
-- before it. Another event or timing is another order. A trigger named by
-- FOLLOWS must be of the same table, timing and event: the server refuses
-- the statement otherwise, and it keeps nothing.
CREATE TABLE t (a int);
CREATE TABLE u (a int);
CREATE TRIGGER t_b BEFORE INSERT ON t FOR EACH ROW SET @x = 2;
CREATE TRIGGER t_a BEFORE INSERT ON t FOR EACH ROW FOLLOWS t_b SET @x = 1;
CREATE TRIGGER t_c BEFORE INSERT ON t FOR EACH ROW PRECEDES t_a SET @x = 3;
CREATE TRIGGER t_d BEFORE INSERT ON t FOR EACH ROW PRECEDES t_b SET @x = 4;
CREATE TRIGGER t_au AFTER INSERT ON t FOR EACH ROW SET @x = 5;
CREATE TRIGGER t_bu BEFORE UPDATE ON t FOR EACH ROW SET @x = 6;
CREATE TRIGGER u_b BEFORE INSERT ON u FOR EACH ROW SET @x = 7;
CREATE TRIGGER u_x BEFORE INSERT ON u FOR EACH ROW FOLLOWS t_a SET @x = 8;
