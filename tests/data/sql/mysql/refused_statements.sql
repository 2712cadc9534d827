-- A statement the server refuses keeps nothing: an ALTER TABLE with a
-- fault adds no key, index or column, not even those before the fault,
-- and changes no column. A column with an empty name is refused too.
CREATE TABLE parent (id int NOT NULL, PRIMARY KEY (id));
CREATE TABLE child (a int, b int);
ALTER TABLE child ADD FOREIGN KEY (b) REFERENCES parent  id);
ALTER TABLE child ADD KEY k_a (a), ADD COLUMN c int, MODIFY b bigint NOT NULL,
  ADD CONSTRAINT fk_b FOREIGN KEY (b) REFERENCES parent id;
ALTER TABLE child ADD CONSTRAINT fk_a FOREIGN KEY (a) REFERENCES parent (id);
CREATE TABLE unnamed (`` int, named int);
