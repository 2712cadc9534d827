// Columns and data types: the InterBase type codes, the data-type text, the
// column definition of every dialect (lengths, scale, character sets,
// collations, arrays, computed and identity columns, defaults of columns
// and parameters), ALTER TABLE ADD and DROP, and the column's part of the
// dependency-ordered walk.
#include "model/qorComp_Fld.h"

#include "model/qorComp_Viw.h"
#include "model/qorScriptWriter.h"
#include "tests/model/qorDDLFixture.h"
#include "tests/model/qorModelFakes.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>

namespace qor::test {
namespace {

// Fixture for column tests: it puts a column named by the caller into a table, a procedure's input
// or output list, an external function's arguments or a domain, so the same setup can be checked
// against each place a column can live. The expected texts below show that a column made this way,
// with no type set, is written as INTEGER.
class FldTest : public DDLTest {
 public:
  // Where the column lives.
  enum class Holder { Table, InParam, OutParam, Udf, Domain };

  // Each holder kind has its own scratch owner: table "T", procedure "P", external function "F" or
  // domain "D". The ALTER TABLE texts below rely on "T". For a domain the column is not added to a
  // list; it is the domain's own type holder, renamed and set to INTEGER so that it matches the
  // other holders.
  TFldData* NewColumn(Holder h, const std::string& name = "C") {
    switch (h) {
      case Holder::Table: return Column(Scratch<TTblData>("T"), name);
      case Holder::InParam: {
        auto* p = Scratch<TPrcData>("P");
        return Column(p->InParams, p, name);
      }
      case Holder::OutParam: {
        auto* p = Scratch<TPrcData>("P");
        TFldData* f = Column(p->OutParams, p, name);
        // Direction 2 marks the parameter as an output. The ASE cases show the other values: 1
        // writes no word and 3 writes "output".
        f->ParamDirection = 2;
        return f;
      }
      case Holder::Udf: {
        auto* u = Scratch<TUdfData>("F");
        return Column(u->Args, u, name);
      }
      case Holder::Domain: {
        auto* d = Scratch<TDmnData>("D");
        // A domain's type is held in its TypeHolder rather than in a field list, so the rename is
        // what makes its definition start with the caller's name, for example "C INTEGER default 0
        // ...".
        d->TypeHolder->SetName(name);
        d->TypeHolder->DataType = dt::INTEGER;
        // The pointer is borrowed from the domain's TypeHolder, so it stays valid only while the
        // scratch domain "D" lives.
        return d->TypeHolder.get();
      }
    }
    // Every enumerator returns inside the switch. This line is reached only when an int that
    // matches no Holder is cast in, for example a bad ColumnCase::holder.
    return nullptr;
  }
};

// Every code below dt::Count has a text, and the parsers, which map a type
// name to the first code of that text, find each code again by its own
// text, but for the zoned time types, which share their plain type's.
TEST(DataTypeTable, EveryCodeHasItsNameAndNamesFindTheirCode) {
  // For each code below dt::Count, the code's text must exist, and a forward scan for the first
  // code with that text must land on the code itself. The two zoned time codes are the exception:
  // TIME_TZ shares the text "TIME", so the scan stops at dt::TIME first.
  for (int code = 0; code < dt::Count; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const std::string_view name = DataTypeName(code);
    EXPECT_FALSE(name.empty());
    // The scan always ends by `code` at the latest, because DataTypeName(code) equals `name`. The
    // loop cannot run past the table.
    int first = 0;
    while (DataTypeName(first) != name) ++first;
    // This is where the parsers would land. For TIME_TZ the first code with the text "TIME" is
    // dt::TIME, and for TIMESTAMP_TZ it is dt::TIMESTAMP. Any other code must be the first code
    // with its own text.
    const int expected = code == dt::TIME_TZ        ? dt::TIME
                         : code == dt::TIMESTAMP_TZ ? dt::TIMESTAMP
                                                    : code;
    EXPECT_EQ(first, expected) << name;
  }
  // Codes outside [0, dt::Count) have no text. Since UserType also gets "" while every code below
  // Count has a text, UserType cannot lie in that range.
  for (int outside : {-1, dt::Count, static_cast<int>(dt::UserType)})
    EXPECT_EQ(DataTypeName(outside), "") << outside;
  // clang-format off
  const std::pair<std::uint8_t, std::string_view> named[] = {
      {dt::Unknown, "? DataType"},  {dt::DOUBLE_PRECISION, "DOUBLE PRECISION"},
      {dt::TIME_TZ, "TIME"},        {dt::TIMESTAMP_TZ, "TIMESTAMP"},
      {dt::NATIONAL_CHAR, "NATIONAL CHAR"},
      {dt::INTERVAL_DAY_TO_SECOND, "INTERVAL DAY TO SECOND"}, {dt::BOOLEAN, "BOOLEAN"},
  };
  // clang-format on
  for (const auto& [code, name] : named) EXPECT_EQ(DataTypeName(code), name);
}

// SetIBFieldType turns an InterBase/Firebird type code, together with the character set id and the
// dialect, into a model type and a time-zone flag. For example, code 14 is CHAR, but with set 1
// (the octets set the replay fixture's C_BINARY reads back) it is BINARY. Code 35 is TIMESTAMP in
// dialect 3 and DATE in dialect 1. Codes 28 and 29 map to the plain TIME and TIMESTAMP with
// WithTimeZone set. Code 999 falls to Unknown.
TEST_F(FldTest, InterBaseTypeCodes) {
  struct Case {
    int code;
    int charSetId;
    int dialect;
    std::uint8_t type;
    bool timeZone;
  };
  // clang-format off
  const Case cases[] = {
      {7, 0, 3, dt::SMALLINT, false},    {8, 0, 3, dt::INTEGER, false},
      {9, 0, 3, dt::QUAD, false},        {10, 0, 3, dt::FLOAT, false},
      {12, 0, 3, dt::DATE, false},       {13, 0, 3, dt::TIME, false},
      {14, 0, 3, dt::CHAR, false},       {14, 1, 3, dt::BINARY, false},
      {16, 0, 3, dt::BIGINT, false},     {17, 0, 3, dt::BOOLEAN, false},
      {23, 0, 3, dt::BOOLEAN, false},    {24, 0, 3, dt::DECFLOAT, false},
      {25, 0, 3, dt::DECFLOAT, false},   {26, 0, 3, dt::NUMERIC, false},
      {27, 0, 3, dt::DOUBLE_PRECISION, false}, {28, 0, 3, dt::TIME, true},
      {29, 0, 3, dt::TIMESTAMP, true},   {35, 0, 3, dt::TIMESTAMP, false},
      {35, 0, 1, dt::DATE, false},       {37, 0, 3, dt::VARCHAR, false},
      {37, 1, 3, dt::VARBINARY, false},  {40, 0, 3, dt::CSTRING, false},
      {261, 0, 3, dt::BLOB, false},      {999, 0, 3, dt::Unknown, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " charset " + std::to_string(c.charSetId));
    // The server and dialect are set again for each case, before the column is made. The code 35
    // pair shows that SetIBFieldType reads the dialect at the time it is called.
    Server(DB::dbInterBase, IBV::st_Firebird_30, c.dialect);
    TFldData* f = NewColumn(Holder::Table);
    f->SetIBFieldType(c.code, c.charSetId);
    EXPECT_EQ(f->DataType, c.type);
    EXPECT_EQ(f->WithTimeZone, c.timeZone);
  }
}

// One case of the type-text check: the server kind, engine version and dialect to switch to, a
// setup that fills the column, and the exact text GetDataTypeSQL must give.
struct TypeCase {
  const char* label;
  DB server;
  IBV version;
  int dialect;
  std::function<void(TFldData&)> setup;
  const char* expected;
};

// GetDataTypeSQL gives only the type part, without the column name. Some of the rules it keeps:
// CHAR(1) loses its length but VARCHAR(1) does not. DECFLOAT(34) is written bare. BIGINT becomes
// NUMERIC(18,0) on InterBase 2020. Octet types before Firebird 4 become CHAR/VARCHAR with
// CHARACTER SET OCTETS. Time zones are written only from Firebird 4. Dialect 1 writes TIMESTAMP as
// DATE.
TEST_F(FldTest, DataTypeText) {
  const IBV fb30 = IBV::st_Firebird_30;
  // The cases run in order on the same fixture. Because each one calls Server first, a case only
  // sees the server it names. Version-dependent pairs, such as BINARY on Firebird 3 versus
  // Firebird 4, check both sides of the version test.
  const TypeCase cases[] = {
      {"unknown code", DB::dbInterBase, fb30, 3, [](TFldData& f) { f.DataType = dt::Unknown; },
       "? DataType"},
      {"CHAR(1) has no length", DB::dbInterBase, fb30, 3,
       [](TFldData& f) { f.DataType = dt::CHAR, f.Length = 1; }, "CHAR"},
      {"CHAR(10)", DB::dbInterBase, fb30, 3,
       [](TFldData& f) { f.DataType = dt::CHAR, f.Length = 10; }, "CHAR(10)"},
      {"VARCHAR(1) keeps its length", DB::dbInterBase, fb30, 3,
       [](TFldData& f) { f.DataType = dt::VARCHAR, f.Length = 1; }, "VARCHAR(1)"},
      {"NUMERIC with scale", DB::dbInterBase, fb30, 3,
       [](TFldData& f) { f.DataType = dt::NUMERIC, f.Precision = 18, f.Scale = 2; },
       "NUMERIC(18,2)"},
      {"DECIMAL without scale", DB::dbInterBase, fb30, 3,
       [](TFldData& f) { f.DataType = dt::DECIMAL, f.Precision = 9; }, "DECIMAL(9)"},
      {"text BLOB with the default segment", DB::dbInterBase, fb30, 3,
       [](TFldData& f) { f.DataType = dt::BLOB, f.SubType = 1, f.SegmentSize = 80; },
       "BLOB SUB_TYPE 1"},
      {"BLOB with a segment size", DB::dbInterBase, fb30, 3,
       [](TFldData& f) { f.DataType = dt::BLOB, f.SegmentSize = 4096; }, "BLOB SEGMENT SIZE 4096"},
      {"array", DB::dbInterBase, fb30, 3,
       [](TFldData& f) {
         // Each pair is a lower and upper bound of one dimension. They are written as "lo:hi",
         // joined by ", " inside one bracket: {{1,10},{0,5}} gives "[1:10, 0:5]".
         f.DataType = dt::INTEGER, f.ArrayBounds = {{1, 10}, {0, 5}};
       },
       "INTEGER [1:10, 0:5]"},
      {"BIGINT", DB::dbInterBase, fb30, 3, [](TFldData& f) { f.DataType = dt::BIGINT; }, "BIGINT"},
      {"InterBase 2020 keeps 64 bits", DB::dbInterBase, IBV::st_InterBase_2020, 3,
       [](TFldData& f) { f.DataType = dt::BIGINT; }, "NUMERIC(18,0)"},
      {"BINARY before Firebird 4", DB::dbInterBase, fb30, 3,
       [](TFldData& f) { f.DataType = dt::BINARY, f.Length = 16; },
       "CHAR(16) CHARACTER SET OCTETS"},
      {"VARBINARY before Firebird 4", DB::dbInterBase, IBV::st_Firebird_25, 3,
       [](TFldData& f) { f.DataType = dt::VARBINARY, f.Length = 100; },
       "VARCHAR(100) CHARACTER SET OCTETS"},
      {"VARBINARY on InterBase 2020", DB::dbInterBase, IBV::st_InterBase_2020, 3,
       [](TFldData& f) { f.DataType = dt::VARBINARY, f.Length = 8; },
       "VARCHAR(8) CHARACTER SET OCTETS"},
      {"octets array: the character set after the bounds", DB::dbInterBase, fb30, 3,
       [](TFldData& f) {
         // Before Firebird 4 a BINARY array puts its bounds between the length and the octets set:
         // "CHAR(4) [1:2] CHARACTER SET OCTETS". The set is not written before the bounds.
         f.DataType = dt::BINARY, f.Length = 4, f.ArrayBounds = {{1, 2}};
       },
       "CHAR(4) [1:2] CHARACTER SET OCTETS"},
      {"BINARY on Firebird 4", DB::dbInterBase, IBV::st_Firebird_40, 3,
       [](TFldData& f) { f.DataType = dt::BINARY, f.Length = 16; }, "BINARY(16)"},
      {"TIME WITH TIME ZONE on Firebird 4", DB::dbInterBase, IBV::st_Firebird_40, 3,
       [](TFldData& f) { f.DataType = dt::TIME, f.WithTimeZone = true; }, "TIME WITH TIME ZONE"},
      {"no time zones before Firebird 4", DB::dbInterBase, fb30, 3,
       [](TFldData& f) { f.DataType = dt::TIMESTAMP, f.WithTimeZone = true; }, "TIMESTAMP"},
      {"dialect 1 has DATE only", DB::dbInterBase, fb30, 1,
       [](TFldData& f) { f.DataType = dt::TIMESTAMP; }, "DATE"},
      {"a dialect 1 DATE array keeps its bounds", DB::dbInterBase, fb30, 1,
       [](TFldData& f) {
         // Dialect 1 maps TIMESTAMP to DATE but keeps the dimensions, giving "DATE [1:3]".
         f.DataType = dt::TIMESTAMP, f.ArrayBounds = {{1, 3}};
       },
       "DATE [1:3]"},
      {"DECFLOAT(16)", DB::dbInterBase, IBV::st_Firebird_40, 3,
       [](TFldData& f) { f.DataType = dt::DECFLOAT, f.Precision = 16; }, "DECFLOAT(16)"},
      {"DECFLOAT(34) is the default", DB::dbInterBase, IBV::st_Firebird_40, 3,
       [](TFldData& f) { f.DataType = dt::DECFLOAT, f.Precision = 34; }, "DECFLOAT"},
      {"computed", DB::dbInterBase, fb30, 3, [](TFldData& f) { f.SetText("(A + B)"); },
       "COMPUTED BY (A + B)"},
      {"computed, MS SQL", DB::dbMSSQL, fb30, 3, [](TFldData& f) { f.SetText("(A + B)"); },
       "AS (A + B)"},
      {"domain", DB::dbInterBase, fb30, 3,
       [](TFldData& f) { f.DataType = dt::UserType, f.DomainName = "D_AMOUNT"; }, "D_AMOUNT"},
      {"TYPE OF domain", DB::dbInterBase, fb30, 3,
       [](TFldData& f) { f.DataType = dt::UserType, f.DomainName = "D_AMOUNT", f.TypeOf = true; },
       "TYPE OF D_AMOUNT"},
      {"TYPE OF COLUMN", DB::dbInterBase, fb30, 3,
       [](TFldData& f) {
         // Only the column name is quoted, because "c" is lower case. The upper-case table "T"
         // stays bare, giving "TYPE OF COLUMN T.\"c\"".
         f.DataType = dt::UserType, f.TypeOf = true, f.TypeOfTable = "T", f.TypeOfColumn = "c";
       },
       "TYPE OF COLUMN T.\"c\""},
      {"result through an argument", DB::dbInterBase, fb30, 3,
       [](TFldData& f) { f.ReturnParamNo = 2; }, "PARAMETER 2"},
      {"MAX length outside InterBase", DB::dbMSSQL, fb30, 3,
       [](TFldData& f) { f.DataType = dt::VARCHAR, f.Length = -1; }, "VARCHAR(MAX)"},
      {"PostgreSQL names in lower case", DB::dbPostgreSQL, fb30, 3,
       [](TFldData& f) { f.DataType = dt::VARCHAR, f.Length = 20; }, "varchar(20)"},
      {"PostgreSQL time zone type", DB::dbPostgreSQL, fb30, 3,
       [](TFldData& f) { f.DataType = dt::TIMESTAMP_TZ, f.Precision = 3; },
       "timestamp(3) with time zone"},
  };
  // Server runs first in each iteration, so NewColumn makes the column under that case's server,
  // version and dialect.
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.label);
    Server(c.server, c.version, c.dialect);
    TFldData* f = NewColumn(Holder::Table);
    c.setup(*f);
    EXPECT_EQ(f->GetDataTypeSQL(), c.expected);
  }
  // The segment size of an external function's argument is the caller's.
  Server(DB::dbInterBase);
  // An external function's BLOB argument drops the segment size. The same settings on a table
  // column give "BLOB SEGMENT SIZE 4096" in the cases above.
  TFldData* arg = NewColumn(Holder::Udf);
  arg->DataType = dt::BLOB;
  arg->SegmentSize = 4096;
  EXPECT_EQ(arg->GetDataTypeSQL(), "BLOB");
}

