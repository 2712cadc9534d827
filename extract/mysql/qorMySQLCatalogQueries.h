// The statements the MySQL extractor sends. SHOW statements answer with
// columns whose names change with the object (Create Table, Create View),
// so each text has an enumeration of its columns, read by position. A name
// sent inside a SHOW CREATE statement is always quoted with back quotes
// (inner ones doubled): a table may be called `order` or carry a blank.
#pragma once

#include <string>
#include <string_view>

namespace qor::myq {

// The session the extractor reads in, set once after connecting: no mode
// that changes what SHOW CREATE prints (ANSI_QUOTES quotes names with '"',
// which reads as strings; NO_TABLE_OPTIONS and its kin leave clauses out),
// and answers in UTF-8 whatever character set the connection declares:
// the binding reads a MySQL connection's texts as the bytes they come in.
extern const std::string_view kSession;

// The tables and views of the current database with their kind.
extern const std::string_view kFullTables;
enum class FullTablesCol { Name, TableType };
// The first column's name: this and the database's.
inline constexpr std::string_view kFullTablesNamePrefix = "Tables_in_";
// The TableType of a view, and of a MariaDB sequence.
inline constexpr std::string_view kViewType = "VIEW";
inline constexpr std::string_view kSequenceType = "SEQUENCE";

// `name` in back quotes, inner back quotes doubled.
std::string BacktickName(std::string_view name);

// "SHOW CREATE TABLE `name`"; views answer it too, with the character
// set and collation they were created under.
std::string ShowCreateTable(std::string_view name);
enum class ShowCreateTableCol { Name, CreateText, CharsetClient, CollationConnection };

// "SHOW CREATE SEQUENCE `name`": a sequence's SHOW CREATE TABLE gives the
// table that holds it. Its columns are SHOW CREATE TABLE's first two.
std::string ShowCreateSequence(std::string_view name);

// "SHOW CREATE FUNCTION `name`" or "SHOW CREATE PROCEDURE `name`".
std::string ShowCreateRoutine(std::string_view name, bool isFunction);
// clang-format off
enum class ShowCreateRoutineCol {
  Name, SqlMode, CreateText, CharsetClient, CollationConnection, DatabaseCollation
};
// clang-format on

// The stored routines of the current database, by name.
extern const std::string_view kRoutines;
// clang-format off
enum class RoutinesCol {
  RoutineName, SpecificName, RoutineType, DataType, RoutineBody, RoutineDefinition,
  SqlDataAccess, RoutineComment, SecurityType, Definer, SqlMode
};
// clang-format on

// The triggers of the current database. A server before 5.1.21 answers
// without the character set columns.
extern const std::string_view kTriggers;
// clang-format off
enum class TriggersCol {
  Trigger, Event, Table, Statement, Timing, Created, SqlMode, Definer, CharsetClient,
  CollationConnection, DatabaseCollation
};
// clang-format on

// The order in which the triggers of one table, timing and event run
// (1, 2 ...; 0 on a server before FOLLOWS and PRECEDES), which SHOW
// TRIGGERS does not give.
extern const std::string_view kTriggerOrder;
enum class TriggerOrderCol { Trigger, ActionOrder };

}  // namespace qor::myq
