// Runs isql-fb as a child process: stdin from /dev/null, stdout and stderr
// read through pipes until both close or the time is up, a lock and a temp
// folder of its own so that neither the user nor a running server matters.
#include "tests/support/qorFirebirdReplay.h"

#include "tests/support/qorChildProcess.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace qor::test {

namespace fs = std::filesystem;

// Looks the program up with FindProgram; PrepareIsqlRun treats an empty result as isql-fb being
// absent.
std::string FindIsql() { return FindProgram("isql-fb"); }

namespace {

// The caller's environment without the variables that would tie the run
// to a user or an installation's lock area, plus our own.
std::vector<std::string> IsqlEnvironment(const fs::path& folder) {
  // The first list names the variables to drop, each written as "NAME=" with no value. The second
  // adds FIREBIRD_LOCK and FIREBIRD_TMP pointing at the lock and tmp subfolders that
  // PrepareIsqlRun makes, so each run's lock and temporary files stay inside its own folder.
  return ChildEnvironment(
      {"FIREBIRD_LOCK=", "FIREBIRD_TMP=", "ISC_USER=", "ISC_PASSWORD=", "ISC_ROLE="},
      {"FIREBIRD_LOCK=" + (folder / "lock").string(), "FIREBIRD_TMP=" + (folder / "tmp").string()});
}

// Every isql and gzip child in this file is started here, always with the same empty third
// argument to RunChild, so the way children are started is decided in one place.
TChildRun Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                std::chrono::seconds timeout) {
  return RunChild(args, env, "", timeout);
}

// Finds isql-fb and readies `folder` (lock and temporary files of the
// child); on failure `result` says why.
bool PrepareIsqlRun(const TTempFolder& folder, std::string& isql, TFirebirdReplayResult& result) {
  isql = FindIsql();
  if (isql.empty()) {
    result.Errors = "isql-fb not found (Debian package firebird3.0-utils)";
    return false;
  }
  // An empty path from TTempFolder counts as failure to create the folder, and errno is reported
  // as the reason.
  if (folder.Path().empty()) {
    result.Errors = std::string("cannot make a temporary folder: ") + std::strerror(errno);
    return false;
  }
  std::error_code ec;
  fs::create_directory(folder.Path() / "lock", ec);
  fs::create_directory(folder.Path() / "tmp", ec);
  return true;
}

// isql's arguments before the script: the session's character set when set.
std::vector<std::string> IsqlArgs(const std::string& isql, const TFirebirdReplayOptions& options,
                                  std::vector<std::string> rest) {
  // The program path comes first, then "-ch" only when a connection character set is given, then
  // the caller's arguments. For example, ConnectionCharSet "UTF8" with rest {"-q","-i","f.sql"}
  // gives {isql,"-ch","UTF8","-q","-i","f.sql"}.
  std::vector<std::string> args = {isql};
  if (!options.ConnectionCharSet.empty()) {
    args.push_back("-ch");
    args.push_back(options.ConnectionCharSet);
  }
  args.insert(args.end(), rest.begin(), rest.end());
  return args;
}

// Adds what one isql run did to `result`; true when it succeeded.
bool Absorb(const TChildRun& run, TFirebirdReplayResult& result) {
  // ExitCode and TimedOut are overwritten on each call, so after several runs they describe the
  // last one, while Output and Errors accumulate across all of them.
  result.ExitCode = run.ExitCode;
  result.TimedOut = run.TimedOut;
  result.Output += run.Out;
  // Failure, the reason the child could not be run at all, goes before the child's own stderr
  // text.
  result.Errors += run.Failure + run.Err;
  if (run.TimedOut) result.Errors += "\nisql-fb did not finish in time and was stopped";
  // Some failures leave the exit code at 0; the engine's report decides.
  return run.Failure.empty() && !run.TimedOut && run.ExitCode == 0 &&
         run.Err.find("Statement failed") == std::string::npos;
}

}  // namespace