// Like TypeCase, but the full column definition is checked, and the setup also gets the fixture so
// that it can change server options such as character set comparison. The holder is kept as an int
// so that case tables can name it briefly.
struct ColumnCase {
  const char* label;
  DB server;
  IBV version;
  int holder;  // FldTest::Holder
  std::function<void(FldTest&, TFldData&)> setup;
  const char* expected;
};

// Runs a table of ColumnCase entries through GetCreateSQL. The dialect is left to Server's
// default, so these cases differ only by server kind and version.
class FldColumnTest : public FldTest {
 protected:
  // The array is taken by reference with its size deduced, so each case table can be passed whole
  // without a separate count.
  template <std::size_t N>
  void Check(const ColumnCase (&cases)[N]) {
    for (const ColumnCase& c : cases) {
      SCOPED_TRACE(c.label);
      Server(c.server, c.version);
      // The int holder is cast back to the enum. A value outside Holder would reach NewColumn's
      // nullptr return.
      TFldData* f = NewColumn(static_cast<Holder>(c.holder));
      // Setup runs after Server and NewColumn. Option changes it makes, such as FldCharsetCompare,
      // are therefore in force when GetCreateSQL runs.
      c.setup(*this, *f);
      EXPECT_EQ(f->GetCreateSQL(), c.expected);
    }
  }
};

