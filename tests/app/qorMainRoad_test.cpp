// The user's own path, end to end: the window with nothing set but its
// settings file extracts a Firebird 3 database, "Extract metadata" writes
// the script and the window saves it (as `make run` does without a
// display), isql-fb replays the saved file into a fresh database through
// the character set its header names, and the engine's own `isql-fb -x`
// of source and replay must agree line for line, in order; the
// privileges of both must be the same rows; extracting the replay again
// must give the same script.
#include "app/Unit1.h"
#include "app/qorScriptView.h"

#include "app/qorOffscreenRun.h"
#include "base/qorMsgMngr.h"
#include "platform/qorStrings.h"
#include "tests/extract/qorIBExtractFixture.h"
#include "tests/support/qorFirebirdReplay.h"
#include "tests/support/qorTestEnv.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qor {
namespace {

const char* kFinished = "< Extracting finished. >";
// How a parser's complaint gives its place in the log.
const char* kParserComplaint = " Line:";

// The settings file as a user leaves it; `table` (UTF-8, as typed) for
// "Extract table".
std::string IniFor(const std::string& database, const std::string& table = {}) {
  const std::string path = test::FreshTestFile("Quorvane.Ini");
  std::ofstream(path, std::ios::binary) << "[Databases]\r\nDatabaseTypeM=1\r\nDBNameM=" << database
                                        << "\r\nHostNameM=\r\nUserNameM=SYSDBA\r\nPasswordM=x\r\n"
                                           "WinAuthenticationM=0\r\nTableNameM="
                                        << table << "\r\n";
  return path;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TWindowRun {
  bool finished = false;
  std::string log;
  std::string script;  // the saved file, byte for byte
  std::string table;   // what "Extract table" left in the window, as the window holds it
  std::string shown;   // the same as the pane shows it, in UTF-8
  std::vector<std::string> messages;  // message boxes ("Table name not specified.")
};

// The three commands as the program presses them without a display:
// "Extract database", "Extract metadata" (the script saved to a file),
// "Extract table".
TWindowRun ThroughTheWindow(const std::string& database, const std::string& table = {}) {
  TWindowRun r;
  const TUIHookGuard boxes([&r](const std::string& text) { r.messages.push_back(text); });
  TForm1 f(IniFor(database, table));
  const std::string dir = test::FreshTestFile("main_road_run");
  std::filesystem::create_directory(dir);
  const TOffscreenRunResult run = RunOffscreen(f, dir);
  r.log = f.MemoLog->toPlainText().toStdString();
  const std::vector<std::string> log = SplitLines(r.log);
  r.finished = run.Extracted && !log.empty() && log.back() == kFinished;
  EXPECT_EQ(run.Error, "");
  if (!r.finished || run.ScriptPath.empty()) return r;
  r.script = FileBytes(run.ScriptPath);
  r.table = f.Script();
  r.shown = f.MemoScript->toPlainText().toStdString();
  return r;
}

// The word after `head` in `text`, up to a blank, ";" or a line break.
std::string WordAfter(const std::string& text, const std::string& head) {
  const std::size_t at = text.find(head);
  if (at == std::string::npos) return {};
  const std::size_t from = at + head.size();
  return text.substr(from, text.find_first_of(" ;\r\n", from) - from);
}

// The dialect the script's header sets, which its CREATE DATABASE takes;
// isql's own is 3.
int ScriptSQLDialect(const std::string& script) {
  const std::string set = "SET SQL DIALECT ";
  const auto at = script.find(set);
  if (at == std::string::npos || at + set.size() >= script.size()) return 3;
  return script[at + set.size()] - '0';
}

// The replay as the script's header asks: a database of the default set
// its CREATE DATABASE names, the statements read in the set SET NAMES
// names (none: the bytes go in as they are).
test::TFirebirdReplayOptions ReplayOptionsOf(const std::string& script) {
  test::TFirebirdReplayOptions options;
  options.Dialect = ScriptSQLDialect(script);
  options.CharSet = WordAfter(script, "DEFAULT CHARACTER SET ");
  options.ConnectionCharSet = WordAfter(script, "SET NAMES ");
  return options;
}

// A line that may differ between two texts, and why.
struct TExpectedDifference {
  const char* Text;
  const char* Reason;
};

bool Explained(const std::string& line, const std::vector<TExpectedDifference>& known) {
  return std::any_of(known.begin(), known.end(), [&](const TExpectedDifference& d) {
    return line.find(d.Text) != std::string::npos;
  });
}

// The first place where the two texts part, line for line and in order,
// with a few lines around it; "" when they agree. Lines a known difference
// explains are compared only for their presence on both sides.
std::string FirstDifference(const std::string& a, const std::string& b,
                            const std::vector<TExpectedDifference>& known) {
  const std::vector<std::string> la = SplitLines(a), lb = SplitLines(b);
  const std::size_t n = std::max(la.size(), lb.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string x = i < la.size() ? la[i] : "<end>";
    const std::string y = i < lb.size() ? lb[i] : "<end>";
    if (x == y || (Explained(x, known) && Explained(y, known))) continue;
    std::string out = "line " + std::to_string(i + 1) + ":\n";
    for (std::size_t j = i >= 3 ? i - 3 : 0; j < std::min(n, i + 4); ++j) {
      out += "  source: " + (j < la.size() ? la[j] : "<end>") + "\n";
      out += "  replay: " + (j < lb.size() ? lb[j] : "<end>") + "\n";
    }
    return out;
  }
  return "";
}

// `isql-fb -x` lists the check constraints sorted by their names, and the
// engine names the unnamed ones from a counter the replay runs anew: the
// checks are compared as one sorted block where the first of them stands.
std::string ChecksInOneSortedBlock(const std::string& text) {
  const std::vector<std::string> lines = SplitLines(text);
  std::vector<std::string> checks, rest;
  std::size_t at = std::string::npos;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool check = i + 1 < lines.size() && lines[i].rfind("ALTER TABLE ", 0) == 0 &&
                       lines[i + 1].find("CHECK") != std::string::npos;
    if (!check) {
      rest.push_back(lines[i]);
      continue;
    }
    if (at == std::string::npos) at = rest.size();
    checks.push_back(lines[i] + "\n" + lines[i + 1]);
    ++i;
  }
  std::sort(checks.begin(), checks.end());
  if (at != std::string::npos) rest.insert(rest.begin() + at, checks.begin(), checks.end());
  std::string out;
  for (const std::string& l : rest) out += l + "\n";
  return out;
}

std::string IsqlExtract(const std::string& database) {
  const test::TFirebirdReplayResult x = test::ExtractFirebirdDDL(database);
  EXPECT_TRUE(x.Ok) << x.Errors;
  return ChecksInOneSortedBlock(x.Output);
}

// Every privilege row, grantor included, as the engine holds it, but for
// those on the engine's own objects and implicit domains ("RDB$12"), whose
// names the engine makes anew in each database.
std::string Privileges(const std::string& database) {
  std::string rows;
  for (const test::TPrivilegeRow& r : test::ReadPrivileges(database)) {
    const std::string& on = r.relation;
    if (on.rfind("RDB$", 0) == 0 || on.rfind("MON$", 0) == 0 || on.rfind("SEC$", 0) == 0) continue;
    rows += r.Text() + "\n";
  }
  return rows;
}

// What may differ between `isql-fb -x` of the source and of the replay.
const std::vector<TExpectedDifference> kIsqlDifferences = {
    {"CREATE DATABASE '", "the database file name"},
};

// What may differ between the scripts of the source and of the replay.
const std::vector<TExpectedDifference> kScriptDifferences = {
    {"CREATE DATABASE '", "the database file name"},
    // The engine numbers unnamed constraints from one counter that the NOT
    // NULL constraints share, so the numbers of a replay differ; the order
    // of the constraints stays and is compared.
    {"/* INTEG_", "the engine names unnamed constraints anew in each database"},
};

// The road from the window's first run of `source` on.
void MainRoadFrom(const TWindowRun& first, const std::string& source, const char* replayName) {
  ASSERT_TRUE(first.finished) << first.log;
  ASSERT_FALSE(first.script.empty());
  // Every body of these databases is valid Firebird 3: the body parser
  // complains of none (each complaint of a run reaches the log, with its
  // place).
  EXPECT_EQ(first.log.find(kParserComplaint), std::string::npos) << first.log;

  const std::string replayed = test::FreshTestFile(replayName);
  const test::TFirebirdReplayResult r = test::BuildFirebirdDatabase(
      replayed, test::WithoutDatabaseHeader(first.script), {}, ReplayOptionsOf(first.script));
  ASSERT_TRUE(r.Ok) << r.Errors << "\n" << first.script;

  EXPECT_EQ(FirstDifference(IsqlExtract(source), IsqlExtract(replayed), kIsqlDifferences), "");
  EXPECT_EQ(Privileges(source), Privileges(replayed));

  const TWindowRun second = ThroughTheWindow(replayed);
  ASSERT_TRUE(second.finished) << second.log;
  EXPECT_EQ(FirstDifference(first.script, second.script, kScriptDifferences), "");
}

void MainRoad(const std::string& source, const char* replayName) {
  MainRoadFrom(ThroughTheWindow(source), source, replayName);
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
  const std::string db = test::FreshTestFile("main_road_lacking_name.fdb");
  test::TFirebirdReplayOptions options;
  options.CharSet = "WIN1251";
  options.ConnectionCharSet = "UTF8";
  const test::TFirebirdReplayResult built = test::BuildFirebirdDatabase(
      db,
      "CREATE TABLE A_FIRST (X INTEGER);\n"
      "CREATE TABLE \"B_\xE2\x9C\x93\" (X INTEGER, \"\xC3\x9C\xE2\x9C\x93\" VARCHAR(10));\n"
      "GRANT SELECT ON \"B_\xE2\x9C\x93\" TO PUBLIC;\n",
      {}, options);
  ASSERT_TRUE(built.Ok) << built.Errors;
  MainRoad(db, "main_road_lacking_name_replay.fdb");
}

// A fixture of tests/data (`file` below it) built by isql-fb in the given
// dialect; "" with the reason in `why` when that failed.
std::string FixtureDatabase(const std::string& file, int dialect, std::string& why) {
  std::ifstream in(std::string(QOR_TEST_DATA_DIR) + "/" + file, std::ios::binary);
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (script.empty()) {
    why = "no fixture " + file;
    return {};
  }
  test::TFirebirdReplayOptions options;
  options.Dialect = dialect;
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
