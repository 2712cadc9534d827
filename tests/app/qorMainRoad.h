// The main road as the main-road tests walk it, shared by them and by the
// form matrix: the window with nothing set but its settings file extracts
// a Firebird 3 database, "Extract metadata" writes the script and the
// window saves it, isql-fb replays the saved file into a fresh database
// through the character set its header names, `isql-fb -x` of source and
// replay must agree, their privileges too, and extracting the replay again
// must give the same script.
#pragma once

#include "tests/support/qorFirebirdReplay.h"

#include <string>
#include <vector>

namespace qor::test {

struct TWindowRun {
  bool finished = false;
  std::string error;  // what the offscreen run reported as its error
  std::string log;
  std::string script;  // the saved file, byte for byte
  std::string table;   // what "Extract table" left in the window, as the window holds it
  std::string shown;   // the same as the pane shows it, in UTF-8
  std::vector<std::string> messages;  // message boxes ("Table name not specified.")
};

// The three commands as the program presses them without a display:
// "Extract database", "Extract metadata" (the script saved to a file),
// "Extract table" (`table` as typed, UTF-8). No expectation of its own.
TWindowRun RunTheWindow(const std::string& database, const std::string& table = {});
// The same, expecting the run to report no error.
TWindowRun ThroughTheWindow(const std::string& database, const std::string& table = {});

// The replay as the script's header asks: a database of the default set
// its CREATE DATABASE names, in its dialect, the statements read in the
// set SET NAMES names (none: the bytes go in as they are).
TFirebirdReplayOptions ReplayOptionsOf(const std::string& script);

// A line that may differ between two texts, and why.
struct TExpectedDifference {
  const char* Text;
  const char* Reason;
};

// The first place where the two texts part, line for line and in order,
// with a few lines around it; "" when they agree. Lines a known difference
// explains are compared only for their presence on both sides.
std::string FirstDifference(const std::string& a, const std::string& b,
                            const std::vector<TExpectedDifference>& known);

// Every privilege row of the database, grantor included, but those on
// the engine's own objects and implicit domains.
std::string Privileges(const std::string& database);

// Where the scripts of a database and of its replay part, but for what
// the engine names anew in each database; "" when they agree.
std::string ScriptDifference(const std::string& first, const std::string& second);

// Everything the road from the window's first run of `source` on finds
// amiss, each finding a paragraph; "" when the database came back as it
// was. The replay is made as `replayName` in the test folder. With
// `untilFirst` the road ends at its first finding (a known loss needs
// no more).
std::string MainRoadFindings(const TWindowRun& first, const std::string& source,
                             const char* replayName, bool untilFirst = false);

}  // namespace qor::test