// The full InterBase/Firebird column definition. The order of parts is name, type, identity,
// default, NOT NULL, check, with COLLATE placed by the engine's grammar. Identity, parameter
// defaults and character sets each depend on the engine version or the compare options.
TEST_F(FldColumnTest, InterBaseColumnDefinition) {
  // Plain ints, because ColumnCase holds the holder as int.
  const int table = static_cast<int>(Holder::Table), in = static_cast<int>(Holder::InParam),
            out = static_cast<int>(Holder::OutParam), udf = static_cast<int>(Holder::Udf);
  const IBV fb30 = IBV::st_Firebird_30;
  // A shared type setup. Lambdas that call it capture by reference ([&]), and they are run within
  // this test's scope.
  auto varchar = [](TFldData& f) { f.DataType = dt::VARCHAR, f.Length = 10; };
  // The cases share a fixture but each starts with Server, so the compare options set by one
  // case's setup are not assumed by the next.
  const ColumnCase cases[] = {
      {"NOT NULL", DB::dbInterBase, fb30, table, [](FldTest&, TFldData& f) { f.Nullable = false; },
       "C INTEGER NOT NULL"},
      {"default on the oldest version", DB::dbInterBase, IBV::st_InterBase_4x, table,
       [](FldTest&, TFldData& f) { f.DefaultValue = "0"; }, "C INTEGER DEFAULT 0"},
      {"default on Firebird 1.5", DB::dbInterBase, IBV::st_FireBird_15, table,
       [](FldTest&, TFldData& f) { f.DefaultValue = "0"; }, "C INTEGER DEFAULT 0"},
      {"double-quoted default becomes a literal", DB::dbInterBase, fb30, table,
       [&](FldTest&, TFldData& f) { varchar(f), f.DefaultValue = "\"it's\""; },
       "C VARCHAR(10) DEFAULT 'it''s'"},
      {"identity on Firebird 3 keeps NOT NULL and drops the default", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) { f.Identity = true, f.Nullable = false, f.DefaultValue = "0"; },
       "C INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL"},
      {"identity on Firebird 4", DB::dbInterBase, IBV::st_Firebird_40, table,
       [](FldTest&, TFldData& f) { f.Identity = true; },
       "C INTEGER GENERATED BY DEFAULT AS IDENTITY"},
      {"identity starting past 2^31", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) {
         // 3000000000 is past the 32-bit limit of 2147483647. The START WITH clause must carry the
         // full 64-bit seed, unwrapped.
         f.DataType = dt::BIGINT, f.Identity = true, f.IdentitySeed = 3000000000;
       },
       "C BIGINT GENERATED BY DEFAULT AS IDENTITY (START WITH 3000000000)"},
      {"identity starting below 0", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) { f.Identity = true, f.IdentitySeed = -5; },
       "C INTEGER GENERATED BY DEFAULT AS IDENTITY (START WITH -5)"},
      {"no identity on InterBase 2020", DB::dbInterBase, IBV::st_InterBase_2020, table,
       [](FldTest&, TFldData& f) { f.Identity = true, f.Nullable = false; }, "C INTEGER NOT NULL"},
      {"no identity on Firebird 2.5: the default stays", DB::dbInterBase, IBV::st_Firebird_25,
       table, [](FldTest&, TFldData& f) { f.Identity = true, f.DefaultValue = "0"; },
       "C INTEGER DEFAULT 0"},
      {"character set only when compared", DB::dbInterBase, fb30, table,
       [&](FldTest&, TFldData& f) { varchar(f), f.CharSet = "WIN1252"; }, "C VARCHAR(10)"},
      {"character set other than the database's", DB::dbInterBase, fb30, table,
       [&](FldTest& t, TFldData& f) {
         // The character set is written only when charset comparison is on and the set differs
         // from the database's. Here WIN1252 differs from UTF8, so "CHARACTER SET WIN1252"
         // appears. Without the compare option the same column gives bare "C VARCHAR(10)", as the
         // case above shows.
         varchar(f), f.CharSet = "WIN1252";
         t.IB().IBCompareOptions.FldCharsetCompare = true;
         t.IB().SetDBCharSet("UTF8");
       },
       "C VARCHAR(10) CHARACTER SET WIN1252"},
      {"the database's character set goes unsaid", DB::dbInterBase, fb30, table,
       [&](FldTest& t, TFldData& f) {
         // Same as the previous case, except the column's set equals the database's UTF8, so it is
         // left out.
         varchar(f), f.CharSet = "UTF8";
         t.IB().IBCompareOptions.FldCharsetCompare = true;
         t.IB().SetDBCharSet("UTF8");
       },
       "C VARCHAR(10)"},
      {"... unless a collation goes with it", DB::dbInterBase, fb30, table,
       [&](FldTest& t, TFldData& f) {
         // A collation needs its set named before it, so UTF8 is written even though it is the
         // database's own set.
         varchar(f), f.CharSet = "UTF8", f.Collation = "UNICODE_CI";
         t.IB().IBCompareOptions.FldCharsetCompare = true;
         t.IB().SetDBCharSet("UTF8");
       },
       "C VARCHAR(10) CHARACTER SET UTF8 COLLATE UNICODE_CI"},
      // As the extractor leaves it: the set is the database's, so the
      // column holds none; the collation alone would be looked up in the
      // default set of the database the script runs in.
      {"a collation names the database's character set it belongs to", DB::dbInterBase, fb30, table,
       [&](FldTest& t, TFldData& f) {
         // The column holds no set, yet the output names UTF8, taken from the database's character
         // set. The COLLATE would otherwise be resolved against the set of whatever database runs
         // the script.
         varchar(f), f.Collation = "UNICODE_CI";
         t.IB().IBCompareOptions.FldCharsetCompare = true;
         t.IB().SetDBCharSet("UTF8");
       },
       "C VARCHAR(10) CHARACTER SET UTF8 COLLATE UNICODE_CI"},
      {"octets keep one character set", DB::dbInterBase, fb30, table,
       [](FldTest& t, TFldData& f) {
         // A BINARY column on Firebird 3 already becomes CHAR(16) CHARACTER SET OCTETS. Its stored
         // set "OCTETS" must not add a second CHARACTER SET clause.
         f.DataType = dt::BINARY, f.Length = 16, f.CharSet = "OCTETS";
         t.IB().IBCompareOptions.FldCharsetCompare = true;
       },
       "C CHAR(16) CHARACTER SET OCTETS"},
      {"check", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) { f.CheckText = "(C > 0)"; }, "C INTEGER CHECK(C > 0)"},
      {"domain with the domain's default", DB::dbInterBase, fb30, table,
       [](FldTest& t, TFldData& f) {
         // The domain is made with its own default. The column's default is written even when it
         // equals the domain's, as "C D_AMOUNT DEFAULT 5".
         t.Domain("D_AMOUNT", dt::INTEGER, "5");
         f.DataType = dt::UserType, f.DomainName = "D_AMOUNT", f.DefaultValue = "5";
       },
       "C D_AMOUNT DEFAULT 5"},
      // Left out, the column would come back with the domain's default.
      {"domain with a default of its own", DB::dbInterBase, fb30, table,
       [](FldTest& t, TFldData& f) {
         // The domain's default (1) differs from the column's (5). The column writes its own.
         t.Domain("D_AMOUNT", dt::INTEGER, "1");
         f.DataType = dt::UserType, f.DomainName = "D_AMOUNT", f.DefaultValue = "5";
       },
       "C D_AMOUNT DEFAULT 5"},
      {"TYPE OF writes its own default", DB::dbInterBase, fb30, in,
       [](FldTest& t, TFldData& f) {
         // An input parameter of TYPE OF a domain writes its default with "=" rather than DEFAULT,
         // giving "C TYPE OF D_AMOUNT = 5".
         t.Domain("D_AMOUNT", dt::INTEGER, "1");
         f.DataType = dt::UserType, f.DomainName = "D_AMOUNT", f.DefaultValue = "5",
         f.TypeOf = true;
       },
       "C TYPE OF D_AMOUNT = 5"},
      {"parameter default", DB::dbInterBase, fb30, in,
       [](FldTest&, TFldData& f) { f.DefaultValue = "1"; }, "C INTEGER = 1"},
      {"parameter default on Firebird 2.0", DB::dbInterBase, IBV::st_Firebird_20, in,
       [](FldTest&, TFldData& f) { f.DefaultValue = "1"; }, "C INTEGER = 1"},
      {"parameter default on Firebird 2.1", DB::dbInterBase, IBV::st_Firebird_21, in,
       [](FldTest&, TFldData& f) { f.DefaultValue = "1"; }, "C INTEGER = 1"},
      {"no parameter default on Firebird 1.5", DB::dbInterBase, IBV::st_FireBird_15, in,
       [](FldTest&, TFldData& f) { f.DefaultValue = "1"; }, "C INTEGER"},
      {"no default for an output", DB::dbInterBase, fb30, out,
       [](FldTest&, TFldData& f) { f.DefaultValue = "1"; }, "C INTEGER"},
      {"external function argument", DB::dbInterBase, fb30, udf,
       [](FldTest&, TFldData& f) { f.SetName(""), f.ByDescriptor = true, f.Nullable = false; },
       "INTEGER BY DESCRIPTOR NOT NULL"},
      {"result through an argument stops there", DB::dbInterBase, fb30, udf,
       [](FldTest&, TFldData& f) { f.SetName(""), f.ReturnParamNo = 1, f.ByValue = true; },
       "PARAMETER 1"},
      {"a name that needs quotes", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) { f.SetName("Order"); }, "\"Order\" INTEGER"},
      {"a collation name that needs quotes", DB::dbInterBase, fb30, table,
       [&](FldTest& t, TFldData& f) {
         // A collation name in mixed case is quoted like any other identifier, so "Nums" is
         // written as "\"Nums\"".
         varchar(f), f.CharSet = "UTF8", f.Collation = "Nums";
         t.IB().IBCompareOptions.FldCharsetCompare = true;
       },
       "C VARCHAR(10) CHARACTER SET UTF8 COLLATE \"Nums\""},
      // The engine's order for a parameter: NOT NULL, COLLATE, default.
      {"a parameter's collation before its default", DB::dbInterBase, fb30, in,
       [&](FldTest& t, TFldData& f) {
         // In a parameter the parts come in the engine's order: set, NOT NULL, COLLATE, then "=
         // default".
         varchar(f), f.CharSet = "UTF8", f.Collation = "Nums", f.Nullable = false,
                     f.DefaultValue = "'d'";
         t.IB().IBCompareOptions.FldCharsetCompare = true;
       },
       "C VARCHAR(10) CHARACTER SET UTF8 NOT NULL COLLATE \"Nums\" = 'd'"},
      // As a routine read before the domains holds it: the collation its
      // domain's character set implies is not the parameter's own.
      {"a parameter of a character domain takes the domain's collation", DB::dbInterBase, fb30, in,
       [](FldTest& t, TFldData& f) {
         // The domain's set is UTF8 and the parameter's collation has the set's own name, so it
         // adds nothing to the domain. Only "= NULL" follows the domain name.
         t.Domain("D_TXT", dt::VARCHAR)->TypeHolder->CharSet = "UTF8";
         f.DataType = dt::UserType, f.DomainName = "D_TXT", f.Collation = "UTF8",
         f.DefaultValue = "NULL";
         t.IB().IBCompareOptions.FldCharsetCompare = true;
       },
       "C D_TXT = NULL"},
      {"a column of a character domain with a collation of its own", DB::dbInterBase, fb30, table,
       [](FldTest& t, TFldData& f) {
         // UNICODE_CI is not the collation the domain's UTF8 set implies, so it is written after
         // the domain name.
         t.Domain("D_TXT", dt::VARCHAR)->TypeHolder->CharSet = "UTF8";
         f.DataType = dt::UserType, f.DomainName = "D_TXT", f.Collation = "UNICODE_CI";
         t.IB().IBCompareOptions.FldCharsetCompare = true;
       },
       "C D_TXT COLLATE UNICODE_CI"},
      {"the stored word of a column default", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) { f.SetStoredDefault("default\n  /* none */ 0"); },
       "C INTEGER default\n  /* none */ 0"},
      {"the stored word of a parameter default", DB::dbInterBase, fb30, in,
       [](FldTest&, TFldData& f) { f.SetStoredDefault("DEFAULT 1"); }, "C INTEGER DEFAULT 1"},
      {"a column takes no \"=\"", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) { f.SetStoredDefault("= 1"); }, "C INTEGER DEFAULT 1"},
      // The engine keeps such a comment with both the default and the check.
      {"a comment between a domain's default and its check written once", DB::dbInterBase, fb30,
       static_cast<int>(Holder::Domain),
       [](FldTest&, TFldData& f) {
         // The stored default ends with the same comment that the stored check starts with. The
         // comment appears once in the output, between the two.
         f.SetStoredDefault("default 0 /* checked */");
         // The check text is kept as stored, with its leading comment and lower-case keywords.
         f.CheckText = "/* checked */ check (value >= 0)";
       },
       "C INTEGER default 0 /* checked */ check (value >= 0)"},
      {"a check whose stored text starts with a comment", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) { f.CheckText = "/* positive */ CHECK (C > 0)"; },
       "C INTEGER /* positive */ CHECK (C > 0)"},
      // A computed column keeps the type the engine holds for it, but for
      // those no declaration gives (the expression gives them again).
      {"a computed column keeps its type", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::DATE, f.SetText("('now')"); },
       "C DATE COMPUTED BY ('now')"},
      {"a computed numeric keeps precision and scale", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) {
         // A computed NUMERIC keeps the "(3,1)" the engine holds for it, then COMPUTED BY follows.
         f.DataType = dt::NUMERIC, f.Precision = 3, f.Scale = 1, f.SetText("(N / 3)");
       },
       "C NUMERIC(3,1) COMPUTED BY (N / 3)"},
      {"a computed text of another set says it", DB::dbInterBase, fb30, table,
       [&](FldTest& t, TFldData& f) {
         // With compare on, a computed text whose set differs from the database's (none is set in
         // this case) writes CHARACTER SET UTF8 before COMPUTED BY.
         varchar(f), f.CharSet = "UTF8", f.SetText("(W)");
         t.IB().IBCompareOptions.FldCharsetCompare = true;
       },
       "C VARCHAR(10) CHARACTER SET UTF8 COMPUTED BY (W)"},
      {"a computed text BLOB", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) {
         // A text BLOB's type is written in full; the default segment 80 is dropped, as in the
         // type-text cases.
         f.DataType = dt::BLOB, f.SubType = 1, f.SegmentSize = 80, f.SetText("(V)");
       },
       "C BLOB SUB_TYPE 1 COMPUTED BY (V)"},
      {"a computed type of a collation the expression gave", DB::dbInterBase, fb30, table,
       [&](FldTest&, TFldData& f) {
         // When the expression gives the collation itself, the whole type is left out. Only "C
         // COMPUTED BY (...)" is written.
         varchar(f), f.CharSet = "UTF8", f.Collation = "UNICODE", f.SetText("(V COLLATE UNICODE)");
       },
       "C COMPUTED BY (V COLLATE UNICODE)"},
      {"a computed CHAR(0)", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::CHAR, f.Length = 0, f.SetText("('')"); },
       "C COMPUTED BY ('')"},
      {"a computed BLOB of segment size 0", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::BLOB, f.SegmentSize = 0, f.SetText("(B)"); },
       "C COMPUTED BY (B)"},
      {"a computed column of no known type", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::Unknown, f.SetText("(A + B)"); },
       "C COMPUTED BY (A + B)"},
      // Array bounds follow the whole element type.
      {"an array of NUMERIC", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) {
         // The bounds follow the complete element type, precision and scale included:
         // "NUMERIC(15,2) [1:12]".
         f.DataType = dt::NUMERIC, f.Precision = 15, f.Scale = 2, f.ArrayBounds = {{1, 12}};
       },
       "C NUMERIC(15,2) [1:12]"},
      {"an array of text with its set", DB::dbInterBase, fb30, table,
       [&](FldTest& t, TFldData& f) {
         // For text, the bounds come between the length and the set, as with the octets arrays
         // above.
         varchar(f), f.CharSet = "UTF8", f.ArrayBounds = {{0, 3}, {1, 2}};
         t.IB().IBCompareOptions.FldCharsetCompare = true;
       },
       "C VARCHAR(10) [0:3, 1:2] CHARACTER SET UTF8"},
      // External function mechanisms follow the type and its set.
      {"an argument passed NULL", DB::dbInterBase, fb30, udf,
       [&](FldTest& t, TFldData& f) {
         // An unnamed external function argument writes no name. With PassNull set, "NULL" follows
         // the type and its set.
         f.SetName(""), f.DataType = dt::CSTRING, f.Length = 10, f.CharSet = "UTF8";
         f.PassNull = true;
         t.IB().IBCompareOptions.FldCharsetCompare = true;
       },
       "CSTRING(10) CHARACTER SET UTF8 NULL"},
      {"an argument by scalar array", DB::dbInterBase, fb30, udf,
       [](FldTest&, TFldData& f) { f.SetName(""), f.ByScalarArray = true; },
       "INTEGER BY SCALAR_ARRAY"},
      {"a result by descriptor after its set", DB::dbInterBase, fb30, udf,
       [&](FldTest& t, TFldData& f) {
         // BY DESCRIPTOR comes after the set, so the whole type is written before the mechanism.
         varchar(f), f.SetName(""), f.CharSet = "UTF8", f.ByDescriptor = true;
         t.IB().IBCompareOptions.FldCharsetCompare = true;
       },
       "VARCHAR(10) CHARACTER SET UTF8 BY DESCRIPTOR"},
      {"a named NOT NULL", DB::dbInterBase, fb30, table,
       [](FldTest&, TFldData& f) { f.Nullable = false, f.NotNullName = "Nn"; },
       "C INTEGER CONSTRAINT \"Nn\" NOT NULL"},
      {"a column's own COLLATE equal to its domain's", DB::dbInterBase, fb30, table,
       [](FldTest& t, TFldData& f) {
         TDmnData* d = t.Domain("D_PT", dt::VARCHAR);
         d->TypeHolder->CharSet = "ISO8859_1", d->TypeHolder->Collation = "PT_PT";
         f.DataType = dt::UserType, f.DomainName = "D_PT", f.Collation = "PT_PT";
         // OwnCollation marks a COLLATE the column stated itself. It is written even though it
         // equals the domain's PT_PT. The next case shows the same values without the flag.
         f.OwnCollation = true;
         t.IB().IBCompareOptions.FldCharsetCompare = true;
       },
       "C D_PT COLLATE PT_PT"},
      {"... left to the domain where the column did not say it", DB::dbInterBase, fb30, table,
       [](FldTest& t, TFldData& f) {
         TDmnData* d = t.Domain("D_PT", dt::VARCHAR);
         d->TypeHolder->CharSet = "ISO8859_1", d->TypeHolder->Collation = "PT_PT";
         f.DataType = dt::UserType, f.DomainName = "D_PT", f.Collation = "PT_PT";
         // Without OwnCollation, a collation equal to the domain's is left to the domain, giving
         // "C D_PT".
         t.IB().IBCompareOptions.FldCharsetCompare = true;
       },
       "C D_PT"},
  };
  Check(cases);
}

