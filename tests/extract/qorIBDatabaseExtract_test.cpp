// The InterBase/Firebird extractor on the real Firebird 3 engine, embedded
// in the test process: the employee sample of firebird3.0-examples and a
// catalog fixture of our own, each built by isql-fb, read by ExtractDatabase
// and held against the engine's catalog and against `isql-fb -x`.
#include "extract/ib/qorIBDatabaseExtract.h"

#include "extract/ib/qorIBCatalogQueries.h"

#include "model/qorComp_Ctr.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Rol.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Udf.h"
#include "model/qorComp_Viw.h"
#include "parsers/qorSQLParser.h"
#include "platform/qorStrings.h"
#include "tests/extract/qorIBExtractFixture.h"
#include "tests/support/qorFirebirdReplay.h"
#include "tests/support/qorReplay.h"
#include "tests/support/qorTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace qor {
namespace {

using test::ExpectMatchesCatalog;
using test::ExtractRun;
using test::FunctionNames;
using test::Keys;
using test::TCatalog;

// A fixture for tests that run the extractor on the embedded engine. `run` carries the extractor,
// its connection and structure, and the errors, steps, progress and log lines it records.
// `catalog` is the engine's own account of the database, and it is filled only by Open.
class IBExtractEmbedded : public ::testing::Test {
 protected:
  // Opens the file embedded, then reads the catalog through a second connection. That connection
  // gets the IBX binding and the InterBase type, and its settings come from run.connection. A test
  // must call this before ExtractDatabase when it compares the model with `catalog`. Tests that
  // call run.Embedded directly leave `catalog` empty.
  void Open(const std::string& path) {
    run.Embedded(path);
    TQORConnection reader;
    reader.SetConnectionType(TconnectionType::cnIBX);
    reader.SetDatabaseType(TDatabaseType::dbInterBase);
    reader.Assign(run.connection);
    catalog = test::ReadCatalog(reader);
  }
  ExtractRun run;
  TCatalog catalog;
};

// The counts are those of the employee sample. They are asserted before extraction, so that a
// different sample fails here rather than deep in the object-by-object comparison.
TEST_F(IBExtractEmbedded, EmployeeSampleReadsAsTheEngineHoldsIt) {
  std::string why;
  const std::string db = test::EmployeeDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  Open(db);
  ASSERT_EQ(catalog.domains.size(), 15u);
  ASSERT_EQ(catalog.tables.size(), 10u);
  ASSERT_EQ(catalog.views.size(), 1u);

  // The first recorded error, if any, is shown with the failure so the cause is visible in the
  // test output.
  ASSERT_TRUE(run.extract.ExtractDatabase()) << (run.errors.empty() ? "" : run.errors[0]);
  EXPECT_TRUE(run.errors.empty());
  // A run leaves the connection closed once extraction ends.
  EXPECT_FALSE(run.connection.GetConnected());
  ExpectMatchesCatalog(run.Objs(), catalog);
  // The view over EMPLOYEE reads it through domain-typed columns too.
  EXPECT_FALSE(catalog.viewDependencies.at("PHONE_LIST").empty());
}

// Holds the extractor against isql's own extract of the same file: the names of domains, tables
// and views must match, and so must the bounds of each array column.
TEST_F(IBExtractEmbedded, EmployeeSampleAgreesWithIsqlExtract) {
  std::string why;
  const std::string db = test::EmployeeDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  const test::TFirebirdReplayResult x = test::ExtractFirebirdDDL(db);
  ASSERT_TRUE(x.Ok) << x.Errors;
  run.Embedded(db);
  ASSERT_TRUE(run.extract.ExtractDatabase());
  // Every domain, table and view isql writes, and no other.
  std::map<std::string, std::vector<std::string>> isql;
  // Captures the object kind and the name token that follows it, which may still be quoted.
  static const std::regex kCreate(R"(^CREATE (DOMAIN|TABLE|VIEW) (\S+))");
  std::istringstream in(x.Output);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, kCreate)) continue;
    std::string name = m[2].str();
    // A quoted name loses its outer quotes, and doubled quotes collapse. For example, `"A""B"`
    // becomes `A"B`, which is how the model stores the name.
    if (name.size() > 1 && name.front() == '"')
      name = ReplaceAll(name.substr(1, name.size() - 2), "\"\"", "\"");
    isql[m[1].str()].push_back(name);
  }
  // Sorting isql's names makes the comparison independent of the order in which isql writes the
  // objects.
  for (auto& [kind, names] : isql) std::sort(names.begin(), names.end());
  EXPECT_EQ(isql["DOMAIN"], Keys(run.Objs().Domains));
  EXPECT_EQ(isql["TABLE"], Keys(run.Objs().Tables));
  EXPECT_EQ(isql["VIEW"], Keys(run.Objs().Views));
  // Each array column with the bounds isql writes.
  static const std::regex kArray(R"(^\s*(?:CREATE TABLE \S+ \()?(\S+) \S+?\[([0-9:, ]+)\])");
  int arrays = 0;
  std::istringstream again(x.Output);
  // Holds the table whose columns follow. It is updated at each CREATE TABLE line, so each array
  // column is looked up in the table that declares it.
  std::string table;
  for (std::string line; std::getline(again, line);) {
    std::smatch m;
    if (std::regex_search(line, m, std::regex(R"(^CREATE TABLE (\S+) \()"))) table = m[1].str();
    if (!std::regex_search(line, m, kArray)) continue;
    ++arrays;
    TFldData* f = run.Objs().FindField(table, m[1].str());
    ASSERT_NE(f, nullptr) << line;
    std::string bounds;
    // Rebuilds isql's notation from the model's (lower, upper) pairs. A lower bound of 1 is left
    // out; any other lower bound is written as lo:hi. Dimensions are joined by ", ". For example,
    // {{0,3},{1,2}} gives "0:3, 2".
    for (const auto& [lo, hi] : f->ArrayBounds)
      bounds += (bounds.empty() ? "" : ", ") + (lo == 1 ? "" : std::to_string(lo) + ":") +
                std::to_string(hi);
    EXPECT_EQ(bounds, m[2].str()) << line;
  }
  EXPECT_EQ(arrays, 2);  // JOB.LANGUAGE_REQ, PROJ_DEPT_BUDGET.QUART_HEAD_CNT
}

