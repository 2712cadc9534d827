// What the Firebird benchmarks share: the generated schema, the databases
// they build once per run (embedded and on the test suite's server), and
// child processes measured by wall time and peak resident set.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/qorFirebirdReplay.h"
#include "tests/support/qorTestEnv.h"

extern char** environ;

namespace qor::bench {

struct TSchemaSize {
  int tables = 1000;
  int columnsPerTable = 10;
  int views = 100;
  int domains = 40;
  int functions = 40;
  int procedures = 100;  // each with a trigger on its table
};

inline TSchemaSize Times(int k) {
  TSchemaSize n;
  n.tables *= k;
  n.views *= k;
  n.domains *= k;
  n.functions *= k;
  n.procedures *= k;
  return n;
}

// Domains of every kind of type, tables whose columns use them and plain
// types (defaults, NOT NULL, a computed column, an array), views over the
// tables, external and PSQL functions, procedures and triggers.
inline std::string GenerateSchemaScript(const TSchemaSize& n) {
  // clang-format off
  static const char* kTypes[] = {"INTEGER", "VARCHAR(40) CHARACTER SET UTF8", "NUMERIC(15,2)",
                                 "TIMESTAMP", "CHAR(3)", "BIGINT", "DOUBLE PRECISION",
                                 "BLOB SUB_TYPE TEXT", "DATE", "SMALLINT"};
  // clang-format on
  std::string s;
  for (int d = 0; d < n.domains; ++d)
    s += "CREATE DOMAIN DM_" + std::to_string(d) + " AS " + kTypes[d % 10] +
         (d % 3 == 0 ? " NOT NULL" : "") + ";\n";
  for (int t = 0; t < n.tables; ++t) {
    s += "CREATE TABLE TB_" + std::to_string(t) + " (ID INTEGER NOT NULL";
    for (int c = 1; c < n.columnsPerTable; ++c) {
      const std::string name = ", C" + std::to_string(c) + " ";
      if (c == n.columnsPerTable - 1) s += name + "COMPUTED BY (ID + 1)";
      else if (c % 4 == 0) s += name + "DM_" + std::to_string((t + c) % n.domains);
      else if (c % 7 == 0) s += name + "INTEGER [1:4]";
      else s += name + kTypes[(t + c) % 10] + (c % 3 == 0 ? " DEFAULT NULL" : "");
    }
    s += ");\n";
  }
  for (int v = 0; v < n.views; ++v)
    s += "CREATE VIEW VW_" + std::to_string(v) + " AS SELECT ID, C1 FROM TB_" +
         std::to_string(v * 7 % n.tables) + " WHERE ID > 0;\n";
  for (int f = 0; f < n.functions / 2; ++f)
    s += "DECLARE EXTERNAL FUNCTION UF_" + std::to_string(f) +
         " INTEGER, CSTRING(40) RETURNS INTEGER BY VALUE ENTRY_POINT 'f' MODULE_NAME 'm';\n";
  s += "SET TERM ^;\n";
  for (int f = 0; f < n.functions / 2; ++f)
    s += "CREATE FUNCTION PF_" + std::to_string(f) +
         " (A INTEGER, B VARCHAR(10)) RETURNS INTEGER AS BEGIN RETURN A; END^\n";
  for (int p = 0; p < n.procedures; ++p) {
    const std::string t = "TB_" + std::to_string(p % n.tables);
    s += "CREATE PROCEDURE SP_" + std::to_string(p) +
         " (A INTEGER = 1) RETURNS (N INTEGER) AS"
         " BEGIN SELECT COUNT(*) FROM " +
         t + " WHERE ID > :A INTO :N; SUSPEND; END^\n";
    s += "CREATE TRIGGER TR_" + std::to_string(p) + " FOR " + t +
         " BEFORE INSERT AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = 0; END^\n";
  }
  s += "SET TERM ;^\n";
  return s;
}

// A database shaped like a large one in real use: 360 tables of 20
// columns with keys, foreign keys and indices, 120 views, 40 generators and
// exceptions, 1,600 selectable procedures of 60 to 110 lines (cursors,
// branches, updates, calls of earlier procedures, an exception and a WHEN
// handler) and 400 triggers; its script is several MB.
inline std::string GenerateLargeScript() {
  constexpr int kTables = 360, kViews = 120, kNamed = 40, kProcedures = 1600, kTriggers = 400;
  const auto n = [](int i) { return std::to_string(i); };
  // Committed every hundred statements: isql's commit of each one on its
  // own (each an fsync) made the build take minutes.
  int statements = 0;
  std::string s = "SET AUTODDL OFF;\n";
  s.reserve(8u << 20);
  const auto commit = [&](const char* term) {
    if (++statements % 100 == 0) s += std::string("COMMIT") + term + "\n";
  };
  for (int g = 0; g < kNamed; ++g) {
    s += "CREATE GENERATOR GN_" + n(g) + ";\n";
    s += "CREATE EXCEPTION EX_" + n(g) + " 'Rule " + n(g) + " broken';\n";
    commit(";");
  }
  s += "CREATE DOMAIN DM_MONEY AS NUMERIC(15,2) DEFAULT 0 NOT NULL CHECK (VALUE >= -1000000);\n";
  s += "CREATE DOMAIN DM_NAME AS VARCHAR(60) CHARACTER SET UTF8 COLLATE UNICODE_CI;\n";
  s += "CREATE DOMAIN DM_FLAG AS SMALLINT DEFAULT 0 CHECK (VALUE IN (0, 1, 2));\n";
  for (int t = 0; t < kTables; ++t) {
    const std::string tb = "TL_" + n(t);
    s += "CREATE TABLE " + tb +
         " (ID INTEGER NOT NULL, NAME DM_NAME, AMOUNT DM_MONEY, CREATED TIMESTAMP DEFAULT "
         "CURRENT_TIMESTAMP, STATUS DM_FLAG, NOTE BLOB SUB_TYPE TEXT, PARENT_ID INTEGER, "
         "CODE CHAR(8), QTY INTEGER DEFAULT 1, PRICE NUMERIC(12,4), RATE DOUBLE PRECISION, "
         "VALID_FROM DATE, VALID_TO DATE, REF_NO VARCHAR(30), COMMENTS VARCHAR(400), "
         "FLAGS BIGINT, SHORT_NAME VARCHAR(20), ACTIVE BOOLEAN DEFAULT TRUE, "
         "TOTAL COMPUTED BY (QTY * PRICE), EXTRA VARCHAR(100), CONSTRAINT PK_" +
         tb + " PRIMARY KEY (ID));\n";
    if (t > 0)
      s += "ALTER TABLE " + tb + " ADD CONSTRAINT FK_" + tb +
           " FOREIGN KEY (PARENT_ID) REFERENCES TL_" + n(t - 1) + " (ID) ON DELETE SET NULL;\n";
    s += "CREATE INDEX IX_" + tb + "_NAME ON " + tb + " (NAME, STATUS);\n";
    s += "COMMENT ON TABLE " + tb + " IS 'Table " + n(t) + " of the large sample';\n";
    commit(";");
  }
  for (int v = 0; v < kViews; ++v) {
    const std::string a = "TL_" + n(v * 3 % kTables), b = "TL_" + n((v * 3 + 1) % kTables);
    s += "CREATE VIEW VL_" + n(v) + " (ID, NAME, AMOUNT, CHILD_TOTAL) AS SELECT A.ID, A.NAME, " +
         "A.AMOUNT, (SELECT SUM(B.AMOUNT) FROM " + b + " B WHERE B.PARENT_ID = A.ID) FROM " + a +
         " A WHERE A.STATUS <> 2;\n";
    commit(";");
  }
  s += "COMMIT;\nSET TERM ^;\n";
  for (int p = 0; p < kProcedures; ++p) {
    const std::string a = "TL_" + n(p % kTables), b = "TL_" + n((p + 7) % kTables);
    s += "CREATE PROCEDURE PL_" + n(p) +
         " (P_ID INTEGER, P_NAME VARCHAR(60) = NULL)\n"
         "RETURNS (R_ID INTEGER, R_TOTAL NUMERIC(15,2), R_NAME VARCHAR(60))\nAS\n"
         "  DECLARE VARIABLE V_COUNT INTEGER = 0;\n"
         "  DECLARE VARIABLE V_SUM NUMERIC(15,2);\n"
         "  DECLARE VARIABLE V_TEXT VARCHAR(200);\n"
         "  DECLARE VARIABLE V_LIMIT INTEGER = " +
         n(100 + p) +
         ";\nBEGIN\n"
         "  /* Procedure " +
         n(p) + ": reads " + a + " with its children in " + b +
         ",\n     marks the large amounts and sums what it returns. */\n"
         "  V_SUM = 0;\n";
    const int blocks = 3 + p % 4;
    for (int k = 0; k < blocks; ++k) {
      s += "  FOR SELECT T.ID, T.NAME, T.AMOUNT FROM " + a + " T\n" + "      LEFT JOIN " + b +
           " U ON U.PARENT_ID = T.ID\n" +
           "      WHERE (T.STATUS = :P_ID OR T.NAME STARTING WITH :P_NAME) AND T.QTY > " + n(k) +
           "\n      ORDER BY T.ID\n      INTO :R_ID, :R_NAME, :R_TOTAL\n  DO\n  BEGIN\n" +
           "    V_COUNT = V_COUNT + 1;\n"
           "    IF (R_TOTAL IS NULL) THEN\n      R_TOTAL = 0;\n"
           "    ELSE IF (R_TOTAL > V_LIMIT * " +
           n(k + 1) +
           ") THEN\n    BEGIN\n"
           "      V_TEXT = 'large amount for ' || COALESCE(R_NAME, '?') || ' in step " +
           n(k) + "';\n      UPDATE " + a +
           " SET STATUS = 2, COMMENTS = :V_TEXT WHERE ID = :R_ID;\n    END\n"
           "    V_SUM = V_SUM + R_TOTAL;\n    SUSPEND;\n  END\n";
    }
    if (p > 0)
      s += "  SELECT FIRST 1 R_TOTAL FROM PL_" + n(p / 2) + "(:P_ID, :P_NAME) INTO :V_SUM;\n";
    s += "  IF (V_COUNT = 0 AND P_ID < 0) THEN\n    EXCEPTION EX_" + n(p % kNamed) +
         " 'nothing found for ' || P_ID;\n"
         "  R_TOTAL = V_SUM;\n  SUSPEND;\n"
         "  WHEN ANY DO\n  BEGIN\n    R_ID = -1;\n    SUSPEND;\n  END\nEND^\n";
    commit("^");
  }
  for (int t = 0; t < kTriggers; ++t) {
    const std::string tb = "TL_" + n(t % kTables);
    s += "CREATE TRIGGER TG_" + n(t) + " FOR " + tb + " ACTIVE " +
         (t % 2 ? "AFTER UPDATE" : "BEFORE INSERT OR UPDATE") + " POSITION " + n(t / kTables) +
         "\nAS\nBEGIN\n" +
         (t % 2 ? "  IF (NEW.AMOUNT <> OLD.AMOUNT) THEN\n    INSERT INTO TL_" +
                      n((t + 1) % kTables) + " (ID, NAME, AMOUNT, PARENT_ID) VALUES (GEN_ID(GN_" +
                      n(t % kNamed) + ", 1), 'copy', NEW.AMOUNT, NULL);\n"
                : "  IF (NEW.ID IS NULL) THEN\n    NEW.ID = GEN_ID(GN_" + n(t % kNamed) +
                      ", 1);\n  NEW.CREATED = COALESCE(NEW.CREATED, CURRENT_TIMESTAMP);\n"
                      "  IF (NEW.QTY < 0) THEN\n    EXCEPTION EX_" +
                      n(t % kNamed) + ";\n") +
         "END^\n";
    commit("^");
  }
  s += "COMMIT^\nSET TERM ;^\n";
  for (int p = 0; p < kProcedures; p += 3)
    s += "GRANT EXECUTE ON PROCEDURE PL_" + n(p) + " TO PUBLIC;\n";
  s += "COMMIT;\n";
  return s;
}

// The extractor tests' database of every object kind.
inline std::string EveryKindScript() {
  const std::string dir = std::string(QOR_TEST_DATA_DIR) + "/extract/";
  std::ifstream extraIn(dir + "ib_every_kind.sql", std::ios::binary),
      catalogIn(dir + "ib_catalog.sql", std::ios::binary);
  std::stringstream extra, catalog;
  extra << extraIn.rdbuf();
  catalog << catalogIn.rdbuf();
  return extra.str().empty() ? std::string() : catalog.str() + "\n" + extra.str();
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ------------------------------------------------------- Child processes

struct TProcessRun {
  bool ok = false;
  bool timedOut = false;
  double seconds = 0;
  double peakMB = 0;
  // From the start until the watched file stood written (its size the same
  // at two samples in a row), when one was given and it did.
  double watchedSeconds = 0;
  std::string out;
};

// Runs `args` with stdout into a file and measures its wall time and its own
// peak resident set. `env`: the environment (the caller's when empty); a
// child still running after `limit` is killed and reported as timed out.
// `watch`: a file the child writes, removed first, whose moment is kept.
inline TProcessRun RunMeasured(const std::vector<std::string>& args,
                               const std::vector<std::string>& env = {},
                               std::chrono::seconds limit = std::chrono::seconds(0),
                               const std::string& watch = {}) {
  TProcessRun r;
  std::error_code ec;
  if (!watch.empty()) std::filesystem::remove(watch, ec);
  std::uintmax_t watchedSize = 0;
  double sizeSeenAt = 0;
  const std::string outFile = test::FreshTestFile("bench-child.out");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int err =
      posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), env.empty() ? environ : envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (err != 0) return r;
  // The peak is sampled from the child's own VmHWM while it runs: the
  // maximum resident set that wait4 reports starts from this process's
  // own, which the spawned child shares until its exec.
  int status = 0;
  double peakKB = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) return r;
    if (limit.count() > 0 && std::chrono::steady_clock::now() - start > limit && !r.timedOut) {
      r.timedOut = true;
      kill(pid, SIGKILL);
    }
    if (!watch.empty() && r.watchedSeconds == 0) {
      const std::uintmax_t size = std::filesystem::file_size(watch, ec);
      const double now =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!ec && size > 0 && size == watchedSize) r.watchedSeconds = sizeSeenAt;
      else if (!ec && size != watchedSize) {
        watchedSize = size;
        sizeSeenAt = now;
      }
    }
    std::ifstream proc("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(proc, line))
      if (line.rfind("VmHWM:", 0) == 0) peakKB = std::max(peakKB, std::atof(line.c_str() + 6));
    usleep(2000);
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peakMB = peakKB / 1024.0;
  r.ok = !r.timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.out = ReadFile(outFile);
  return r;
}