TFirebirdReplayResult RunFirebirdScript(const std::string& script,
                                        const TFirebirdReplayOptions& options) {
  TFirebirdReplayResult result;
  TTempFolder folder("qor-fb-");
  std::string isql;
  // The temporary folder lives until this function returns, so every file below is created inside
  // it and is gone afterwards.
  if (!PrepareIsqlRun(folder, isql, result)) return result;
  const fs::path db = folder.Path() / "replay.fdb";
  const fs::path createFile = folder.Path() / "create.sql";
  const fs::path scriptFile = folder.Path() / "script.sql";
  const std::string dialect = std::to_string(options.Dialect);

  // The first run only creates the database. SET SQL DIALECT comes before CREATE DATABASE so that
  // the new file gets options.Dialect. For example, dialect 3 with CharSet "UTF8" writes "SET SQL
  // DIALECT 3;", then "CREATE DATABASE '…/replay.fdb' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;".
  std::string create =
      "SET SQL DIALECT " + dialect + ";\nCREATE DATABASE '" + db.string() + "' USER 'SYSDBA'";
  if (!options.CharSet.empty()) create += " DEFAULT CHARACTER SET " + options.CharSet;
  create += ";\n";
  // isql reads a statement only once its terminator is seen.
  if (!WriteFile(createFile, create) || !WriteFile(scriptFile, script + "\n")) {
    result.Errors = "cannot write the script files in " + folder.Path().string();
    return result;
  }
  // One environment serves every run below, so all of them share the same lock and tmp folders.
  const std::vector<std::string> env = IsqlEnvironment(folder.Path());
  // The create run gets no database argument because the script's CREATE DATABASE names the file.
  // If it fails, result keeps its exit code and messages, and Ok stays false.
  if (!Absorb(Spawn(IsqlArgs(isql, options, {"-q", "-bail", "-i", createFile.string()}), env,
                    options.Timeout),
              result))
    return result;
  // The caller's script has no CONNECT, so the database path, user and session dialect go on the
  // command line. This run's verdict becomes Ok.
  result.Ok = Absorb(Spawn(IsqlArgs(isql, options,
                                    {"-q", "-bail", "-sql_dialect", dialect, "-user", "SYSDBA",
                                     "-i", scriptFile.string(), db.string()}),
                           env, options.Timeout),
                     result);
  // The extract run builds its arguments without IsqlArgs, so it gets no "-ch". Its stdout goes to
  // Extract and, through Absorb, is appended to Output as well.
  if (result.Ok && options.Extract) {
    const TChildRun x = Spawn({isql, "-x", "-user", "SYSDBA", db.string()}, env, options.Timeout);
    result.Extract = x.Out;
    result.Ok = Absorb(x, result);
  }
  // The copy has to happen before return, when the temporary folder holding replay.fdb is removed.
  // A copy error sets Ok to false and is appended to Errors.
  if (result.Ok && !options.KeepDatabaseAs.empty()) {
    std::error_code ec;
    fs::copy_file(db, options.KeepDatabaseAs, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      result.Ok = false;
      result.Errors +=
          "cannot copy the database to " + options.KeepDatabaseAs + ": " + ec.message();
    }
  }
  return result;
}

TFirebirdReplayResult BuildFirebirdDatabase(const std::string& database, const std::string& script,
                                            const std::string& password,
                                            const TFirebirdReplayOptions& options) {
  TFirebirdReplayResult result;
  TTempFolder folder("qor-fb-");
  std::string isql;
  if (!PrepareIsqlRun(folder, isql, result)) return result;
  const fs::path scriptFile = folder.Path() / "build.sql";
  // Creation, script and a final COMMIT go into one file and one isql run. The database path is
  // the caller's, so the database outlives the temporary folder, which holds only the script, lock
  // and tmp.
  std::string text = "SET SQL DIALECT " + std::to_string(options.Dialect) + ";\nCREATE DATABASE '" +
                     database + "' USER 'SYSDBA'";
  // PASSWORD is added only when one is given. An empty password leaves the clause out entirely.
  if (!password.empty()) text += " PASSWORD '" + password + "'";
  if (!options.CharSet.empty()) text += " DEFAULT CHARACTER SET " + options.CharSet;
  text += ";\n" + script + "\nCOMMIT;\n";
  if (!WriteFile(scriptFile, text)) {
    result.Errors = "cannot write " + scriptFile.string();
    return result;
  }
  // No database argument is passed: the script's own CREATE DATABASE opens the file for the
  // statements after it.
  result.Ok = Absorb(Spawn(IsqlArgs(isql, options, {"-q", "-bail", "-i", scriptFile.string()}),
                           IsqlEnvironment(folder.Path()), options.Timeout),
                     result);
  return result;
}

