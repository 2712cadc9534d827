// Collations: the InterBase/Firebird CREATE COLLATION text clause by clause,
// nothing for other dialects, and the comment statement of a collation.
#include "model/qorComp_Clt.h"
#include "tests/model/qorKindFixture.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using DB = TDatabaseType;

class CltTest : public test::KindTest {};

TEST_F(CltTest, CreateTexts) {
  struct Case {
    const char* label;
    void (*fill)(TCltData&);
    const char* expected;
  };
  // Each case starts from an InterBase collation C1 for UTF8 and changes only what its fill sets;
  // with nothing set, the text ends with NO PAD and both SENSITIVE lines.
  const Case cases[] = {
      {"defaults: no pad, sensitive", [](TCltData&) {},
       "CREATE COLLATION C1\r\nFOR UTF8\r\nNO PAD\r\nCASE SENSITIVE\r\nACCENT SENSITIVE\r\n"},
      {"from a base collation, insensitive, attributes",
       [](TCltData& c) {
         c.FromCollation = "UNICODE";
         // When FromCollation is set the external name is not written, as the expected text shows.
         c.ExternalName = "ignored";
         c.PadSpace = true;
         c.CaseSensitive = false;
         c.AccentSensitive = false;
         // The specific attributes are written last, as a quoted string literal on their own line.
         c.SpecificAttributes = "NUMERIC-SORT=1";
       },
       "CREATE COLLATION C1\r\nFOR UTF8\r\nFROM UNICODE\r\nPAD SPACE\r\nCASE INSENSITIVE\r\n"
       "ACCENT INSENSITIVE\r\n'NUMERIC-SORT=1'\r\n"},
      {"from a base collation whose name needs quotes",
       [](TCltData& c) { c.FromCollation = "Nums"; },
       "CREATE COLLATION C1\r\nFOR UTF8\r\nFROM \"Nums\"\r\nNO PAD\r\nCASE SENSITIVE\r\n"
       "ACCENT SENSITIVE\r\n"},
      {"from an external name with a quote", [](TCltData& c) { c.ExternalName = "O'NEIL"; },
       "CREATE COLLATION C1\r\nFOR UTF8\r\nFROM EXTERNAL('O''NEIL')\r\nNO PAD\r\nCASE SENSITIVE\r\n"
       "ACCENT SENSITIVE\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* clt = Make<TCltData>(DB::dbInterBase, "C1");
    clt->CharacterSet = "UTF8";
    c.fill(*clt);
    EXPECT_EQ(clt->GetCreateSQL(), c.expected);
    // Suppressed is set only after the create text is checked; the script text must still equal
    // it.
    clt->Suppressed = true;
    EXPECT_EQ(clt->GetScriptSQL(), c.expected);
  }
}

TEST_F(CltTest, OtherDialectsWriteNothing) {
  // Each of these dialects gives an empty create text for a collation.
  for (DB server : {DB::dbMSSQL, DB::dbPostgreSQL, DB::dbOracle}) {
    auto* c = Make<TCltData>(server, "C1");
    c->CharacterSet = "UTF8";
    EXPECT_EQ(c->GetCreateSQL(), "");
  }
}

TEST_F(CltTest, DropAndDescription) {
  auto* c = Make<TCltData>(DB::dbInterBase, "c_lower");
  // The lower-case name needs quotes here, and the drop statement comes after a comment line
  // naming the object and its class.
  EXPECT_EQ(c->GetDropSQL(), "/* Drop: c_lower (TCltData) */\r\nDROP COLLATION \"c_lower\"");
  c->SetDescription("d");
  // The COMMENT ON form is what the udComment mode gives; the mode is set on the fixture's
  // InterBase options before the text is asked for.
  IB().IBCompareOptions.UpdateDescriptionMode = TUpdateDescriptionType::udComment;
  EXPECT_EQ(c->GetDescriptionSQL(), "COMMENT ON COLLATION \"c_lower\" IS\r\n'd'");
}

}  // namespace
}  // namespace qor
