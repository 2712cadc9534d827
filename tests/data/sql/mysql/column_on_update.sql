-- ON UPDATE stays after whatever default stands before it: a quoted one
-- (the writer once kept the string only), NULL, a function, none on a NOT
-- NULL column (written as DEFAULT NULL, which the server refuses), and one
-- written before its DEFAULT.
CREATE TABLE stamps (
  `quoted` timestamp NOT NULL DEFAULT '2000-01-01 00:00:00' ON UPDATE current_timestamp(),
  `quoted_ms` datetime(3) DEFAULT '2001-02-03 00:00:00.000' ON UPDATE current_timestamp(3),
  `nulled` timestamp NULL DEFAULT NULL ON UPDATE current_timestamp(),
  `called` datetime NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),
  `bare` datetime NOT NULL ON UPDATE current_timestamp(),
  `first` datetime ON UPDATE current_timestamp() DEFAULT '2002-03-04 05:06:07'
);
