// Forms real Firebird 3 databases hold that the reader once lost or merged,
// read from tests/data/extract/ib_read_forms.sql on the embedded engine: a
// procedure and a function of one name, trigger events in every order,
// deterministic functions, comments on view columns and packaged routines,
// a user and a role of one name, columns of the engine's own domains; and a
// table the IBE$ option leaves out.
#include "extract/ib/qorIBDatabaseExtract.h"

#include "model/qorComp_Exc.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Pkg.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Rol.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "parsers/ib/qorIBExParser.h"
#include "platform/qorStrings.h"
#include "tests/extract/qorIBExtractFixture.h"
#include "tests/support/qorFirebirdReplay.h"
#include "tests/support/qorTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qor {
namespace {

class IBExtractReadForms : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    const std::string db = test::ReadFormsDatabase(why);
    ASSERT_FALSE(db.empty()) << why;
    run.Embedded(db);
    ASSERT_TRUE(run.extract.ExtractDatabase()) << (run.errors.empty() ? "" : run.errors[0]);
    EXPECT_TRUE(run.errors.empty()) << run.errors[0];
    std::vector<std::string> lines;
    run.Objs().GetScript(lines);
    for (const std::string& l : lines) script += l + "\n";
  }
  bool Logged(const std::string& text) const {
    return std::any_of(run.log.begin(), run.log.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  bool Uses(TDbObj* user, TDbObj* used) const {
    for (int i = 0; i < user->DependsOn().Count(); ++i)
      if (user->DependsOn().Object(i)->Target == used) return true;
    return false;
  }
  test::ExtractRun run;
  std::string script;
};

TEST_F(IBExtractReadForms, AProcedureAndAFunctionOfOneNameAreKeptWrittenAndLinkedApart) {
  TObjs& o = run.Objs();
  TPrcData* procedure = o.FindProcedure("TOTALS");
  TPrcData* function = o.FindFunction("TOTALS");
  ASSERT_NE(procedure, nullptr);
  ASSERT_NE(function, nullptr);
  EXPECT_FALSE(procedure->IsFunction);
  EXPECT_TRUE(function->IsFunction);
  EXPECT_EQ(procedure->GetDescription(), "the procedure");
  EXPECT_EQ(function->GetDescription(), "the function");
  // The function selects from the procedure; NOW_QTY calls the function.
  EXPECT_TRUE(Uses(function, procedure));
  TPrcData* caller = o.FindFunction("NOW_QTY");
  ASSERT_NE(caller, nullptr);
  EXPECT_TRUE(Uses(caller, function));
  EXPECT_FALSE(Uses(caller, procedure));
  const std::size_t p = script.find("CREATE PROCEDURE TOTALS");
  const std::size_t f = script.find("CREATE FUNCTION TOTALS");
  ASSERT_NE(p, std::string::npos) << script;
  ASSERT_NE(f, std::string::npos) << script;
  EXPECT_LT(p, f) << "the function needs the procedure first";
  EXPECT_NE(script.find("GRANT EXECUTE ON PROCEDURE TOTALS TO ROLE TWIN"), std::string::npos);
  EXPECT_NE(script.find("GRANT EXECUTE ON FUNCTION TOTALS TO USER TWIN"), std::string::npos);
}

TEST_F(IBExtractReadForms, TriggerEventsInEveryOrderAreReadAndWrittenInTheirOrder) {
  TObjs& o = run.Objs();
  EXPECT_FALSE(Logged("not scripted")) << "no trigger is left out";
  const char* kWords[] = {"INSERT", "UPDATE", "DELETE"};
  int seen = 0;
  for (int i = 0; i < o.Triggers.Count(); ++i) {
    TTrgData* t = o.Triggers.Object(i);
    if (!t || !StartsWith(t->GetName(), "T_")) continue;
    SCOPED_TRACE(t->GetName());
    ++seen;
    // T_<timing>_<first letters of the events in declared order>
    const std::string& name = t->GetName();
    const bool before = name[2] == 'B';
    EXPECT_EQ(t->Timing, before ? ttBefore : ttAfter);
    std::string events;
    std::uint8_t bits = 0;
    for (std::size_t at = 4; at < name.size(); at += 2) {
      const int k = name[at] == 'I' ? 0 : name[at] == 'U' ? 1 : 2;
      if (!events.empty()) events += " OR ";
      events += kWords[k];
      bits |= k == 0 ? teInsert : k == 1 ? teUpdate : teDelete;
    }
    EXPECT_EQ(t->Events, bits);
    EXPECT_NE(
        t->GetCreateSQL().find(std::string(before ? "BEFORE " : "AFTER ") + events + " POSITION"),
        std::string::npos)
        << t->GetCreateSQL();
  }
  EXPECT_EQ(seen, 30) << "each of the 15 orders, BEFORE and AFTER";
}

TEST_F(IBExtractReadForms, DeterministicFunctionsAndTheirScript) {
  TObjs& o = run.Objs();
  ASSERT_NE(o.FindFunction("TWICE"), nullptr);
  ASSERT_NE(o.FindFunction("NOW_QTY"), nullptr);
  EXPECT_TRUE(o.FindFunction("TWICE")->Deterministic);
  EXPECT_FALSE(o.FindFunction("NOW_QTY")->Deterministic);
  EXPECT_NE(script.find("RETURNS INTEGER DETERMINISTIC"), std::string::npos) << script;
  EXPECT_EQ(script.find("NOW_QTY (X INTEGER)\r\n RETURNS INTEGER DETERMINISTIC"),
            std::string::npos);
}

TEST_F(IBExtractReadForms, CommentsOnViewColumnsAndPackagedRoutinesAreWritten) {
  TObjs& o = run.Objs();
  TViwData* v = o.FindView("ITEM_QTY");
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->FindField("ITEM_ID"), nullptr);
  EXPECT_EQ(v->FindField("ITEM_ID")->GetDescription(), "the item");
  TPkgData* pkg = o.FindPackage("STOCK");
  ASSERT_NE(pkg, nullptr);
  ASSERT_EQ(pkg->RoutineDescriptions.size(), 2u);
  for (const char* statement :
       {"COMMENT ON COLUMN ITEM_QTY.ITEM_ID IS\r\n'the item'",
        "COMMENT ON COLUMN ITEM_QTY.ITEM_QTY IS\r\n'how many'",
        "COMMENT ON PROCEDURE STOCK.RESTOCK IS\r\n'adds to every item'",
        "COMMENT ON FUNCTION STOCK.\"LEVEL\" IS\r\n'items below a level'"}) {
    SCOPED_TRACE(statement);
    EXPECT_NE(script.find(statement), std::string::npos);
  }
}

