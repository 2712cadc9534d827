// The main road's steps, each finding written down rather than asserted, so
// that a test can hold a database to coming back as it was and the form
// matrix can hold a row to its known loss.
#include "tests/app/qorMainRoad.h"

#include "app/Unit1.h"
#include "app/qorOffscreenRun.h"
#include "base/qorMsgMngr.h"
#include "platform/qorStrings.h"
#include "tests/extract/qorIBExtractFixture.h"
#include "tests/support/qorTestEnv.h"

#include "app/qorScriptView.h"
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qor::test {
namespace {

const char* kFinished = "< Extracting finished. >";
// How a parser's complaint gives its place in the log.
const char* kParserComplaint = " Line:";

// The settings file as a user leaves it; `table` (UTF-8, as typed) for
// "Extract table".
std::string IniFor(const std::string& database, const std::string& table) {
  const std::string path = FreshTestFile("Quorvane.Ini");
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

bool Explained(const std::string& line, const std::vector<TExpectedDifference>& known) {
  return std::any_of(known.begin(), known.end(), [&](const TExpectedDifference& d) {
    return line.find(d.Text) != std::string::npos;
  });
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

// `isql-fb -x` of the database; a failed run is a finding.
std::string IsqlExtract(const std::string& database, std::string& findings) {
  const TFirebirdReplayResult x = ExtractFirebirdDDL(database);
  if (!x.Ok) findings += "isql-fb -x of " + database + " failed:\n" + x.Errors + "\n";
  return ChecksInOneSortedBlock(x.Output);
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

}  // namespace

// Every privilege row, grantor included, as the engine holds it, but for
// those on the engine's own objects and implicit domains ("RDB$12"), whose
// names the engine makes anew in each database.
std::string Privileges(const std::string& database) {
  std::string rows;
  for (const TPrivilegeRow& r : ReadPrivileges(database)) {
    const std::string& on = r.relation;
    if (on.rfind("RDB$", 0) == 0 || on.rfind("MON$", 0) == 0 || on.rfind("SEC$", 0) == 0) continue;
    rows += r.Text() + "\n";
  }
  return rows;
}

std::string ScriptDifference(const std::string& first, const std::string& second) {
  return FirstDifference(first, second, kScriptDifferences);
}

TWindowRun RunTheWindow(const std::string& database, const std::string& table) {
  TWindowRun r;
  const TUIHookGuard boxes([&r](const std::string& text) { r.messages.push_back(text); });
  TForm1 f(IniFor(database, table));
  const std::string dir = FreshTestFile("main_road_run");
  std::filesystem::create_directory(dir);
  const TOffscreenRunResult run = RunOffscreen(f, dir);
  r.error = run.Error;
  r.log = f.MemoLog->toPlainText().toStdString();
  const std::vector<std::string> log = SplitLines(r.log);
  r.finished = run.Extracted && !log.empty() && log.back() == kFinished;
  if (!r.finished || run.ScriptPath.empty()) return r;
  r.script = FileBytes(run.ScriptPath);
  r.table = f.Script();
  r.shown = f.MemoScript->toPlainText().toStdString();
  return r;
}

TWindowRun ThroughTheWindow(const std::string& database, const std::string& table) {
  TWindowRun r = RunTheWindow(database, table);
  EXPECT_EQ(r.error, "");
  return r;
}

TFirebirdReplayOptions ReplayOptionsOf(const std::string& script) {
  TFirebirdReplayOptions options;
  options.Dialect = ScriptSQLDialect(script);
  options.CharSet = WordAfter(script, "DEFAULT CHARACTER SET ");
  options.ConnectionCharSet = WordAfter(script, "SET NAMES ");
  return options;
}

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

std::string MainRoadFindings(const TWindowRun& first, const std::string& source,
                             const char* replayName, bool untilFirst) {
  std::string findings;
  if (!first.error.empty()) findings += "the window's run reported: " + first.error + "\n";
  if (!first.finished) return findings + "the window's run did not finish:\n" + first.log + "\n";
  if (first.script.empty()) return findings + "the window saved no script\n";
  // Every body of these databases is valid Firebird 3: the body parser
  // complains of none (each complaint of a run reaches the log, with its
  // place).
  if (first.log.find(kParserComplaint) != std::string::npos)
    findings += "the log holds a parser's complaint:\n" + first.log + "\n";
  if (untilFirst && !findings.empty()) return findings;

  const std::string replayed = FreshTestFile(replayName);
  const TFirebirdReplayResult r = BuildFirebirdDatabase(
      replayed, WithoutDatabaseHeader(first.script), {}, ReplayOptionsOf(first.script));
  if (!r.Ok)
    return findings + "the engine refused the saved script:\n" + r.Errors + "\n" + first.script +
           "\n";

  const std::string isqlSource = IsqlExtract(source, findings);
  const std::string isqlReplay = IsqlExtract(replayed, findings);
  const std::string isql = FirstDifference(isqlSource, isqlReplay, kIsqlDifferences);
  if (!isql.empty()) findings += "isql-fb -x of source and replay differ at " + isql;
  if (untilFirst && !findings.empty()) return findings;
  const std::string granted = Privileges(source), regranted = Privileges(replayed);
  if (granted != regranted)
    findings += "the privileges differ:\n  source:\n" + granted + "  replay:\n" + regranted;
  if (untilFirst && !findings.empty()) return findings;

  const TWindowRun second = RunTheWindow(replayed);
  if (!second.error.empty()) findings += "the second run reported: " + second.error + "\n";
  if (!second.finished) return findings + "the second run did not finish:\n" + second.log + "\n";
  const std::string again = FirstDifference(first.script, second.script, kScriptDifferences);
  if (!again.empty()) findings += "the second extraction differs at " + again;
  return findings;
}

}  // namespace qor::test