TFirebirdReplayResult ExtractFirebirdDDL(const std::string& database, const std::string& password,
                                         std::chrono::seconds timeout) {
  TFirebirdReplayResult result;
  TTempFolder folder("qor-fb-");
  std::string isql;
  if (!PrepareIsqlRun(folder, isql, result)) return result;
  // "-x" writes the DDL to stdout, which Absorb places in result.Output; result.Extract stays
  // empty here.
  std::vector<std::string> args = {isql, "-x", "-user", "SYSDBA"};
  if (!password.empty()) {
    args.push_back("-password");
    args.push_back(password);
  }
  args.push_back(database);
  result.Ok = Absorb(Spawn(args, IsqlEnvironment(folder.Path()), timeout), result);
  return result;
}

namespace {

// Every CR is dropped wherever it occurs, and LF ends a line. A final line without LF is kept only
// when it is non-empty, so "a\nb" and "a\nb\n" both give {"a","b"}.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c != '\n') {
      line += c;
      continue;
    }
    out.push_back(line);
    line.clear();
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// Each time "CHECK (" occurs, the character at offset 5 (the blank) is erased, so "CHECK (x > 0)"
// becomes "CHECK(x > 0)". The next search starts at the same place, where "CHECK(" no longer
// matches.
std::string CheckSpacing(std::string line) {
  for (std::size_t at = line.find("CHECK ("); at != std::string::npos;
       at = line.find("CHECK (", at))
    line.erase(at + 5, 1);
  return line;
}

// Any character up to and including the blank counts as space, and an empty line is blank as well.
bool Blank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](unsigned char c) { return c <= ' '; });
}

}  // namespace

// Each normalised line of a counts +1 and each of b counts −1. A line found twice in a and once in
// b ends at +1 and is reported once as "source only". The map's key order makes the result sorted
// by line text.
std::vector<std::string> UnexplainedDifferences(const std::string& a, const std::string& b,
                                                const std::vector<TReviewedDifference>& reviewed) {
  std::map<std::string, int> count;
  for (const std::string& l : TextLines(a)) ++count[CheckSpacing(l)];
  for (const std::string& l : TextLines(b)) --count[CheckSpacing(l)];
  std::vector<std::string> out;
  for (const auto& [line, n] : count) {
    if (n == 0 || Blank(line)) continue;
    // A reviewed entry matches when its Text occurs anywhere in the line, not only when it is the
    // whole line.
    const bool known = std::any_of(
        reviewed.begin(), reviewed.end(),
        [&](const TReviewedDifference& r) { return line.find(r.Text) != std::string::npos; });
    if (!known) out.push_back((n > 0 ? "source only: " : "replay only: ") + line);
  }
  return out;
}

// Only the first occurrence of each header is removed, from its start through the next ";", or to
// the end of the script when no ";" follows. The search is case-sensitive.
std::string WithoutDatabaseHeader(std::string script) {
  for (const char* head : {"CREATE DATABASE", "SET SQL DIALECT"}) {
    const auto at = script.find(head);
    if (at == std::string::npos) continue;
    const auto end = script.find(';', at);
    script.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  }
  return script;
}

std::string EmployeeSampleScript() {
  // The sample is read from this fixed path only; no other location is tried.
  static const fs::path kSample = "/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz";
  std::error_code ec;
  if (!fs::exists(kSample, ec)) return {};
  std::string gzip = FindProgram("gzip");
  // When FindProgram finds no gzip, the run falls back to this fixed path. A missing program then
  // shows up as a failed run below.
  if (gzip.empty()) gzip = "/bin/gzip";
  // "-dc" decompresses to stdout, which is collected in run.Out. The child gets an empty
  // environment list and 60 seconds.
  const TChildRun run = Spawn({gzip, "-dc", kSample.string()}, {}, std::chrono::seconds(60));
  if (!run.Failure.empty() || run.ExitCode != 0) return {};
  // The sample creates its database under a fixed name; the caller's
  // CREATE DATABASE takes its place, and so does the caller's dialect.
  std::string out;
  std::size_t start = 0;
  const std::string& text = run.Out;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    std::string lower;
    // The lowercase copy is used only for the comparison; the original line is what gets kept.
    for (char c : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // rfind(…, 0) == 0 is a starts-with test, so only lines that begin with these words at the
    // first column are dropped, in any letter case.
    const bool skip =
        lower.rfind("create database", 0) == 0 || lower.rfind("set sql dialect", 0) == 0;
    if (!skip) out += line + "\n";
    // Moving past the newline ends the loop after the last line. That last line gets a "\n"
    // appended even when the source had none.
    start = end + 1;
  }
  return out;
}

}  // namespace qor::test
