-- Keys as scripts write them: a named primary key (the server names every
-- primary key PRIMARY), column prefixes on primary, unique and plain keys
-- (TEXT columns take no key without one), USING on a primary key (a MEMORY
-- table's keys are HASH unless it says BTREE), unnamed indices named as the
-- server names them (after the column as the table spells it, in any case), and equal unnamed foreign keys, checks and unique
-- keys, each of which the server keeps (the unique keys' indices named
-- apart); a table made again is kept as it was.
CREATE TABLE parent (id int NOT NULL, code varchar(10) NOT NULL, PRIMARY KEY pk_parent (id));

CREATE TABLE user_sessions (
  server_host text NOT NULL,
  username text NOT NULL,
  note text,
  label varchar(200),
  PRIMARY KEY (server_host(191), username(191)),
  UNIQUE (label(50)),
  UNIQUE KEY uq_note (note(100), label),
  KEY (note(20) DESC),
  INDEX ix_label USING BTREE (label(10))
);

CREATE TABLE cache (
  k varchar(64) NOT NULL,
  v varchar(255),
  PRIMARY KEY USING BTREE (k),
  UNIQUE KEY (v) USING HASH
) ENGINE=MEMORY;

CREATE TABLE cache_hash (k int NOT NULL, PRIMARY KEY (k) USING HASH) ENGINE=MEMORY;

CREATE TABLE child (
  a int,
  b int,
  c int,
  INDEX (a),
  KEY a_2 (c),
  INDEX (a, b),
  INDEX (a, c),
  UNIQUE (b),
  INDEX (b),
  FOREIGN KEY (a) REFERENCES parent (id),
  FOREIGN KEY (a) REFERENCES parent (id),
  CHECK (c > 0),
  CHECK (c > 0)
);

ALTER TABLE child ADD FOREIGN KEY (b) REFERENCES parent (id);
ALTER TABLE child ADD FOREIGN KEY (b) REFERENCES parent (id);
CREATE TABLE like_sessions LIKE user_sessions;
CREATE TABLE IF NOT EXISTS child (
  a int, b int, c int, INDEX (a), FOREIGN KEY (a) REFERENCES parent (id), CHECK (c > 0)
);

CREATE TABLE twice (b int, UNIQUE (b), UNIQUE (b), INDEX (b));

CREATE TABLE cased (a int, INDEX (a), INDEX (A), UNIQUE (A));
-- MariaDB's IGNORED index, in the table and made apart; NOT IGNORED is the
-- default.
CREATE TABLE ignored_keys (a int, b int, KEY k_a (a) IGNORED, KEY k_b (b) NOT IGNORED);
CREATE INDEX k_ab ON ignored_keys (a, b) COMMENT 'apart' IGNORED;
