// Routine parameter names of Adaptive Server: T-SQL cannot delimit a
// parameter ("[@a]" is refused), so its names are written as they stand
// even where the dialect's quoting would bracket them.
#include "tests/model/qorDDLFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace qor::test {
namespace {

class ParamNameTest : public DDLTest {
 protected:
  // A procedure P(@A INTEGER, @B VARCHAR(10)) with a body.
  TPrcData* Procedure(DB st) {
    Server(st);
    TPrcData* p = Held<TPrcData>("P");
    Column(p->InParams, p, "@A");
    TFldData* b = Column(p->InParams, p, "@B", dt::VARCHAR);
    b->Length = 10;
    p->SetText("AS\r\nBEGIN RETURN END");
    return p;
  }
};

TEST_F(ParamNameTest, AdaptiveServerWritesParametersBare) {
  TPrcData* p = Procedure(DB::dbSybaseASE);
  // The dialect's quoting would delimit the name: the writer must not use it.
  ASSERT_NE(p->QuoteName("@A"), "@A");
  const std::string create = p->GetCreateSQL();
  EXPECT_EQ(create, "CREATE PROCEDURE P @A INTEGER,\r\n@B VARCHAR(10)\r\n AS\r\nBEGIN RETURN END");
  EXPECT_EQ(create.find('['), std::string::npos) << create;
  EXPECT_EQ(p->InParams.Object(0)->GetCreateSQL(), "@A INTEGER");
  EXPECT_EQ(p->GetCreateEmptySQL(),
            "CREATE PROCEDURE P @A INTEGER,\r\n@B VARCHAR(10)\r\n AS\r\nbegin Return 0 end");
}

}  // namespace
}  // namespace qor::test
