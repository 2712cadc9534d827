// Forms the extractor writes that the parser must read back as the engine
// does: a procedure and a function of one name, kept and linked apart; a
// packaged routine's comment; NOT DETERMINISTIC in a package header.
#include "model/qorComp_Pkg.h"
#include "model/qorComp_Prc.h"
#include "tests/parsers/ib/qorIBParserFixture.h"
#include "tests/support/qorModelDump.h"

#include <gtest/gtest.h>

#include <string>

namespace qor::test {
namespace {

using V = TIBSQLServerVersionType;

// Compares each dependency's Target by pointer, not by name. This is what tells the procedure
// TOTALS apart from the function TOTALS.
bool Uses(TDbObj* user, TDbObj* used) {
  for (int i = 0; i < user->DependsOn().Count(); ++i)
    if (user->DependsOn().Object(i)->Target == used) return true;
  return false;
}

TEST(IbReadForms, AProcedureAndAFunctionOfOneNameAreKeptAndLinkedApart) {
  TIbParse p(V::st_Firebird_30, /*bodies=*/true);
  // Dialect 3 is set on the options before Run reads the script.
  p.objs.IBServerOptions.SQLDialect = 3;
  p.Run(
      "CREATE TABLE ITEMS (QTY INTEGER);\n"
      "SET TERM ^;\n"
      "CREATE PROCEDURE TOTALS (N INTEGER) RETURNS (TOTAL INTEGER) AS\n"
      "BEGIN SELECT SUM(QTY) FROM ITEMS INTO :TOTAL; SUSPEND; END^\n"
      "CREATE FUNCTION TOTALS (N INTEGER) RETURNS INTEGER AS\n"
      "BEGIN RETURN 0; END^\n"
      // Redefines the function, not the procedure of its name.
      "CREATE OR ALTER FUNCTION TOTALS (N INTEGER) RETURNS INTEGER AS\n"
      "BEGIN RETURN (SELECT TOTAL FROM TOTALS(:N)); END^\n"
      "CREATE FUNCTION CALLER (X INTEGER) RETURNS INTEGER AS\n"
      "BEGIN RETURN TOTALS(X); END^\n"
      "SET TERM ;^\n"
      "COMMENT ON PROCEDURE TOTALS IS 'the procedure';\n"
      "COMMENT ON FUNCTION TOTALS IS 'the function';\n");
  EXPECT_EQ(p.Errors(), 0) << p.FirstError();
  // The two lookups take the same name but search apart, so both objects must exist side by side.
  TPrcData* procedure = p.objs.FindProcedure("TOTALS");
  TPrcData* function = p.objs.FindFunction("TOTALS");
  ASSERT_NE(procedure, nullptr);
  ASSERT_NE(function, nullptr);
  EXPECT_FALSE(procedure->IsFunction);
  EXPECT_TRUE(function->IsFunction);
  EXPECT_EQ(procedure->OutParams.Count(), 1);
  // The function's text is the CREATE OR ALTER body. The replacement went to the function and left
  // the procedure's body alone.
  EXPECT_NE(function->GetText().find("FROM TOTALS(:N)"), std::string::npos);
  EXPECT_EQ(procedure->GetDescription(), "the procedure");
  EXPECT_EQ(function->GetDescription(), "the function");
  // The function's FROM TOTALS(:N) selects from a procedure, so the link goes to the procedure.
  EXPECT_TRUE(Uses(function, procedure)) << DumpObject(*function);
  TPrcData* caller = p.objs.FindFunction("CALLER");
  ASSERT_NE(caller, nullptr);
  // CALLER's TOTALS(X) is a call in an expression, so it links to the function and never to the
  // procedure.
  EXPECT_TRUE(Uses(caller, function)) << DumpObject(*caller);
  EXPECT_FALSE(Uses(caller, procedure));
}

TEST(IbReadForms, PackagedRoutineCommentsAndNotDeterministic) {
  TIbParse p(V::st_Firebird_30, /*bodies=*/true);
  p.objs.IBServerOptions.SQLDialect = 3;
  p.Run(
      "SET TERM ^;\n"
      "CREATE PACKAGE STOCK AS\nBEGIN\n"
      "  PROCEDURE RESTOCK (N INTEGER);\n"
      "  FUNCTION LOW_LEVEL (N INTEGER) RETURNS INTEGER NOT DETERMINISTIC;\n"
      "END^\n"
      "SET TERM ;^\n"
      "COMMENT ON PROCEDURE STOCK.RESTOCK IS 'adds';\n"
      "COMMENT ON FUNCTION STOCK.LOW_LEVEL IS 'first';\n"
      "COMMENT ON FUNCTION STOCK.LOW_LEVEL IS 'below a level';\n");
  EXPECT_EQ(p.Errors(), 0) << p.FirstError();
  TPkgData* pkg = p.objs.FindPackage("STOCK");
  ASSERT_NE(pkg, nullptr);
  // The package has two routines. The second comment on LOW_LEVEL replaced the first, so there are
  // two entries, not three.
  ASSERT_EQ(pkg->RoutineDescriptions.size(), 2u) << "the later comment replaces the earlier";
  // Entries follow the order of the comments: RESTOCK first, then LOW_LEVEL.
  EXPECT_FALSE(pkg->RoutineDescriptions[0].IsFunction);
  EXPECT_EQ(pkg->RoutineDescriptions[0].Name, "RESTOCK");
  EXPECT_EQ(pkg->RoutineDescriptions[0].Description, "adds");
  EXPECT_TRUE(pkg->RoutineDescriptions[1].IsFunction);
  EXPECT_EQ(pkg->RoutineDescriptions[1].Name, "LOW_LEVEL");
  EXPECT_EQ(pkg->RoutineDescriptions[1].Description, "below a level");
}

}  // namespace
}  // namespace qor::test
