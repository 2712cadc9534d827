// The form matrix (tests/data/extract/mysql/form_matrix.sql): each form
// MariaDB 10.11 takes, from its documentation, through the user's round
// trip on the suite's MariaDB server (CTest fixture "mariadb"): loaded,
// extracted by the MySQL extractor through the ADO binding and Debian's
// MariaDB ODBC driver, written as our MySQL script, replayed into a fresh
// database under the server's mode and under TRADITIONAL, and compared
// object by object. A row marked as a loss must still differ, so that its
// mend shows; every other row must come back as it was.
#include "extract/mysql/qorMySQLDatabaseExtract.h"

#include "engine/qorDBEngine.h"
#include "extract/mysql/qorMySQLCatalogQueries.h"
#include "model/qorDBStructure.h"
#include "platform/odbc/qorADO.h"
#include "platform/qorStrings.h"
#include "tests/support/qorModelDump.h"
#include "tests/support/qorODBCTestEnv.h"
#include "tests/support/qorServerReplay.h"
#include "tests/support/qorTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace qor {
namespace {

struct TRow {
  std::string Name, Group, Doc, Loss, Text;
};

// The rows of the matrix file, in its order.
std::vector<TRow> MatrixRows() {
  const std::string text =
      test::ReadTextFile(std::string(QOR_TEST_DATA_DIR) + "/extract/mysql/form_matrix.sql");
  EXPECT_FALSE(text.empty());
  static const std::regex kHead(R"(^-- row (\w+) db=(\w+) doc=(\S+)(?: loss=(.*))?$)");
  std::vector<TRow> rows;
  for (const std::string& line : SplitLines(text)) {
    std::smatch m;
    if (std::regex_match(line, m, kHead)) {
      rows.push_back({m[1], m[2], m[3], m[4], {}});
      continue;
    }
    if (!rows.empty()) rows.back().Text += line + "\n";
  }
  return rows;
}

std::string ConnectionString(const std::string& database) {
  return std::string("Driver=") + test::kMariaDBDriver +
         ";Server=127.0.0.1;Port=" + std::to_string(QOR_MARIADB_PORT) + ";Database=" + database +
         ";UID=" + QOR_MARIADB_USER + ";PWD=" + QOR_MARIADB_PASSWORD + ";CHARSET=utf8mb4;";
}

// Each object of `database` by name, as the server shows it: SHOW CREATE
// of tables (their index lines sorted: a script need not make them in the
// server's order), views and sequences; the catalog's account of routines
// with their parameters and of triggers (their headers are kept as typed).
std::map<std::string, std::string> Forms(const std::string& database) {
  TADOConnection connection;
  connection.ConnectionString = ConnectionString(database);
  connection.TextAsBytes = true;
  connection.Open();
  auto rows = [&](const std::string& sql) {
    TADOQuery q;
    q.SetConnection(&connection);
    q.SQL().SetText(sql);
    std::vector<std::vector<std::string>> out;
    for (q.Open(); !q.Eof(); q.Next()) {
      std::vector<std::string> row;
      for (int i = 0; i < q.GetFields()->Count(); ++i) {
        std::string v = q.GetFields()->Fields(i)->AsString();
        row.push_back(ReplaceAll(v, "`" + database + "`.", ""));
      }
      out.push_back(std::move(row));
    }
    return out;
  };
  std::map<std::string, std::string> forms;
  for (const auto& t : rows("SHOW FULL TABLES")) {
    const std::string show =
        t[1] == myq::kSequenceType ? myq::ShowCreateSequence(t[0]) : myq::ShowCreateTable(t[0]);
    const auto shown = rows(show);
    if (shown.empty()) continue;
    forms[t[0]] = test::KeysSorted(shown[0][1]);
    for (std::size_t i = 2; i < shown[0].size(); ++i) forms[t[0]] += "\n" + shown[0][i];
  }
  for (const auto& r :
       rows("SELECT ROUTINE_NAME, ROUTINE_TYPE, DTD_IDENTIFIER, CHARACTER_SET_NAME, "
            "COLLATION_NAME, SQL_DATA_ACCESS, IS_DETERMINISTIC, SECURITY_TYPE, ROUTINE_COMMENT, "
            "ROUTINE_DEFINITION, SQL_MODE FROM information_schema.ROUTINES "
            "WHERE ROUTINE_SCHEMA = DATABASE()"))
    forms[r[0]] += JoinLines(r, " | ") + "\n";
  for (const auto& r :
       rows("SELECT SPECIFIC_NAME, ORDINAL_POSITION, PARAMETER_MODE, PARAMETER_NAME, "
            "DTD_IDENTIFIER, CHARACTER_SET_NAME, COLLATION_NAME FROM information_schema.PARAMETERS "
            "WHERE SPECIFIC_SCHEMA = DATABASE() ORDER BY 1, 2"))
    forms[r[0]] += JoinLines(r, " | ") + "\n";
  for (const auto& r : rows("SELECT TRIGGER_NAME, EVENT_MANIPULATION, EVENT_OBJECT_TABLE, "
                            "ACTION_STATEMENT, ACTION_TIMING, ACTION_ORDER, SQL_MODE FROM "
                            "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()"))
    forms[r[0]] += JoinLines(r, " | ");
  return forms;
}

bool BelongsTo(const std::string& object, const std::string& row) {
  return object == row || StartsWith(object, row + "__");
}

TEST(MariaDbMySQLFormMatrix, EveryFormComesBackOrIsAKnownLoss) {
  const std::vector<TRow> rows = MatrixRows();
  ASSERT_GT(rows.size(), 40u);
  std::vector<std::string> groups;
  for (const TRow& r : rows)
    if (std::find(groups.begin(), groups.end(), r.Group) == groups.end()) groups.push_back(r.Group);
  for (const std::string& group : groups) {
    SCOPED_TRACE("db=" + group);
    std::string schema;
    for (const TRow& r : rows)
      if (r.Group == group)
        schema += "SET SESSION sql_mode = DEFAULT, foreign_key_checks = 1;\n" + r.Text;
    test::TMariaDbReplayDatabase source;
    ASSERT_TRUE(source.Ready()) << source.Error();
    const test::TServerReplayResult loaded = source.Run(schema);
    ASSERT_TRUE(loaded.Ok()) << "a row the server refuses: " << loaded.Errors << loaded.Report();
    const std::map<std::string, std::string> want = Forms(source.Name());

    // The program's way: the extractor on a connection of the engine.
    TQORConnection connection;
    connection.SetDatabaseType(TDatabaseType::dbMySQL);
    connection.SetConnectionType(TconnectionType::cnADO);
    connection.ConnectionOptions.ConnectionString = ConnectionString(source.Name());
    TDBStructure structure;
    TMySQLDBExtract extract;
    extract.SetQORConnection(&connection);
    extract.SetDBStructure(&structure);
    std::vector<std::string> errors;
    extract.OnErrorMessage = [&](TObject*, const std::string& t) { errors.push_back(t); };
    extract.ExtractDatabase();
    std::vector<std::string> lines;
    structure.GetObjs()->GetScript(lines);
    const std::string script = JoinLines(lines) + "\r\n";

    for (const char* mode : {"DEFAULT", "'TRADITIONAL'"}) {
      SCOPED_TRACE(std::string("replayed under sql_mode ") + mode);
      test::TMariaDbReplayDatabase copy;
      ASSERT_TRUE(copy.Ready()) << copy.Error();
      const test::TServerReplayResult replayed =
          copy.Run(std::string("SET SESSION sql_mode = ") + mode + ";\n" + script);
      ASSERT_TRUE(replayed.Ran) << replayed.Errors;
      const std::map<std::string, std::string> got = Forms(copy.Name());
      for (const TRow& r : rows) {
        if (r.Group != group) continue;
        SCOPED_TRACE("row " + r.Name + " (" + r.Doc + ")");
        std::string differs;
        for (const auto& [name, form] : want) {
          if (!BelongsTo(name, r.Name)) continue;
          const auto it = got.find(name);
          if (it == got.end()) differs += name + " is missing\n";
          else if (it->second != form)
            differs += name + ":\n--- source\n" + form + "\n--- copy\n" + it->second + "\n";
        }
        std::string refused;
        for (const test::TReplayFailure& f : replayed.Failures)
          if (std::regex_search(f.Statement, std::regex("`" + r.Name + "(__\\w+)?`")))
            refused += f.Message + "\n" + f.Statement + "\n";
        const bool kept = differs.empty() && refused.empty();
        if (r.Loss.empty()) {
          EXPECT_TRUE(kept) << differs << refused << JoinLines(errors);
        } else {
          EXPECT_FALSE(kept) << "kept now: drop its loss mark and its line in the README ("
                             << r.Loss << ")";
        }
      }
    }
  }
}

}  // namespace
}  // namespace qor
