-- The form matrix: every form MariaDB 10.11 takes and prints, written from
-- its documentation (mariadb-corporation/mariadb-docs, the paths below are
-- under server/). Each row starts with a line
--   -- row <name> db=<group> doc=<page>[#<section>] [loss=<why it is not kept today>]
-- and runs to the next one; the objects it makes are named <name> or
-- <name>__<more>. A group is one database: loaded, extracted, written,
-- replayed into a fresh database under the server's mode and under
-- TRADITIONAL, and compared object by object (SHOW CREATE, the catalog's
-- account of routines and triggers). A row marked loss must differ today.
-- row int_types db=types doc=reference/data-types/numeric-data-types/README.md
CREATE TABLE int_types (a tinyint, b smallint unsigned, c mediumint zerofill, d int(5), e bigint unsigned NOT NULL, f bool);
-- row bit_decimal db=types doc=reference/data-types/numeric-data-types/README.md
CREATE TABLE bit_decimal (a bit(5) DEFAULT b'101', b decimal(10,2) DEFAULT 1.50, c dec(5), d numeric(8,3) unsigned);
-- row float_types db=types doc=reference/data-types/numeric-data-types/double-precision.md
CREATE TABLE float_types (a float, b float(7,3), c double, d double(10,4), e real, f double precision);
-- row date_time db=types doc=reference/data-types/date-and-time-data-types/README.md
CREATE TABLE date_time (a date, b time(3), c datetime(6), d timestamp(6) NULL DEFAULT NULL, e year);
-- row zero_dates db=types doc=reference/data-types/date-and-time-data-types/date.md
SET SESSION sql_mode = '';
CREATE TABLE zero_dates (a date NOT NULL DEFAULT '0000-00-00', b datetime DEFAULT '0000-00-00 00:00:00', c timestamp NOT NULL DEFAULT '0000-00-00 00:00:00');
-- row ts_default db=types doc=reference/data-types/date-and-time-data-types/timestamp.md
CREATE TABLE ts_default (a timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP, b datetime(3) DEFAULT current_timestamp(3) ON UPDATE current_timestamp(3));
-- row on_update_literal db=types doc=reference/sql-statements/data-definition/create/create-table.md#column-definitions
CREATE TABLE on_update_literal (a timestamp NOT NULL DEFAULT '2000-01-01 00:00:00' ON UPDATE CURRENT_TIMESTAMP);
-- row char_types db=types doc=reference/data-types/string-data-types/README.md
CREATE TABLE char_types (a char(10), b varchar(100) NOT NULL DEFAULT '', c national char(3), d nchar varchar(5), e char(4) CHARACTER SET latin1 COLLATE latin1_bin, f varchar(5) COLLATE utf8mb4_bin);
-- row binary_types db=types doc=reference/data-types/string-data-types/binary.md
CREATE TABLE binary_types (a binary(4), b varbinary(8), c varbinary(4) DEFAULT 0xFF00C3);
-- row blob_text db=types doc=reference/data-types/string-data-types/blob-and-text-data-types.md
CREATE TABLE blob_text (a tinytext, b text, c mediumtext, d longtext, e tinyblob, f blob, g mediumblob, h longblob, i text DEFAULT 'x');
-- row enum_set db=types doc=reference/data-types/string-data-types/set-data-type.md
CREATE TABLE enum_set (a enum('x','y''s','z') NOT NULL DEFAULT 'y''s', b set('r','w','x') DEFAULT 'r,w');
-- row special_types db=types doc=reference/data-types/string-data-types/uuid-data-type.md
CREATE TABLE special_types (a uuid DEFAULT uuid(), b inet4, c inet6, d json CHECK (json_valid(d)));
-- row geometry_types db=types doc=reference/sql-statements/data-definition/create/create-table.md#data-types
CREATE TABLE geometry_types (a geometry, b point NOT NULL, c linestring, d polygon, e multipoint, f multilinestring, g multipolygon, h geometrycollection);
-- row col_attributes db=types doc=reference/sql-statements/data-definition/create/create-table.md#column-definitions
CREATE TABLE col_attributes (id int NOT NULL AUTO_INCREMENT PRIMARY KEY COMMENT 'the key', a int DEFAULT (1 + 1), b varchar(10) DEFAULT concat('a', 'b'), c int NULL);
-- row col_generated db=types doc=reference/sql-statements/data-definition/create/generated-columns.md
CREATE TABLE col_generated (a int, b int AS (a * 2) VIRTUAL, c int GENERATED ALWAYS AS (a + 1) PERSISTENT, d varchar(9) AS (concat('x', a)) STORED);
-- row col_invisible db=types doc=reference/sql-statements/data-definition/create/create-table.md#invisible-column-option
CREATE TABLE col_invisible (a int, b int INVISIBLE);
-- row col_compressed db=types doc=reference/sql-statements/data-definition/create/create-table.md#compressed
CREATE TABLE col_compressed (a text COMPRESSED, b varchar(100) COMPRESSED);
-- row col_check db=types doc=reference/sql-statements/data-definition/create/create-table.md#constraint-expressions
CREATE TABLE col_check (a int CHECK (a > 0), b int, CONSTRAINT col_check__ab CHECK (a > b), CHECK (b < 100));
-- row col_nextval db=types doc=reference/sql-structure/sequences/create-sequence.md
CREATE SEQUENCE col_nextval__s;
CREATE TABLE col_nextval (a int DEFAULT nextval(col_nextval__s));
-- row pk_unique db=keys doc=reference/sql-statements/data-definition/create/create-table.md#index-definitions
CREATE TABLE pk_unique (a int NOT NULL, b int, c varchar(20), PRIMARY KEY (a), UNIQUE KEY pk_unique__ub (b), UNIQUE (c), KEY pk_unique__bc (b, c));
-- row idx_forms db=keys doc=reference/sql-statements/data-definition/create/create-table.md#index-types
CREATE TABLE idx_forms (a varchar(200), b text, c int, KEY idx_forms__pre (a(10)), KEY idx_forms__desc (c DESC, a(5)), KEY idx_forms__blob (b(30)) COMMENT 'a prefix', KEY idx_forms__bt (c) USING BTREE);
-- row idx_ignored db=keys doc=reference/sql-statements/data-definition/create/create-table.md#ignored-not-ignored
CREATE TABLE idx_ignored (a int, b int, KEY idx_ignored__a (a) IGNORED, KEY idx_ignored__b (b) NOT IGNORED);
-- row idx_fulltext_spatial db=keys doc=reference/sql-statements/data-definition/create/create-table.md#index-definitions
CREATE TABLE idx_fulltext_spatial (a text, p point NOT NULL, FULLTEXT KEY idx_fulltext_spatial__ft (a), SPATIAL KEY idx_fulltext_spatial__sp (p)) ENGINE=MyISAM;
-- row idx_hash db=keys doc=reference/sql-statements/data-definition/create/create-table.md#index-types
CREATE TABLE idx_hash (a int NOT NULL, b int, PRIMARY KEY (a) USING HASH, KEY idx_hash__b (b) USING BTREE) ENGINE=MEMORY;
-- row long_unique db=keys doc=reference/sql-statements/data-definition/create/create-table.md#unique
CREATE TABLE long_unique (a text, UNIQUE KEY long_unique__a (a));
-- row create_index db=keys doc=reference/sql-statements/data-definition/create/create-index.md
CREATE TABLE create_index (a int, b varchar(10));
CREATE INDEX create_index__a ON create_index (a) COMMENT 'made apart';
CREATE UNIQUE INDEX create_index__b ON create_index (b);
-- row fk_named db=keys doc=reference/sql-statements/data-definition/create/create-table.md#foreign-key
CREATE TABLE fk_named__p (id int PRIMARY KEY, code int, UNIQUE KEY fk_named__pc (code));
CREATE TABLE fk_named (a int, b int, CONSTRAINT fk_named__fa FOREIGN KEY (a) REFERENCES fk_named__p (id) ON DELETE CASCADE ON UPDATE SET NULL, CONSTRAINT fk_named__fb FOREIGN KEY (b) REFERENCES fk_named__p (code) ON DELETE SET NULL);
-- row fk_unnamed db=keys doc=reference/sql-statements/data-definition/create/create-table.md#foreign-key
CREATE TABLE fk_unnamed__p (id int PRIMARY KEY);
CREATE TABLE fk_unnamed (a int, b int, c int, FOREIGN KEY (c) REFERENCES fk_unnamed__p (id), FOREIGN KEY (a) REFERENCES fk_unnamed__p (id), FOREIGN KEY (b) REFERENCES fk_unnamed__p (id));
-- row fk_self db=keys doc=reference/sql-statements/data-definition/create/create-table.md#foreign-key
CREATE TABLE fk_self (id int PRIMARY KEY, parent int, FOREIGN KEY (parent) REFERENCES fk_self (id) ON DELETE RESTRICT);
-- row fk_no_engine db=keys doc=reference/sql-statements/data-definition/create/create-table.md#foreign-key
CREATE TABLE fk_no_engine__p (id int PRIMARY KEY) ENGINE=MyISAM;
SET SESSION foreign_key_checks = 0;
CREATE TABLE fk_no_engine (a int, CONSTRAINT fk_no_engine__f FOREIGN KEY (a) REFERENCES fk_no_engine__p (id)) ENGINE=InnoDB;
-- row opt_engines db=options doc=reference/sql-statements/data-definition/create/create-table.md#storage-engine
CREATE TABLE opt_engines__myisam (a int) ENGINE=MyISAM;
CREATE TABLE opt_engines__memory (a int) ENGINE=MEMORY;
CREATE TABLE opt_engines__csv (a int NOT NULL) ENGINE=CSV;
-- row opt_aria db=options doc=reference/sql-statements/data-definition/create/create-table.md#page_checksum
CREATE TABLE opt_aria (a int) ENGINE=Aria PAGE_CHECKSUM=1 TRANSACTIONAL=1;
-- row opt_charset db=options doc=reference/sql-statements/data-definition/create/create-table.md#default-character-setcharset
CREATE TABLE opt_charset (a varchar(5), b varchar(5) CHARACTER SET utf8mb4) DEFAULT CHARSET=latin1 COLLATE=latin1_general_ci;
-- row opt_comment db=options doc=reference/sql-statements/data-definition/create/create-table.md#comment
CREATE TABLE opt_comment (a int) COMMENT='it''s a \\ table';
-- row opt_counter db=options doc=reference/sql-statements/data-definition/create/create-table.md#auto_increment
CREATE TABLE opt_counter (id int NOT NULL AUTO_INCREMENT PRIMARY KEY) AUTO_INCREMENT=42;
-- row opt_myisam db=options doc=reference/sql-statements/data-definition/create/create-table.md#table-options
CREATE TABLE opt_myisam (a int, b char(10)) ENGINE=MyISAM CHECKSUM=1 DELAY_KEY_WRITE=1 PACK_KEYS=1 MAX_ROWS=1000 MIN_ROWS=10 AVG_ROW_LENGTH=20 ROW_FORMAT=FIXED;
-- row opt_innodb db=options doc=reference/sql-statements/data-definition/create/create-table.md#table-options
CREATE TABLE opt_innodb (a int) ENGINE=InnoDB ROW_FORMAT=COMPRESSED KEY_BLOCK_SIZE=8;
-- row opt_stats db=options doc=reference/sql-statements/data-definition/create/create-table.md#stats_persistent
CREATE TABLE opt_stats (a int) STATS_PERSISTENT=1 STATS_AUTO_RECALC=0 STATS_SAMPLE_PAGES=20;
-- row opt_page_compressed db=options doc=reference/sql-statements/data-definition/create/create-table.md#page_compressed
CREATE TABLE opt_page_compressed (a int) PAGE_COMPRESSED=1 PAGE_COMPRESSION_LEVEL=3;
-- row opt_partition db=options doc=reference/sql-statements/data-definition/create/create-table.md#partitions
CREATE TABLE opt_partition (id int NOT NULL, y int NOT NULL, PRIMARY KEY (id, y)) PARTITION BY RANGE (y) (PARTITION p0 VALUES LESS THAN (2000), PARTITION p1 VALUES LESS THAN MAXVALUE);
-- row opt_partition_hash db=options doc=reference/sql-statements/data-definition/create/create-table.md#partitions
CREATE TABLE opt_partition_hash (id int NOT NULL, PRIMARY KEY (id)) PARTITION BY HASH (id) PARTITIONS 4;
-- row opt_partition_list_key db=options doc=reference/sql-statements/data-definition/create/create-table.md#partitions
CREATE TABLE opt_partition_list_key (id int NOT NULL, r int NOT NULL, PRIMARY KEY (id, r)) PARTITION BY LIST (r) (PARTITION pa VALUES IN (1, 2), PARTITION pb VALUES IN (3));
CREATE TABLE opt_partition_list_key__k (id int NOT NULL PRIMARY KEY) PARTITION BY KEY (id) PARTITIONS 2;
-- row opt_merge db=options doc=reference/sql-statements/data-definition/create/create-table.md#union
CREATE TABLE opt_merge__a (a int) ENGINE=MyISAM;
CREATE TABLE opt_merge (a int) ENGINE=MRG_MyISAM UNION=(opt_merge__a) INSERT_METHOD=LAST;
-- row view_plain db=programs doc=server-usage/views/create-view.md
CREATE TABLE view_plain__t (id int, label varchar(20));
CREATE VIEW view_plain AS SELECT id, label FROM view_plain__t WHERE id > 1;
-- row view_options db=programs doc=server-usage/views/create-view.md
CREATE TABLE view_options__t (id int, label varchar(20));
CREATE ALGORITHM=MERGE SQL SECURITY INVOKER VIEW view_options (i, l) AS SELECT id, label FROM view_options__t WHERE id > 0 WITH LOCAL CHECK OPTION;
CREATE ALGORITHM=TEMPTABLE VIEW view_options__tmp AS SELECT count(*) AS n FROM view_options__t;
CREATE VIEW view_options__cascaded AS SELECT id FROM view_options__t WHERE id < 9 WITH CASCADED CHECK OPTION;
-- row view_over_view db=programs doc=server-usage/views/create-view.md
CREATE TABLE view_over_view__t (id int);
CREATE VIEW view_over_view__z AS SELECT id FROM view_over_view__t;
CREATE VIEW view_over_view AS SELECT id FROM view_over_view__z;
-- row view_join db=programs doc=server-usage/views/create-view.md
CREATE TABLE view_join__t (id int);
CREATE VIEW view_join__z AS SELECT id FROM view_join__t;
CREATE VIEW view_join AS SELECT a.id FROM (view_join__z a JOIN view_join__t b ON a.id = b.id);
-- row view_query_forms db=programs doc=server-usage/views/create-view.md
CREATE TABLE view_query_forms__t (id int, label varchar(20));
CREATE VIEW view_query_forms AS WITH c AS (SELECT id FROM view_query_forms__t) SELECT id FROM c UNION ALL SELECT 1 ORDER BY 1;
-- row proc_cursor db=programs doc=server-usage/stored-routines/stored-procedures/create-procedure.md
CREATE TABLE proc_cursor__t (id int);
DELIMITER //
CREATE PROCEDURE proc_cursor(OUT total int) MODIFIES SQL DATA
lbl: BEGIN
  DECLARE done int DEFAULT 0;
  DECLARE v int;
  DECLARE cur CURSOR FOR SELECT id FROM proc_cursor__t;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  SET total = 0;
  OPEN cur;
  rd: LOOP
    FETCH cur INTO v;
    IF done THEN LEAVE rd; END IF;
    SET total = total + v;
  END LOOP;
  CLOSE cur;
END lbl//
DELIMITER ;
-- row proc_params db=programs doc=server-usage/stored-routines/stored-procedures/create-procedure.md
DELIMITER //
CREATE PROCEDURE proc_params(IN a int, OUT b varchar(10), INOUT c decimal(5,2))
  COMMENT 'three ways' SQL SECURITY INVOKER READS SQL DATA
BEGIN
  DECLARE x int DEFAULT 0;
  SET b = 'done', c = c + a + x;
END//
DELIMITER ;
-- row func_forms db=programs doc=reference/sql-statements/data-definition/create/create-function.md
DELIMITER //
CREATE FUNCTION func_forms(s varchar(20) CHARACTER SET latin1) RETURNS varchar(40) CHARSET utf8mb4 DETERMINISTIC NO SQL
  RETURN concat(s, '!')//
CREATE FUNCTION func_forms__loop(n int) RETURNS int
BEGIN
  DECLARE i int DEFAULT 0;
  WHILE i < n DO SET i = i + 1; END WHILE;
  RETURN i;
END//
DELIMITER ;
-- row func_aggregate db=programs doc=reference/sql-statements/data-definition/create/create-function.md
DELIMITER //
CREATE AGGREGATE FUNCTION func_aggregate(x int) RETURNS int
BEGIN
  DECLARE s int DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND RETURN s;
  LOOP
    FETCH GROUP NEXT ROW;
    SET s = s + x;
  END LOOP;
END//
DELIMITER ;
-- row trig_forms db=programs doc=server-usage/triggers-events/triggers/create-trigger.md
CREATE TABLE trig_forms__t (a int, b varchar(10));
CREATE TRIGGER trig_forms BEFORE INSERT ON trig_forms__t FOR EACH ROW SET NEW.b = coalesce(NEW.b, 'none');
DELIMITER //
CREATE TRIGGER trig_forms__au AFTER UPDATE ON trig_forms__t FOR EACH ROW
BEGIN
  IF NEW.a <> OLD.a THEN SET @changed = 1; END IF;
END//
DELIMITER ;
CREATE TRIGGER trig_forms__bd BEFORE DELETE ON trig_forms__t FOR EACH ROW SET @gone = OLD.a;
-- row trig_order db=programs doc=server-usage/triggers-events/triggers/create-trigger.md#follows-precedes
CREATE TABLE trig_order__t (a int);
CREATE TRIGGER trig_order__b BEFORE INSERT ON trig_order__t FOR EACH ROW SET @x = 2;
CREATE TRIGGER trig_order__a BEFORE INSERT ON trig_order__t FOR EACH ROW FOLLOWS trig_order__b SET @x = 1;
CREATE TRIGGER trig_order__c BEFORE INSERT ON trig_order__t FOR EACH ROW PRECEDES trig_order__b SET @x = 3;
-- row seq_plain db=sequences doc=reference/sql-structure/sequences/create-sequence.md
CREATE SEQUENCE seq_plain;
-- row seq_options db=sequences doc=reference/sql-structure/sequences/create-sequence.md
CREATE SEQUENCE seq_options START WITH 100 MINVALUE 10 MAXVALUE 1000 INCREMENT BY 5 CACHE 20 CYCLE;
CREATE SEQUENCE seq_options__down INCREMENT BY -1 NOCACHE COMMENT 'counts down';
-- row seq_engine db=sequences doc=reference/sql-structure/sequences/create-sequence.md
CREATE SEQUENCE seq_engine ENGINE=Aria;
-- row ver_implicit db=temporal doc=reference/sql-structure/temporal-tables/system-versioned-tables.md
CREATE TABLE ver_implicit (a int) WITH SYSTEM VERSIONING;
-- row ver_explicit db=temporal doc=reference/sql-structure/temporal-tables/system-versioned-tables.md
CREATE TABLE ver_explicit (a int, s timestamp(6) GENERATED ALWAYS AS ROW START, e timestamp(6) GENERATED ALWAYS AS ROW END, PERIOD FOR SYSTEM_TIME (s, e)) WITH SYSTEM VERSIONING;
-- row ver_column db=temporal doc=reference/sql-structure/temporal-tables/system-versioned-tables.md
CREATE TABLE ver_column (a int, b int WITHOUT SYSTEM VERSIONING) WITH SYSTEM VERSIONING;
-- row app_period db=temporal doc=reference/sql-structure/temporal-tables/application-time-periods.md
CREATE TABLE app_period (id int, s date, e date, PERIOD FOR p (s, e), UNIQUE KEY app_period__u (id, p WITHOUT OVERLAPS));
-- row ver_partition db=temporal doc=reference/sql-structure/temporal-tables/system-versioned-tables.md#storing-the-history-separately
CREATE TABLE ver_partition (a int) WITH SYSTEM VERSIONING PARTITION BY SYSTEM_TIME (PARTITION p_hist HISTORY, PARTITION p_cur CURRENT);
