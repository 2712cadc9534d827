-- MariaDB sequences: the server's own SHOW CREATE SEQUENCE text (every
-- value stated, lower case), a script's spellings of each option (with
-- and without "=", NO MAXVALUE, NOCACHE, signs), IF NOT EXISTS over one
-- the script made, a later definition that replaces an earlier one, a
-- dump's DROP SEQUENCE before it, an option the model has no place for,
-- and a statement the server refuses, which keeps nothing.
CREATE SEQUENCE `s_shown` start with 5 minvalue 2 maxvalue 100 increment by 3 cache 7 cycle ENGINE=InnoDB;
CREATE SEQUENCE s_script INCREMENT = -2 MINVALUE = -100 NO MAXVALUE START = -1 NOCACHE NOCYCLE ENGINE = Aria COMMENT = 'counts down';
CREATE SEQUENCE s_bare;
CREATE SEQUENCE IF NOT EXISTS s_bare START WITH 9;
CREATE OR REPLACE SEQUENCE s_twice START WITH 1;
CREATE OR REPLACE SEQUENCE s_twice START WITH 2 NOMAXVALUE CACHE 0;
DROP SEQUENCE IF EXISTS s_dropped;
CREATE SEQUENCE s_dropped INCREMENT BY 10;
DROP SEQUENCE s_dropped;
CREATE SEQUENCE s_option START WITH 1 CHECKSUM=1;
CREATE SEQUENCE s_refused START WITH;
