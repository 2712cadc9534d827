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