// Besides the whole-catalog comparison, these checks pin down the properties where a column, a
// domain and its overrides interact.
TEST_F(IBExtractEmbedded, CatalogFixtureReadsAsTheEngineHoldsIt) {
  std::string why;
  const std::string db = test::CatalogFixtureDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  Open(db);
  ASSERT_TRUE(run.extract.ExtractDatabase()) << (run.errors.empty() ? "" : run.errors[0]);
  EXPECT_TRUE(run.errors.empty());
  TObjs& o = run.Objs();
  ExpectMatchesCatalog(o, catalog);

  // A character set named without COLLATE stays with its column.
  TFldData* a = o.FindField("ITEMS", "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->CharSet, "WIN1252");
  EXPECT_EQ(a->Collation, "");
  EXPECT_EQ(o.FindField("ITEMS", "B")->Collation, "PXW_SPAN");
  EXPECT_EQ(o.FindField("ITEMS", "C")->Collation, "");         // the domain's
  EXPECT_EQ(o.FindField("ITEMS", "D")->Collation, "WIN1252");  // its own, over the domain's
  EXPECT_EQ(o.FindField("ITEMS", "M")->CharSet, "UTF8");
  EXPECT_EQ(o.FindField("ITEMS", "M")->Length, 30);
  EXPECT_EQ(o.FindField("ITEMS", "K")->DefaultValue, "1");  // its own, though the domain has it too
  EXPECT_EQ(o.FindField("ITEMS", "L")->DefaultValue, "7");
  EXPECT_EQ(o.FindField("ITEMS", "M")->DefaultValue, "'abc'");
  EXPECT_TRUE(o.FindField("ITEMS", "I")->Identity);
  EXPECT_EQ(o.FindField("ITEMS", "I")->IdentitySeed, 3000000000LL);  // past 2^31

  // Domains: type, default, check, character set and bounds.
  TDmnData* positive = o.FindDomain("D_POSITIVE");
  ASSERT_NE(positive, nullptr);
  EXPECT_EQ(positive->TypeHolder->DefaultValue, "1");
  // The check text keeps the leading space that the engine stores before the parenthesis.
  EXPECT_EQ(positive->TypeHolder->CheckText, " (VALUE > 0)");
  TDmnData* money = o.FindDomain("D_MONEY");
  EXPECT_EQ(money->TypeHolder->DataType, dt::NUMERIC);
  EXPECT_EQ(money->TypeHolder->Precision, 15);
  EXPECT_EQ(money->TypeHolder->Scale, 2);
  EXPECT_FALSE(money->TypeHolder->Nullable);
  EXPECT_EQ(o.FindDomain("D_NAME")->TypeHolder->Collation, "PXW_SPAN");
  // There is one (lower, upper) pair per dimension, in declared order, and both are inclusive as
  // written.
  EXPECT_EQ(o.FindDomain("D_GRID")->TypeHolder->ArrayBounds,
            (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 3}, {1, 2}}));
  // A name with an apostrophe is found by its bare form, not by a quoted or escaped one.
  EXPECT_EQ(o.FindDomain("D'Q")->TypeHolder->Length, 4);

  // Temporary tables and their commit action.
  EXPECT_TRUE(o.FindTable("GTT_KEEP")->GlobalTemporary);
  // The model's numeric commit actions for the two temporary tables differ: 2 for GTT_KEEP and 1
  // for GTT_DROP.
  EXPECT_EQ(o.FindTable("GTT_KEEP")->OnCommit, 2);
  EXPECT_EQ(o.FindTable("GTT_DROP")->OnCommit, 1);
  EXPECT_FALSE(o.FindTable("ITEMS")->GlobalTemporary);
  EXPECT_NE(o.FindField("T'Q", "C'Q"), nullptr);

  // Views: columns, body, and a view over a view.
  TViwData* items = o.FindView("V_ITEMS");
  ASSERT_NE(items, nullptr);
  // Keys yields A, C, K while the body selects A, K, C. So the column set is compared apart from
  // the select order, and the text check below covers the order.
  EXPECT_EQ(Keys(items->Columns), (std::vector<std::string>{"A", "C", "K"}));
  // The stored text is the bare select, with no CREATE VIEW header and no column list.
  EXPECT_EQ(items->GetText(), "SELECT A, K, C FROM ITEMS WHERE E IS NULL");
  EXPECT_TRUE(EndsWith(o.FindView("V_CHECKED")->GetText(), "WITH CHECK OPTION"));
}

