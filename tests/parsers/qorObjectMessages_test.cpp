// The prefix every dialect's parser puts before a message about the object
// whose stored text it reads: one spelling per kind, the bare name for the
// rest.
#include "parsers/qorObjectMessages.h"

#include "model/qorComp_Ctr.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "tests/support/qorModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qor {
namespace {

TEST(ObjectMessagePrefix, NamesTheKindOfTheObjectRead) {
  TDBStructure structure;
  test::TModelBuilder b(*structure.GetObjs());
  TTblData* orders = b.Make<TTblData>("ORDERS");
  struct Case {
    const char* name;
    std::function<TDbObj*()> make;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {"procedure", [&] { return b.Make<TPrcData>("P"); }, "Procedure P: "},
      {"trigger",   [&] { return b.Make<TTrgData>("T"); }, "Trigger T: "},
      {"view",      [&] { return b.Make<TViwData>("V"); }, "View V: "},
      {"index",     [&] { return b.Make<TIdxData>("I"); }, "Index I: "},
      {"check", [&] {
         TCtrData* c = b.Make<TCtrData>("C");
         c->SetConstraintType(ct::Check);
         return c;
       }, "Check-constraint C: "},
      {"other constraints by name", [&] {
         TCtrData* c = b.Make<TCtrData>("U");
         c->SetConstraintType(ct::Unique);
         return c;
       }, "U: "},
      {"a column with its text", [&] {
         TFldData* f = b.Column(orders, "TOTAL");
         f->SetText("(PRICE * QTY)");
         return f;
       }, "Field ORDERS/TOTAL: "},
      // While a column's text is still being read it is not yet set.
      {"a column without text by name", [&] { return b.Column(orders, "QTY"); }, "QTY: "},
      {"table", [&] { return orders; }, "ORDERS: "},
      {"domain", [&] { return b.Make<TDmnData>("D_MONEY"); }, "D_MONEY: "},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ObjectMessagePrefix(*c.make()), c.expected);
  }
}

}  // namespace
}  // namespace qor