TEST_F(IBExtractReadForms, AUserAndARoleOfOneNameKeepTheirOwnGrants) {
  std::vector<std::string> grants;
  TObjs& o = run.Objs();
  for (int i = 0; i < o.Grants.Count(); ++i)
    if (TGntData* g = o.Grants.Object(i); g && g->ObjectName == "ITEMS" && g->Grantee == "TWIN")
      grants.push_back(g->GetCreateSQL());
  std::sort(grants.begin(), grants.end());
  EXPECT_EQ(grants, (std::vector<std::string>{
                        "GRANT INSERT, SELECT ON ITEMS TO ROLE TWIN",
                        "GRANT SELECT ON ITEMS TO USER TWIN",
                        "GRANT UPDATE (NOTE, QTY) ON ITEMS TO ROLE TWIN WITH GRANT OPTION",
                        "GRANT UPDATE (QTY) ON ITEMS TO USER TWIN",
                    }));
}

TEST_F(IBExtractReadForms, ColumnsOfTheEnginesOwnDomainsKeepTheirDomain) {
  TObjs& o = run.Objs();
  TTblData* t = o.FindTable("ITEMS");
  ASSERT_NE(t, nullptr);
  for (const auto& [column, domain] : std::vector<std::pair<const char*, const char*>>{
           {"WHO", "RDB$USER"}, {"NOTE", "RDB$DESCRIPTION"}, {"FLAG", "RDB$BOOLEAN"}}) {
    SCOPED_TRACE(column);
    ASSERT_NE(t->FindField(column), nullptr);
    EXPECT_EQ(t->FindField(column)->DomainName, domain);
  }
  EXPECT_NE(script.find("WHO RDB$USER"), std::string::npos) << script;
}