// ------------------------------------------------------------ Databases

struct TDatabase {
  std::string path, password, failure;
};

using TScriptFn = std::string (*)();

inline bool ServerUp() {
  // The suite's server listens on its port.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(test::kServerPort);
  inet_pton(AF_INET, test::kServerHost, &addr.sin_addr);
  const bool up = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return up;
}

// The database `name` made by `script`, built once per run: a file for the
// embedded engine, or "host/port:path" on the suite's server.
inline const TDatabase& Database(const std::string& name, TScriptFn script, bool tcp) {
  static std::map<std::string, TDatabase> built;
  const std::string key = name + (tcp ? "@tcp" : "");
  auto it = built.find(key);
  if (it != built.end()) return it->second;
  TDatabase d;
  const std::string text = script();
  test::TFirebirdReplayOptions options;
  // Ten thousand tables take isql a while to create on a busy machine.
  options.Timeout = std::chrono::seconds(3600);
  if (text.empty()) {
    d.failure = "no script for " + name;
  } else if (tcp) {
    static const bool up = ServerUp();
    if (!up) {
      d.failure =
          "the test server on " + test::OnServer("") + " does not answer (run through ctest)";
    } else {
      d.path = test::OnServer(test::ServerDatabasePath("bench_" + name));
      d.password = test::ServerPassword();
      const test::TFirebirdReplayResult r =
          test::BuildFirebirdDatabase(d.path, text, d.password, options);
      if (!r.Ok) d.failure = "building " + key + " failed: " + r.Errors;
    }
  } else {
    d.path = test::FreshTestFile("bench_" + name + ".fdb");
    const test::TFirebirdReplayResult r = test::BuildFirebirdDatabase(d.path, text, {}, options);
    if (!r.Ok) d.failure = "building " + key + " failed: " + r.Errors;
  }
  return built.emplace(key, std::move(d)).first->second;
}

// `isql-fb -x` of a database as Database() gives it.
inline std::vector<std::string> IsqlExtractArgs(const TDatabase& db) {
  std::vector<std::string> args = {test::FindIsql(), "-x", "-user", test::kServerUser};
  if (!db.password.empty()) args.insert(args.end(), {"-password", db.password});
  args.push_back(db.path);
  return args;
}

}  // namespace qor::bench
