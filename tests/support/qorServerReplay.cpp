// The clients run with no configuration of the user's (psql -X, mariadb
// --no-defaults, the PG* and MYSQL_* variables dropped), the password in
// the environment, never on the command line.
#include "tests/support/qorServerReplay.h"

#include "tests/support/qorChildProcess.h"

#include "platform/qorStrings.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace qor::test {

namespace {

// Splits on newlines and drops a trailing carriage return from each line, so CRLF output compares
// like LF output. Blank lines inside the text are kept as empty entries, but a final newline adds
// no empty last entry. For example, "a\r\n\nb\n" gives {"a", "", "b"}.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// substr clips to the length of s, so a pattern longer than s compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string TrimRight(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

std::string TrimLeft(std::string s) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A name unique to this process and call, for databases and the roles a
// test makes.
std::string NextSuffix() {
  // The static atomic counter gives each call a higher number, even across threads, and the pid
  // keeps concurrent test processes apart. For example, pid 4242 yields "_4242_1", then "_4242_2".
  static std::atomic<int> counter{0};
  return "_" + std::to_string(static_cast<long>(::getpid())) + "_" + std::to_string(++counter);
}

// Quotes a PostgreSQL identifier by wrapping it in double quotes and doubling any double quote
// inside it, so a"b becomes "a""b".
std::string PgIdent(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Quotes a MariaDB identifier the same way with backticks, so a`b becomes `a``b`.
std::string MyIdent(const std::string& name) {
  std::string q = "`";
  for (char c : name) q += c == '`' ? std::string("``") : std::string(1, c);
  return q + "`";
}

}  // namespace

// Starts from Errors, then adds one block per failure (script line, message, and the statement
// under "in:"), then the warnings. When Errors is empty, the text begins with a newline.
std::string TServerReplayResult::Report() const {
  std::string r = Errors;
  for (const TReplayFailure& f : Failures)
    r += "\nline " + std::to_string(f.Line) + ": " + f.Message + "\n    in: " + f.Statement;
  for (const std::string& w : Warnings) r += "\nwarning: " + w;
  return r;
}

// Works in two passes. The first pass scans only the lines before `line` for DELIMITER commands,
// and the last non-empty one wins. The second pass gathers lines from `line` on until one whose
// right-trimmed text ends with that delimiter, or until the script ends.
std::string StatementAtLine(const std::string& script, int line) {
  const std::vector<std::string> lines = SplitLines(script);
  std::string delimiter = ";";
  auto delimiterOf = [](const std::string& l, std::string& d) {
    const std::string t = TrimLeft(l);
    // substr(0, 10) is safe on short lines. The match ignores case and needs the space, so
    // "DELIMITER $$" counts and "delimiters" does not.
    if (Lower(t.substr(0, 10)) != "delimiter ") return false;
    d = TrimRight(TrimLeft(t.substr(10)));
    return true;
  };
  for (int i = 0; i < line - 1 && i < static_cast<int>(lines.size()); ++i) {
    std::string d;
    if (delimiterOf(lines[static_cast<std::size_t>(i)], d) && !d.empty()) delimiter = d;
  }
  std::string statement;
  for (int i = line - 1; i >= 0 && i < static_cast<int>(lines.size()); ++i) {
    const std::string& l = lines[static_cast<std::size_t>(i)];
    statement += (statement.empty() ? "" : "\n") + l;
    const std::string t = TrimRight(l);
    // The size check keeps the compare offset from wrapping below zero when the line is shorter
    // than the delimiter.
    if (t.size() >= delimiter.size() &&
        t.compare(t.size() - delimiter.size(), delimiter.size(), delimiter) == 0)
      break;
  }
  return statement;
}

// The suffix is fixed once, so Name() and Suffix() agree, e.g. "qor_replay_4242_1".
TServerReplayDatabase::TServerReplayDatabase(std::string program) : program_(std::move(program)) {
  suffix_ = NextSuffix();
  name_ = "qor_replay" + suffix_;
}