std::ptrdiff_t Logged(const std::vector<std::string>& log, const std::string& text) {
  return std::count_if(log.begin(), log.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

const char* kReadAgain = "Reading the catalog again with its texts in UTF8";

// A name WIN1251 cannot hold fails its whole row in the engine: the pass in
// the database's set ends there, the log says which row came before it, and
// every text is read again in UTF8, the name among them. An exception's
// message, of no character set in the catalog, is taken as WIN1251 bytes
// and so comes in UTF-8 as well.
TEST(IBExtractCharacterSets, ANameTheCharacterSetLacksIsReadInUTF8) {
  const std::string db = test::FreshTestFile("lacking_name.fdb");
  test::TFirebirdReplayOptions options;
  options.CharSet = "WIN1251";
  options.ConnectionCharSet = "WIN1251";
  const test::TFirebirdReplayResult r = test::BuildFirebirdDatabase(
      db,
      "CREATE EXCEPTION E_CYR '\xCD\xE5\xF2 \xE7\xE0\xEF\xE8\xF1\xE8';\n"  // 'Нет записи'
      "COMMIT;\nSET NAMES UTF8;\nCONNECT '" +
          db +
          "' USER 'SYSDBA';\n"
          "CREATE TABLE A_FIRST (X INTEGER);\nCREATE TABLE \"B_\xE2\x9C\x93\" (X INTEGER);\n",
      {}, options);
  ASSERT_TRUE(r.Ok) << r.Errors;
  test::ExtractRun run;
  run.Embedded(db);
  ASSERT_TRUE(run.extract.ExtractDatabase()) << (run.errors.empty() ? "" : run.errors[0]);
  EXPECT_TRUE(run.errors.empty()) << run.errors[0];
  // The client layer names the row by its texts.
  EXPECT_EQ(Logged(run.log,
                   "Text in the row after the one of X, RDB$1, A_FIRST holds a "
                   "character that WIN1251 lacks."),
            1);
  EXPECT_EQ(Logged(run.log, kReadAgain), 1);
  EXPECT_EQ(Logged(run.log, "Cannot transliterate"), 0);
  TObjs& o = run.Objs();
  EXPECT_EQ(o.IBServerOptions.GetDBCharSet(), "WIN1251");
  EXPECT_EQ(o.IBServerOptions.GetScriptCharSet(), "UTF8");
  EXPECT_EQ(test::Keys(o.Tables), (std::vector<std::string>{"A_FIRST", "B_\xE2\x9C\x93"}));
  ASSERT_NE(o.FindException("E_CYR"), nullptr);
  EXPECT_EQ(o.FindException("E_CYR")->Message,
            "\xD0\x9D\xD0\xB5\xD1\x82 \xD0\xB7\xD0\xB0\xD0\xBF\xD0\xB8\xD1\x81\xD0\xB8");
}

// The script the reader's model writes, read back by the body parser, gives
// the same forms: the parser keeps what the writer wrote.
TEST_F(IBExtractReadForms, TheScriptReadsBackToTheSameForms) {
  TObjs back;
  back.SetServerType(TDatabaseType::dbInterBase);
  back.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
  back.IBServerOptions.SQLDialect = 3;
  TIbExParser parser(nullptr);
  std::vector<std::string> errors;
  parser.OnErrorMessage = [&](TObject*, const std::string& t) { errors.push_back(t); };
  parser.ParseScript({script}, &back);
  parser.AfterParse();
  EXPECT_TRUE(errors.empty()) << errors.front();
  TPrcData* procedure = back.FindProcedure("TOTALS");
  TPrcData* function = back.FindFunction("TOTALS");
  ASSERT_NE(procedure, nullptr);
  ASSERT_NE(function, nullptr);
  EXPECT_FALSE(procedure->IsFunction);
  EXPECT_EQ(function->GetDescription(), "the function");
  EXPECT_TRUE(Uses(function, procedure));
  ASSERT_NE(back.FindFunction("TWICE"), nullptr);
  EXPECT_TRUE(back.FindFunction("TWICE")->Deterministic);
  TObjs& o = run.Objs();
  EXPECT_EQ(back.Triggers.Count(), o.Triggers.Count());
  for (int i = 0; i < o.Triggers.Count(); ++i) {
    TTrgData* t = o.Triggers.Object(i);
    TTrgData* u = back.Triggers.FindObject(t->GetName());
    ASSERT_NE(u, nullptr) << t->GetName();
    EXPECT_EQ(u->TriggerType, t->TriggerType) << t->GetName();
  }
  TPkgData* pkg = back.FindPackage("STOCK");
  ASSERT_NE(pkg, nullptr);
  EXPECT_EQ(pkg->RoutineDescriptions.size(), 2u);
  TViwData* v = back.FindView("ITEM_QTY");
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->FindField("ITEM_QTY"), nullptr);
  EXPECT_EQ(v->FindField("ITEM_QTY")->GetDescription(), "how many");
  std::vector<std::string> grants;
  for (int i = 0; i < back.Grants.Count(); ++i)
    if (TGntData* g = back.Grants.Object(i); g && g->Grantee == "TWIN")
      grants.push_back(g->GetCreateSQL());
  std::sort(grants.begin(), grants.end());
  EXPECT_EQ(grants, (std::vector<std::string>{
                        "GRANT EXECUTE ON FUNCTION TOTALS TO USER TWIN",
                        "GRANT EXECUTE ON PROCEDURE TOTALS TO ROLE TWIN",
                        "GRANT INSERT, SELECT ON ITEMS TO ROLE TWIN",
                        "GRANT SELECT ON ITEMS TO USER TWIN",
                        "GRANT UPDATE (NOTE, QTY) ON ITEMS TO ROLE TWIN WITH GRANT OPTION",
                        "GRANT UPDATE (QTY) ON ITEMS TO USER TWIN",
                    }));
}

TEST(IBExtractIBEOption, ATableLeftOutIsNamedInTheLog) {
  const std::string db = test::FreshTestFile("ibe_option.fdb");
  const test::TFirebirdReplayResult r = test::BuildFirebirdDatabase(
      db, "CREATE TABLE \"IBE$SCRATCH\" (X INTEGER);\nCREATE TABLE KEPT (X INTEGER);");
  ASSERT_TRUE(r.Ok) << r.Errors;
  for (const bool ignore : {true, false}) {
    SCOPED_TRACE(ignore);
    test::ExtractRun run;
    run.Embedded(db);
    run.Objs().IBServerOptions.IBCompareOptions.IgnoreIBEObjects = ignore;
    ASSERT_TRUE(run.extract.ExtractDatabase());
    EXPECT_EQ(run.Objs().FindTable("IBE$SCRATCH") != nullptr, !ignore);
    EXPECT_NE(run.Objs().FindTable("KEPT"), nullptr);
    const bool logged = std::any_of(run.log.begin(), run.log.end(), [](const std::string& l) {
      return l.find("Table IBE$SCRATCH left out") != std::string::npos;
    });
    EXPECT_EQ(logged, ignore);
  }
}

// Texts WIN1251 lacks (a procedure's source and comment, a UTF8 column's
// default and check) are each named once; then every text is read again in
// UTF8, which holds them all, and the script is written in UTF8 for a
// WIN1251 database: the columns keep their sets as they differ from
// WIN1251.
TEST(IBExtractCharacterSets, ATextTheCharacterSetLacksIsNamedAndEveryTextIsReadInUTF8) {
  std::string why;
  const std::string db = test::LackingCharacterDatabase(why);
  ASSERT_FALSE(db.empty()) << why;
  test::ExtractRun run;
  run.Embedded(db);
  // As the window writes its scripts.
  run.Objs().IBServerOptions.IBCompareOptions.FldCharsetCompare = true;
  ASSERT_TRUE(run.extract.ExtractDatabase()) << (run.errors.empty() ? "" : run.errors[0]);
  EXPECT_TRUE(run.errors.empty()) << run.errors[0];
  for (const char* text : {
           "Text RDB$PROCEDURE_SOURCE of P_MARK holds a character that WIN1251 lacks.",
           "Text RDB$DESCRIPTION of P_MARK holds a character that WIN1251 lacks.",
           "Text RDB$DEFAULT_SOURCE of TICK holds a character that WIN1251 lacks.",
           "Text RDB$TRIGGER_SOURCE of NO_CROSS holds a character that WIN1251 lacks.",
       }) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Logged(run.log, text), 1);
  }
  EXPECT_EQ(Logged(run.log, "lacks"), 4) << "only those texts, each once";

  EXPECT_EQ(Logged(run.log, kReadAgain), 1);
  EXPECT_EQ(Logged(run.log, "Cannot transliterate"), 0);
  // The first pass's objects are not kept, nor are their bodies parsed.
  EXPECT_EQ(Logged(run.log, "Parsing bodies..."), 1);
  TObjs& o = run.Objs();
  EXPECT_EQ(o.IBServerOptions.GetDBCharSet(), "WIN1251");
  EXPECT_EQ(o.IBServerOptions.GetScriptCharSet(), "UTF8");
  EXPECT_EQ(o.Procedures.Count(), 2);
  TPrcData* mark = o.FindProcedure("P_MARK");
  ASSERT_NE(mark, nullptr);
  EXPECT_NE(mark->GetText().find("done \xE2\x9C\x93"), std::string::npos);
  EXPECT_EQ(mark->GetDescription(), "mark \xE2\x9C\x93");
  ASSERT_NE(o.FindProcedure("P_NEXT"), nullptr);
  EXPECT_NE(o.FindProcedure("P_NEXT")->GetText().find("/* \xD0\xAF */"), std::string::npos);
  ASSERT_NE(o.FindTable("\xD0\xAF"), nullptr) << "the name in UTF-8";
  EXPECT_EQ(o.FindTable("\xD0\xAF")->GetDescription(), "\xD0\xAF table");
  ASSERT_NE(o.FindException("E_MARK"), nullptr);
  EXPECT_EQ(o.FindException("E_MARK")->Message, "not marked");

  std::vector<std::string> lines;
  o.GetScript(lines);
  std::string script;
  for (const std::string& l : lines) script += l + "\n";
  EXPECT_NE(script.find("SET NAMES UTF8;"), std::string::npos) << script;
  EXPECT_NE(script.find("TICK VARCHAR(4) CHARACTER SET UTF8 DEFAULT '\xE2\x9C\x93'"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("NOTE VARCHAR(20)"), std::string::npos) << script;
  EXPECT_EQ(script.find("NOTE VARCHAR(20) CHARACTER SET"), std::string::npos) << script;
  EXPECT_NE(script.find("CHECK (TICK <> '\xE2\x9C\x97')"), std::string::npos) << script;
}