// A character set whose default collation the database changed: its
// columns without a COLLATE of their own have that one, and one that
// names the set's own is no longer the default.
TEST_F(FldTest, ChangedDefaultCollationIsTheImpliedOne) {
  // ISO8859_1 is the database's set. The changed defaults make PT_BR the implied collation of
  // ISO8859_1 and UNICODE_CI that of UTF8.
  Server(DB::dbInterBase);
  IB().SetDBCharSet("ISO8859_1");
  IB().IBCompareOptions.FldCharsetCompare = true;
  IB().IBDatabaseOptions.DefaultCollations = {{"ISO8859_1", "PT_BR"}, {"UTF8", "UNICODE_CI"}};
  struct Case {
    const char* charSet;
    const char* collation;
    const char* kept;
    // `kept` is the Collation left on the column after SetCharSetCollation; `written` is the
    // resulting definition.
    const char* written;
  };
  // clang-format off
  const Case cases[] = {
      {"ISO8859_1", "PT_BR",      "",           "C VARCHAR(10)"},
      {"ISO8859_1", "ISO8859_1",  "ISO8859_1",
       "C VARCHAR(10) CHARACTER SET ISO8859_1 COLLATE ISO8859_1"},
      {"UTF8",      "UNICODE_CI", "",           "C VARCHAR(10) CHARACTER SET UTF8"},
      {"UTF8",      "UTF8",       "UTF8",       "C VARCHAR(10) CHARACTER SET UTF8 COLLATE UTF8"},
      {"WIN1252",   "WIN1252",    "",           "C VARCHAR(10) CHARACTER SET WIN1252"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.charSet) + " " + c.collation);
    // A fresh column per case, so no Collation is left over from the previous case.
    TFldData* f = NewColumn(Holder::Table);
    f->DataType = dt::VARCHAR, f->Length = 10;
    f->SetCharSetCollation(c.charSet, 1, c.collation, 1);
    // Collation is not a std::string, so it is wrapped for the comparison with the case's text.
    EXPECT_EQ(std::string(f->Collation), c.kept);
    EXPECT_EQ(f->GetCreateSQL(), c.written);
  }
}