void TServerReplayDatabase::Create() {
  // An empty program path means no client was found. error_ is set and ready_ stays false, so Run
  // and Execute refuse to run.
  if (program_.empty()) {
    error_ = "the database client is not installed";
    return;
  }
  // Runs on the maintenance connection (ours false) because the database does not exist yet.
  // created_ is kept apart from ready_ so Drop only drops a database this object made.
  created_ = RunAdmin(CreateSQL(), false);
  ready_ = created_;
}

void TServerReplayDatabase::Drop() {
  if (created_) RunAdmin(DropSQL(), false);
  // Roles and users are dropped even when creating the database failed, since they live on the
  // server. Each failure overwrites error_, but the results are not checked.
  for (const std::string& r : roles_) RunAdmin(DropRoleSQL(r), false);
  for (const std::string& u : users_) RunAdmin(DropUserSQL(u), false);
  // Clearing both flags keeps a second Drop from dropping the database again.
  created_ = ready_ = false;
}

// Appends the client's single-statement arguments to the connection arguments. Success needs the
// child to start, to finish within Timeout, and to exit 0. On failure, error_ keeps the SQL and
// the client's stderr.
bool TServerReplayDatabase::RunAdmin(const std::string& sql, bool ours) {
  std::vector<std::string> args = Connect(ours);
  for (std::string& a : ExecuteArgs(sql)) args.push_back(std::move(a));
  const TChildRun run = RunChild(args, Environment(), "", Timeout);
  if (run.Failure.empty() && !run.TimedOut && run.ExitCode == 0) return true;
  error_ = sql + ": " + run.Failure + run.Err + (run.TimedOut ? " (timed out)" : "");
  return false;
}

bool TServerReplayDatabase::Execute(const std::string& sql) {
  // Returns false without starting a client when the database was never made.
  return ready_ && RunAdmin(sql, true);
}

TServerReplayResult TServerReplayDatabase::Run(const std::string& script) {
  TServerReplayResult result;
  if (!ready_) {
    result.Errors = "no database: " + error_;
    return result;
  }
  // The script goes through a file so the client's messages carry file and line positions. The
  // newline appended at write time ends the last line.
  TTempFolder folder("qor-replay-");
  const std::string file = (folder.Path() / "script.sql").string();
  // An empty folder path means the temporary folder could not be made.
  if (folder.Path().empty() || !WriteFile(file, script + "\n")) {
    result.Errors = "cannot write the script file";
    return result;
  }
  std::vector<std::string> args = Connect(true);
  const TClientCall call = ScriptCall(file);
  args.insert(args.end(), call.Args.begin(), call.Args.end());
  // call.Input is a file fed on stdin: the script for MariaDB, nothing for psql.
  const TChildRun run = RunChild(args, Environment(), call.Input, Timeout);
  result.Output = run.Out;
  result.Errors = run.Failure;
  if (run.TimedOut) result.Errors += "the client did not finish in time and was stopped";
  // Output must be set before this call, because the MariaDB parser reads its warnings from
  // result.Output. Stray stderr lines the parser appends to Errors make Ran false.
  ParseScriptOutput(file, script, run.Err, result);
  // Both clients end with 1 when a statement failed and they went on.
  result.Ran = run.Failure.empty() && !run.TimedOut && (run.ExitCode == 0 || run.ExitCode == 1) &&
               result.Errors.empty();
  // When the run failed but no message was gathered, the raw stderr is used so the caller still
  // sees a reason.
  if (!result.Ran && result.Errors.empty()) result.Errors = run.Err;
  return result;
}

TCatalogRows TServerReplayDatabase::Query(const std::string& sql, std::string* error) {
  std::vector<std::string> args = Connect(true);
  for (std::string& a : QueryArgs(sql)) args.push_back(std::move(a));
  const TChildRun run = RunChild(args, Environment(), "", Timeout);
  // The error text includes error_, which holds the last failure from Create, Drop or Execute, if
  // any.
  if (!ready_ || !run.Failure.empty() || run.TimedOut || run.ExitCode != 0) {
    if (error) *error = "query failed: " + sql + "\n" + error_ + run.Failure + run.Err;
    return {};
  }
  // Cleared on success so a reused string carries no stale message.
  if (error) error->clear();
  return ParseRows(run.Out);
}