// The set of a run is the database's own again after a run that read in
// UTF8: a database without such texts is read once, in its own set.
TEST(IBExtractCharacterSets, TheNextRunReadsInTheDatabasesOwnSetAgain) {
  std::string why;
  const std::string lacking = test::LackingCharacterDatabase(why);
  ASSERT_FALSE(lacking.empty()) << why;
  const std::string win1251 = test::Win1251Database(why);
  ASSERT_FALSE(win1251.empty()) << why;
  test::ExtractRun run;
  run.Embedded(lacking);
  ASSERT_TRUE(run.extract.ExtractDatabase());
  ASSERT_EQ(run.Objs().IBServerOptions.GetScriptCharSet(), "UTF8");
  run.log.clear();
  run.Embedded(win1251);
  ASSERT_TRUE(run.extract.ExtractDatabase()) << (run.errors.empty() ? "" : run.errors[0]);
  TObjs& o = run.Objs();
  EXPECT_EQ(o.IBServerOptions.GetScriptCharSet(), "");
  EXPECT_EQ(run.connection.IBServerOptions.GetScriptCharSet(), "");
  EXPECT_EQ(Logged(run.log, kReadAgain), 0);
  EXPECT_NE(o.FindTable("\xCA\xEB\xE8\xE5\xED\xF2\xFB"), nullptr) << "\"Клиенты\" in WIN1251";
}