// Column definitions outside InterBase. Each dialect orders NULL/NOT NULL, defaults, identity and
// collations its own way. For example, Oracle writes DEFAULT before NOT NULL while PostgreSQL
// writes not null before default. ASA, ASE and MS SQL write an explicit NULL on nullable table
// columns.
TEST_F(FldColumnTest, ColumnDefinitionPerDialect) {
  const int table = static_cast<int>(Holder::Table), in = static_cast<int>(Holder::InParam),
            out = static_cast<int>(Holder::OutParam), domain = static_cast<int>(Holder::Domain);
  const IBV v = IBV::st_Firebird_30;
  const ColumnCase cases[] = {
      // Sybase ASA
      {"ASA column", DB::dbSybaseASA, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::VARCHAR, f.Length = 20, f.DefaultValue = "'x'"; },
       "C VARCHAR(20) DEFAULT 'x' NULL"},
      {"ASA identity", DB::dbSybaseASA, v, table,
       [](FldTest&, TFldData& f) {
         // ASA writes seed and step as a pair, "IDENTITY (1, 1)", before NOT NULL.
         f.Identity = true, f.IdentitySeed = 1, f.IdentityIncrement = 1, f.Nullable = false;
       },
       "C INTEGER IDENTITY (1, 1) NOT NULL"},
      {"ASA output parameter", DB::dbSybaseASA, v, out, [](FldTest&, TFldData&) {}, "C INTEGER OUTPUT"},
      {"ASA numeric keeps precision and scale", DB::dbSybaseASA, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::NUMERIC, f.Precision = 15, f.Scale = 2; },
       "C NUMERIC(15,2) NULL"},
      {"ASA domain keeps its check", DB::dbSybaseASA, v, domain,
       [](FldTest&, TFldData& f) { f.CheckText = "(@C > 0)"; }, "C INTEGER NULL CHECK(@C > 0)"},
      {"ASA parameter default", DB::dbSybaseASA, v, in,
       [](FldTest&, TFldData& f) { f.DefaultValue = "0"; }, "C INTEGER = 0"},
      // Sybase ASE
      {"ASE Java class", DB::dbSybaseASE, v, table,
       [](FldTest&, TFldData& f) { f.JavaClass = true, f.JavaClassName = "String"; },
       "C java.lang.String NULL"},
      {"ASE computed", DB::dbSybaseASE, v, table, [](FldTest&, TFldData& f) { f.SetText("A + 1"); },
       "C AS A + 1"},
      {"ASE lengths and scale", DB::dbSybaseASE, v, table,
       [](FldTest&, TFldData& f) {
         // ASE writes IDENTITY with no seed or step, after the precise type.
         f.DataType = dt::NUMERIC, f.Precision = 10, f.Scale = 2, f.Identity = true, f.Nullable = false;
       },
       "C NUMERIC(10,2) IDENTITY NOT NULL"},
      {"ASE CHAR(1) keeps its length", DB::dbSybaseASE, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::CHAR, f.Length = 1; }, "C CHAR(1) NULL"},
      {"ASE output parameter", DB::dbSybaseASE, v, out, [](FldTest&, TFldData&) {}, "C INTEGER out"},
      {"ASE input parameter has no word", DB::dbSybaseASE, v, in,
       [](FldTest&, TFldData& f) { f.ParamDirection = 1; }, "C INTEGER"},
      {"ASE in-out parameter is an output", DB::dbSybaseASE, v, in,
       [](FldTest&, TFldData& f) { f.ParamDirection = 3; }, "C INTEGER output"},
      // T-SQL cannot delimit a parameter: "[@P]" is refused.
      {"ASE parameter: name as it stands", DB::dbSybaseASE, v, in,
       [](FldTest&, TFldData& f) { f.SetName("@P"), f.DefaultValue = "0"; }, "@P INTEGER = 0"},
      // MS SQL
      {"MS SQL user type with schema", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) {
         // The user type is qualified by its schema, giving "DBO.MONEY_T".
         f.DataType = dt::UserType, f.DomainSchema = "DBO", f.DomainName = "MONEY_T", f.Nullable = false;
       },
       "C DBO.MONEY_T NOT NULL"},
      {"MS SQL persisted computed column", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) { f.SetText("(A*2)"), f.Persisted = true; }, "C AS (A*2) PERSISTED"},
      {"MS SQL persisted computed column keeps NOT NULL", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) { f.SetText("(A*2)"), f.Persisted = true, f.Nullable = false; },
       "C AS (A*2) PERSISTED NOT NULL"},
      // NOT NULL is refused on a computed column that is not persisted.
      {"MS SQL computed column not persisted has no NOT NULL", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) { f.SetText("(A*2)"), f.Nullable = false; }, "C AS (A*2)"},
      {"MS SQL XML with a schema collection", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::XML, f.XmlSchema = "(CONTENT S.X)"; },
       "C XML (CONTENT S.X) NULL"},
      {"MS SQL table type", DB::dbMSSQL, v, in, [](FldTest&, TFldData& f) { f.DataType = dt::TABLE; },
       "C TABLE"},
      {"MS SQL TIME(7) is the default", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::TIME, f.Precision = 7; }, "C TIME NULL"},
      {"MS SQL TIME(0)", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::TIME, f.Precision = 0; }, "C TIME(0) NULL"},
      {"MS SQL DATETIME2 before 2016 says its size", DB::dbMSSQL, v, table,
       [](FldTest& t, TFldData& f) {
         // Before the 2016 setting, DATETIME2 writes its precision even at 7.
         t.Objs().MSSQLServerOptions.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2008;
         f.DataType = dt::DATETIME2, f.Precision = 7;
       },
       "C DATETIME2(7) NULL"},
      {"MS SQL DATETIME2(7) from 2016 is the default", DB::dbMSSQL, v, table,
       [](FldTest& t, TFldData& f) {
         t.Objs().MSSQLServerOptions.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2016;
         // On the 2016 setting a precision of 7 is left out of the type text.
         f.DataType = dt::DATETIMEOFFSET, f.Precision = 7;
       },
       "C DATETIMEOFFSET NULL"},
      {"MS SQL DATETIME2(3)", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::DATETIME2, f.Precision = 3; }, "C DATETIME2(3) NULL"},
      {"MS SQL DECIMAL and FLOAT", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::DECIMAL, f.Precision = 18, f.Scale = 4; },
       "C DECIMAL(18,4) NULL"},
      {"MS SQL FLOAT without precision", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::FLOAT; }, "C FLOAT NULL"},
      {"MS SQL identity and ROWGUIDCOL", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) {
         f.Identity = true, f.IdentitySeed = 10, f.IdentityIncrement = 5, f.RowGuidCol = true;
         // MS SQL order: IDENTITY (seed, step), then ROWGUIDCOL, then NOT NULL.
         f.Nullable = false;
       },
       "C INTEGER IDENTITY (10, 5) ROWGUIDCOL NOT NULL"},
      {"MS SQL identity without step", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) { f.Identity = true; }, "C INTEGER IDENTITY NULL"},
      {"MS SQL parameter: name as it stands", DB::dbMSSQL, v, out,
       [](FldTest&, TFldData& f) { f.SetName("@P"), f.DefaultValue = "0"; }, "@P INTEGER = 0 OUTPUT"},
      {"MS SQL collation", DB::dbMSSQL, v, table,
       [](FldTest&, TFldData& f) {
         // In MS SQL the collation is written before NULL.
         f.DataType = dt::NVARCHAR, f.Length = 50, f.Collation = "Latin1_General_CI_AS";
       },
       "C NVARCHAR(50) COLLATE Latin1_General_CI_AS NULL"},
      {"MS SQL domain type without collation", DB::dbMSSQL, v, domain,
       [](FldTest&, TFldData& f) { f.Collation = "Latin1_General_CI_AS"; }, "C INTEGER NULL"},
      // MySQL
      {"MySQL character set, collation, NOT NULL, re-escaped default", DB::dbMySQL, v, table,
       [](FldTest&, TFldData& f) {
         // MySQL order: set, collation, NOT NULL, DEFAULT.
         f.DataType = dt::VARCHAR, f.Length = 20, f.CharSet = "utf8", f.Collation = "utf8_bin";
         // The doubled quote of the stored default is rewritten in MySQL's backslash form, so
         // 'it''s' becomes 'it\'s'.
         f.Nullable = false, f.DefaultValue = "'it''s'";
       },
       "C VARCHAR(20) CHARACTER SET utf8 COLLATE utf8_bin NOT NULL DEFAULT 'it\\'s'"},
      {"MySQL integer attributes", DB::dbMySQL, v, table,
       [](FldTest&, TFldData& f) {
         // Precision 11 gives the display width "INTEGER(11)". The attribute order is UNSIGNED,
         // ZEROFILL, NOT NULL, AUTO_INCREMENT.
         f.Precision = 11, f.Unsigned = true, f.ZeroFill = true, f.Nullable = false;
         f.AutoIncrement = true;
       },
       "C INTEGER(11) UNSIGNED ZEROFILL NOT NULL AUTO_INCREMENT"},
      {"MySQL ENUM", DB::dbMySQL, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::ENUM, f.EnumValues = {"'a'", "'b'"}; },
       "C ENUM('a', 'b')"},
      {"MySQL DOUBLE with precision only", DB::dbMySQL, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::DOUBLE, f.Precision = 10; }, "C DOUBLE(10)"},
      {"MySQL DECIMAL", DB::dbMySQL, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::DECIMAL, f.Precision = 10, f.Scale = 2; },
       "C DECIMAL(10,2)"},
      {"MySQL unquoted default", DB::dbMySQL, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::DATETIME, f.DefaultValue = "CURRENT_TIMESTAMP"; },
       "C DATETIME DEFAULT CURRENT_TIMESTAMP"},
      // PostgreSQL
      {"PostgreSQL column", DB::dbPostgreSQL, v, table,
       [](FldTest&, TFldData& f) {
         // PostgreSQL writes type and keywords in lower case, with not null before default.
         f.SetName("c"), f.DataType = dt::VARCHAR, f.Length = 20, f.Nullable = false;
         f.DefaultValue = "'x'";
       },
       "c varchar(20) not null default 'x'"},
      {"PostgreSQL array", DB::dbPostgreSQL, v, table,
       [](FldTest&, TFldData& f) { f.SetName("c"), f.ArrayBounds = {{1, 10}, {1, 0}}; },
       "c integer[10][]"},
      {"PostgreSQL named check", DB::dbPostgreSQL, v, table,
       [](FldTest&, TFldData& f) { f.SetName("c"), f.CheckText = "(c > 0)", f.CheckName = "c_pos"; },
       "c integer CONSTRAINT c_pos CHECK(c > 0)"},
      {"PostgreSQL time zone", DB::dbPostgreSQL, v, table,
       [](FldTest&, TFldData& f) { f.SetName("c"), f.DataType = dt::TIME_TZ; }, "c time with time zone"},
      {"PostgreSQL domain", DB::dbPostgreSQL, v, table,
       [](FldTest&, TFldData& f) { f.SetName("c"), f.DataType = dt::UserType, f.DomainName = "amount"; },
       "c amount"},
      {"PostgreSQL domain in a schema", DB::dbPostgreSQL, v, table,
       [](FldTest&, TFldData& f) {
         f.SetName("c"), f.DataType = dt::UserType, f.DomainName = "amount";
         f.DomainSchema = "shop";
       },
       "c shop.amount"},
      {"PostgreSQL identity by default takes no default", DB::dbPostgreSQL, v, table,
       [](FldTest&, TFldData& f) {
         f.SetName("c"), f.DataType = dt::BIGINT, f.Nullable = false, f.Identity = true;
         // An identity column drops its nextval default. GeneratedKind 'D' writes "by default" and
         // 'A' writes "always", as in the next case.
         f.GeneratedKind = 'D', f.DefaultValue = "nextval('x')";
       },
       "c bigint not null generated by default as identity"},
      {"PostgreSQL identity always", DB::dbPostgreSQL, v, table,
       [](FldTest&, TFldData& f) {
         f.SetName("c"), f.Nullable = false, f.Identity = true, f.GeneratedKind = 'A';
       },
       "c integer not null generated always as identity"},
      // Oracle
      {"Oracle CHAR(1) keeps its length", DB::dbOracle, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::CHAR, f.Length = 1; }, "C CHAR(1)"},
      {"Oracle default and NOT NULL", DB::dbOracle, v, table,
       [](FldTest&, TFldData& f) {
         // Oracle writes DEFAULT before NOT NULL.
         f.DataType = dt::VARCHAR2, f.Length = 30, f.DefaultValue = "'x'", f.Nullable = false;
       },
       "C VARCHAR2(30) DEFAULT 'x' NOT NULL"},
      {"Oracle NUMBER", DB::dbOracle, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::NUMBER, f.Precision = 10, f.Scale = 2; },
       "C NUMBER(10,2)"},
      {"Oracle INTERVAL DAY TO SECOND", DB::dbOracle, v, table,
       [](FldTest&, TFldData& f) {
         // Precision fills DAY(2) and Scale fills SECOND(6) in the interval type.
         f.DataType = dt::INTERVAL_DAY_TO_SECOND, f.Precision = 2, f.Scale = 6;
       },
       "C INTERVAL DAY(2) TO SECOND(6)"},
      {"Oracle INTERVAL YEAR TO MONTH", DB::dbOracle, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::INTERVAL_YEAR_TO_MONTH, f.Precision = 4; },
       "C INTERVAL YEAR(4) TO MONTH"},
      {"Oracle TIMESTAMP WITH LOCAL TIME ZONE", DB::dbOracle, v, table,
       [](FldTest&, TFldData& f) {
         // WithLocalTimeZone adds the suffix after the precision.
         f.DataType = dt::TIMESTAMP, f.Precision = 6, f.WithLocalTimeZone = true;
       },
       "C TIMESTAMP(6) WITH LOCAL TIME ZONE"},
      {"Oracle REF to an object type", DB::dbOracle, v, table,
       [](FldTest&, TFldData& f) { f.IsRef = true, f.DataType = dt::UserType, f.DomainName = "PERSON_T"; },
       "C REF PERSON_T"},
      // DB2
      {"DB2 FOR BIT DATA", DB::dbDB2, v, table,
       [](FldTest&, TFldData& f) {
         // FOR BIT DATA follows the length and comes before NOT NULL.
         f.DataType = dt::VARCHAR, f.Length = 10, f.ForBitData = true, f.Nullable = false;
       },
       "C VARCHAR(10) FOR BIT DATA NOT NULL"},
      {"DB2 LOB options", DB::dbDB2, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::CLOB, f.Length = 1000, f.Logged = 0, f.Compact = 1; },
       "C CLOB(1000) NOT LOGGED COMPACT"},
      {"DB2 DECIMAL writes a zero scale", DB::dbDB2, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::DECIMAL, f.Precision = 10; }, "C DECIMAL(10,0)"},
      {"DB2 identity", DB::dbDB2, v, table,
       [](FldTest&, TFldData& f) {
         f.Identity = true, f.GeneratedKind = 'A', f.Nullable = false;
         f.IdentityGenerator()->StartWith = "1";
         // IdentityGenerator() gives the column's generator object, whose StartWith and
         // IncrementBy fill the identity clause. CACHE 20 is written though this setup never sets
         // it.
         f.IdentityGenerator()->IncrementBy = "1";
       },
       "C INTEGER NOT NULL GENERATED ALWAYS AS IDENTITY(START WITH 1, INCREMENT BY 1, CACHE 20)"},
      {"DB2 identity keeps the sequence defaults", DB::dbDB2, v, table,
       [](FldTest&, TFldData& f) { f.Identity = true, f.GeneratedKind = 'D'; },
       "C INTEGER GENERATED BY DEFAULT AS IDENTITY(CACHE 20)"},
      {"DB2 generated expression and default", DB::dbDB2, v, table,
       [](FldTest&, TFldData& f) { f.GeneratedKind = 'D', f.GeneratedExpr = "A + 1"; },
       "C INTEGER GENERATED BY DEFAULT AS(A + 1)"},
      {"DB2 default", DB::dbDB2, v, table, [](FldTest&, TFldData& f) { f.DefaultValue = "0"; },
       "C INTEGER WITH DEFAULT 0"},
      // The distinct type is created in its schema; bare, the path would
      // not find it there.
      {"DB2 distinct type in a schema", DB::dbDB2, v, table,
       [](FldTest&, TFldData& f) {
         // The distinct type is qualified by its schema, so "APP.D_MONEY" is found whatever the
         // path.
         f.DataType = dt::UserType, f.DomainName = "D_MONEY", f.DomainSchema = "APP";
       },
       "C APP.D_MONEY"},
      {"DB2 distinct type without a schema", DB::dbDB2, v, table,
       [](FldTest&, TFldData& f) { f.DataType = dt::UserType, f.DomainName = "D_MONEY"; },
       "C D_MONEY"},
  };
  // Runs every case above through GetCreateSQL under its own server kind.
  Check(cases);
}