// --- PostgreSQL -------------------------------------------------------------

TPostgresReplayDatabase::TPostgresReplayDatabase() : TServerReplayDatabase(FindProgram("psql")) {
  // Called here rather than in the base constructor: during base construction the derived
  // overrides are not yet in force, and the pure virtuals could not be used.
  Create();
}

// Drop runs from the derived destructor for the same reason: by the time the base destructor runs,
// the overrides are gone.
TPostgresReplayDatabase::~TPostgresReplayDatabase() { Drop(); }

std::vector<std::string> TPostgresReplayDatabase::Environment() const {
  return ChildEnvironment(
      {"PG"}, {"PGPASSWORD=" QOR_PG_PASSWORD, "PGCONNECT_TIMEOUT=20", "PGCLIENTENCODING=UTF8",
               "PGOPTIONS=-c client_min_messages=warning"});
}

std::vector<std::string> TPostgresReplayDatabase::Connect(bool ours) const {
  return {program_,
          "-X",
          "-q",
          "-h",
          "127.0.0.1",
          "-p",
          std::to_string(QOR_PG_PORT),
          "-U",
          QOR_PG_USER,
          "-d",
          ours ? Name() : std::string("postgres")};
}

TServerReplayDatabase::TClientCall TPostgresReplayDatabase::ScriptCall(
    const std::string& file) const {
  // -b echoes each refused statement after the engine's message.
  return {{"-b", "-v", "ON_ERROR_STOP=0", "-v", "VERBOSITY=default", "-f", file}, ""};
}

std::vector<std::string> TPostgresReplayDatabase::QueryArgs(const std::string& sql) const {
  // -A and -t give bare rows without headers. Fields are split by the ASCII unit separator and
  // rows by the record separator, so tabs and newlines inside values survive into ParseRows.
  return {"-v", "ON_ERROR_STOP=1", "-A", "-t", "-F", "\x1f", "-R", "\x1e", "-c", sql};
}

std::vector<std::string> TPostgresReplayDatabase::ExecuteArgs(const std::string& sql) const {
  // ON_ERROR_STOP=1 makes psql exit nonzero on an error, which RunAdmin treats as failure.
  return {"-v", "ON_ERROR_STOP=1", "-c", sql};
}

std::string TPostgresReplayDatabase::CreateSQL() const {
  return "create database " + PgIdent(Name());
}
std::string TPostgresReplayDatabase::DropSQL() const {
  // "with (force)" ends other sessions on the database so the drop is not refused while a
  // connection lingers.
  return "drop database if exists " + PgIdent(Name()) + " with (force)";
}
std::string TPostgresReplayDatabase::DropRoleSQL(const std::string& role) const {
  return "drop role if exists " + PgIdent(role);
}
std::string TPostgresReplayDatabase::DropUserSQL(const std::string& user) const {
  // In PostgreSQL a user is a role, so the same statement drops it.
  return DropRoleSQL(user);
}

void TPostgresReplayDatabase::ParseScriptOutput(const std::string& file, const std::string&,
                                                const std::string& err,
                                                TServerReplayResult& result) const {
  // "psql:<file>:<line>: <LEVEL>:  text", continued on the lines that follow;
  // with -b the refused statement follows its error as "STATEMENT:".
  const std::string prefix = "psql:" + file + ":";
  // kind remembers the last prefixed line, so unprefixed lines continue the message, statement or
  // warning it started.
  enum class TKind { Other, Failure, Statement, Warning } kind = TKind::Other;
  for (const std::string& l : SplitLines(err)) {
    if (StartsWith(l, prefix)) {
      const std::string rest = l.substr(prefix.size());
      const std::size_t colon = rest.find(": ");
      const int line = std::atoi(rest.c_str());
      const std::string tail = colon == std::string::npos ? rest : rest.substr(colon + 2);
      auto level = [&tail](std::string_view word) { return StartsWith(tail, word); };
      if (level("ERROR:") || level("FATAL:") || level("PANIC:") || level("error:")) {
        kind = TKind::Failure;
        result.Failures.push_back({line, "", TrimLeft(tail.substr(tail.find(':') + 1))});
      } else if (level("STATEMENT:") && !result.Failures.empty()) {
        kind = TKind::Statement;
        // 10 is the length of "STATEMENT:"; 8 below is the length of "WARNING:".
        result.Failures.back().Statement = TrimLeft(tail.substr(10));
      } else if (level("WARNING:")) {
        kind = TKind::Warning;
        result.Warnings.push_back(TrimLeft(tail.substr(8)));
      } else {
        kind = TKind::Other;
      }
      continue;
    }
    switch (kind) {
      case TKind::Failure: result.Failures.back().Message += "\n" + l; break;
      case TKind::Statement: result.Failures.back().Statement += "\n" + l; break;
      case TKind::Warning: result.Warnings.back() += "\n" + l; break;
      case TKind::Other:
        // Anything else on stderr (the connection went) is a failure of the run.
        if (!l.empty()) result.Errors += l + "\n";
        break;
    }
  }
}

