// Routine texts: parameter lists and RETURNS clauses (defaults, TYPE OF,
// empty lists), CREATE, ALTER, DROP and the stub-body CREATE in every
// dialect, MySQL characteristics and comment quoting, PostgreSQL keys and
// dollar quoting, Oracle type members, and the routine's part of the walk
// (stub headers first, bodies as ALTER once reached) against a recording
// writer.
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Viw.h"
#include "model/qorScriptWriter.h"
#include "tests/model/qorDDLFixture.h"
#include "tests/model/qorModelFakes.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace qor::test {
namespace {

// Routine fixture: makes procedures and functions under a given server and adds their input and
// output parameters.
class RoutineTest : public DDLTest {
 protected:
  // The server is switched before the routine is made, so each routine is built under the dialect
  // of its case.
  TPrcData* Routine(DB st, const std::string& name = "P", const std::string& parent = {}) {
    Server(st);
    return Held<TPrcData>(name, parent);
  }
  // Adds an input parameter to InParams and stores the direction; in the MySQL case 1, 2 and 3
  // come out as IN, OUT and INOUT, and the default 0 writes no direction word.
  TFldData* In(TPrcData* p, const std::string& name, std::uint8_t type = dt::INTEGER,
               std::uint8_t dir = 0) {
    TFldData* f = Column(p->InParams, p, name, type);
    f->ParamDirection = dir;
    return f;
  }
  // Output parameters go into OutParams; for a function, one output with an empty name becomes the
  // RETURNS type.
  TFldData* Out(TPrcData* p, const std::string& name, std::uint8_t type = dt::INTEGER) {
    return Column(p->OutParams, p, name, type);
  }
  // A procedure P(A INTEGER default 0, B VARCHAR(10)) returning R INTEGER.
  TPrcData* Standard(DB st, const std::string& parent = {}) {
    // Gives every dialect the same shape: a defaulted IN parameter, a VARCHAR(10) and one result,
    // with the body "BEGIN END".
    TPrcData* p = Routine(st, "P", parent);
    In(p, "A", dt::INTEGER, 1)->DefaultValue = "0";
    In(p, "B", dt::VARCHAR)->Length = 10;
    // The result is given direction 2 as well as its place in OutParams.
    Out(p, "R")->ParamDirection = 2;
    p->SetText("BEGIN END");
    return p;
  }
};

// One routine case: ALTER and the stub CREATE are skipped when their expected text is null, while
// CREATE and DROP are always compared.
struct Case {
  const char* name;
  std::function<TPrcData*()> make;
  const char* create;
  const char* alter;  // not checked when null
  const char* drop;
  const char* createEmpty;
};

TEST_F(RoutineTest, TextsPerDialect) {
  // clang-format off
  const Case cases[] = {
      {"InterBase procedure", [this] { return Standard(DB::dbInterBase); },
       "CREATE PROCEDURE P(A INTEGER = 0,\r\nB VARCHAR(10))\r\n RETURNS(R INTEGER)\r\n AS\r\nBEGIN END",
       "ALTER PROCEDURE P(A INTEGER = 0,\r\nB VARCHAR(10))\r\n RETURNS(R INTEGER)\r\n AS\r\nBEGIN END",
       "DROP PROCEDURE P",
       "CREATE PROCEDURE P(A INTEGER = 0,\r\nB VARCHAR(10))\r\n RETURNS(R INTEGER)\r\n AS\r\n BEGIN SUSPEND; END"},
      {"InterBase procedure without parameters", [this] {
         TPrcData* p = Routine(DB::dbInterBase);
         p->SetText("BEGIN END");
         return p;
       },
       "CREATE PROCEDURE P AS\r\nBEGIN END", "ALTER PROCEDURE P AS\r\nBEGIN END", "DROP PROCEDURE P",
       "CREATE PROCEDURE P AS\r\n BEGIN EXIT; END"},
      {"InterBase TYPE OF parameters and two results", [this] {
         TPrcData* p = Routine(DB::dbInterBase);
         TFldData* d = In(p, "D", dt::UserType);
         d->DomainName = "D_POS";
         d->TypeOf = true;
         TFldData* c = In(p, "C", dt::UserType);
         c->TypeOf = true;
         c->TypeOfTable = "T";
         c->TypeOfColumn = "NAME";
         Out(p, "X");
         Out(p, "Y", dt::BIGINT);
         p->SetText("BEGIN SUSPEND; END");
         return p;
       },
       "CREATE PROCEDURE P(D TYPE OF D_POS,\r\nC TYPE OF COLUMN T.NAME)\r\n"
       " RETURNS(X INTEGER,\r\nY BIGINT)\r\n AS\r\nBEGIN SUSPEND; END",
       nullptr, "DROP PROCEDURE P",
       "CREATE PROCEDURE P(D TYPE OF D_POS,\r\nC TYPE OF COLUMN T.NAME)\r\n"
       " RETURNS(X INTEGER,\r\nY BIGINT)\r\n AS\r\n BEGIN SUSPEND; END"},
      {"InterBase function", [this] {
         TPrcData* f = Routine(DB::dbInterBase, "F");
         f->IsFunction = true;
         In(f, "X");
         // The unnamed result makes the function's RETURNS type, and Deterministic on it writes
         // DETERMINISTIC after that type.
         Out(f, "")->Deterministic = true;
         f->SetText("BEGIN RETURN X; END");
         return f;
       },
       "CREATE FUNCTION F(X INTEGER)\r\n RETURNS INTEGER DETERMINISTIC\r\n AS\r\nBEGIN RETURN X; END",
       "ALTER FUNCTION F(X INTEGER)\r\n RETURNS INTEGER DETERMINISTIC\r\n AS\r\nBEGIN RETURN X; END",
       "DROP FUNCTION F",
       "CREATE FUNCTION F(X INTEGER)\r\n RETURNS INTEGER DETERMINISTIC\r\n AS\r\n BEGIN RETURN NULL; END"},
      {"ASA procedure with owner", [this] {
         TPrcData* p = Standard(DB::dbSybaseASA);
         p->OwnerQualifier = "DBA";
         return p;
       },
       "CREATE PROCEDURE DBA.P(In A INTEGER,\r\nB VARCHAR(10))\r\n Result(R INTEGER)\r\nBEGIN END",
       "ALTER PROCEDURE DBA.P(In A INTEGER,\r\nB VARCHAR(10))\r\n Result(R INTEGER)\r\nBEGIN END",
       "DROP PROCEDURE DBA.P",
       "CREATE PROCEDURE DBA.P(In A INTEGER,\r\nB VARCHAR(10))\r\n Result(R INTEGER)\r\nas\r\n begin Return end"},
      {"ASA without owner has no leading dot", [this] { return Standard(DB::dbSybaseASA); },
       "CREATE PROCEDURE DBA.P(In A INTEGER,\r\nB VARCHAR(10))\r\n Result(R INTEGER)\r\nBEGIN END",
       nullptr, "DROP PROCEDURE P",
       "CREATE PROCEDURE P(In A INTEGER,\r\nB VARCHAR(10))\r\n Result(R INTEGER)\r\nas\r\n begin Return end"},
      {"ASA function with a result", [this] {
         TPrcData* f = Routine(DB::dbSybaseASA, "F");
         f->IsFunction = true;
         In(f, "X", dt::INTEGER, 1);
         Out(f, "");
         f->SetText("BEGIN RETURN X END");
         return f;
       },
       "CREATE FUNCTION DBA.F(In X INTEGER)\r\nRETURNS INTEGER\r\nBEGIN RETURN X END", nullptr,
       "DROP FUNCTION F", "CREATE FUNCTION F(In X INTEGER)\r\nRETURNS INTEGER\r\nas\r\n begin Return end"},
      {"ASA function without a result", [this] {
         TPrcData* f = Routine(DB::dbSybaseASA, "F");
         f->IsFunction = true;
         return f;
       },
       "CREATE FUNCTION DBA.F()\r\n", nullptr, "DROP FUNCTION F",
       "CREATE FUNCTION F()\r\nreturns integer as\r\n begin Return end"},
      {"MySQL function with comment and characteristics", [this] {
         TPrcData* f = Routine(DB::dbMySQL, "F");
         f->IsFunction = true;
         In(f, "X", dt::INTEGER, 1);
         Out(f, "");
         f->SetDescription("it's a \\ test");
         // The bits set here select the characteristic lines in the expected text, each written on
         // its own indented line after RETURNS.
         f->MySQLCharacteristics = (1u << 1) | (1u << 3) | (1u << 5) | (1u << 8);
         f->SetText("BEGIN RETURN X; END");
         return f;
       },
       "CREATE FUNCTION F(IN X INTEGER)\r\nRETURNS INTEGER\r\n     COMMENT 'it\\'s a \\\\ test'\r\n"
       "     DETERMINISTIC\r\n     READS SQL DATA\r\n     SQL SECURITY INVOKER\r\nBEGIN RETURN X; END",
       nullptr, "DROP FUNCTION  IF EXISTS F",
       "CREATE FUNCTION F(IN X INTEGER)\r\nRETURNS INTEGER AS\r\n BEGIN END"},
      {"MySQL procedure", [this] {
         TPrcData* p = Routine(DB::dbMySQL);
         In(p, "A", dt::INTEGER, 1);
         In(p, "B", dt::INTEGER, 2);
         In(p, "C", dt::INTEGER, 3);
         p->MySQLCharacteristics = 1u | (1u << 6) | (1u << 7);
         p->SetText("BEGIN SET B = A; END");
         return p;
       },
       "CREATE PROCEDURE P(IN A INTEGER,\r\nOUT B INTEGER,\r\nINOUT C INTEGER)\r\n     LANGUAGE SQL\r\n"
       "     MODIFIES SQL DATA\r\n     SQL SECURITY DEFINER\r\nBEGIN SET B = A; END",
       nullptr, "DROP PROCEDURE  IF EXISTS P",
       "CREATE PROCEDURE P(IN A INTEGER,\r\nOUT B INTEGER,\r\nINOUT C INTEGER)\r\n BEGIN END"},
      {"MS SQL procedure in a group with options", [this] {
         TPrcData* p = Routine(DB::dbMSSQL, "P", "dbo");
         // The group number is appended as ";2" in CREATE and ALTER, while the stub CREATE and the
         // DROP are expected without it.
         p->GroupNumber = 2;
         In(p, "@A")->DefaultValue = "0";
         In(p, "@B", dt::VARCHAR, 2)->Length = 10;
         p->WithText = "RECOMPILE";
         // The stored body already begins with AS, so the header adds no AS of its own.
         p->SetText("AS\r\nBEGIN RETURN END");
         return p;
       },
       "CREATE PROCEDURE DBO.P;2 @A INTEGER = 0,\r\n@B VARCHAR(10) OUTPUT\r\n WITH RECOMPILE\r\n"
       " AS\r\nBEGIN RETURN END",
       "ALTER PROCEDURE DBO.P;2 @A INTEGER = 0,\r\n@B VARCHAR(10) OUTPUT\r\n WITH RECOMPILE\r\n"
       " AS\r\nBEGIN RETURN END",
       "DROP PROCEDURE DBO.P",
       "CREATE PROCEDURE DBO.P @A INTEGER = 0,\r\n@B VARCHAR(10) OUTPUT\r\n AS\r\nbegin Return 0 end"},
      {"MS SQL function whose body is the stub", [this] {
         TPrcData* f = Routine(DB::dbMSSQL, "F", "dbo");
         f->IsFunction = true;
         In(f, "@X");
         Out(f, "");
         f->SetText("begin Return 0 end");
         return f;
       },
       "CREATE FUNCTION DBO.F (@X INTEGER)\r\n RETURNS INTEGER\r\n AS begin Return 0 end",
       "ALTER FUNCTION DBO.F (@X INTEGER)\r\n RETURNS INTEGER\r\n AS begin Return 0 end",
       "DROP FUNCTION DBO.F",
       "CREATE FUNCTION DBO.F (@X INTEGER)\r\n RETURNS INTEGER\r\nas\r\nbegin Return 0 end"},
      {"MS SQL table function", [this] {
         TPrcData* f = Routine(DB::dbMSSQL, "F");
         f->IsFunction = true;
         f->TableResult = true;
         f->SetText("AS RETURN (SELECT 1 AS A)");
         return f;
       },
       "CREATE FUNCTION F ()\r\n RETURNS TABLE\r\n AS RETURN (SELECT 1 AS A)", nullptr,
       "DROP FUNCTION F", "CREATE FUNCTION F ()\r\n RETURNS TABLE\r\nas\r\nReturn (select 0 as Result)"},
      {"MS SQL body stored with CREATE is altered in place", [this] {
         TPrcData* p = Routine(DB::dbMSSQL);
         // A body that starts with its own CREATE is kept whole after the CREATE header, and for
         // ALTER that leading word becomes ALTER.
         p->SetText("create procedure P as select 1");
         return p;
       },
       "CREATE PROCEDURE P \r\n create procedure P as select 1", "ALTER procedure P as select 1",
       "DROP PROCEDURE P", "CREATE PROCEDURE P \r\n AS\r\nbegin Return 0 end"},
      {"MS SQL without body is its stored definition", [this] {
         TPrcData* p = Routine(DB::dbMSSQL);
         // With no body set, the stored definition is used as the CREATE text and, with CREATE
         // changed to ALTER, as the ALTER text.
         p->ObjectSource = "CREATE PROCEDURE P AS SELECT 1";
         return p;
       },
       "CREATE PROCEDURE P AS SELECT 1", "ALTER PROCEDURE P AS SELECT 1", "DROP PROCEDURE P", nullptr},
      // T-SQL cannot delimit a parameter, so none is bracketed.
      {"ASE procedure with parameters written bare", [this] {
         TPrcData* p = Routine(DB::dbSybaseASE);
         In(p, "@A")->DefaultValue = "0";
         In(p, "@B", dt::VARCHAR, 2)->Length = 10;
         p->SetText("AS\r\nBEGIN RETURN END");
         return p;
       },
       "CREATE PROCEDURE P @A INTEGER = 0,\r\n@B VARCHAR(10) out\r\n AS\r\nBEGIN RETURN END",
       "ALTER PROCEDURE P @A INTEGER = 0,\r\n@B VARCHAR(10) out\r\n AS\r\nBEGIN RETURN END",
       "DROP PROCEDURE P",
       "CREATE PROCEDURE P @A INTEGER = 0,\r\n@B VARCHAR(10) out\r\n AS\r\nbegin Return 0 end"},
      {"ASE external routine", [this] {
         TPrcData* p = Routine(DB::dbSybaseASE);
         In(p, "X", dt::INTEGER, 1);
         p->Language = "java";
         p->ParameterStyle = "java";
         p->ExternalName = "pkg.Cls.m";
         // The chained assignment sets all four flags; each one writes its own lower-case clause
         // in the order the expected text shows.
         p->ModifiesSqlData = p->Strict = p->Deterministic = p->Exportable = true;
         p->DynamicResultSets = 2;
         return p;
       },
       "CREATE PROCEDURE P (in X INTEGER)\r\n  modifies sql data\r\n  returns null on null input\r\n"
       "  dynamic result sets 2\r\n  deterministic\r\n  exportable\r\n  language java\r\n"
       "  parameter style java\r\n  external name 'pkg.Cls.m'",
       nullptr, "DROP PROCEDURE P", nullptr},
      {"Oracle procedure", [this] {
         TPrcData* p = Routine(DB::dbOracle, "P", "S");
         In(p, "A")->DefaultValue = "0";
         // The Oracle body holds its own parameter list and is written straight after the name,
         // while the stub CREATE builds the list from InParams with DEFAULT 0.
         p->SetText("(A INTEGER) IS BEGIN NULL; END;");
         return p;
       },
       "CREATE OR REPLACE PROCEDURE P\r\n(A INTEGER) IS BEGIN NULL; END;",
       "CREATE OR REPLACE PROCEDURE P\r\n(A INTEGER) IS BEGIN NULL; END;", "DROP PROCEDURE S.P",
       "CREATE OR REPLACE PROCEDURE S.P(A INTEGER DEFAULT 0)\r\n AS\r\n BEGIN EXIT; END;"},
      {"PostgreSQL function", [this] {
         TPrcData* f = Routine(DB::dbPostgreSQL, "f", "s");
         f->IsFunction = true;
         In(f, "a", dt::INTEGER, 1);
         // An input without a name is written as its type alone.
         In(f, "", dt::VARCHAR);
         f->ReturnsText = "integer";
         f->SetOf = true;
         f->Language = "plpgsql";
         f->Volatility = "STABLE";
         f->Strict = true;
         f->SetText("BEGIN RETURN NEXT 1; END;");
         return f;
       },
       "CREATE FUNCTION s.f(IN a integer,\r\nvarchar)\r\nRETURNS SETOF integer\r\n"
       "AS $$BEGIN RETURN NEXT 1; END;$$\r\nLANGUAGE 'plpgsql' STABLE STRICT",
       "CREATE OR REPLACE FUNCTION s.f(IN a integer,\r\nvarchar)\r\nRETURNS SETOF integer\r\n"
       "AS $$BEGIN RETURN NEXT 1; END;$$\r\nLANGUAGE 'plpgsql' STABLE STRICT",
       "DROP FUNCTION s.f(IN a integer,\r\nvarchar)", nullptr},
      {"PostgreSQL C function without schema", [this] {
         TPrcData* f = Routine(DB::dbPostgreSQL, "f");
         f->IsFunction = true;
         f->ObjectFile = "/lib/f.so";
         f->LinkSymbol = "f_c";
         f->Language = "C";
         return f;
       },
       "CREATE FUNCTION f()\r\nAS '/lib/f.so', 'f_c'\r\nLANGUAGE 'C'", nullptr, "DROP FUNCTION f()",
       nullptr},
      {"DB2 writes no routine", [this] { return Standard(DB::dbDB2); }, "", "/* Alter <...> */",
       "DROP PROCEDURE P", nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPrcData* p = c.make();
    // The body is read before any text is made, so that the final check proves the stub CREATE has
    // not replaced it.
    const std::string body = p->GetText();
    EXPECT_EQ(p->GetCreateSQL(), c.create);
    // Cases with a null alter are skipped here, so such a case checks only CREATE, DROP and, when
    // given, the stub CREATE.
    if (c.alter) {
      EXPECT_EQ(p->GetAlterSQL(), c.alter);
    }
    EXPECT_EQ(p->GetDropSQL(), c.drop);
    if (c.createEmpty) {
      EXPECT_EQ(p->GetCreateEmptySQL(), c.createEmpty);
    }
    EXPECT_EQ(p->GetText(), body);  // the stub text leaves the body alone
  }
}

// The dollar tag must not occur in the body: $$ is used unless the body holds "$$" or ends in "$",
// in which case $body$ is tried and then $body1$. A trailing "$" would join the closing "$$",
// while a "$" before a quote does not force a new tag.
TEST_F(RoutineTest, PostgreSQLBodiesCannotEndTheirQuoteEarly) {
  struct BodyCase {
    const char* body;
    const char* as;
  };
  const BodyCase cases[] = {
      {"SELECT 1", "AS $$SELECT 1$$"},
      {"SELECT $$a$$", "AS $body$SELECT $$a$$$body$"},
      {"SELECT $$a$$ || $body$b$body$", "AS $body1$SELECT $$a$$ || $body$b$body$$body1$"},
      {"SELECT 'x$'", "AS $$SELECT 'x$'$$"},
      {"SELECT 1 AS x$", "AS $body$SELECT 1 AS x$$body$"},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.body);
    TPrcData* f = Routine(DB::dbPostgreSQL, "f");
    f->IsFunction = true;
    f->SetText(c.body);
    // The expected text has no RETURNS or LANGUAGE line, so only the quoting of the body is
    // compared.
    EXPECT_EQ(f->GetCreateSQL(), std::string("CREATE FUNCTION f()\r\n") + c.as);
  }
}

// Keys keep overloads and groups apart: the PostgreSQL key lists the types of the inputs, and the
// MS SQL key carries the group number after ";".
TEST_F(RoutineTest, KeysKeepOverloadsAndGroupsApart) {
  TPrcData* one = Routine(DB::dbPostgreSQL, "f", "s");
  In(one, "a", dt::INTEGER);
  In(one, "b", dt::VARCHAR);
  // The second f is built by hand and its parameter is attached before AddObject, so its key
  // already reads s.f(integer) when it is added next to s.f(integer, varchar).
  auto second = std::make_unique<TPrcData>(&Objs());
  second->SetName("f");
  second->SetParentName("s");
  Column(second->InParams, second.get(), "a", dt::INTEGER);
  EXPECT_EQ(one->GetKeyName(), "s.f(integer, varchar)");
  EXPECT_EQ(second->GetKeyName(), "s.f(integer)");
  // Both overloads are kept, giving a count of 2.
  EXPECT_NE(Objs().AddObject(second, true), nullptr);
  EXPECT_EQ(Objs().Procedures.Count(), 2);

  TPrcData* grouped = Routine(DB::dbMSSQL, "P", "dbo");
  grouped->GroupNumber = 2;
  // The key upper-cases the "dbo" schema and appends the group number.
  EXPECT_EQ(grouped->GetKeyName(), "DBO.P;2");
}

// Stub bodies per dialect: InterBase picks EXIT, SUSPEND or RETURN NULL from whether there are
// outputs and whether it is a function, and MS SQL picks by a table result or by the type of the
// only output.
TEST_F(RoutineTest, StubBodies) {
  struct StubCase {
    const char* name;
    DB st;
    std::function<void(TPrcData&)> setup;
    const char* stub;
  };
  const StubCase cases[] = {
      {"InterBase procedure without outputs", DB::dbInterBase, [](TPrcData&) {},
       " BEGIN EXIT; END"},
      {"InterBase procedure with outputs", DB::dbInterBase, [this](TPrcData& p) { Out(&p, "R"); },
       " BEGIN SUSPEND; END"},
      {"InterBase function", DB::dbInterBase, [](TPrcData& p) { p.IsFunction = true; },
       " BEGIN RETURN NULL; END"},
      {"Oracle ends with a semicolon", DB::dbOracle, [](TPrcData&) {}, " BEGIN EXIT; END;"},
      {"ASA", DB::dbSybaseASA, [](TPrcData&) {}, " begin Return end"},
      {"MySQL", DB::dbMySQL, [](TPrcData&) {}, " BEGIN END"},
      {"MS SQL", DB::dbMSSQL, [](TPrcData&) {}, "begin Return 0 end"},
      {"MS SQL table result", DB::dbMSSQL, [](TPrcData& p) { p.TableResult = true; },
       "Return (select 0 as Result)"},
      {"MS SQL only output a table", DB::dbMSSQL, [this](TPrcData& p) { Out(&p, "T", dt::TABLE); },
       "begin Return end"},
      {"MS SQL only output a uniqueidentifier", DB::dbSybaseASE,
       [this](TPrcData& p) { Out(&p, "G", dt::UNIQUEIDENTIFIER); }, "begin Return Null end"},
  };
  for (const StubCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPrcData* p = Routine(c.st);
    // Setup runs after the routine exists so it can add outputs through the fixture.
    c.setup(*p);
    EXPECT_EQ(p->GetEmptyBody(), c.stub);
  }
  // A suppressed routine writes neither a stub CREATE nor a DROP.
  TPrcData* p = Routine(DB::dbInterBase);
  p->Suppressed = true;
  EXPECT_EQ(p->GetCreateEmptySQL(), "");
  EXPECT_EQ(p->GetDropSQL(), "");
}

TEST_F(RoutineTest, OracleTypeMembers) {
  Server(DB::dbOracle);
  // Type members live on the stack and are never added to the collection; only their CREATE text
  // is read.
  TMemberPrcData get(&Objs());
  get.SetName("GET_X");
  get.IsFunction = true;
  // ParamText is written as given after the name, and the result type follows as RETURN NUMBER.
  get.ParamText = "(SELF IN OUT T_OBJ)";
  get.Directives.Overriding = true;
  Column(get.OutParams, &get, "", dt::NUMBER);
  EXPECT_EQ(get.GetCreateSQL(),
            "   OVERRIDING MEMBER FUNCTION GET_X(SELF IN OUT T_OBJ) RETURN NUMBER");
  TMemberPrcData set(&Objs());
  set.SetName("SET_X");
  set.ParamText = "(X NUMBER)";
  EXPECT_EQ(set.GetCreateSQL(), "   MEMBER PROCEDURE SET_X(X NUMBER)");
  set.IsFunction = true;  // a function without a result writes no bare RETURN
  EXPECT_EQ(set.GetCreateSQL(), "   MEMBER FUNCTION SET_X(X NUMBER)");
  set.IsFunction = false;
  set.Directives.NotFinal = true;  // its text ends without a blank
  EXPECT_EQ(set.GetCreateSQL(), "   NOT FINAL MEMBER PROCEDURE SET_X(X NUMBER)");
}

// Walk fixture: script output goes to a RecordingWriter, which keeps each written statement with
// its kind, along with descriptions and comments.
class RoutineWalkTest : public RoutineTest {
 protected:
  void Walk(DB st) {
    Server(st);
    // Once ScriptWriter is set, WriteCreate and WriteDrop on any object land in the recording
    // writer.
    Objs().ScriptWriter = &writer;
  }
  // The writer and any linked collection a test sets up die with the test, so both pointers are
  // cleared here.
  void TearDown() override {
    Objs().ScriptWriter = nullptr;
    Objs().LinkedObjs = nullptr;
  }
  void AllAbsent() {
    // Deselecting every object makes each one count as absent, so the walk has to write whatever
    // it reaches.
    Objs().ForEachObject([](TDbObj& o) { o.Deselect(); });
  }
  RecordingWriter writer;
};

// P and Q depend on each other. Writing P writes a stub CREATE for Q first (no description), then
// P; writing Q later gives an ALTER with its real body and its description, and a third write adds
// nothing.
TEST_F(RoutineWalkTest, ACycleGetsAStubHeaderAndTheBodyLater) {
  Walk(DB::dbInterBase);
  TPrcData* p = Held<TPrcData>("P");
  TPrcData* q = Held<TPrcData>("Q");
  Out(q, "R");
  q->SetText("BEGIN SELECT R FROM P INTO :R; SUSPEND; END");
  q->SetDescription("the second");
  p->SetText("BEGIN EXECUTE PROCEDURE Q; END");
  Objs().AddDependency(p, q, 0, 0);
  // The second dependency closes the cycle; without it Q would be written whole before P.
  Objs().AddDependency(q, p, 0, 0);
  AllAbsent();
  p->WriteCreate();
  ASSERT_EQ(writer.Trace(), (std::vector<std::string>{"Q:6", "P:1"}));
  EXPECT_EQ(writer.calls[0].text, q->GetCreateEmptySQL());
  EXPECT_EQ(writer.calls[0].kind, kStmtRoutine);
  // BodyEmptied marks Q as still owing its real body.
  EXPECT_TRUE(q->BodyEmptied);
  EXPECT_TRUE(writer.descriptions.empty());  // the stub carries none

  q->WriteCreate();
  ASSERT_EQ(writer.Trace(), (std::vector<std::string>{"Q:6", "P:1", "Q:2"}));
  // The later statement is an ALTER of Q with its real body, and it carries the description the
  // stub left out.
  EXPECT_EQ(writer.calls[2].text,
            "ALTER PROCEDURE Q RETURNS(R INTEGER)\r\n AS\r\n"
            "BEGIN SELECT R FROM P INTO :R; SUSPEND; END");
  EXPECT_EQ(writer.calls[2].kind, kStmtRoutine);
  EXPECT_FALSE(q->BodyEmptied);
  EXPECT_EQ(writer.descriptions, (std::vector<std::string>{"Q"}));
  q->WriteCreate();  // the body is owed once only
  EXPECT_EQ(writer.calls.size(), 3u);
}

// ReplaceWithEmptyBody does nothing to an absent routine. Otherwise it swaps the body for the
// stub, turns off the routine's first dependency and marks the same-named routine in the linked
// collection as BodyEmptied; with write set it also writes the stub as an ALTER.
TEST_F(RoutineWalkTest, ReplaceWithEmptyBody) {
  Walk(DB::dbInterBase);
  TObjs source;
  source.SetServerType(DB::dbInterBase);
  source.Role = 1;
  auto same = std::make_unique<TPrcData>(&source);
  same->SetName("P");
  TPrcData* src = source.AddObject(same, true);
  // LinkedObjs points at the second collection, where the same-named routine gets the BodyEmptied
  // mark.
  Objs().LinkedObjs = &source;
  TPrcData* p = Held<TPrcData>("P");
  TTblData* t = Held<TTblData>("T");
  Objs().AddDependency(p, t, 0, 0);
  p->SetText("BEGIN DELETE FROM T; END");

  p->Deselect();
  p->ReplaceWithEmptyBody(/*write=*/true);  // absent: nothing happens
  EXPECT_EQ(p->GetText(), "BEGIN DELETE FROM T; END");
  EXPECT_TRUE(writer.calls.empty());

  p->Select();
  p->ReplaceWithEmptyBody(/*write=*/false);
  EXPECT_TRUE(p->HasEmptyBody());
  // With the stub in place, the dependency on T is no longer active.
  EXPECT_FALSE(p->DependsOn().Object(0)->Active);
  EXPECT_TRUE(src->BodyEmptied);
  EXPECT_TRUE(writer.calls.empty());

  p->SetText("BEGIN DELETE FROM T; END");
  p->ReplaceWithEmptyBody(/*write=*/true);
  ASSERT_EQ(writer.Trace(), (std::vector<std::string>{"P:6"}));
  EXPECT_EQ(writer.calls[0].text, "ALTER PROCEDURE P AS\r\nBEGIN EXIT; END");
  // A body that is already the stub writes nothing again.
  p->ReplaceWithEmptyBody(/*write=*/true);  // already the stub
  EXPECT_EQ(writer.calls.size(), 1u);
}

// Dropping F first drops what uses it in a way that cannot stay, the computed column C and the
// view V, then F itself; tables, including one that names F through column X, are not dropped and
// stay selected.
TEST_F(RoutineWalkTest, DropTakesComputedColumnsNotTables) {
  Walk(DB::dbInterBase);
  TPrcData* f = Held<TPrcData>("F");
  f->IsFunction = true;
  TTblData* t = Held<TTblData>("T");
  TFldData* computed = Column(t, "C");
  computed->SetText("(F(1))");
  TTblData* other = Held<TTblData>("T2");
  Column(other, "X");
  TViwData* v = Held<TViwData>("V");
  Objs().AddDependency(computed, f, 0, 0);
  Objs().AddDependency(other, f, 0, 0, "X");  // a routine is referenced as a whole
  Objs().AddDependency(v, f, 0, 0);
  f->WriteDrop();
  EXPECT_EQ(writer.Trace(), (std::vector<std::string>{"C:3", "V:3", "F:3"}));
  EXPECT_TRUE(t->GetSelected());
  EXPECT_TRUE(other->GetSelected());
}

// The view the procedure reads is written before it, with a comment naming both objects, even
// though the dependency entry is inactive.
TEST_F(RoutineWalkTest, ViewsItReadsComeFirstWithAComment) {
  Walk(DB::dbInterBase);
  TPrcData* p = Held<TPrcData>("P");
  TViwData* v = Held<TViwData>("V");
  Objs().AddDependency(p, v, 0, 0);
  AllAbsent();
  p->DependsOn().Object(0)->Active = false;  // already served once
  p->WriteCreate();
  EXPECT_EQ(writer.Trace(), (std::vector<std::string>{"V:1", "P:1"}));
  ASSERT_FALSE(writer.comments.empty());
  EXPECT_EQ(writer.comments[0], "/* Create view: V for procedure: P */");
}

}  // namespace
}  // namespace qor::test