// A column owns a generator only while it is an identity of a table, so
// that a million plain columns do not carry one each; scripting them in
// every dialect makes none.
TEST_F(FldTest, OnlyIdentityColumnsOfTablesOwnAGenerator) {
  // clang-format off
  const DB dialects[] = {DB::dbInterBase, DB::dbSybaseASA, DB::dbMySQL,  DB::dbOracle,
                         DB::dbMSSQL,     DB::dbPostgreSQL, DB::dbDB2,   DB::dbSybaseASE};
  // clang-format on
  for (const DB st : dialects) {
    // Each server kind is checked in turn; the trace names its enum value.
    SCOPED_TRACE(static_cast<int>(st));
    Server(st);
    TTblData* t = Scratch<TTblData>("T");
    TFldData* plain = Column(t, "P");
    TFldData* id = Column(t, "I");
    // The only column here that is an identity of a table, so it is the only one expected to own a
    // generator.
    id->Identity = true, id->GeneratedKind = 'A', id->Nullable = false;
    // An input parameter marked as identity. It lives in a procedure, not a table, so it must own
    // no generator.
    TFldData* param = NewColumn(Holder::InParam, "A");
    param->Identity = true;
    // All three columns and then the table are scripted first, so a generator made while writing
    // them would show in the checks below.
    for (TFldData* f : {plain, id, param}) f->GetCreateSQL();
    t->GetCreateSQL();
    EXPECT_FALSE(plain->HasIdentityGenerator());
    // Asking for the generator of a plain column returns null and does not make one.
    EXPECT_EQ(plain->IdentityGenerator(), nullptr);
    std::vector<TDbObj*> subs;
    plain->GetSubObjects(subs);
    EXPECT_TRUE(subs.empty());
    EXPECT_EQ(param->IdentityGenerator(), nullptr);
    ASSERT_NE(id->IdentityGenerator(), nullptr);
    // Repeated calls give the same object, so the generator is made at most once per column.
    EXPECT_EQ(id->IdentityGenerator(), id->IdentityGenerator());
    id->GetSubObjects(subs);
    // `subs` was still empty after the plain column. Whether GetSubObjects appends or fills, it
    // now holds exactly the identity's generator.
    EXPECT_EQ(subs, std::vector<TDbObj*>{id->IdentityGenerator()});
  }
}

TEST_F(FldTest, ModePrefixOfExternalRoutines) {
  Server(DB::dbMySQL);
  auto* p = Scratch<TPrcData>("P");
  // Language "C" marks an external routine, which is where these lower-case mode words are
  // expected.
  p->Language = "C";
  TFldData* a = Column(p->InParams, p, "A");
  TFldData* b = Column(p->OutParams, p, "B");
  TFldData* c = Column(p->InParams, p, "C");
  // The mode word follows ParamDirection, not the list the parameter is in: C sits in InParams but
  // with direction 3 writes "inout".
  a->ParamDirection = 1, b->ParamDirection = 2, c->ParamDirection = 3;
  EXPECT_EQ(a->GetCreateSQL(), "in A INTEGER");
  EXPECT_EQ(b->GetCreateSQL(), "out B INTEGER");
  EXPECT_EQ(c->GetCreateSQL(), "inout C INTEGER");
}

// GetDefaultText turns a stored default into SQL text. A double-quoted value becomes a
// single-quoted literal with inner quotes doubled: "it's" gives 'it''s'. Values already in single
// quotes, numbers, a lone double quote and the empty string come back unchanged.
TEST_F(FldTest, DefaultText) {
  struct Case {
    const char* stored;
    const char* written;
  };
  // clang-format off
  const Case cases[] = {
      {"\"it's\"", "'it''s'"}, {"'kept'", "'kept'"}, {"0", "0"}, {"\"\"", "''"},
      {"\"", "\""},  // a lone double quote is not a quoted text
      {"", ""},
  };
  // clang-format on
  Server(DB::dbInterBase);
  // One column is reused. Each case overwrites DefaultValue, so no case depends on the one before.
  TFldData* f = NewColumn(Holder::Table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    f->DefaultValue = c.stored;
    EXPECT_EQ(f->GetDefaultText(), c.written);
  }
  // Dialect 1 takes a double-quoted string as it was stored.
  Server(DB::dbInterBase, IBV::st_Firebird_30, 1);
  TFldData* d1 = NewColumn(Holder::Table);
  d1->DefaultValue = "\"NOW\"";
  EXPECT_EQ(d1->GetDefaultText(), "\"NOW\"");
}