// The single newline psql ends with is dropped, so empty output gives no rows, not one empty row.
TCatalogRows TPostgresReplayDatabase::ParseRows(const std::string& out) const {
  TCatalogRows rows;
  std::string text = out;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.empty()) return rows;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\x1e', start);
    const std::string record =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::vector<std::string> row;
    std::size_t f = 0;
    for (;;) {
      const std::size_t g = record.find('\x1f', f);
      // Empty fields are kept, and a record without separators is a single field. For example,
      // "a\x1f\x1eb" gives {"a", ""} and {"b"}.
      row.push_back(record.substr(f, g == std::string::npos ? std::string::npos : g - f));
      if (g == std::string::npos) break;
      f = g + 1;
    }
    rows.push_back(std::move(row));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rows;
}

// --- MariaDB ----------------------------------------------------------------

TMariaDbReplayDatabase::TMariaDbReplayDatabase() : TServerReplayDatabase(FindProgram("mariadb")) {
  // Created here for the same reason as in the PostgreSQL constructor.
  Create();
}

TMariaDbReplayDatabase::~TMariaDbReplayDatabase() { Drop(); }

std::vector<std::string> TMariaDbReplayDatabase::Environment() const {
  // MYSQL_PWD carries the password. Variables starting with MYSQL_ and MARIADB_ are removed first.
  return ChildEnvironment({"MYSQL_", "MARIADB_"}, {"MYSQL_PWD=" QOR_MARIADB_PASSWORD});
}

// --protocol=tcp forces a network connection rather than a local socket.
std::vector<std::string> TMariaDbReplayDatabase::Connect(bool ours) const {
  std::vector<std::string> args = {program_,
                                   "--no-defaults",
                                   "--protocol=tcp",
                                   "-h",
                                   "127.0.0.1",
                                   "-P",
                                   std::to_string(QOR_MARIADB_PORT),
                                   "-u",
                                   QOR_MARIADB_USER,
                                   "--default-character-set=utf8mb4",
                                   "--connect-timeout=20"};
  // Without ours there is no default database, which creating and dropping ours needs.
  if (ours) args.push_back("--database=" + Name());
  return args;
}

TServerReplayDatabase::TClientCall TMariaDbReplayDatabase::ScriptCall(
    const std::string& file) const {
  // The script is fed on stdin. --force keeps going past errors. --show-warnings writes each
  // statement's warnings to stdout, where the parser reads them.
  return {{"--force", "--unbuffered", "--show-warnings"}, file};
}

std::vector<std::string> TMariaDbReplayDatabase::QueryArgs(const std::string& sql) const {
  // --batch gives tab-separated escaped values and --skip-column-names drops the header row,
  // matching ParseRows.
  return {"--batch", "--skip-column-names", "-e", sql};
}

std::vector<std::string> TMariaDbReplayDatabase::ExecuteArgs(const std::string& sql) const {
  return {"--batch", "-e", sql};
}