// A trigger of an external module keeps its module clause (and the body
// literal the engine keeps as its source). A collation made FROM EXTERNAL
// keeps that form; the engine records a base by its name alone, so a base
// that is also a collation of the database (one created under the module's
// name) is written before the collation made from it, whatever their
// names' order. The script replays and our parser reads it back.
TEST(IBExtractExternalForms, ModuleTriggersAndCollationsComeBackAsDeclared) {
  const std::string db = test::FreshTestFile("external_forms.fdb");
  const test::TFirebirdReplayResult built = test::BuildFirebirdDatabase(
      db,
      "CREATE COLLATION Z_EXT FOR ISO8859_2 FROM EXTERNAL ('ISO8859_2_UNICODE');\n"
      "CREATE COLLATION ISO8859_1_UNICODE FOR ISO8859_1;\n"
      "CREATE COLLATION A_LAT FOR ISO8859_1 FROM EXTERNAL ('ISO8859_1_UNICODE') CASE INSENSITIVE;\n"
      "CREATE TABLE T (A INTEGER);\n"
      "CREATE TRIGGER T_UDR FOR T BEFORE INSERT EXTERNAL NAME 'no_module!t' ENGINE UDR;\n"
      "CREATE TRIGGER T_UDR_BODY FOR T AFTER DELETE\n"
      "  EXTERNAL NAME 'no_module!t!x' ENGINE UDR AS 'it''s the body';\n");
  ASSERT_TRUE(built.Ok) << built.Errors;
  test::ExtractRun run;
  run.Embedded(db);
  ASSERT_TRUE(run.extract.ExtractDatabase());
  EXPECT_TRUE(run.errors.empty()) << run.errors[0];
  std::vector<std::string> lines;
  run.Objs().GetScript(lines);
  std::string script;
  for (const std::string& l : lines) script += l + "\n";
  EXPECT_NE(
      script.find("CREATE COLLATION Z_EXT\r\nFOR ISO8859_2\r\nFROM EXTERNAL('ISO8859_2_UNICODE')"),
      std::string::npos)
      << script;
  const std::size_t base = script.find("CREATE COLLATION ISO8859_1_UNICODE");
  const std::size_t made =
      script.find("CREATE COLLATION A_LAT\r\nFOR ISO8859_1\r\nFROM ISO8859_1_UNICODE");
  ASSERT_NE(made, std::string::npos) << script;
  EXPECT_LT(base, made);
  EXPECT_NE(
      script.find("ACTIVE BEFORE INSERT POSITION 0 \r\nEXTERNAL NAME 'no_module!t' ENGINE UDR"),
      std::string::npos)
      << script;
  EXPECT_NE(script.find("EXTERNAL NAME 'no_module!t!x' ENGINE UDR AS 'it''s the body'"),
            std::string::npos)
      << script;
  const test::TFirebirdReplayResult replay =
      test::RunFirebirdScript(test::WithoutDatabaseHeader(script));
  EXPECT_TRUE(replay.Ok) << replay.Errors;
  // Our own parser takes the script back, the triggers' texts as written.
  TObjs back;
  back.SetServerType(TDatabaseType::dbInterBase);
  back.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
  back.IBServerOptions.SQLDialect = 3;
  TIbExParser parser(nullptr);
  std::vector<std::string> errors;
  parser.OnErrorMessage = [&](TObject*, const std::string& t) { errors.push_back(t); };
  parser.ParseScript({script}, &back);
  parser.AfterParse();
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const char* name : {"T_UDR", "T_UDR_BODY"}) {
    SCOPED_TRACE(name);
    TTrgData* read = run.Objs().Triggers.FindObject(name);
    TTrgData* again = back.Triggers.FindObject(name);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetText(), read->GetText());
    EXPECT_EQ(again->GetCreateSQL(), read->GetCreateSQL());
  }
}