// The clause as the engine stores it: the value with its comments, the
// word before it as typed, so the writer gives the engine the same text.
TEST_F(FldTest, StoredDefaultClause) {
  // SetStoredDefault splits the engine's stored clause into DefaultWord, the keyword with the
  // spacing after it as typed, and DefaultValue, the rest with its comments. Outer spaces are
  // trimmed. Only the leading keyword is taken, so 'DEFAULT x' inside quotes stays in the value.
  struct Case {
    const char* stored;
    const char* word;
    const char* value;
  };
  // clang-format off
  const Case cases[] = {
      {"DEFAULT 'abc' /* literal */", "DEFAULT ", "'abc' /* literal */"},
      {"default 0", "default ", "0"},
      {"DEFAULT\r\n  CURRENT_TIMESTAMP", "DEFAULT\r\n  ", "CURRENT_TIMESTAMP"},
      {"DEFAULT /* c */ 0", "DEFAULT ", "/* c */ 0"},
      {"= 0", "= ", "0"},
      {"=0", "=", "0"},
      {"  DEFAULT 'DEFAULT x'  ", "DEFAULT ", "'DEFAULT x'"},
      {"DEFAULTS", "", "DEFAULTS"},  // a word that only begins like the keyword
      {"", "", ""},
  };
  // clang-format on
  Server(DB::dbInterBase);
  TFldData* f = NewColumn(Holder::Table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    f->SetStoredDefault(c.stored);
    // DefaultWord and DefaultValue are compared through str(), since they are not plain
    // std::string.
    EXPECT_EQ(f->DefaultWord.str(), c.word);
    EXPECT_EQ(f->DefaultValue.str(), c.value);
  }
}

TEST_F(FldTest, CharacterSetAndCollationStored) {
  Server(DB::dbInterBase);
  IB().SetDBCharSet("UTF8");
  TFldData* f = NewColumn(Holder::Table);
  f->DataType = dt::VARCHAR;
  // WIN1252 differs from the database's UTF8, so the set is kept. Its collation has the set's own
  // name, so it is the implied one and is dropped.
  f->SetCharSetCollation("WIN1252", 53, "WIN1252", 0);  // the charset's own collation
  EXPECT_EQ(f->CharSet, "WIN1252");
  EXPECT_EQ(f->Collation, "");
  // The database's own set is cleared along with its id, since it needs no saying. UNICODE_CI is
  // not UTF8's implied collation, so it stays. The effective set still reports UTF8 from the
  // database.
  f->SetCharSetCollation("UTF8", 4, "UNICODE_CI", 3);  // the database's charset
  EXPECT_EQ(f->CharSet, "");
  EXPECT_EQ(f->CharSetId, 0);
  EXPECT_EQ(f->Collation, "UNICODE_CI");
  EXPECT_EQ(f->GetEffectiveCharSet(), "UTF8");

  // Not a character type: nothing stored, the collation cleared.
  TFldData* n = NewColumn(Holder::Table);
  // An INTEGER column is not a character type. SetCharSetCollation stores nothing and also clears
  // the Collation "X" set before it.
  n->Collation = "X";
  n->SetCharSetCollation("WIN1252", 53, "PXW_CSY", 1);
  EXPECT_EQ(n->CharSet, "");
  EXPECT_EQ(n->Collation, "");
  EXPECT_EQ(n->GetEffectiveCharSet(), "");

  // A domain's collation is the column's too.
  TDmnData* d = Domain("D_NAME", dt::VARCHAR);
  d->TypeHolder->CharSet = "WIN1250";
  d->TypeHolder->Collation = "PXW_CSY";
  TFldData* u = NewColumn(Holder::Table);
  u->DataType = dt::UserType;
  u->DomainName = "D_NAME";
  // A column of a character domain counts as a character type, and its effective set comes from
  // the domain.
  EXPECT_TRUE(u->IsCharType());
  EXPECT_EQ(u->GetEffectiveCharSet(), "WIN1250");
  // PXW_CSY is already the domain's collation, so the column does not repeat it. The set WIN1250
  // stays, unlike the database-set case above.
  u->SetCharSetCollation("WIN1250", 51, "PXW_CSY", 1);
  EXPECT_EQ(u->Collation, "");
  EXPECT_EQ(u->CharSet, "WIN1250");

  // A computed column keeps the set and the collation of its type, which
  // the engine derived from the expression.
  TFldData* c = NewColumn(Holder::Table);
  c->DataType = dt::VARCHAR;
  c->SetText("(A || B)");
  // Even with the default-collation rules above, a computed column keeps both values, because the
  // engine derived its whole type from the expression.
  c->SetCharSetCollation("WIN1252", 53, "PXW_INTL", 2);
  EXPECT_EQ(c->CharSet, "WIN1252");
  EXPECT_EQ(c->Collation, "PXW_INTL");

  // NONE without a database character set is the default as well.
  IB().SetDBCharSet("");
  TFldData* none = NewColumn(Holder::Table);
  none->DataType = dt::CHAR;
  none->SetCharSetCollation("NONE", 0, "", 0);
  EXPECT_EQ(none->CharSet, "");
  // A text BLOB is a character type; a binary one is not.
  none->DataType = dt::BLOB;
  none->SubType = 1;
  EXPECT_TRUE(none->IsCharType());
  none->SubType = 0;
  EXPECT_FALSE(none->IsCharType());
}