std::string TMariaDbReplayDatabase::CreateSQL() const {
  // utf8mb4 matches the client's --default-character-set.
  return "create database " + MyIdent(Name()) + " character set utf8mb4";
}
std::string TMariaDbReplayDatabase::DropSQL() const {
  return "drop database if exists " + MyIdent(Name());
}
std::string TMariaDbReplayDatabase::DropRoleSQL(const std::string& role) const {
  return "drop role if exists " + MyIdent(role);
}
std::string TMariaDbReplayDatabase::DropUserSQL(const std::string& user) const {
  // MariaDB keeps users and roles apart, so users need their own drop statement.
  return "drop user if exists " + MyIdent(user);
}

void TMariaDbReplayDatabase::ParseScriptOutput(const std::string&, const std::string& script,
                                               const std::string& err,
                                               TServerReplayResult& result) const {
  // With --show-warnings the client writes a refused statement between two
  // lines of dashes, then "ERROR <code> (<state>) at line <n>: text" (or,
  // for its own errors, "ERROR at line <n>: text"), continued on the lines
  // that follow; <n> is the line where the statement began.
  static constexpr std::string_view kRule = "--------------";
  bool inFailure = false, inEcho = false;
  std::string echo;
  for (const std::string& l : SplitLines(err)) {
    const std::size_t at = l.find(" at line ");
    if (l == kRule) {
      // Each rule line flips inEcho: the first opens the echoed statement, the second closes it.
      // The echo is kept until the next ERROR line takes it.
      inEcho = !inEcho;
      if (inEcho) echo.clear();
      inFailure = false;
    } else if (inEcho) {
      echo += (echo.empty() ? "" : "\n") + l;
    } else if (StartsWith(l, "ERROR ") && at != std::string::npos) {
      const int line = std::atoi(l.c_str() + at + 9);
      const std::size_t colon = l.find(": ", at);
      std::string message = l.substr(0, at);
      if (colon != std::string::npos) message += ": " + l.substr(colon + 2);
      result.Failures.push_back(
          {line, echo.empty() ? StatementAtLine(script, line) : echo, message});
      echo.clear();
      inFailure = true;
    } else if (inFailure) {
      result.Failures.back().Message += "\n" + l;
    } else if (!l.empty()) {
      // Any other non-empty stderr line counts as a run error and so makes Ran false.
      result.Errors += l + "\n";
    }
  }
  for (const std::string& l : SplitLines(result.Output))
    if (StartsWith(l, "Warning (Code ")) result.Warnings.push_back(l);
}

TCatalogRows TMariaDbReplayDatabase::ParseRows(const std::string& out) const {
  // Batch mode: a tab between values, a line per row, and \t \n \\ \0 for
  // the characters inside a value.
  TCatalogRows rows;
  for (const std::string& line : SplitLines(out)) {
    // Each row starts with one empty value, so an empty line yields {""} and each tab begins a new
    // value.
    std::vector<std::string> row(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '\t') {
        row.emplace_back();
      } else if (c == '\\' && i + 1 < line.size()) {
        const char n = line[++i];
        // Any other escaped character is kept as is, so a doubled backslash gives one backslash. A
        // lone backslash at the end of a line is kept literally.
        row.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n == '0' ? '\0' : n;
      } else {
        row.back() += c;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string KeysSorted(const std::string& showCreate) {
  // qor:: names the platform's line helpers, not this file's own.
  std::vector<std::string> lines = qor::SplitLines(showCreate);
  std::vector<std::string> keys;
  for (auto it = lines.begin(); it != lines.end();) {
    // Index lines are two-space-indented lines containing "KEY " other than the primary key, e.g.
    // "  KEY `k` (`b`)," or a FOREIGN KEY constraint line.
    const bool index = qor::StartsWith(*it, "  ") && it->find("KEY ") != std::string::npos &&
                       !qor::StartsWith(*it, "  PRIMARY KEY");
    if (!index) {
      ++it;
      continue;
    }
    keys.push_back(it->back() == ',' ? it->substr(0, it->size() - 1) : *it);
    // erase returns the next line, so the iterator is not advanced on this path.
    it = lines.erase(it);
  }
  std::sort(keys.begin(), keys.end());
  // The non-index lines keep their order; the sorted index lines follow after a newline.
  return qor::JoinLines(lines, "\n") + "\n" + qor::JoinLines(keys, "\n");
}

}  // namespace qor::test
