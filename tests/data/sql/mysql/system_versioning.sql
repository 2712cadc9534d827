-- System-versioned and application-time tables as SHOW CREATE prints them:
-- row-start and row-end columns (GENERATED ALWAYS or not, INVISIBLE or
-- not, timestamps or transaction ids) with their PERIOD FOR SYSTEM_TIME,
-- the implicit form that names no column, and an application-time period
-- that a primary and a unique key name WITHOUT OVERLAPS. Left out, the
-- server made another table or refused ours (a duplicate row_start).
CREATE TABLE visible_rows (
  `x` int(11) DEFAULT NULL,
  `start_ts` timestamp(6) GENERATED ALWAYS AS ROW START,
  `end_ts` timestamp(6) GENERATED ALWAYS AS ROW END,
  PERIOD FOR SYSTEM_TIME (`start_ts`, `end_ts`)
) ENGINE=InnoDB WITH SYSTEM VERSIONING;

CREATE TABLE hidden_rows (
  `x` int(11) DEFAULT NULL,
  `row_start` timestamp(6) GENERATED ALWAYS AS ROW START INVISIBLE,
  `row_end` timestamp(6) GENERATED ALWAYS AS ROW END INVISIBLE,
  PERIOD FOR SYSTEM_TIME (`row_start`, `row_end`)
) ENGINE=InnoDB WITH SYSTEM VERSIONING;

CREATE TABLE transaction_rows (
  x int,
  rs bigint unsigned AS ROW START,
  re bigint unsigned AS ROW END,
  PERIOD FOR SYSTEM_TIME (rs, re)
) ENGINE=InnoDB WITH SYSTEM VERSIONING;

CREATE TABLE implicit_rows (x int) ENGINE=InnoDB WITH SYSTEM VERSIONING;

CREATE TABLE bookings (
  `id` int(11) NOT NULL,
  `room` int(11) NOT NULL,
  `s` date NOT NULL,
  `e` date NOT NULL,
  PERIOD FOR `stay` (`s`, `e`),
  PRIMARY KEY (`id`,`stay` WITHOUT OVERLAPS),
  UNIQUE KEY `room_stay` (`room`,`stay` WITHOUT OVERLAPS)
) ENGINE=InnoDB;
