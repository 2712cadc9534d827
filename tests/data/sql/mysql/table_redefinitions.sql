-- A script read top to bottom leaves the model as the server leaves its
-- database. CREATE TABLE IF NOT EXISTS over a table or a view of that name
-- is skipped (a note); a plain second CREATE TABLE is refused (an error):
-- either way the first stays as it was, without the keys and indexes of
-- the second. A temporary table of that name is not kept (a note).
-- CREATE OR REPLACE TABLE replaces the table, keys and all.
CREATE TABLE kept (id int NOT NULL, label varchar(10), PRIMARY KEY (id));
CREATE VIEW shown AS SELECT id FROM kept;

CREATE TABLE IF NOT EXISTS kept (other int, UNIQUE KEY u_other (other), KEY k_other (other));
CREATE TABLE IF NOT EXISTS shown (id int, KEY k_id (id));
CREATE TABLE kept (id int NOT NULL, KEY k_id (id), CONSTRAINT c_id CHECK (id > 0));
CREATE TEMPORARY TABLE kept (id int, KEY k_tmp (id));

CREATE TABLE replaced (a int, KEY k_a (a));
CREATE OR REPLACE TABLE replaced (b int, UNIQUE KEY u_b (b));