// F'Q needs quoting and G_AFTER is read after it. Any quoting trouble in the first must not spoil
// the parameters of the one that follows.
TEST_F(IBExtractEmbedded, FunctionsWhoseNamesNeedQuotingAndThoseAfterThem) {
  std::string why;
  const std::string db = test::CatalogFixtureDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  run.Embedded(db);
  ASSERT_TRUE(run.extract.ExtractDatabase());
  TObjs& o = run.Objs();
  TPrcData* fq = o.FindProcedure("F'Q");
  ASSERT_NE(fq, nullptr);
  // A PSQL function is held as a procedure flagged IsFunction, with its return value as the single
  // out parameter.
  EXPECT_TRUE(fq->IsFunction);
  ASSERT_EQ(fq->InParams.Count(), 1);
  EXPECT_EQ(fq->InParams.Name(0), "X");
  ASSERT_EQ(fq->OutParams.Count(), 1);
  EXPECT_EQ(fq->OutParams.Value(0)->DataType, dt::INTEGER);
  EXPECT_EQ(fq->GetText(), "BEGIN RETURN X + 1; END");
  TPrcData* after = o.FindProcedure("G_AFTER");
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(after->InParams.Count(), 1);
  EXPECT_EQ(after->InParams.Value(0)->Length, 10);  // characters, not bytes
  EXPECT_EQ(after->InParams.Value(0)->CharSet, "UTF8");
  EXPECT_EQ(after->OutParams.Value(0)->Length, 20);

  // An external function is held apart from the procedures, with the module and entry point it is
  // declared with.
  TUdfData* addOne = o.FindUdf("ADD_ONE");
  ASSERT_NE(addOne, nullptr);
  EXPECT_EQ(addOne->EntryPoint, "add_one");
  EXPECT_EQ(addOne->ModuleName, "qor_udf");
  ASSERT_EQ(addOne->Args.Count(), 1);
  EXPECT_EQ(addOne->Args.Value(0)->DataType, dt::INTEGER);
  EXPECT_TRUE(addOne->ResultField->ByValue);
  TUdfData* pad = o.FindUdf("PAD_TEXT");
  ASSERT_NE(pad, nullptr);
  ASSERT_EQ(pad->Args.Count(), 2);
  EXPECT_EQ(pad->Args.Value(0)->DataType, dt::CSTRING);
  EXPECT_EQ(pad->Args.Value(0)->Length, 80);
  // ReturnParamNo 1 ties the result to the first argument, which is why the result type is CSTRING
  // like that argument.
  EXPECT_EQ(pad->ResultField->ReturnParamNo, 1);
  EXPECT_EQ(pad->ResultField->DataType, dt::CSTRING);
}

// Expects "Starting", then every step caption in step order, then "Finished". Every progress
// report must use the step count as its maximum.
TEST_F(IBExtractEmbedded, StepsProgressAndLogLines) {
  std::string why;
  const std::string db = test::CatalogFixtureDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  run.Embedded(db);
  ASSERT_TRUE(run.extract.ExtractDatabase());
  std::vector<std::string> want = {"Starting"};
  for (int i = 0; i < TIBDBExtract::kStepCount; ++i) want.push_back(TIBDBExtract::StepCaption(i));
  want.push_back("Finished");
  EXPECT_EQ(run.steps, want);
  // The bar never passes its end and ends full.
  for (const auto& [value, max] : run.progress) {
    EXPECT_EQ(max, TIBDBExtract::kStepCount);
    EXPECT_LE(value, max);
  }
  // The last report is {17, 17}: the bar ends full at the step count.
  EXPECT_EQ(run.progress.back(), (std::pair<int, int>{17, 17}));
  // The per-object lines prefixed with "---" appear here because the full log is on by default;
  // the second pass turns it off.
  for (const char* line : {"Extracting functions...", "Extracting domains...",
                           "Extracting tables...", "Extracting views...", "Parsing bodies...",
                           "Linking dependencies...", "---ITEMS", "---V_OVER", "---D_GRID"})
    EXPECT_NE(std::find(run.log.begin(), run.log.end(), line), run.log.end()) << line;

  // Without the full log there is no line per object.
  run.log.clear();
  run.extract.ShowFullLog = false;
  // The log is cleared first, so any "---" line found after this run could only come from this
  // run.
  ASSERT_TRUE(run.extract.ExtractDatabase());
  for (const std::string& line : run.log) EXPECT_FALSE(StartsWith(line, "---")) << line;
}

