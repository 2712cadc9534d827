// The form matrix: every DDL form the Firebird 3 Language Reference gives,
// each a small row of tests/data/sql/fb3_forms/ beside the section it comes
// from, through the main road (the window with nothing set but its settings
// file, the saved script replayed by isql-fb, `isql-fb -x` of source and
// replay, privileges, a second extraction). A row is kept (all the kept
// rows of a file make one database, which must come back as it was),
// refused (the engine must still refuse it alone) or lost (alone in a
// database of its own, the main road must still find a difference: when it
// finds none, the loss is mended and the row is to be marked kept).
#include "tests/app/qorMainRoad.h"

#include "platform/qorStrings.h"
#include "tests/extract/qorIBExtractFixture.h"
#include "tests/support/qorFirebirdReplay.h"
#include "tests/support/qorTestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qor {
namespace {

// One database of the matrix: its corpus file, dialect and default
// character set; the file is UTF-8 and reaches the engine in the
// database's set (iconv's name in `CodePage`, none for ASCII files).
struct TFormDatabase {
  const char* File;
  int Dialect;
  const char* CharSet;
  const char* CodePage;
};

const TFormDatabase kFormDatabases[] = {
    {"none.sql", 3, "NONE", nullptr},
    {"utf8.sql", 3, "UTF8", "UTF-8"},
    {"win1251.sql", 3, "WIN1251", "WINDOWS-1251"},
    {"iso8859_1.sql", 3, "ISO8859_1", "ISO-8859-1"},
    {"dialect1.sql", 1, "NONE", nullptr},
};

// gtest names a case by its file.
void PrintTo(const TFormDatabase& db, std::ostream* os) { *os << db.File; }

enum class TFormFate { Kept, Refused, Lost };

struct TFormRow {
  std::string Name;
  TFormFate Fate = TFormFate::Kept;
  std::string Reason;  // why a lost row is lost
  std::string Source;  // the reference's section
  std::string Text;
  int Line = 0;  // of its head in the file
};

const char* kRowHead = "-- form ";

std::string Trimmed(const std::string& s) {
  const std::size_t from = s.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

// The rows of a corpus file. Each starts with a line
//   -- form <name> | kept | <section>
//   -- form <name> | refused | <section>
//   -- form <name> | lost: <reason> | <section>
// and runs to the next; what stands before the first is the file's own
// comment. A malformed head is a failure of the test that reads it.
std::vector<TFormRow> ReadFormRows(const std::string& file) {
  std::ifstream in(std::string(QOR_TEST_DATA_DIR) + "/sql/fb3_forms/" + file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_FALSE(s.str().empty()) << "no corpus file " << file;
  std::vector<TFormRow> rows;
  int line = 0;
  for (const std::string& text : SplitLines(s.str())) {
    ++line;
    if (text.rfind(kRowHead, 0) != 0) {
      if (!rows.empty()) rows.back().Text += text + "\n";
      continue;
    }
    std::vector<std::string> parts;
    std::stringstream head(text.substr(std::string(kRowHead).size()));
    for (std::string part; std::getline(head, part, '|');) parts.push_back(Trimmed(part));
    TFormRow row;
    row.Line = line;
    if (parts.size() != 3 || parts[0].empty() || parts[2].empty()) {
      ADD_FAILURE() << file << ":" << line << ": a row head is name | fate | section: " << text;
      continue;
    }
    row.Name = parts[0];
    row.Source = parts[2];
    const std::string& fate = parts[1];
    if (fate == "kept") {
      row.Fate = TFormFate::Kept;
    } else if (fate == "refused") {
      row.Fate = TFormFate::Refused;
    } else if (fate.rfind("lost:", 0) == 0 && !Trimmed(fate.substr(5)).empty()) {
      row.Fate = TFormFate::Lost;
      row.Reason = Trimmed(fate.substr(5));
    } else {
      ADD_FAILURE() << file << ":" << line << ": kept, refused or lost: <reason>, not " << fate;
      continue;
    }
    rows.push_back(row);
  }
  return rows;
}

class FormMatrix : public ::testing::TestWithParam<TFormDatabase> {
 protected:
  // The text as the engine's client of the database's set sends it.
  static std::string InCharSet(const std::string& text) {
    const char* codePage = GetParam().CodePage;
    if (codePage == nullptr) return text;
    const std::string bytes = test::FromUtf8(text, codePage);
    EXPECT_FALSE(bytes.empty() && !text.empty()) << "a character " << codePage << " lacks";
    return bytes;
  }

  static test::TFirebirdReplayOptions Options() {
    test::TFirebirdReplayOptions options;
    options.Dialect = GetParam().Dialect;
    options.CharSet = GetParam().CharSet;
    if (GetParam().CodePage != nullptr) options.ConnectionCharSet = GetParam().CharSet;
    return options;
  }

  static std::string Stem() {
    const std::string file = GetParam().File;
    return "form_" + file.substr(0, file.find('.'));
  }

  static std::vector<TFormRow> Rows(TFormFate fate) {
    std::vector<TFormRow> rows;
    for (const TFormRow& r : ReadFormRows(GetParam().File))
      if (r.Fate == fate) rows.push_back(r);
    return rows;
  }
};

// Every row has a name of its own in the matrix, a fate and a section.
TEST(FormMatrixCorpus, EveryRowIsNamedOnceAndCitesItsSection) {
  std::set<std::string> names;
  std::size_t rows = 0;
  for (const TFormDatabase& db : kFormDatabases) {
    for (const TFormRow& r : ReadFormRows(db.File)) {
      ++rows;
      EXPECT_TRUE(names.insert(r.Name).second) << db.File << ":" << r.Line << ": " << r.Name;
      EXPECT_EQ(r.Source.rfind("fblangref30-", 0), 0u) << db.File << ":" << r.Line;
      EXPECT_NE(Trimmed(r.Text), "") << db.File << ":" << r.Line << ": " << r.Name;
    }
  }
  EXPECT_GT(rows, 0u);
}

// All kept rows of the file in one database, in the file's order: the
// main road brings it back as it was.
TEST_P(FormMatrix, KeptFormsComeBackAsTheyWere) {
  std::string script;
  for (const TFormRow& r : Rows(TFormFate::Kept)) script += r.Text;
  ASSERT_FALSE(script.empty());
  const std::string db = test::FreshTestFile(Stem() + ".fdb");
  const test::TFirebirdReplayResult built =
      test::BuildFirebirdDatabase(db, InCharSet(script), {}, Options());
  ASSERT_TRUE(built.Ok) << built.Errors;
  EXPECT_EQ(test::MainRoadFindings(test::RunTheWindow(db), db, (Stem() + "_replay.fdb").c_str()),
            "");
}

// Each refused row alone in a fresh database: the engine refuses it.
TEST_P(FormMatrix, RefusedFormsAreStillRefused) {
  for (const TFormRow& r : Rows(TFormFate::Refused)) {
    SCOPED_TRACE(r.Name);
    const test::TFirebirdReplayResult run = test::RunFirebirdScript(InCharSet(r.Text), Options());
    EXPECT_FALSE(run.Ok) << "the engine now takes " << r.Name << " (" << GetParam().File << ":"
                         << r.Line << "): mark the row kept or lost";
  }
}

// Each lost row alone in a database of its own: the main road still finds
// its loss. One the road brings back unchanged is mended.
TEST_P(FormMatrix, LostFormsAreStillLost) {
  for (const TFormRow& r : Rows(TFormFate::Lost)) {
    SCOPED_TRACE(r.Name + ": " + r.Reason);
    const std::string db = test::FreshTestFile(Stem() + "_" + r.Name + ".fdb");
    const test::TFirebirdReplayResult built =
        test::BuildFirebirdDatabase(db, InCharSet(r.Text), {}, Options());
    if (!built.Ok) {
      ADD_FAILURE() << "the engine refuses " << r.Name << ": " << built.Errors;
      continue;
    }
    const std::string findings = test::MainRoadFindings(
        test::RunTheWindow(db), db, (Stem() + "_" + r.Name + "_replay.fdb").c_str(),
        /*untilFirst=*/true);
    EXPECT_NE(findings, "") << "now kept: flip the row " << r.Name << " (" << GetParam().File << ":"
                            << r.Line << ") to kept and take its line out of the README";
  }
}

INSTANTIATE_TEST_SUITE_P(Firebird3, FormMatrix, ::testing::ValuesIn(kFormDatabases),
                         [](const ::testing::TestParamInfo<TFormDatabase>& info) {
                           const std::string file = info.param.File;
                           return file.substr(0, file.find('.'));
                         });

}  // namespace
}  // namespace qor