// What the script does not write is named in the log, once per object:
// BLOB filters, mappings (the automatic admin mapping among them) and the
// grants of RDB$ADMIN; the engine's own row of RDB$ADMIN is none of them.
TEST(IBExtractExternalForms, FiltersMappingsAndAdminGrantsAreNamedInTheLog) {
  const std::string db = test::FreshTestFile("unscripted_forms.fdb");
  const test::TFirebirdReplayResult built = test::BuildFirebirdDatabase(
      db,
      "DECLARE FILTER F_ONE INPUT_TYPE -4 OUTPUT_TYPE 1 ENTRY_POINT 'e' MODULE_NAME 'm';\n"
      "DECLARE FILTER F_TWO INPUT_TYPE 1 OUTPUT_TYPE -2 ENTRY_POINT 'e2' MODULE_NAME 'm';\n"
      "CREATE MAPPING M_ONE USING PLUGIN SRP FROM USER SOMEONE TO ROLE RDB$ADMIN;\n"
      "ALTER ROLE RDB$ADMIN SET AUTO ADMIN MAPPING;\n"
      "GRANT RDB$ADMIN TO ADMIN_USER;\n");
  ASSERT_TRUE(built.Ok) << built.Errors;
  test::ExtractRun run;
  run.Embedded(db);
  ASSERT_TRUE(run.extract.ExtractDatabase());
  auto count = [&](const std::string& text) {
    return std::count(run.log.begin(), run.log.end(), text);
  };
  for (const char* line : {
           "Filter F_ONE is not scripted: BLOB filters are not read.",
           "Filter F_TWO is not scripted: BLOB filters are not read.",
           "Mapping M_ONE is not scripted: mappings are not read.",
           "Mapping AutoAdminImplementationMapping is not scripted: mappings are not read.",
           "Grant of RDB$ADMIN to ADMIN_USER is not scripted: grants of the engine's role are "
           "not read.",
       })
    EXPECT_EQ(count(line), 1) << line;
  EXPECT_FALSE(std::any_of(run.log.begin(), run.log.end(), [](const std::string& l) {
    return l.find("Grant of RDB$ADMIN to SYSDBA") != std::string::npos;
  }));
}

}  // namespace
}  // namespace qor