// Joins the model's script lines with "\n". Some lines carry "\r\n" of their own, as the COMMENT
// ON DATABASE search below relies on.
std::string WholeScript(TObjs& o) {
  std::vector<std::string> lines;
  o.GetScript(lines);
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

bool Logged(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

// A structure left as it comes (as the window leaves it) is written for
// the engine it was read from: identity columns, sequences with their
// start and step, and packages.
TEST_F(IBExtractEmbedded, ADefaultStructureTakesTheGenerationTheServerReports) {
  // The structure's configured generation, Firebird 2.5, is replaced by the 3.0 that the server
  // reports. The script is then written with forms of that generation.
  std::string why;
  const std::string db = test::EveryKindDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  run.Embedded(db);
  // Precondition: a structure left as it comes is configured for Firebird 2.5.
  ASSERT_EQ(run.Objs().IBServerOptions.SQLServerVersion, TIBSQLServerVersionType::st_Firebird_25);
  ASSERT_TRUE(run.extract.ExtractDatabase()) << (run.errors.empty() ? "" : run.errors[0]);
  EXPECT_EQ(run.Objs().IBServerOptions.SQLServerVersion, TIBSQLServerVersionType::st_Firebird_30);
  // Both the configured version and the reported version are logged, in that order of reading.
  EXPECT_TRUE(Logged(run.log, "Server Version (user defined): FireBird 2.5"));
  EXPECT_TRUE(Logged(run.log,
                     "Server version reported by the server: FireBird 3.0 (configured: "
                     "FireBird 2.5)"));
  const std::string script = WholeScript(run.Objs());
  // Identity, generator start and step, and packages are written for the 3.0 generation. The seed
  // 3000000000 and the start 5000000000 are both beyond 32 bits.
  for (const char* text : {"I BIGINT GENERATED BY DEFAULT AS IDENTITY (START WITH 3000000000)",
                           "CREATE GENERATOR SEQ_STEP START WITH 100 INCREMENT BY 10",
                           "CREATE GENERATOR SEQ_BIG START WITH 5000000000 INCREMENT BY 3",
                           "CREATE OR ALTER PACKAGE PKG", "RECREATE PACKAGE BODY PKG"})
    EXPECT_NE(script.find(text), std::string::npos) << text;
}

// Which configured generations the server's replaces, and the line that
// says so. Only domains are read: the generation is settled before any
// step.
TEST_F(IBExtractEmbedded, AConfiguredGenerationIsKeptWhenAskedOrWhenItIsALaterFirebird) {
  using V = TIBSQLServerVersionType;
  // `configured` is set before the run; `keep` is the KeepServerVersion flag; `after` is the
  // generation expected once the run ends; `line` is the expected report line.
  struct Case {
    V configured;
    bool keep;
    V after;
    const char* line;  // "" for none
  };
  // Walks each case through the rule. The keep flag holds 2.5. A later Firebird, 4.0, is held even
  // without the flag. An earlier Firebird or an InterBase line is replaced by 3.0 and logged
  // without "kept". A configured 3.0 that matches the server logs no report line.
  const Case cases[] = {
      {V::st_Firebird_25, true, V::st_Firebird_25,
       "Server version reported by the server: FireBird 3.0 (configured: FireBird 2.5, kept)"},
      {V::st_Firebird_40, false, V::st_Firebird_40,
       "Server version reported by the server: FireBird 3.0 (configured: FireBird 4.0, kept)"},
      {V::st_Firebird_20, false, V::st_Firebird_30,
       "Server version reported by the server: FireBird 3.0 (configured: FireBird 2.0)"},
      // Another product line is not this server's.
      {V::st_InterBase_2020, false, V::st_Firebird_30,
       "Server version reported by the server: FireBird 3.0 (configured: InterBase 2020)"},
      {V::st_Firebird_30, false, V::st_Firebird_30, ""},
  };
  std::string why;
  const std::string db = test::CatalogFixtureDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  run.Embedded(db);
  // Only domains are read, which keeps each of the five runs short; the generation is settled
  // before any step runs.
  TCmpObjSetType kinds;
  kinds.Include(TCmpObjType::coDomain);
  run.extract.SetExtractObjects(kinds);
  for (const Case& c : cases) {
    SCOPED_TRACE(GetServerVersionName(TDatabaseType::dbInterBase, static_cast<int>(c.configured)));
    // The same run is reused across cases. Clearing the log makes the search below see only this
    // run's report line.
    run.log.clear();
    run.Objs().IBServerOptions.SQLServerVersion = c.configured;
    run.extract.KeepServerVersion = c.keep;
    ASSERT_TRUE(run.extract.ExtractDatabase());
    EXPECT_EQ(run.Objs().IBServerOptions.SQLServerVersion, c.after);
    const auto reported = std::find_if(run.log.begin(), run.log.end(), [](const std::string& l) {
      return StartsWith(l, "Server version reported");
    });
    // An empty string stands for "no report line", to match the cases that expect none.
    EXPECT_EQ(reported == run.log.end() ? std::string() : *reported, c.line);
  }
}

// What the engine stores is what the model holds: names up to their
// padding, descriptions with their line breaks, checks spaced as typed,
// collations only where the column names its own, the database's comment.
TEST_F(IBExtractEmbedded, NamesTextsAndCollationsAsTheEngineStoresThem) {
  std::string why;
  const std::string db = test::EveryKindDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  run.Embedded(db);
  // As the window sets it: character sets and collations are written.
  run.Objs().IBServerOptions.IBCompareOptions.FldCharsetCompare = true;
  ASSERT_TRUE(run.extract.ExtractDatabase()) << (run.errors.empty() ? "" : run.errors[0]);
  TObjs& o = run.Objs();
  // The leading space is part of the stored name, and every lookup passes it untrimmed.
  TTblData* t = o.FindTable(" PADDED");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->FindField(" LEAD"), nullptr);
  EXPECT_NE(o.FindConstraint(" PK_PADDED"), nullptr);
  EXPECT_NE(o.FindIndex(" IX_PADDED"), nullptr);

  // Descriptions keep a line break at either end, exactly as stored.
  EXPECT_EQ(t->GetDescription(), "ends in a line break\n");
  EXPECT_EQ(t->FindField(" LEAD")->GetDescription(), "\nbegins with one");
  EXPECT_EQ(o.FindDomain("D_UTF")->GetDescription(), "two\nlines");

  // A check is spaced as typed, with no spaces added. The table check keeps the padded column name
  // quoted.
  EXPECT_EQ(o.FindDomain("D_TIGHT")->TypeHolder->CheckText, "(VALUE>=0)");
  ASSERT_NE(o.FindConstraint("CK_TIGHT"), nullptr);
  EXPECT_EQ(o.FindConstraint("CK_TIGHT")->GetText(), "(\" LEAD\">0)");

  // A domain's column has the domain's set; its collation only where it
  // names one.
  struct Case {
    const char* column;
    const char* collation;
  };
  // L1 and U1 take their domain's collation and so carry none of their own. L2, U2 and W each name
  // their own collation.
  const Case cases[] = {
      {"L1", ""}, {"L2", "ISO8859_1"}, {"U1", ""}, {"U2", "UNICODE_CI"}, {"W", "PXW_CYRL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    const TFldData* f = t->FindField(c.column);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Collation, c.collation);
  }
  EXPECT_EQ(t->FindField("W")->CharSet, "WIN1251");
  // The employee sample's domain-typed columns carry no collation either.
  std::string whyEmployee;
  const std::string employee = test::EmployeeDatabase(whyEmployee);
  ASSERT_FALSE(employee.empty()) << whyEmployee;
  // A separate run for the employee sample, with the same option, so its script would show any
  // COLLATE that a domain-typed column wrongly took.
  ExtractRun e;
  e.Embedded(employee);
  e.Objs().IBServerOptions.IBCompareOptions.FldCharsetCompare = true;
  ASSERT_TRUE(e.extract.ExtractDatabase());
  const std::string employeeScript = WholeScript(e.Objs());
  EXPECT_EQ(employeeScript.find("COLLATE NONE"), std::string::npos) << employeeScript;

  EXPECT_EQ(o.IBServerOptions.IBDatabaseOptions.Description, "the every-kind database");
  const std::string script = WholeScript(o);
  // The database comment is written across a line break, between IS and the quoted text.
  EXPECT_NE(script.find("COMMENT ON DATABASE IS\r\n'the every-kind database';"), std::string::npos);
  // A domain's column names only its own collation.
  EXPECT_NE(script.find("U2 D_UTF COLLATE UNICODE_CI"), std::string::npos) << script;
  // One table's script leaves the database's comment out.
  std::vector<std::string> own;
  // A single table's script, even with its header and every kind selected, must not carry the
  // database's comment.
  o.GenerateTableScript(own, " PADDED", /*withHeader=*/true, TCmpObjSetType::All());
  for (const std::string& l : own) EXPECT_EQ(l.find("COMMENT ON DATABASE"), std::string::npos);
}

// Triggers, roles and grants keep their names up to the padding and their
// descriptions with their line breaks; the script replays them as stored.
TEST_F(IBExtractEmbedded, TriggerRoleAndGrantNamesAsStored) {
  // Builds its own file with isql. Every name begins with a space, and the descriptions begin or
  // end with a line break.
  const std::string db = test::FreshTestFile("names_as_stored.fdb");
  const test::TFirebirdReplayResult built = test::BuildFirebirdDatabase(db, R"(
CREATE TABLE " T" (" C" INTEGER);
SET TERM ^ ;
CREATE TRIGGER " TRG" FOR " T" BEFORE INSERT AS BEGIN END^
SET TERM ; ^
COMMENT ON TRIGGER " TRG" IS 'ends in a line break
';
CREATE ROLE " R";
COMMENT ON ROLE " R" IS '
begins with one';
GRANT UPDATE (" C") ON " T" TO ROLE " R";
COMMIT;
)");
  ASSERT_TRUE(built.Ok) << built.Errors;
  run.Embedded(db);
  ASSERT_TRUE(run.extract.ExtractDatabase()) << (run.errors.empty() ? "" : run.errors[0]);
  TObjs& o = run.Objs();
  const TTrgData* trg = o.FindTrigger(" TRG");
  ASSERT_NE(trg, nullptr);
  EXPECT_EQ(trg->GetTableName(), " T");
  EXPECT_EQ(trg->GetDescription(), "ends in a line break\n");
  const TRolData* role = o.FindRole(" R");
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->GetDescription(), "\nbegins with one");
  // Finds the column grant on " T" to the role " R", matching both names with their padding.
  const auto grant = std::find_if(o.Grants.begin(), o.Grants.end(), [](const auto& g) {
    return g.Value->Grantee == " R" && g.Value->ObjectName == " T";
  });
  ASSERT_NE(grant, o.Grants.end());
  EXPECT_EQ(grant->Value->Columns, std::vector<std::string>{" C"});

  // A trimmed name would make the replay refuse the trigger and the grant.
  test::TFirebirdReplayOptions extract;
  extract.Extract = true;
  const test::TFirebirdReplayResult replay =
      test::RunFirebirdScript(test::WithoutDatabaseHeader(WholeScript(o)), extract);
  ASSERT_TRUE(replay.Ok) << replay.Errors << WholeScript(o);
  // Each padded name is quoted in full, and each description keeps its line break after the
  // replay.
  for (const char* line :
       {"CREATE TRIGGER \" TRG\" FOR \" T\"", "TO ROLE \" R\"",
        "\" TRG\" IS 'ends in a line break\n';", "\" R\" IS '\nbegins with one';"})
    EXPECT_NE(replay.Extract.find(line), std::string::npos) << line << "\n" << replay.Extract;
}

// The per-table events, and their count query, only for a listener.
TEST_F(IBExtractEmbedded, TableRowsReportedOnlyWhenSomeoneListens) {
  std::string why;
  const std::string db = test::CatalogFixtureDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  run.Embedded(db);
  // The row-count query whose presence in the recorded statements tells whether the per-table
  // counts were fetched.
  const std::string countSQL = ibq::TableCount(/*ignoreIBE=*/true);
  for (const bool listen : {false, true}) {
    SCOPED_TRACE(listen ? "listening" : "not listening");
    // Wraps the registered IBX binding in a recorder for this pass. The statements of the
    // connection made below can then be read back through `rec`.
    auto recording = std::make_unique<test::TRecordingConnection>(
        TQORCustomConnection::FindRegisteredConnection(TconnectionType::cnIBX));
    test::TRecordingConnection* rec = recording.get();
    test::TBindingScope scope(TconnectionType::cnIBX, std::move(recording));
    TQORConnection connection;
    // A fresh connection per pass, with the embedded settings copied from run.connection, so each
    // pass records only its own statements.
    connection.Assign(run.connection);
    run.extract.SetQORConnection(&connection);
    std::vector<std::string> rows;
    // Cleared so that the non-listening pass runs with no handler at all.
    run.extract.OnProgressStep = nullptr;
    std::string step;
    if (listen)
      run.extract.OnProgressStep = [&](TObject*, int mode, const std::string& caption, int pos,
                                       int max) {
        if (mode == 0) step = caption;
        if (mode == 1 && step == "Tables")
          rows.push_back(caption + " " + std::to_string(pos) + "/" + std::to_string(max));
      };
    ASSERT_TRUE(run.extract.ExtractDatabase());
    bool counted = false;
    for (const auto& st : rec->Script().Statements) counted = counted || st.SQL == countSQL;
    EXPECT_EQ(counted, listen);
    if (listen) {
      // The first report is 0 of 7, under the step's caption. Then comes one report per table by
      // name, counting up to 7 of 7.
      EXPECT_EQ(rows, (std::vector<std::string>{"Tables 0/7", "GTT_DROP 1/7", "GTT_KEEP 2/7",
                                                "ITEMS 3/7", "KEY_CHILD 4/7", "KEY_PARENT 5/7",
                                                "KEY_PLAIN 6/7", "T'Q 7/7"}));
    }
    // Detaches the extractor, because `connection` is destroyed at the end of this pass.
    run.extract.SetQORConnection(nullptr);
  }
}

TEST_F(IBExtractEmbedded, OnlyTheSelectedKindsAreRead) {
  std::string why;
  const std::string db = test::CatalogFixtureDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  run.Embedded(db);
  TCmpObjSetType kinds;
  // Only tables are selected, so the domains, views, functions, constraints and indices are never
  // read.
  kinds.Include(TCmpObjType::coTable);
  run.extract.SetExtractObjects(kinds);
  ASSERT_TRUE(run.extract.ExtractDatabase());
  TObjs& o = run.Objs();
  EXPECT_EQ(o.Domains.Count(), 0);
  EXPECT_EQ(o.Views.Count(), 0);
  EXPECT_EQ(o.Udfs.Count(), 0);
  EXPECT_EQ(o.Constraints.Count(), 0);
  EXPECT_EQ(o.Indices.Count(), 0);
  EXPECT_EQ(o.Tables.Count(), 7);
  // A column of a domain that was not read: reported, and still typed by it.
  EXPECT_EQ(o.FindField("ITEMS", "C")->DataType, dt::UserType);
  EXPECT_EQ(o.FindField("ITEMS", "C")->DomainName, "D_NAME");
  EXPECT_NE(
      std::find(run.errors.begin(), run.errors.end(), "Domain: D_NAME not found for: ITEMS(C)."),
      run.errors.end());
  // Every step still runs its caption and progress.
  EXPECT_EQ(run.steps.size(), static_cast<std::size_t>(TIBDBExtract::kStepCount + 2));

  // An empty selection reads nothing. The tables of the previous run are gone from the same model,
  // so each run starts from an empty model.
  run.extract.SetExtractObjects(TCmpObjSetType{});
  run.errors.clear();
  ASSERT_TRUE(run.extract.ExtractDatabase());
  EXPECT_EQ(o.Tables.Count(), 0);
  EXPECT_TRUE(run.errors.empty());
}

TEST_F(IBExtractEmbedded, NameFiltersOnARealCatalog) {
  std::string why;
  const std::string db = test::CatalogFixtureDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  run.Embedded(db);
  // The lists are separated by "\r\n". Includes use `*`, excludes use `%`. For example, GTT_DROP
  // matches GTT* but is dropped by %_DROP, and V_OVER is dropped by %_OVER.
  run.extract.SetIncludeObjsNames(std::string("V_*\r\nD_*\r\nITEMS*\r\nGTT*"));
  run.extract.SetExcludeObjsNames(std::string("%_DROP\r\n%_OVER"));
  ASSERT_TRUE(run.extract.ExtractDatabase());
  TObjs& o = run.Objs();
  EXPECT_EQ(Keys(o.Tables), (std::vector<std::string>{"GTT_KEEP", "ITEMS"}));
  EXPECT_EQ(Keys(o.Views), (std::vector<std::string>{"V_CHECKED", "V_ITEMS"}));
  // D'Q matches no include pattern, so it is absent. The KEY_ and T'Q tables and every function
  // are absent too.
  EXPECT_EQ(Keys(o.Domains),
            (std::vector<std::string>{"D_GRID", "D_MONEY", "D_NAME", "D_POSITIVE"}));
  EXPECT_EQ(FunctionNames(o), std::vector<std::string>{});
}

// A stop request ends the run as a failure and is forgotten by the next run.
TEST_F(IBExtractEmbedded, StopRequestedMidwayFailsTheRun) {
  std::string why;
  const std::string db = test::CatalogFixtureDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  run.Embedded(db);
  // Records each step caption as it begins. Stop is requested once any report carries the caption
  // "Views".
  run.extract.OnProgressStep = [&](TObject*, int mode, const std::string& caption, int, int) {
    if (mode == 0) run.steps.push_back(caption);
    if (caption == "Views") StopRequested = true;
  };
  EXPECT_FALSE(run.extract.ExtractDatabase());
  EXPECT_FALSE(run.connection.GetConnected());
  EXPECT_EQ(run.steps.back(), "Views");  // no step begins after the request
  EXPECT_EQ(std::find(run.steps.begin(), run.steps.end(), "Finished"), run.steps.end());
  EXPECT_NE(std::find(run.log.begin(), run.log.end(), "Extraction stopped."), run.log.end());
  // A stop keeps what was read before it, so the tables stay.
  EXPECT_NE(run.Objs().FindTable("ITEMS"), nullptr);  // what was read stays

  // The flag is still set: the next run clears it and reads everything.
  ASSERT_TRUE(StopRequested);
  run.extract.OnProgressStep = nullptr;
  EXPECT_TRUE(run.extract.ExtractDatabase());
  // The next run clears the flag, reads to the end and succeeds.
  EXPECT_FALSE(StopRequested);
  EXPECT_NE(run.Objs().FindView("V_OVER"), nullptr);
}

// The body parser hook: the step hands it every stored body in its order
// and copies its messages.
class RecordingParser : public TCustomSQLParser {
 public:
  // `seen` is owned by the test and must outlive the parser; each call appends to it.
  RecordingParser(TExtractorHost* owner, std::vector<std::string>& seen)
      : TCustomSQLParser(owner, TDatabaseType::dbInterBase), seen_(seen) {}
  void ParseObjectText(TDbObj* obj) override {
    // Records "Class:Name" for each body handed over, in the order received.
    seen_.push_back(std::string(obj->ClassName()) + ":" + obj->GetName());
  }
  void AfterParse() override {
    seen_.push_back("AfterParse");
    // Adds a note, which the test later expects to find as the extractor's last message.
    Messages().Add("parsed", kMsgNote);
  }

 private:
  std::vector<std::string>& seen_;
};

TEST_F(IBExtractEmbedded, ParseBodiesHandsTheStoredTextsToTheParser) {
  std::string why;
  const std::string db = test::CatalogFixtureDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  run.Embedded(db);
  std::vector<std::string> seen;
  run.extract.BodyParserFactory = [&](TIBDBExtract& x) {
    return std::make_unique<RecordingParser>(&x, seen);
  };
  ASSERT_TRUE(run.extract.ExtractDatabase());
  // Bodies arrive in order: domains, routines, triggers, views, indices, then the field J, then
  // the checks, and finally AfterParse. Within each kind they are sorted by name. The check with a
  // generated name comes first and has an empty name.
  const std::vector<std::string> want = {
      "TDmnData:D'Q", "TDmnData:D_GRID", "TDmnData:D_MONEY", "TDmnData:D_NAME",
      "TDmnData:D_POSITIVE", "TPrcData:F'Q", "TPrcData:G_AFTER", "TTrgData:ANY_DDL",
      "TTrgData:KEY_CHILD_AIUD", "TTrgData:KEY_CHILD_BI", "TTrgData:ON_COMMIT",
      "TTrgData:ON_CREATE_TABLE", "TTrgData:V'CHK_BU", "TViwData:V_CHECKED", "TViwData:V_ITEMS",
      "TViwData:V_OVER", "TIdxData:IX_AMOUNT", "TIdxData:IX_EXPR", "TIdxData:IX_INACTIVE",
      "TFldData:J",
      // the check of a generated name, then the named one
      "TCtrData:", "TCtrData:CK_AMOUNT", "AfterParse"};
  EXPECT_EQ(seen, want);
  // The parser's messages are copied into the extractor's message manager, so "parsed" is its last
  // item.
  const TMsgManager& m = *run.extract.GetMsgManager();
  ASSERT_GT(m.Count(), 0);
  EXPECT_EQ(m.Items(m.Count() - 1).Text, "parsed");
}

// A parser that cannot read any routine or view: one error each.
class FailingParser : public TCustomSQLParser {
 public:
  explicit FailingParser(TExtractorHost* owner)
      : TCustomSQLParser(owner, TDatabaseType::dbInterBase) {}
  void ParseObjectText(TDbObj* obj) override {
    // Raises an error only for routines and views; the other kinds pass silently.
    if (dynamic_cast<TPrcData*>(obj) || dynamic_cast<TViwData*>(obj))
      Error("cannot read " + obj->GetName());
  }
};

// Every error of the body parser reaches the log, not only the first that
// its event carries.
TEST_F(IBExtractEmbedded, EveryBodyParserErrorReachesTheLog) {
  std::string why;
  const std::string db = test::CatalogFixtureDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  run.Embedded(db);
  run.extract.BodyParserFactory = [](TIBDBExtract& x) {
    return std::make_unique<FailingParser>(&x);
  };
  ASSERT_TRUE(run.extract.ExtractDatabase());
  // Each of the two routines and three views must be logged exactly once. Each entry begins with
  // "cannot read <name>" and a line break.
  for (const char* name : {"F'Q", "G_AFTER", "V_CHECKED", "V_ITEMS", "V_OVER"}) {
    SCOPED_TRACE(name);
    const std::string text = std::string("cannot read ") + name + "\r\n";
    EXPECT_EQ(std::count_if(run.errors.begin(), run.errors.end(),
                            [&](const std::string& e) { return StartsWith(e, text); }),
              1);
  }
}

// ---- Catalog generations: each capability turned off after the probe ----

class ForcedProbe : public TIBDBExtract {
 public:
  // `forcedOff` is the row to turn off after probing, or none. `probed` holds the flags as the
  // probe found them, before any forcing.
  std::optional<TIBProbeRow> forcedOff;
  TIBCatalogCaps probed;

 protected:
  // Runs the real probe and saves its result. Then it clears one flag, so the later catalog
  // queries take their reduced form on a server that has the column.
  void ProbeCatalog() override {
    TIBDBExtract::ProbeCatalog();
    probed = caps_;
    if (forcedOff) *caps_.FlagOfRow(*forcedOff) = false;
  }
};

TEST(IBExtractGenerations, Firebird3SetsEveryFlag) {
  std::string why;
  const std::string db = test::CatalogFixtureDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  ExtractRun run;
  run.Embedded(db);
  ForcedProbe x;
  x.SetDBStructure(&run.structure);
  x.SetQORConnection(&run.connection);
  ASSERT_TRUE(x.ExtractDatabase());
  // On Firebird 3, every probe row's flag must be set, which means each reduced query in the next
  // test really is a reduction.
  for (TIBProbeRow row : kIBProbeRows) {
    TIBCatalogCaps caps = x.probed;
    EXPECT_TRUE(*caps.FlagOfRow(row)) << "probe row " << static_cast<int>(row);
  }
}

// Turns off each capability in turn. The run must still succeed without errors, with the same
// objects read, and lose only what that column carries.
TEST(IBExtractGenerations, EachReducedQueryRunsAndReadsWhatItCan) {
  std::string why;
  const std::string db = test::CatalogFixtureDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  using R = TIBProbeRow;
  struct Case {
    TIBProbeRow row;
    const char* what;
  } const cases[] = {
      {R::HasFieldPrecision, "no field precision"},
      {R::HasRelationType, "no relation type"},
      {R::HasUpdateRule, "no update rule"},
      {R::HasDeleteRule, "no delete rule"},
      {R::HasArgumentPrecision, "no argument precision"},
      {R::HasIdentityGenerator, "no identity generator"},
      {R::HasIdentityType, "no identity type"},
      {R::HasFunctionSource, "no function source"},
      {R::HasArgumentName, "no argument names"},
      {R::HasArgumentDescription, "no argument description"},
      {R::HasProcedurePackage, "no packaged routines"},
      {R::HasGeneratorIncrement, "no generator increment or initial value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh run and extractor per case, so no flag or model carries over from one case to the
    // next.
    ExtractRun run;
    run.Embedded(db);
    ForcedProbe x;
    x.forcedOff = c.row;
    std::vector<std::string> errors;
    x.OnErrorMessage = [&](TObject*, const std::string& t) { errors.push_back(t); };
    x.SetDBStructure(&run.structure);
    x.SetQORConnection(&run.connection);
    ASSERT_TRUE(x.ExtractDatabase()) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(errors.empty());
    TObjs& o = run.Objs();
    EXPECT_EQ(o.Domains.Count(), 5);
    EXPECT_EQ(o.Tables.Count(), 7);
    EXPECT_EQ(o.Views.Count(), 3);
    EXPECT_EQ(FunctionNames(o),
              (std::vector<std::string>{"ADD_ONE", "F'Q", "G_AFTER", "PAD_TEXT"}));
    EXPECT_EQ(o.FindTable("ITEMS")->Fields.Count(), 20);
    // The identity flag needs both identity columns. The seed also needs the generator's increment
    // and initial value column, and falls to 0 without it.
    const bool identity = c.row != R::HasIdentityGenerator && c.row != R::HasIdentityType;
    EXPECT_EQ(o.FindField("ITEMS", "I")->Identity, identity);
    EXPECT_EQ(o.FindField("ITEMS", "I")->IdentitySeed,
              identity && c.row != R::HasGeneratorIncrement ? 3000000000LL : 0);
    // Without the relation type, a global temporary table reads as an ordinary one.
    EXPECT_EQ(o.FindTable("GTT_KEEP")->GlobalTemporary, c.row != R::HasRelationType);
    // Without the function source a PSQL function reads as an external one.
    EXPECT_EQ(o.FindProcedure("F'Q") != nullptr, c.row != R::HasFunctionSource);
    if (c.row != R::HasFunctionSource) {
      const std::string arg = o.FindProcedure("F'Q")->InParams.Name(0);
      EXPECT_EQ(arg, c.row == R::HasArgumentName ? "" : "X");
    }
    // With the precision column NUMERIC(9,2) keeps its precision; without
    // it the scale alone makes it NUMERIC.
    TFldData* g = o.FindField("ITEMS", "G");
    EXPECT_EQ(g->DataType, dt::NUMERIC);
    EXPECT_EQ(g->Scale, 2);
    EXPECT_EQ(g->Precision, c.row == R::HasFieldPrecision ? 9 : 9);
    // Without a rule column that action keeps the constructor's value.
    TCtrData* fk = o.FindConstraint("FK_CHILD");
    ASSERT_NE(fk, nullptr);
    EXPECT_EQ(fk->UpdateRule, c.row == R::HasUpdateRule ? 0 : 4);
    EXPECT_EQ(fk->DeleteRule, c.row == R::HasDeleteRule ? 0 : 2);
  }
}

// ---- Failures on the embedded engine ----

TEST(IBExtractFailures, MissingAndNonDatabaseFiles) {
  // A file of 40000 bytes from a fixed arithmetic pattern, which the engine must refuse as a
  // database.
  const std::string random = test::FreshTestFile("random.fdb");
  {
    std::ofstream out(random, std::ios::binary);
    for (int i = 0; i < 40000; ++i) out.put(static_cast<char>((i * 7919 + 13) % 251));
  }
  struct Case {
    const char* name;
    std::string path;
  } const cases[] = {
      {"missing file", test::FreshTestFile("missing.fdb")},
      {"random bytes", random},
  };
  // Both cases expect the same outcome. The run fails, the connection stays closed, and the
  // connection's own report and the extractor's errors are both recorded. No table is read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExtractRun run;
    run.Embedded(c.path);
    EXPECT_FALSE(run.extract.ExtractDatabase());
    EXPECT_FALSE(run.connection.GetConnected());
    EXPECT_FALSE(run.connectionErrors.empty());  // the connection's own report
    ASSERT_FALSE(run.errors.empty());
    EXPECT_TRUE(run.extract.GetMsgManager()->HasErrors());
    EXPECT_EQ(run.Objs().Tables.Count(), 0);
  }
}

}  // namespace
}  // namespace qor
