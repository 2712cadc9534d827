// The corpus of T-SQL scripts under tests/data/sql/mssql: each script is
// parsed as a file, once with the line ends it is stored with (LF) and once
// with CR LF, and both must give the model and messages of the .dump file
// beside it. Then the model is written as an MS SQL script by our own
// writer, and that script must parse back to the same model.
#include "parsers/mssql/qorMSSQLParser.h"

#include "base/qorMsgMngr.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"
#include "tests/support/qorModelDump.h"
#include "tests/support/qorTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qor::test {
// Cases print as their topic.
void PrintTo(const TCorpusCase& c, std::ostream* os) { *os << c.Name; }
}  // namespace qor::test

namespace qor {
namespace {

const std::string kFolder = std::string(QOR_TEST_DATA_DIR) + "/sql/mssql";

struct TParsed {
  std::string Dump;    // model and messages
  std::string Script;  // the model written back by the MS SQL writer
};

void Configure(TObjs& objs, const std::string& script) {
  objs.SetServerType(TDatabaseType::dbMSSQL);
  if (test::CorpusDirective(script, "version") == "2016")
    objs.MSSQLServerOptions.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2016;
  objs.MSSQLServerOptions.Collation =
      test::CorpusDirective(script, "collation", "SQL_Latin1_General_CP1_CI_AS");
}

// Parses `text` as the file `name` and dumps the collection and messages.
TParsed ParseText(const std::string& text, const std::string& name, const std::string& config) {
  const test::TScratchFile file(name, text);
  TDBStructure structure;
  TObjs& objs = *structure.GetObjs();
  Configure(objs, config);
  TMSSQLParser parser(nullptr);
  parser.OnErrorMessage = [](TObject*, const std::string&) {};
  parser.ScriptName = name;
  parser.SetObjs(&objs);
  EXPECT_TRUE(parser.ParseFile(file.Path(), &objs));
  TParsed r;
  r.Dump = test::DumpModel(objs) + "-- messages\n" + test::DumpMessages(parser.Messages());
  std::vector<std::string> lines;
  objs.GetScript(lines);
  r.Script = JoinLines(lines);
  return r;
}

std::string WithCrLf(const std::string& lf) { return NormalizeLineBreaks(lf); }

class MSSQLCorpus : public testing::TestWithParam<test::TCorpusCase> {};

TEST_P(MSSQLCorpus, ParsesToItsModelWithEitherLineEnd) {
  const test::TCorpusCase& c = GetParam();
  const std::string script = test::ReadTextFile(c.ScriptPath);
  ASSERT_FALSE(script.empty()) << c.ScriptPath;
  ASSERT_EQ(script.find('\r'), std::string::npos) << c.Name << ": stored with LF line ends";
  const TParsed lf = ParseText(script, c.Name + ".sql", script);
  EXPECT_EQ(test::CompareWithExpected(lf.Dump, c.ExpectedPath), "") << c.Name;
  const TParsed crlf = ParseText(WithCrLf(script), c.Name + ".sql", script);
  EXPECT_EQ(crlf.Dump, lf.Dump) << c.Name << ": CR LF line ends read differently";
}

// What a round trip must keep of a dump: each object's kind and key, its
// columns, check and default texts, its terms (a key's columns, references
// and rules, a grant's or an index's terms, a sequence's values), a
// routine's parameters and result, a type's base, and every edge. Left
// aside: the objects named in `except` (keys), rules and defaults (the
// whole script has no section for them) with the edges to them, the column
// a check was declared on (written at table level, where T-SQL reads the
// same rule, the check names no column) and a sequence's step of 1, the
// server's default, which the writer leaves unsaid.
std::vector<std::string> RoundTripLines(const std::string& dump,
                                        const std::vector<std::string>& except = {}) {
  std::vector<std::string> out;
  bool check = false;
  bool sequence = false;
  bool skipped = false;
  for (const std::string& line : SplitLines(dump.substr(0, dump.find("-- messages\n")))) {
    if (line.empty()) continue;
    if (line[0] != ' ') {
      const std::string key = line.substr(line.find(' ') + 1);
      skipped = StartsWith(line, "rule ") || StartsWith(line, "default ") ||
                std::find(except.begin(), except.end(), key) != except.end();
      check = false;
      sequence = StartsWith(line, "generator ");
      if (!skipped) out.push_back(line);
      continue;
    }
    if (skipped) continue;
    const std::string l = TrimBlanks(line);
    if (StartsWith(l, "is: check ")) check = true;
    if (StartsWith(l, "depends: rule ") || StartsWith(l, "depends: default ") ||
        (check && StartsWith(l, "depends: table-column ")))
      continue;
    if (check && StartsWith(l, "is: check ")) {
      out.push_back(line.substr(0, line.find(" columns=")));
      continue;
    }
    if (sequence && StartsWith(l, "is: ")) {
      std::string is = line + " ";
      if (const std::size_t at = is.find(" increment=1 "); at != std::string::npos)
        is.erase(at, std::string_view(" increment=1").size());
      out.push_back(is.substr(0, is.size() - 1));
      continue;
    }
    if (StartsWith(l, "column ") || StartsWith(l, "text: ") || StartsWith(l, "depends: ") ||
        StartsWith(l, "is: ") || StartsWith(l, "references: ") || StartsWith(l, "options: ") ||
        StartsWith(l, "in ") || StartsWith(l, "out ") || StartsWith(l, "type: ") ||
        StartsWith(l, "base-type: ") || StartsWith(l, "external-name: "))
      out.push_back(line);
  }
  return out;
}

// Parse, write with our writer, parse again: the same objects, columns,
// checks, grants and edges. A script whose statements are in error on
// purpose names the objects they leave half-read ("roundtrip-except"):
// written back, those are refused again, and the rest must still hold.
// From the second parse on, the script and the model are a fixed point.
TEST_P(MSSQLCorpus, OurOwnScriptParsesBackToTheSameModel) {
  const test::TCorpusCase& c = GetParam();
  const std::string script = test::ReadTextFile(c.ScriptPath);
  std::vector<std::string> except;
  const std::string keys = test::CorpusDirective(script, "roundtrip-except");
  for (std::size_t from = 0; from < keys.size();) {
    const std::size_t comma = std::min(keys.find(',', from), keys.size());
    except.push_back(keys.substr(from, comma - from));
    from = comma + 1;
  }
  const TParsed first = ParseText(script, c.Name + ".sql", script);
  const TParsed second = ParseText(first.Script, c.Name + ".written.sql", script);
  const TParsed third = ParseText(second.Script, c.Name + ".written2.sql", script);
  EXPECT_EQ(JoinLines(RoundTripLines(second.Dump, except)),
            JoinLines(RoundTripLines(first.Dump, except)))
      << c.Name << "\n"
      << first.Script;
  if (!except.empty()) {
    EXPECT_EQ(JoinLines(RoundTripLines(third.Dump, except)),
              JoinLines(RoundTripLines(second.Dump, except)))
        << c.Name;
    return;
  }
  EXPECT_EQ(second.Dump.substr(second.Dump.find("-- messages\n")), "-- messages\n")
      << c.Name << ": our own script reads with messages\n"
      << first.Script;
  EXPECT_EQ(third.Script, second.Script) << c.Name;
  EXPECT_EQ(third.Dump, second.Dump) << c.Name;
}

// Each recorded MS SQL reply beside the extractor's tests comes with the
// model the extractor reads from it (.dump) and the script our writer makes
// of that model (.sql), both reviewed there. The script reads without a
// message into the extracted objects, and its round trip keeps the same
// objects, columns, checks, grants and edges.
struct TReply {
  const char* Stem;
  TMSSQLServerVersionType Version;
};

class MSSQLRecordedReply : public testing::TestWithParam<TReply> {};

TEST_P(MSSQLRecordedReply, ItsWrittenScriptMakesTheRoundTrip) {
  const TReply& r = GetParam();
  const std::string script =
      test::ReadTextFile(std::string(QOR_TEST_DATA_DIR) + "/extract/mssql/" + r.Stem + ".sql");
  ASSERT_FALSE(script.empty());
  auto parse = [&](const std::string& text, const std::string& name) {
    const test::TScratchFile file(name, text);
    TDBStructure structure;
    TObjs& objs = *structure.GetObjs();
    objs.SetServerType(TDatabaseType::dbMSSQL);
    objs.MSSQLServerOptions.SQLServerVersion = r.Version;
    TMSSQLParser parser(nullptr);
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    parser.ScriptName = name;
    parser.SetObjs(&objs);
    EXPECT_TRUE(parser.ParseFile(file.Path(), &objs));
    TParsed p;
    p.Dump = test::DumpModel(objs) + "-- messages\n" + test::DumpMessages(parser.Messages());
    std::vector<std::string> lines;
    objs.GetScript(lines);
    p.Script = JoinLines(lines);
    return p;
  };
  const TParsed first = parse(script, std::string(r.Stem) + ".sql");
  EXPECT_EQ(first.Dump.substr(first.Dump.find("-- messages\n")), "-- messages\n") << r.Stem;
  {
    // The objects the extractor read are the objects the script gives, by
    // kind and key. Left aside: the kinds whose keys the extractor spells
    // from the catalog (an index by its table's catalog spelling, a domain
    // of sp_addtype or a database trigger with the owner "dbo" the script
    // does not say), the built-in schemas no script creates, and rules and
    // defaults, for which the whole script has no section.
    const std::string extracted =
        test::ReadTextFile(std::string(QOR_TEST_DATA_DIR) + "/extract/mssql/" + r.Stem + ".dump");
    auto heads = [](const std::string& dump) {
      std::string out;
      for (const std::string& line : SplitLines(dump.substr(0, dump.find("-- messages\n"))))
        for (const char* kind : {"table ", "view ", "procedure ", "function ", "constraint ",
                                 "role ", "user ", "login ", "grant "})
          if (StartsWith(line, kind)) out += line + "\n";
      return out;
    };
    EXPECT_EQ(heads(first.Dump), heads(extracted)) << r.Stem;
  }
  const TParsed second = parse(first.Script, std::string(r.Stem) + ".written.sql");
  EXPECT_EQ(JoinLines(RoundTripLines(second.Dump)), JoinLines(RoundTripLines(first.Dump)))
      << r.Stem << "\n"
      << first.Script;
  const TParsed third = parse(second.Script, std::string(r.Stem) + ".written2.sql");
  EXPECT_EQ(third.Script, second.Script) << r.Stem;
  EXPECT_EQ(third.Dump, second.Dump) << r.Stem;
}

// Recorded stand-ins: no MS SQL Server runs here.
const TReply kReplies[] = {
    {"mssql2000", TMSSQLServerVersionType::st_MSSQL2000},
    {"mssql2005_level80", TMSSQLServerVersionType::st_MSSQL2005},
    {"mssql2008_level100", TMSSQLServerVersionType::st_MSSQL2008},
    {"mssql2019_level130", TMSSQLServerVersionType::st_MSSQL2019},
};

INSTANTIATE_TEST_SUITE_P(Replies, MSSQLRecordedReply, testing::ValuesIn(kReplies),
                         [](const testing::TestParamInfo<TReply>& info) {
                           return std::string(info.param.Stem);
                         });

// Brackets dropped from every name: what is left of a model when the
// quoting of its names is set aside.
std::string WithoutBrackets(const std::string& dump) {
  std::string out;
  for (std::size_t i = 0; i < dump.size(); ++i) {
    if (dump[i] == '[') {
      const std::size_t close = dump.find(']', i);
      const std::string_view inner(dump.data() + i + 1,
                                   close == std::string::npos ? 0 : close - i - 1);
      if (close != std::string::npos &&
          std::all_of(inner.begin(), inner.end(),
                      [](unsigned char ch) { return std::isalnum(ch) || ch == '_'; })) {
        out.append(inner);
        i = close;
        continue;
      }
    }
    out += dump[i];
  }
  return out;
}

// A schema as the server's script generator writes it (generated.sql, every
// name and type bracketed) gives the model of the same schema written bare.
TEST(MSSQLCorpusForms, GeneratedScriptGivesTheModelOfItsBareForm) {
  const std::string generated = test::ReadTextFile(kFolder + "/generated.sql");
  const std::string bare = test::ReadTextFile(kFolder + "/generated_plain.sql");
  ASSERT_FALSE(generated.empty());
  ASSERT_FALSE(bare.empty());
  const TParsed g = ParseText(WithCrLf(generated), "generated.sql", generated);
  const TParsed b = ParseText(bare, "generated_plain.sql", bare);
  EXPECT_EQ(WithoutBrackets(g.Dump), WithoutBrackets(b.Dump));
  EXPECT_NE(g.Dump.find("column 11 NAME2: SYSNAME"), std::string::npos) << g.Dump;
  EXPECT_EQ(g.Dump.substr(g.Dump.find("-- messages\n")), "-- messages\n");
}

std::string CaseName(const testing::TestParamInfo<test::TCorpusCase>& info) {
  std::string n = info.param.Name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Scripts, MSSQLCorpus, testing::ValuesIn(test::CorpusCases(kFolder)),
                         CaseName);

}  // namespace
}  // namespace qor