// GetScriptSQL gives ALTER TABLE ... ADD with the full column definition, and GetDropSQL gives the
// dialect's drop. MS SQL says DROP COLUMN, Oracle writes the name in parentheses, and MS SQL and
// ASA add NULL to the added column as in their create texts.
TEST_F(FldTest, AlterTableAddAndDrop) {
  struct Case {
    const char* label;
    DB server;
    std::function<TFldData*(FldTest&)> build;
    const char* add;
    const char* drop;
  };
  const Case cases[] = {
      {"InterBase", DB::dbInterBase,
       [](FldTest& t) { return t.Column(t.Scratch<TTblData>("T"), "C"); },
       "ALTER TABLE T ADD C INTEGER", "ALTER TABLE T DROP C"},
      {"no owner: the table name", DB::dbInterBase,
       [](FldTest& t) {
         // The column goes into X's field list but with no owner, so its TableName "T" is what the
         // ALTER TABLE texts name.
         auto* f = t.Column(t.Scratch<TTblData>("X")->Fields, nullptr, "C");
         f->TableName = "T";
         return f;
       },
       "ALTER TABLE T ADD C INTEGER", "ALTER TABLE T DROP C"},
      {"MS SQL in a schema", DB::dbMSSQL,
       [](FldTest& t) { return t.Column(t.Scratch<TTblData>("T", "DBO"), "C"); },
       "ALTER TABLE DBO.T ADD C INTEGER NULL", "ALTER TABLE DBO.T DROP COLUMN C"},
      {"PostgreSQL in a schema", DB::dbPostgreSQL,
       [](FldTest& t) { return t.Column(t.Scratch<TTblData>("t", "s"), "c"); },
       "ALTER TABLE s.t ADD c integer", "ALTER TABLE t DROP c"},
      {"Oracle", DB::dbOracle,
       [](FldTest& t) { return t.Column(t.Scratch<TTblData>("T", "S"), "C"); },
       "ALTER TABLE S.T ADD C INTEGER", "ALTER TABLE T DROP (C)"},
      {"ASA with an owner", DB::dbSybaseASA,
       [](FldTest& t) {
         auto* tbl = t.Scratch<TTblData>("T");
         // With an owner qualifier ASA writes "DBA.T". The next case shows that without one no
         // bare leading dot is left.
         tbl->OwnerQualifier = "DBA";
         return t.Column(tbl, "C");
       },
       "ALTER TABLE DBA.T ADD C INTEGER NULL", "ALTER TABLE DBA.T DROP C"},
      {"ASA without an owner has no bare dot", DB::dbSybaseASA,
       [](FldTest& t) { return t.Column(t.Scratch<TTblData>("T"), "C"); },
       "ALTER TABLE T ADD C INTEGER NULL", "ALTER TABLE T DROP C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Server(c.server);
    TFldData* f = c.build(*this);
    EXPECT_EQ(f->GetScriptSQL(), c.add);
    EXPECT_EQ(f->GetDropSQL(), c.drop);
  }
  // A suppressed column writes nothing.
  Server(DB::dbInterBase);
  TFldData* s = Column(Scratch<TTblData>("T"), "C");
  // A suppressed column writes an empty script rather than an ALTER TABLE.
  s->Suppressed = true;
  EXPECT_EQ(s->GetScriptSQL(), "");
}

TEST_F(FldTest, MSSQLNotNullColumnCarriesItsDefaultInline) {
  Server(DB::dbMSSQL);
  // A NOT NULL MS SQL column added to an existing table writes its default constraint inline, so
  // the column is not added NOT NULL with no default.
  TTblData* t = Held<TTblData>("T", "DBO");
  TFldData* c = Column(t, "C");
  c->Nullable = false;
  auto own = std::make_unique<TCtrData>(&Objs());
  own->SetName("DF_C");
  own->SetConstraintType(ct::Default);
  own->SetTableName("T");
  own->SetText("(0)");
  // The column is named in lower case here while the column is "C". The match below still finds it
  // because names compare without case.
  own->Columns.Add("c", nullptr);  // names compare without case
  TCtrData* df = Objs().AddObject(own, true);
  auto two = std::make_unique<TCtrData>(&Objs());
  two->SetName("DF_TWO");
  two->SetConstraintType(ct::Default);
  two->SetText("(1)");
  two->Columns.Add("C", nullptr);
  two->Columns.Add("D", nullptr);
  // DF_TWO names no table and covers two columns, so it is not taken as C's default constraint.
  TCtrData* other = Objs().AddObject(two, true);
  Objs().AddDependency(df, c, 0, 0);
  Objs().AddDependency(other, c, 0, 0);
  df->Deselect();
  // Both constraints start deselected. Only DF_C is taken into the inline clause and marked
  // selected, while DF_TWO stays deselected.
  other->Deselect();
  EXPECT_EQ(c->GetScriptSQL(),
            "ALTER TABLE DBO.T ADD C INTEGER NOT NULL CONSTRAINT DF_C DEFAULT (0)");
  EXPECT_TRUE(df->GetSelected());
  EXPECT_FALSE(other->GetSelected());
  // On its own the default names its column.
  EXPECT_EQ(df->GetCreateSQL(), "ALTER TABLE T ADD CONSTRAINT DF_C DEFAULT (0) FOR c");
  // Once the column is nullable the inline default is no longer written; only the plain ADD with
  // NULL remains.
  c->Nullable = true;
  EXPECT_EQ(c->GetScriptSQL(), "ALTER TABLE DBO.T ADD C INTEGER NULL");
}

// The look-up is answered from an index: a constraint that becomes a
// default after the index was made, and a table named in another case, are
// still found.
TEST_F(FldTest, DefaultConstraintLookUpSeesLaterTypeChanges) {
  Server(DB::dbMSSQL);
  // The table is "Orders" while the constraint names "ORDERS" and "amount". The look-up still
  // matches both without case.
  TFldData* c = Column(Held<TTblData>("Orders", "DBO"), "AMOUNT");
  auto own = std::make_unique<TCtrData>(&Objs());
  own->SetName("DF_AMOUNT");
  own->SetTableName("ORDERS");
  own->Columns.Add("amount", nullptr);
  TCtrData* ctr = Objs().AddObject(own, true);
  // The constraint has no type yet, so it is not a default and the look-up finds nothing.
  EXPECT_EQ(Objs().DefaultConstraintOf(*c), nullptr);
  ctr->SetConstraintType(ct::Default);
  EXPECT_EQ(Objs().DefaultConstraintOf(*c), ctr);
  ctr->SetConstraintType(ct::Check);
  // Changing the type back is seen too. The index answers by the constraint's type at the time of
  // the call, not when it was built.
  EXPECT_EQ(Objs().DefaultConstraintOf(*c), nullptr);
}

// Fixture for the dependency-ordered walk: every WriteCreate or WriteDrop goes to a
// RecordingWriter, whose calls, trace and comments the tests read.
class FldWalkTest : public FldTest {
 protected:
  void SetUp() override {
    Server(DB::dbInterBase);
    // The writer is installed before any test body runs, so every write in the walk is recorded.
    Objs().ScriptWriter = &writer;
  }
  // Cleared in TearDown, before the member writer goes away, so Objs() keeps no pointer to it once
  // the test ends.
  void TearDown() override { Objs().ScriptWriter = nullptr; }
  RecordingWriter writer;
};

TEST_F(FldWalkTest, ColumnCreatesItsDomainFirst) {
  TTblData* t = Held<TTblData>("T");
  TFldData* c = Column(t, "C", dt::UserType);
  c->DomainName = "D_AMOUNT";
  TDmnData* d = Domain("D_AMOUNT", dt::INTEGER);
  d->Deselect();
  c->Deselect();
  // Deselecting a column of a table leaves its table marked as pending.
  EXPECT_TRUE(t->ComputedPending);  // a deselected column of a table
  // The column depends on a deselected domain by its DomainName alone. The walk writes the domain
  // first (calls[0]) and then the ALTER TABLE ADD against table T (calls[1]), and marks the domain
  // selected.
  c->WriteCreate();
  ASSERT_EQ(writer.calls.size(), 2u);
  EXPECT_EQ(writer.calls[0].name, "D_AMOUNT");
  EXPECT_EQ(writer.calls[1].text, "ALTER TABLE T ADD C D_AMOUNT");
  EXPECT_EQ(writer.calls[1].table, "T");
  EXPECT_TRUE(d->GetSelected());
}

TEST_F(FldWalkTest, ColumnOfAnAbsentTableComesWithItsTable) {
  TTblData* t = Held<TTblData>("T");
  TFldData* c = Column(t, "C");
  t->Deselect();
  c->Deselect();
  // The table is also deselected, so the column is not added on its own. The whole CREATE TABLE is
  // written as one call, and the column ends up selected.
  c->WriteCreate();
  ASSERT_EQ(writer.calls.size(), 1u);
  EXPECT_EQ(writer.calls[0].text, "CREATE TABLE T(C INTEGER)\r\n");
  EXPECT_TRUE(c->GetSelected());
}

TEST_F(FldWalkTest, ComputedColumnCreatesItsExternalFunctionsFirst) {
  TTblData* t = Held<TTblData>("T");
  TFldData* c = Column(t, "C");
  c->SetText("(F(A))");
  TUdfData* f = Held<TUdfData>("F");
  // The computed column is recorded as depending on the external function, which is what makes the
  // walk create F first.
  Objs().AddDependency(c, f, 0, 0);
  f->Deselect();
  c->Deselect();
  c->WriteCreate();
  // A trace entry is name and action: 1 here for create, 3 in the drop tests. F is created before
  // C.
  EXPECT_EQ(writer.Trace(), (std::vector<std::string>{"F:1", "C:1"}));
  // Once the function has been written, the column's dependency on it is marked inactive.
  EXPECT_FALSE(c->DependsOn().Object(0)->Active);
}

TEST_F(FldWalkTest, DropTakesItsUsersAlong) {
  TTblData* t = Held<TTblData>("T");
  TFldData* c = Column(t, "C");
  TFldData* calc = Column(t, "CALC");
  calc->SetText("(C * 2)");
  TIdxData* idx = Held<TIdxData>("IX_C");
  idx->TableName = "T";
  TViwData* v = Held<TViwData>("V");
  TViwData* unrelated = Held<TViwData>("W");
  TTblData* other = Held<TTblData>("OTHER");
  Objs().AddDependency(idx, c, 0, 0);
  Objs().AddDependency(calc, c, 0, 0);
  Objs().AddDependency(v, t, 0, 0);
  Objs().AddDependency(unrelated, other, 0, 0);
  // Three users are reached from C: the index and the computed column depend on C itself, and the
  // view depends on C's table. The view W depends only on OTHER, so it must not be touched.
  c->WriteDrop();
  // The index, the computed column with a note before it (whose own drop
  // takes the view of the table first), then the column itself.
  EXPECT_EQ(writer.Trace(), (std::vector<std::string>{"IX_C:3", "CALC:3", "V:3", "CALC:3", "C:3"}));
  EXPECT_EQ(writer.calls[1].text, "/* Drop T(CALC) for drop T(C) */");
  EXPECT_EQ(writer.calls[3].text, "ALTER TABLE T DROP CALC");
  EXPECT_EQ(writer.calls.back().text, "ALTER TABLE T DROP C");
  EXPECT_EQ(writer.calls.back().table, "T");
  EXPECT_TRUE(unrelated->GetSelected());
  // Dropping the column leaves it deselected, while the unrelated view stays selected.
  EXPECT_FALSE(c->GetSelected());
}

TEST_F(FldWalkTest, DropTakesTheViewsOfItsTableOnceInTheViewListsOrder) {
  // PostgreSQL keys a view by schema and name, while a table's users are
  // listed by bare name: "A" of schema "Z" is listed before "B" of schema
  // "A" among the users and after it among the views. Two tables share the
  // name T; the views of either go, each once, and no other view.
  Server(DB::dbPostgreSQL);
  // Two tables named T in different schemas. Dropping a column of either takes the views of both.
  TTblData* t = Held<TTblData>("T", "S");
  TTblData* twin = Held<TTblData>("T", "S2");
  TTblData* other = Held<TTblData>("OTHER", "S");
  TFldData* c = Column(t, "C");
  TViwData* a = Held<TViwData>("A", "Z");
  TViwData* b = Held<TViwData>("B", "A");
  TViwData* both = Held<TViwData>("M", "M");
  TViwData* unrelated = Held<TViwData>("N", "N");
  Objs().AddDependency(a, t, 0, 0);
  Objs().AddDependency(b, twin, 0, 0);
  Objs().AddDependency(both, other, 0, 0);
  // M depends on all three tables but must be dropped once.
  Objs().AddDependency(both, t, 0, 0);
  Objs().AddDependency(both, twin, 0, 0);
  Objs().AddDependency(unrelated, other, 0, 0);
  c->WriteDrop();
  // The views go in the view list's order, sorted by schema and name: B of schema A, M, then A of
  // schema Z. Then the column is dropped. N, which uses only OTHER, stays.
  EXPECT_EQ(writer.Trace(), (std::vector<std::string>{"B:3", "M:3", "A:3", "C:3"}));
  EXPECT_TRUE(unrelated->GetSelected());
}

TEST_F(FldWalkTest, DropAltersARoutineThatReadsTheColumnToItsEmptyBody) {
  TTblData* t = Held<TTblData>("T");
  TFldData* c = Column(t, "C");
  TPrcData* p = Held<TPrcData>("P");
  p->SetText("AS\r\nBEGIN\r\n  SELECT C FROM T INTO :X;\r\nEND");
  // The procedure reads the column, so it must stop doing so before the column can be dropped.
  Objs().AddDependency(p, c, 0, 0);
  c->WriteDrop();
  ASSERT_GE(writer.calls.size(), 2u);
  EXPECT_EQ(writer.calls[0].name, "P");
  // The first write empties the procedure's body rather than dropping it.
  EXPECT_EQ(writer.calls[0].action, kActionEmptyBody);
  // The routine already exists: it is altered, never created a second time.
  EXPECT_TRUE(StartsWith(writer.calls[0].text, "ALTER PROCEDURE P")) << writer.calls[0].text;
  // The emptying is explained by a single comment naming both the routine and the column.
  EXPECT_EQ(writer.comments, std::vector<std::string>{"/* Empty P for drop T(C) */"});
  EXPECT_TRUE(p->HasEmptyBody());
  // The column's own drop comes last, after the routine no longer reads it.
  EXPECT_EQ(writer.calls.back().text, "ALTER TABLE T DROP C");
}

}  // namespace
}  // namespace qor::test
