// The user's own path, end to end: the window with nothing set but its
// settings file extracts a Firebird 3 database, "Extract metadata" writes
// the script and the window saves it (as `make run` does without a
// display), isql-fb replays the saved file into a fresh database through
// the character set its header names, and the engine's own `isql-fb -x`
// of source and replay must agree line for line, in order; the
// privileges of both must be the same rows; extracting the replay again
// must give the same script.
#include "tests/app/qorMainRoad.h"

#include "tests/extract/qorIBExtractFixture.h"
#include "tests/support/qorFirebirdReplay.h"
#include "tests/support/qorTestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qor {
namespace {

using test::ReplayOptionsOf;
using test::ThroughTheWindow;
using test::TWindowRun;

// The road from the window's first run of `source` on.
void MainRoadFrom(const TWindowRun& first, const std::string& source, const char* replayName) {
  EXPECT_EQ(test::MainRoadFindings(first, source, replayName), "");
}

void MainRoad(const std::string& source, const char* replayName) {
  MainRoadFrom(ThroughTheWindow(source), source, replayName);
}

// The database `name` of default set `charSet` that isql-fb builds from
// `script`, its bytes read in `clientSet` (as a client of that set stores
// them); "" with the reason in `why` when that failed.
std::string DatabaseOf(const char* name, const char* charSet, const char* clientSet,
                       const std::string& script, std::string& why) {
  const std::string db = test::FreshTestFile(name);
  test::TFirebirdReplayOptions options;
  options.CharSet = charSet;
  options.ConnectionCharSet = clientSet;
  const test::TFirebirdReplayResult built = test::BuildFirebirdDatabase(db, script, {}, options);
  if (built.Ok) return db;
  why = built.Errors;
  return {};
}

TEST(MainRoad, EveryKindDatabaseReplaysAsItWas) {
  std::string why;
  const std::string db = test::EveryKindDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  MainRoad(db, "main_road_every_kind.fdb");
}

TEST(MainRoad, EmployeeSampleReplaysAsItWas) {
  std::string why;
  const std::string db = test::EmployeeDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  MainRoad(db, "main_road_employee.fdb");
}

// The script names each column's character set where the database default
// would give another: replayed into a database of another default, every
// table is still built.
TEST(MainRoad, ReplaysIntoADatabaseOfAnotherDefaultCharacterSet) {
  std::string why;
  const std::string db = test::EveryKindDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  const TWindowRun run = ThroughTheWindow(db);
  ASSERT_TRUE(run.finished) << run.log;
  for (const char* charset : {"UTF8", "WIN1252"}) {
    SCOPED_TRACE(charset);
    test::TFirebirdReplayOptions options;
    options.CharSet = charset;
    const std::string replayed = test::FreshTestFile("main_road_charset.fdb");
    const test::TFirebirdReplayResult r =
        test::BuildFirebirdDatabase(replayed, test::WithoutDatabaseHeader(run.script), {}, options);
    ASSERT_TRUE(r.Ok) << r.Errors;
  }
}

// Names, descriptions, literals and bodies in the database's own set come
// back byte for byte: the saved script holds the database's bytes and
// names its set, and the replay built from it is the same database.
TEST(MainRoad, Win1251CyrillicNamesReplayAsTheyWere) {
  std::string why;
  const std::string db = test::Win1251Database(why);
  ASSERT_FALSE(db.empty()) << why;
  MainRoad(db, "main_road_win1251.fdb");
}

// The saved script holds the database's WIN1251 bytes and names the set;
// the log and the pane show the names decoded; the typed table name
// (UTF-8 in the settings file, as any typed text) is looked up as the
// database holds it.
TEST(MainRoad, Win1251TextsAreSavedShownAndTypedInTheirSet) {
  std::string why;
  const std::string db = test::Win1251Database(why);
  ASSERT_FALSE(db.empty()) << why;
  const TWindowRun run = ThroughTheWindow(db, "Клиенты");
  ASSERT_TRUE(run.finished) << run.log;
  const std::string clients = "\"\xCA\xEB\xE8\xE5\xED\xF2\xFB\"";  // "Клиенты" in WIN1251
  const std::string orders = "\"\xC7\xE0\xEA\xE0\xE7\xFB\"";       // "Заказы"
  EXPECT_NE(run.script.find("SET NAMES WIN1251;"), std::string::npos);
  // 'Запись не найдена', the message as a WIN1251 client stored it
  EXPECT_NE(run.script.find("'\xC7\xE0\xEF\xE8\xF1\xFC \xED\xE5 \xED\xE0\xE9\xE4\xE5\xED\xE0'"),
            std::string::npos);
  EXPECT_NE(run.script.find("CREATE TABLE " + clients), std::string::npos);
  // A collation and a package of Cyrillic names are quoted as other names.
  for (const char* quoted : {"COLLATE \"\xD6\xE8\xF4\xE5\xF0\xEA\xE8\"",  // "Циферки"
                             "PACKAGE \"\xCE\xF2\xF7\xB8\xF2\xFB\""}) {   // "Отчёты"
    SCOPED_TRACE(quoted);
    EXPECT_NE(run.script.find(quoted), std::string::npos);
  }
  EXPECT_NE(run.table.find("CREATE TABLE " + clients), std::string::npos) << run.shown;
  EXPECT_EQ(run.table.find("CREATE TABLE " + orders), std::string::npos) << run.shown;
  EXPECT_EQ(run.table.find("not found"), std::string::npos) << run.shown;
  EXPECT_NE(run.shown.find("CREATE TABLE \"Клиенты\""), std::string::npos) << run.shown;
  EXPECT_TRUE(run.messages.empty());
  // The log names the objects as the database does too.
  EXPECT_NE(run.log.find("---Клиенты"), std::string::npos) << run.log;
}

TEST(MainRoad, Win1252AccentedNamesReplayAsTheyWere) {
  std::string why;
  const std::string db = test::Win1252Database(why);
  ASSERT_FALSE(db.empty()) << why;
  MainRoad(db, "main_road_win1252.fdb");
}

TEST(MainRoad, NoneDatabaseKeepsItsEightBitBytes) {
  std::string why;
  const std::string db = test::NoneEightBitDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  MainRoad(db, "main_road_none.fdb");
}

// Replayed in NONE, the engine would keep the names but turn each accented
// letter of the sources, defaults and comments into "?": the script says
// SET NAMES UTF8.
TEST(MainRoad, NoneDatabaseOfUtf8TextsReplaysInUtf8) {
  std::string why;
  const std::string db = test::NoneUtf8Database(why);
  ASSERT_FALSE(db.empty()) << why;
  const TWindowRun run = ThroughTheWindow(db);
  EXPECT_NE(run.script.find("SET NAMES UTF8;"), std::string::npos);
  EXPECT_NE(run.script.find("DEFAULT CHARACTER SET NONE"), std::string::npos);
  MainRoadFrom(run, db, "main_road_none_utf8.fdb");
}

// A procedure and a function of one name (the function selecting from the
// procedure), trigger events in every order, deterministic functions,
// comments on view columns and packaged routines, a user and a role of one
// name with grants on one table, columns of the engine's own domains.
TEST(MainRoad, ReadFormsReplayAsTheyWere) {
  std::string why;
  const std::string db = test::ReadFormsDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  MainRoad(db, "main_road_read_forms.fdb");
}

// Texts the database's WIN1251 lacks (a procedure's source and comment, a
// UTF8 column's default and check): every text is read in UTF8, each such
// text is named once in the log, the saved script says SET NAMES UTF8 and
// creates a WIN1251 database, and its replay is the same database. The
// panes show the texts decoded from UTF8, and the typed table name is
// looked up in it.
TEST(MainRoad, ATextTheCharacterSetLacksReplaysAsItWas) {
  std::string why;
  const std::string db = test::LackingCharacterDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  const TWindowRun run = ThroughTheWindow(db, "Я");
  ASSERT_TRUE(run.finished) << run.log;
  EXPECT_NE(run.script.find("SET NAMES UTF8;"), std::string::npos) << run.script;
  EXPECT_NE(run.script.find("DEFAULT CHARACTER SET WIN1251;"), std::string::npos) << run.script;
  EXPECT_NE(run.script.find("/* done \xE2\x9C\x93 */"), std::string::npos) << run.script;
  EXPECT_NE(run.script.find("CREATE TABLE \"\xD0\xAF\""), std::string::npos) << run.script;
  for (const char* text :
       {"Text RDB$PROCEDURE_SOURCE of P_MARK holds a character that WIN1251 lacks.",
        "Text RDB$DESCRIPTION of P_MARK holds a character that WIN1251 lacks."}) {
    SCOPED_TRACE(text);
    const std::size_t at = run.log.find(text);
    EXPECT_NE(at, std::string::npos) << run.log;
    EXPECT_EQ(run.log.find(text, at + 1), std::string::npos) << "named once";
  }
  EXPECT_EQ(run.log.find("Cannot transliterate"), std::string::npos);
  EXPECT_NE(run.log.find("---Я"), std::string::npos) << run.log;
  EXPECT_NE(run.table.find("CREATE TABLE \"\xD0\xAF\""), std::string::npos) << run.shown;
  EXPECT_NE(run.shown.find("COMMENT ON TABLE \"Я\" IS\n'Я table'"), std::string::npos) << run.shown;
  EXPECT_TRUE(run.messages.empty());
  MainRoadFrom(run, db, "main_road_lacking.fdb");
}

// A table and a column named with a character WIN1251 lacks fail their
// catalog rows in WIN1251: read in UTF8, they replay as they were, with
// their grants.
TEST(MainRoad, ANameTheCharacterSetLacksReplaysAsItWas) {
  std::string why;
  const std::string db = DatabaseOf(
      "main_road_lacking_name.fdb", "WIN1251", "UTF8",
      "CREATE TABLE A_FIRST (X INTEGER);\n"
      "CREATE TABLE \"B_\xE2\x9C\x93\" (X INTEGER, \"\xC3\x9C\xE2\x9C\x93\" VARCHAR(10));\n"
      "GRANT SELECT ON \"B_\xE2\x9C\x93\" TO PUBLIC;\n",
      why);
  ASSERT_FALSE(db.empty()) << why;
  MainRoad(db, "main_road_lacking_name_replay.fdb");
}

// A character of four bytes (an emoji) that a UTF8 client stored in the
// catalog: the engine's UNICODE_FSS hands it over in no character set, and
// its bytes as stored are the UTF-8 a UTF8 script holds. Read in UTF8 (the
// second reading of a WIN1252 database, the only one of a UTF8 database),
// it is no failure: the script keeps it and replays.
TEST(MainRoad, AFourByteCharacterOfAUtf8ClientReplaysAsItWas) {
  const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600
  for (const char* charSet : {"WIN1252", "UTF8"}) {
    SCOPED_TRACE(charSet);
    std::string why;
    const std::string script =
        "CREATE TABLE T (A INTEGER);\n"
        "COMMENT ON TABLE T IS 'smile " +
        smile +
        " caf\xC3\xA9';\n"
        "SET TERM ^;\n"
        "CREATE PROCEDURE P AS BEGIN /* " +
        smile +
        " */ EXIT; END^\n"
        "SET TERM ;^\n";
    const std::string db = DatabaseOf("main_road_four_bytes.fdb", charSet, "UTF8", script, why);
    ASSERT_FALSE(db.empty()) << why;
    const TWindowRun run = ThroughTheWindow(db);
    ASSERT_TRUE(run.finished) << run.log;
    EXPECT_NE(run.script.find("SET NAMES UTF8;"), std::string::npos) << run.script;
    EXPECT_NE(run.script.find("'smile " + smile + " caf\xC3\xA9'"), std::string::npos)
        << run.script;
    EXPECT_NE(run.script.find("/* " + smile + " */"), std::string::npos) << run.script;
    EXPECT_EQ(run.log.find("cannot be read"), std::string::npos) << run.log;
    MainRoadFrom(run, db, "main_road_four_bytes_replay.fdb");
  }
}

// The engine stores a NUL for each byte WIN1252 leaves undefined (0x81,
// 0x8D ...) in comments, sources and defaults. isql ends a line at a NUL
// (a literal left open takes the rest of the script into it), so each such
// text is named in the log and written with "?" in its place: the replay
// keeps every object, and reads back as the script says.
TEST(MainRoad, TextsHoldingANulAreNamedAndReplayWhole) {
  std::string why;
  const std::string db =
      DatabaseOf("main_road_nul.fdb", "WIN1252", "WIN1252",
                 "CREATE TABLE T (C VARCHAR(5) DEFAULT 'q\x81' CHECK (C <> 'z\x8D'));\n"
                 "COMMENT ON TABLE T IS 'a\x81z';\n"
                 "CREATE VIEW V AS SELECT 'v\x81' AS K FROM T;\n"
                 "SET TERM ^;\n"
                 "CREATE PROCEDURE P RETURNS (S VARCHAR(10)) AS BEGIN S = 'x\x81y'; SUSPEND; END^\n"
                 "SET TERM ;^\n"
                 "CREATE TABLE AFTER_THEM (A INTEGER);\n",
                 why);
  ASSERT_FALSE(db.empty()) << why;
  const TWindowRun run = ThroughTheWindow(db, "T");
  ASSERT_TRUE(run.finished) << run.log;
  EXPECT_EQ(run.script.find('\0'), std::string::npos);
  // "Extract table" writes the same.
  EXPECT_EQ(run.table.find('\0'), std::string::npos);
  EXPECT_NE(run.table.find("DEFAULT 'q?'"), std::string::npos) << run.shown;
  EXPECT_EQ(run.log.find('\0'), std::string::npos) << run.log;
  for (const char* text : {"'a?z'", "S = 'x?y'", "DEFAULT 'q?'", "C <> 'z?'", "'v?' AS K"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(run.script.find(text), std::string::npos) << run.script;
  }
  for (const char* text : {"Text RDB$DESCRIPTION of T holds a NUL character",
                           "Text RDB$PROCEDURE_SOURCE of P holds a NUL character"}) {
    SCOPED_TRACE(text);
    const std::size_t at = run.log.find(text);
    EXPECT_NE(at, std::string::npos) << run.log;
    EXPECT_EQ(run.log.find(text, at + 1), std::string::npos) << "named once";
  }

  const std::string replayed = test::FreshTestFile("main_road_nul_replay.fdb");
  const test::TFirebirdReplayResult r = test::BuildFirebirdDatabase(
      replayed, test::WithoutDatabaseHeader(run.script), {}, ReplayOptionsOf(run.script));
  ASSERT_TRUE(r.Ok) << r.Errors << "\n" << run.script;
  EXPECT_EQ(test::Privileges(db), test::Privileges(replayed));
  // The replay holds "?" where the source held a NUL, and nothing else
  // changed: its script is the first one.
  const TWindowRun second = ThroughTheWindow(replayed);
  ASSERT_TRUE(second.finished) << second.log;
  EXPECT_EQ(second.log.find("NUL character"), std::string::npos) << second.log;
  EXPECT_EQ(test::ScriptDifference(run.script, second.script), "");
}

// A fixture of tests/data (`file` below it) built by isql-fb in the given
// dialect and default character set; "" with the reason in `why` when that
// failed.
std::string FixtureDatabase(const std::string& file, int dialect, std::string& why,
                            const std::string& charSet = {}) {
  std::ifstream in(std::string(QOR_TEST_DATA_DIR) + "/" + file, std::ios::binary);
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (script.empty()) {
    why = "no fixture " + file;
    return {};
  }
  test::TFirebirdReplayOptions options;
  options.Dialect = dialect;
  options.CharSet = charSet;
  const std::string path =
      test::FreshTestFile(std::filesystem::path(file).filename().string() + ".fdb");
  const test::TFirebirdReplayResult r = test::BuildFirebirdDatabase(path, script, {}, options);
  if (r.Ok) return path;
  why = r.Errors;
  return {};
}

// Collation and package names of mixed case, grants on and to the package,
// parameters of character domains with defaults, and columns and parameters
// that set a collation of their own.
TEST(MainRoad, QuotedCollationsPackagesAndDomainParametersReplay) {
  std::string why;
  const std::string db = FixtureDatabase("extract/main_road_names.sql", 3, why);
  ASSERT_FALSE(db.empty()) << why;
  MainRoad(db, "main_road_names_replay.fdb");
}

// A dialect 1 database is written as one: replayed, its DATE columns stay
// timestamps and its numerics keep their storage.
TEST(MainRoad, Dialect1DatabaseReplaysAsDialect1) {
  std::string why;
  const std::string db = FixtureDatabase("extract/main_road_dialect1.sql", 1, why);
  ASSERT_FALSE(db.empty()) << why;
  MainRoad(db, "main_road_dialect1_replay.fdb");
}

// The rows of `sql` (every column cast to text by the query) in `database`,
// one line each, as the engine holds them.
std::string CatalogRows(const std::string& database, const std::string& sql) {
  test::ExtractRun run;
  run.Embedded(database);
  TQORConnection& c = run.connection;
  c.IBServerOptions.SetScriptCharSet("UTF8");
  c.SetConnected(true);
  EXPECT_TRUE(c.GetConnected()) << database;
  if (!c.GetConnected()) return {};
  std::unique_ptr<TQORQuery> q = c.CreateQuery();
  q->GetSQL()->SetText(sql);
  std::string rows;
  for (q->Open(); !q->Eof(); q->Next()) {
    const TFields& fields = *q->GetFields();
    for (int i = 0; i < fields.Count(); ++i)
      rows += (i ? "|" : "") + TrimCtlRight(fields[i]->AsString());
    rows += "\n";
  }
  q->Close();
  c.SetConnected(false);
  return rows;
}

// What `isql-fb -x` shows in part or not at all, read from the catalog:
// the computed columns' types with their collations, the collation each
// column's own row sets, the referential rules, the external functions'
// mechanisms and the character sets' defaults.
const char* const kFormsCatalog[] = {
    "select r.rdb$relation_name, r.rdb$field_name, f.rdb$field_type, f.rdb$field_length,"
    " f.rdb$field_scale, f.rdb$field_sub_type, f.rdb$segment_length, f.rdb$character_set_id,"
    " f.rdb$collation_id, f.rdb$dimensions, r.rdb$collation_id, r.rdb$null_flag"
    " from rdb$relation_fields r join rdb$fields f on f.rdb$field_name = r.rdb$field_source"
    " where coalesce(r.rdb$system_flag, 0) = 0 order by 1, 2",
    "select c.rdb$relation_name, c.rdb$constraint_name, c.rdb$constraint_type,"
    " r.rdb$update_rule, r.rdb$delete_rule from rdb$relation_constraints c"
    " left join rdb$ref_constraints r on r.rdb$constraint_name = c.rdb$constraint_name"
    " where c.rdb$constraint_name not starting 'INTEG_' or c.rdb$constraint_name = 'INTEG_1O1'"
    " order by 1, 2",
    "select rdb$function_name, rdb$argument_position, rdb$mechanism, rdb$field_type,"
    " rdb$character_set_id from rdb$function_arguments where rdb$package_name is null"
    " and rdb$function_name starting 'UDF_' order by 1, 2",
    "select p.rdb$procedure_name, p.rdb$parameter_name, p.rdb$field_source, p.rdb$collation_id,"
    " p.rdb$parameter_mechanism from rdb$procedure_parameters p order by 1, 2",
    "select rdb$character_set_name, rdb$default_collate_name from rdb$character_sets"
    " order by 1",
};

// The forms the script once lost, each kept as the catalog holds it:
// computed columns keep their declared or derived type; the character
// sets whose default collation was changed get it back before any object
// takes a default, and no column gains a COLLATE it did not have; arrays
// of NUMERIC and every other element type; every external-function
// mechanism; named NOT NULL constraints and names that only begin like the
// engine's (INTEG_1O1); a column's COLLATE equal to its domain's; NO
// ACTION said; parameters of the engine's domains.
TEST(MainRoad, FormsOnceLostReplayAsTheyWere) {
  std::string why;
  const std::string db = FixtureDatabase("extract/main_road_forms.sql", 3, why, "ISO8859_1");
  ASSERT_FALSE(db.empty()) << why;
  const TWindowRun run = ThroughTheWindow(db);
  ASSERT_TRUE(run.finished) << run.log;
  // The statements isql -x shows only in part: each as the script says it.
  for (const char* text : {"ALTER CHARACTER SET ISO8859_1 SET DEFAULT COLLATION PT_BR;",
                           "ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE_CI;",
                           "ALTER CHARACTER SET WIN1252 SET DEFAULT COLLATION WIN_PT_CI;",
                           "D DATE COMPUTED BY ('now')",
                           "C_DERIVED COMPUTED BY (N / 3)",
                           "C_SMALLINT SMALLINT COMPUTED BY",
                           "C_OTHER_SET VARCHAR(5) CHARACTER SET UTF8 COMPUTED BY",
                           "C_COLLATED COMPUTED BY (CAST(",
                           "C_EMPTY COMPUTED BY (_ISO8859_1 X'')",
                           "A_NUMERIC NUMERIC(15,2) [1:12]",
                           "NUMERIC(15,2) [1:12];",
                           "A_VARCHAR VARCHAR(5) [0:3, 1:2] CHARACTER SET UTF8",
                           "CSTRING(10) CHARACTER SET UTF8 NULL, INTEGER BY SCALAR_ARRAY",
                           "INTEGER, INTEGER BY DESCRIPTOR, INTEGER NULL, BLOB, BLOB NULL",
                           "RETURNS INTEGER BY DESCRIPTOR FREE_IT",
                           "NAMED_NN INTEGER CONSTRAINT NN_NAMED NOT NULL",
                           "CONSTRAINT INTEG_NN NOT NULL",
                           "CONSTRAINT INTEG_1O1 PRIMARY KEY",
                           "OF_PT_SAID D_PT COLLATE PT_PT",
                           "ON UPDATE NO ACTION ON DELETE NO ACTION",
                           "E RDB$EXCEPTION_NAME",
                           "M TYPE OF RDB$MESSAGE"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(run.script.find(text), std::string::npos) << run.script;
  }
  // The changed defaults are no collation of the columns' own.
  for (const char* text : {"COLLATE PT_BR", "COLLATE WIN_PT_CI", "UTF8 COLLATE UNICODE_CI",
                           "COLLATE UNICODE_FSS", "COLLATE NONE"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(run.script.find(text), std::string::npos) << run.script;
  }
  MainRoadFrom(run, db, "main_road_forms_replay.fdb");
  const std::string replayed =
      (std::filesystem::path(test::TestFolder()) / "main_road_forms_replay.fdb").string();
  for (const char* sql : kFormsCatalog) {
    SCOPED_TRACE(sql);
    const std::string source = CatalogRows(db, sql);
    EXPECT_FALSE(source.empty());
    EXPECT_EQ(CatalogRows(replayed, sql), source);
  }
}

// Routines that call each other, also through a view: each is created
// with its header and an empty body first, then given its body.
TEST(MainRoad, RoutinesInACallCycleReplay) {
  std::string why;
  const std::string db = FixtureDatabase("extract/main_road_cycle.sql", 3, why);
  ASSERT_FALSE(db.empty()) << why;
  MainRoad(db, "main_road_cycle_replay.fdb");
}

// Checks whose stored source begins with a comment, defaults with comments
// and keywords in any case, computed columns with comments and line breaks,
// bodies with comments and indents: written so that the engine stores the
// same texts again.
TEST(MainRoad, StoredTextsReplayAsStored) {
  std::string why;
  const std::string db = FixtureDatabase("extract/main_road_texts.sql", 3, why);
  ASSERT_FALSE(db.empty()) << why;
  MainRoad(db, "main_road_texts_replay.fdb");
}

// The body parser's corpus of Firebird 3 PSQL it once complained of (DELETE
// with ORDER BY and ROWS under IF, FOR WITH ... AS CURSOR without INTO,
// q-quoted strings, window functions, local routines, scrollable cursors,
// MERGE ...), as the engine stores it: read without a complaint.
TEST(MainRoad, Firebird3BodiesAreReadWithoutComplaint) {
  std::string why;
  const std::string db = FixtureDatabase("sql/ib_bodies/fb3_psql_forms.sql", 3, why);
  ASSERT_FALSE(db.empty()) << why;
  MainRoad(db, "main_road_psql_replay.fdb");
}

// A lone CR in a procedure body, a trigger source and a view query comes
// back a lone CR: the engine's own extract of source and replay agree byte
// for byte (the line comparison above reads a lone CR as a line break).
TEST(MainRoad, ALoneCarriageReturnInABodyStaysOne) {
  const std::string db = test::FreshTestFile("main_road_lone_cr.fdb");
  const test::TFirebirdReplayResult built = test::BuildFirebirdDatabase(
      db,
      "CREATE TABLE T (A INTEGER);\n"
      "CREATE VIEW V AS SELECT A\r  FROM T;\n"
      "SET TERM ^;\n"
      "CREATE PROCEDURE P AS\nBEGIN\n  /* one\rtwo */\r  EXIT;\nEND^\n"
      "CREATE TRIGGER T_BI FOR T BEFORE INSERT AS\nBEGIN\n  NEW.A = 1;\rEND^\n"
      "SET TERM ;^\n");
  ASSERT_TRUE(built.Ok) << built.Errors;
  const TWindowRun run = ThroughTheWindow(db);
  ASSERT_TRUE(run.finished) << run.log;
  const std::string replayed = test::FreshTestFile("main_road_lone_cr_replay.fdb");
  const test::TFirebirdReplayResult r = test::BuildFirebirdDatabase(
      replayed, test::WithoutDatabaseHeader(run.script), {}, ReplayOptionsOf(run.script));
  ASSERT_TRUE(r.Ok) << r.Errors << "\n" << run.script;
  auto raw = [](const std::string& path) {
    std::string x = test::ExtractFirebirdDDL(path).Output;
    const auto at = x.find("CREATE DATABASE '");
    if (at != std::string::npos) x.erase(at, x.find('\n', at) - at);
    return x;
  };
  const std::string source = raw(db);
  for (const char* lone : {"A\r  FROM T", "two */\r  EXIT;", "= 1;\rEND"})
    EXPECT_NE(source.find(lone), std::string::npos) << lone;
  EXPECT_EQ(raw(replayed), source);
}

}  // namespace
}  // namespace qor
