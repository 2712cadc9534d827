// The T-SQL parser on small texts: the lexer and the GO rule with both line
// ends, dotted names, the definition entry of the extractor (stored texts
// read in body mode), the statement reports, and the faults whose fixtures
// are clearer here than in the corpus.
#include "parsers/mssql/qorMSSQLParser.h"

#include "base/qorMsgMngr.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Def.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Rol.h"
#include "model/qorComp_Rul.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"
#include "tests/model/qorScriptFixture.h"
#include "tests/support/qorModelDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace qor {
namespace {

// Fixture for the tests that share one parser and one collection. Each test gets a fresh fixture,
// so nothing parsed in one test reaches another. Within a test, every read adds to the same
// collection and the same message list.
class MSSQLParserTest : public testing::Test {
 protected:
  // The parser is built with no owner. The no-op error handler keeps faults off the test output;
  // they stay readable through parser.Messages(). The constructor body may use Objs() here because
  // structure is declared before parser and so is built first.
  MSSQLParserTest() : parser(nullptr) {
    Objs().SetServerType(TDatabaseType::dbMSSQL);
    parser.SetObjs(&Objs());
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
  }

  // Every helper and test reaches the collection through this accessor; it comes from the
  // structure member and lives as long as the fixture.
  TObjs& Objs() { return *structure.GetObjs(); }

  // Reads `text` as a script, exactly as it stands (no line-end change).
  void ParseScriptText(const std::string& text) {
    // Script mode is on for this one read only. The parser is otherwise left in body mode, which
    // the ParseObject tests below rely on, so the flag is put back before AfterParse runs over
    // what the text made.
    parser.BodyMode = false;
    parser.SetSource(text);
    parser.ParseText();
    parser.BodyMode = true;
    parser.AfterParse();
  }

  // The tokens of `text`: kind and, for names and strings, the text.
  std::vector<std::string> Tokens(const std::string& text) {
    // Tokens reads with SetSource and NextToken alone, so no statement is parsed and the
    // collection is untouched.
    parser.SetSource(text);
    std::vector<std::string> out;
    // The cap of 100 tokens ends the loop even if the scanner never reports EOF, so a broken lexer
    // fails the comparison instead of hanging; no case here needs more than six tokens.
    for (int guard = 0; guard < 100; ++guard) {
      parser.NextToken();
      const TTokenKind k = parser.TokenKind();
      if (k == tk::EOFKind) break;
      // Keywords and operators show only their kind name. Names add ":" and the identifier text,
      // which the cases expect upper-cased unless bracketed. Strings add their decoded value.
      std::string t = parser.CurTokenName();
      if (k == tk::Ident) t += ":" + parser.IdentText();
      if (k == tk::String) t += ":" + parser.TokenText();
      out.push_back(t);
    }
    return out;
  }

  // One text of all messages, so that tests can search it with find or compare it with "" for
  // none.
  std::string Messages() { return test::DumpMessages(parser.Messages()); }

  // Must stay declared before parser: members are built in declaration order, and the constructor
  // body hands this structure's collection to the parser.
  TDBStructure structure;
  TMSSQLParser parser;
};

// ------------------------------------------------------------------ lexer

struct TLexCase {
  const char* Name;
  const char* Text;
  // The expected tokens in the form Tokens() gives: kind name, then ":" and the text for names and
  // strings.
  std::vector<std::string> Tokens;
};

// Every case reuses the fixture parser through SetSource alone. SCOPED_TRACE names the case in any
// failure.
TEST_F(MSSQLParserTest, LexerCases) {
  // Some cases worth tracing. After "GO 2" the count scans as an integer token of its own. "GOTO"
  // at a line start stays the keyword. "[GO]" is a name with its case kept. Inside brackets "]]"
  // is one "]", so "[x]]]" gives "x]". "0xABC" has an odd digit count and gives two bytes, the
  // lone leading digit making the first. "! =" with a blank still reads as the not-equal operator.
  const std::vector<TLexCase> cases = {
      {"GO on its own line, CR LF", "a\r\nGO\r\nb", {"<Ident>:A", "<Terminator>", "<Ident>:B"}},
      {"GO on its own line, LF", "a\nGO\nb", {"<Ident>:A", "<Terminator>", "<Ident>:B"}},
      {"lower-case go at the end", "a\ngo", {"<Ident>:A", "<Terminator>"}},
      {"GO with a count", "a\nGO 2\n", {"<Ident>:A", "<Terminator>", "<Integer value>"}},
      {"GOTO at a line start", "a\nGOTO x", {"<Ident>:A", "GOTO", "<Ident>:X"}},
      {"GO further on a line", "a GO b", {"<Ident>:A", "<Terminator>", "<Ident>:B"}},
      {"bracketed GO is a name", "[GO]\n[go]", {"<Ident>:GO", "<Ident>:go"}},
      {"]] inside brackets", "[a]]b] [x]]]", {"<Ident>:a]b", "<Ident>:x]"}},
      {"blank and case kept in brackets", "[My Col]", {"<Ident>:My Col"}},
      {"temporary names", "#tmp ##glob", {"<Ident>:#TMP", "<Ident>:##GLOB"}},
      {"unicode and plain strings", "N'a''b' 'c'", {"<String value>:a'b", "<String value>:c"}},
      {"binary literal, odd digits",
       "0x1 0xABC",
       {"<String value>:\x01", "<String value>:\x0A\xBC"}},
      {"old outer joins", "a * = b =* c", {"<Ident>:A", "<*=>", "<Ident>:B", "<=*>", "<Ident>:C"}},
      {"label and ::", "lbl: a::b", {"<Label:>", "<Ident>:A", "<::>", "<Ident>:B"}},
      {"END CONVERSATION", "END CONVERSATION @h", {"END CONVERSATION", "<Ident>:@H"}},
      {"END CONVERSATIONS is no", "END CONVERSATIONS", {"END", "<Ident>:CONVERSATIONS"}},
      {"nested comments", "/* a /* b */ c */ x -- y\nz", {"<Ident>:X", "<Ident>:Z"}},
      {"spaced not-operators", "! = !< !>", {"[<>]", "\"!<\"", "\"!>\""}},
      {"compound assignments", "+= -= |=", {"<+=>", "<-=>", "<|=>"}},
      {"money literal", "$12", {"<Integer value>"}},
      {"keywords keep their text", "select From", {"SELECT", "FROM"}},
  };
  // Cases run in list order on one parser; each comparison is the whole token vector, so an extra
  // or missing token fails as surely as a wrong one.
  for (const TLexCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Tokens(c.Text), c.Tokens);
  }
}

// The same text "GO" in double quotes flips between a string and a name with this flag alone. The
// flag set here lasts only for this test, since each test builds a new fixture.
TEST_F(MSSQLParserTest, DoubleQuotesAreNamesOnlyWithQuotedIdentifiers) {
  parser.QuotedIdentifiers = false;
  EXPECT_EQ(Tokens("\"GO\""), std::vector<std::string>{"<String value>:GO"});
  parser.QuotedIdentifiers = true;
  // With quoted identifiers on, a doubled double quote inside stands for one, so "a""b" reads as
  // the name a"b, case kept as in brackets.
  EXPECT_EQ(Tokens("\"GO\" \"a\"\"b\""), (std::vector<std::string>{"<Ident>:GO", "<Ident>:a\"b"}));
}

TEST_F(MSSQLParserTest, UnterminatedBracketIsReportedAndNamesNothing) {
  // The bracket opened before "oops" never closes, so no table name is ever finished. The test
  // expects no table and a message naming the unterminated bracket.
  ParseScriptText("CREATE TABLE [oops (a int)\nGO\n");
  EXPECT_EQ(Objs().Tables.Count(), 0);
  EXPECT_NE(Messages().find("Unterminated bracket Identifier"), std::string::npos) << Messages();
}

// One search for FindBatchTerminator: the text, the offset to search from, and the offset expected
// back.
struct TTerminatorCase {
  const char* Text;
  std::size_t From;
  // The offset of the G of the terminating GO, or the text's length when there is none; "a GO\n"
  // gives 5.
  std::size_t Found;
};

// FindBatchTerminator is static, so no fixture is needed. In "a\r\nGO\r\nb" the G is at 3 and in
// "a\nGO\nb" at 2, so both line ends work alike. "a\n  go\tx" gives 4: leading blanks, lower case
// and a following tab still count. "GO:" is passed over, so "a\nGO:\nGO" gives 6. Unlike the lexer
// case for "a GO b", here only a GO that starts its line ends the batch.
TEST(MSSQLBatchTerminator, OneRuleForBothLineEnds) {
  // clang-format off
  const std::vector<TTerminatorCase> cases = {
      {"a\r\nGO\r\nb", 0, 3}, {"a\nGO\nb", 0, 2},     {"a\n  go\tx", 0, 4}, {"a\nGOTO x\n", 0, 9},
      {"a GO\n", 0, 5},       {"GO", 0, 0},           {"a\nGO", 0, 2},      {"a\nGO:\nGO", 0, 6},
      {"x\nGO\ny\nGO", 3, 7}, {"a\n[GO]\n", 0, 7},
  };
  // clang-format on
  for (const TTerminatorCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // "x\nGO\ny\nGO" searched from 3 starts past the first GO, at 2, and finds the next one at 7.
    // "a\n[GO]\n" gives its length, 7, since a bracketed GO is a name.
    EXPECT_EQ(TMSSQLParser::FindBatchTerminator(c.Text, c.From), c.Found);
  }
}

// A GO line inside a comment or a quoted text is part of it; the next one
// outside ends the batch. An unclosed one runs to the end of the text.
TEST(MSSQLBatchTerminator, CommentsAndQuotedTextsHoldTheirGoLines) {
  // clang-format off
  const std::vector<TTerminatorCase> cases = {
      {"a /*\nGO\n*/\nGO\n", 0, 11},          {"/* /*\nGO\n*/\nGO\n*/\nGO", 0, 18},
      {"'\nGO\n'\nGO", 0, 7},                   {"N'it''s\nGO\n'\nGO", 0, 13},
      {"\"a\nGO\n\"\nGO", 0, 8},                 {"[a\r\nGO\r\n]]]\r\nGO", 0, 13},
      {"-- it's /*\nGO", 0, 11},                 {"a -- x\r\n  go\r\n", 0, 10},
      {"/*\nGO\n", 0, 6},                         {"'\nGO\n", 0, 5},
      {"*/\nGO", 0, 3},
  };
  // clang-format on
  for (const TTerminatorCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TMSSQLParser::FindBatchTerminator(c.Text, c.From), c.Found);
  }
}

// ------------------------------------------------------------------ names

struct TNameCase {
  const char* Text;
  TDbObject Kind;
  // Whether a name with no owner part takes DBO; "obj" and "t.ix" pass true, and only they get
  // DBO.
  bool DefaultOwner;
  std::vector<std::string> Parts;  // server, database, owner, object, sub-object
};

TEST_F(MSSQLParserTest, DottedNames) {
  // clang-format off
  const std::vector<TNameCase> cases = {
      {"srv.db.own.obj", TDbObject::dboTable, false, {"SRV", "DB", "OWN", "OBJ", ""}},
      {"obj", TDbObject::dboTable, true, {"", "", "DBO", "OBJ", ""}},
      {"t.ix", TDbObject::dboIndex, true, {"", "", "DBO", "T", "IX"}},
      {"s.t.ix", TDbObject::dboIndex, false, {"", "", "S", "T", "IX"}},
      {"db..t", TDbObject::dboTable, false, {"", "DB", "", "T", ""}},
      {"[My Schema].[My]]Table]", TDbObject::dboTable, false, {"", "", "MY SCHEMA", "MY]TABLE", ""}},
      {"<schema, sysname, dbo>.t", TDbObject::dboTable, false,
       {"", "", "<SCHEMA, SYSNAME, DBO>", "T", ""}},
  };
  // clang-format on
  for (const TNameCase& c : cases) {
    // All cases share the fixture parser; each SetSource starts the name afresh, and the Name
    // fields are read back after every call.
    SCOPED_TRACE(c.Text);
    parser.SetSource(c.Text);
    // ParseObjectName starts from the current token, so the first token must be read before it is
    // called.
    parser.NextToken();
    parser.ParseObjectName(c.Kind, c.DefaultOwner);
    // The parts come back upper-cased, with brackets and "]]" resolved, and an empty string for
    // each part the text leaves out, as "db..t" has no owner. For an index the last part is the
    // sub-object, so "s.t.ix" gives owner S, object T and sub-object IX. The template "<schema,
    // sysname, dbo>" is one owner part, commas and blanks kept.
    EXPECT_EQ((std::vector<std::string>{parser.NameServer, parser.NameDatabase, parser.NameOwner,
                                        parser.NameObject, parser.NameSubObject}),
              c.Parts);
  }
}

// ----------------------------------------------------------------- faults

TEST_F(MSSQLParserTest, LfOnlyRawBodyEndsAtItsGoLine) {
  // Three batches end at GO lines written with LF alone, one of them lower case. The procedure's
  // and the rule's raw texts must each stop before their GO, or the statements after them would be
  // swallowed.
  ParseScriptText(
      "CREATE PROCEDURE p AS\n  SELECT 1\nGO\nCREATE TABLE t (a int)\ngo\n"
      "CREATE RULE r AS @v > 0\nGO\nCREATE TABLE u (b int)\n");
  ASSERT_NE(Objs().FindProcedure("DBO.P"), nullptr);
  // The body is kept from AS on, without its GO line. Its LF has become CR LF in the stored text.
  EXPECT_EQ(Objs().FindProcedure("DBO.P")->GetText(), "AS\r\n  SELECT 1");
  EXPECT_NE(Objs().FindTable("DBO.T"), nullptr);
  ASSERT_NE(Objs().Rules.FindObject("R"), nullptr);
  // A rule keeps only its condition, without the CREATE RULE R AS head.
  EXPECT_EQ(Objs().Rules.FindObject("R")->RuleText, "@v > 0");
  EXPECT_NE(Objs().FindTable("DBO.U"), nullptr);
  EXPECT_EQ(Messages(), "");
}

// The extractor's entry: objects already in the collection carry their CREATE text in
// ObjectSource, and ParseObject reads it in body mode.
TEST_F(MSSQLParserTest, BodyLocalTablesLeaveNothingInTheCollection) {
  // Stored definitions as the extractor hands them over, read in body mode.
  auto proc = std::make_unique<TPrcData>(&Objs());
  proc->SetName("P");
  proc->ObjectSource =
      "CREATE PROCEDURE dbo.P AS\n"
      "CREATE TABLE #t (a int DEFAULT 0 PRIMARY KEY, b int CHECK (b > 0))\n"
      "CREATE TABLE dbo.InBody (c int DEFAULT 1 UNIQUE)\n"
      "CREATE INDEX IX_T ON #t (a)\n";
  // AddObject takes the unique_ptr. The raw pointer it returns is what the test later hands to
  // ParseObject and inspects.
  TPrcData* p = Objs().AddObject(proc, true);
  auto fn = std::make_unique<TPrcData>(&Objs());
  fn->SetName("F");
  fn->IsFunction = true;
  fn->ObjectSource =
      "CREATE FUNCTION dbo.F () RETURNS @r TABLE (a int DEFAULT 0 PRIMARY KEY) AS BEGIN RETURN END";
  TPrcData* f = Objs().AddObject(fn, true);
  // The temporary table, the table created inside the body, the index on #t, and the keys and
  // defaults of the table variable are body statements. Reading them must leave no constraint,
  // table or index in the collection.
  parser.ParseObject(p);
  parser.ParseObject(f);
  EXPECT_EQ(Objs().Constraints.Count(), 0);
  EXPECT_EQ(Objs().Tables.Count(), 0);
  EXPECT_EQ(Objs().Indices.Count(), 0);
  // The function's RETURNS @r TABLE becomes its one out parameter, named @R, and sets TableResult.
  ASSERT_EQ(f->OutParams.Count(), 1);
  EXPECT_EQ(f->OutParams.Object(0)->GetName(), "@R");
  EXPECT_TRUE(f->TableResult);
  EXPECT_EQ(Messages(), "");
}

// ------------------------------------------------------------ type names

struct TTypeNameCase {
  const char* Written;  // the column's type as the script writes it
  // nullptr marks a user type; for those, only the data type kind and the domain key are checked.
  const char* Bare;     // the same type unbracketed; none: a user type
  // Compared as DomainSchema + "." + DomainName, so a type read with no schema shows as ".PHONE".
  const char* Domain;   // schema.name of the user type
};

// A bracketed system type name is that type, size and all; qualified by a
// schema, or a name no system type has, it is a user type.
TEST_F(MSSQLParserTest, BracketedTypeNamesAreTheSystemTypes) {
  // "[DECIMAL] ( 9 , 3 )" must equal "decimal(9,3)", so case and blanks around the size do not
  // matter. "[dbo].[int]" is a user type although int names a system type, because a schema
  // qualifies it.
  const TTypeNameCase cases[] = {
      {"[int] IDENTITY(1,1) NOT NULL", "int IDENTITY(1,1) NOT NULL", nullptr},
      {"[nvarchar](50) NOT NULL", "nvarchar(50) NOT NULL", nullptr},
      {"[varchar](max)", "varchar(max)", nullptr},
      {"[varbinary](MAX)", "varbinary(max)", nullptr},
      {"[char]", "char", nullptr},
      {"[numeric](18, 2)", "numeric(18, 2)", nullptr},
      {"[float](24)", "float(24)", nullptr},
      {"[DECIMAL] ( 9 , 3 )", "decimal(9,3)", nullptr},
      {"[xml]", "xml", nullptr},
      {"[sysname]", "sysname", nullptr},
      {"[timestamp] NOT NULL", "timestamp NOT NULL", nullptr},
      // Written with its precision a newer date type is no user type, on
      // any server version.
      {"[datetime2](3)", "datetime2(3)", nullptr},
      {"[dbo].[int]", nullptr, "DBO.INT"},
      {"[dbo] . [Phone] NULL", nullptr, "DBO.PHONE"},
      {"[Phone]", nullptr, ".PHONE"},
      {"dbo.Phone", nullptr, "DBO.PHONE"},
  };
  // The column properties that must agree between the bracketed and the bare reads. The defaulted
  // == compares them all at once, Domain included.
  struct TShape {
    std::uint8_t DataType = 0;
    std::int32_t Length = 0, Precision = 0, Scale = 0;
    bool Nullable = false, Identity = false;
    std::string Domain;
    bool operator==(const TShape&) const = default;
  };
  for (const TTypeNameCase& c : cases) {
    SCOPED_TRACE(c.Written);
    // Each call parses into a structure and parser of its own, so the two reads of one case never
    // see each other's tables or domains.
    auto column = [&](const std::string& type) {
      TShape shape;
      TDBStructure fresh;
      TMSSQLParser p(nullptr);
      TObjs& objs = *fresh.GetObjs();
      objs.SetServerType(TDatabaseType::dbMSSQL);
      p.SetObjs(&objs);
      p.OnErrorMessage = [](TObject*, const std::string&) {};
      // The second column d shows that parsing went on past c's type. If the type swallowed the
      // rest of the list, the table would not have two fields.
      p.ParseScript(SplitLines("CREATE TABLE dbo.T (c " + type + ", d int)\r\nGO\r\n"), &objs);
      EXPECT_EQ(test::DumpMessages(p.Messages()), "");
      const TTblData* t = objs.FindTable("DBO.T");
      // After ADD_FAILURE a zeroed shape is returned so the loop goes on to the next case.
      if (!t || t->Fields.Count() != 2) {
        ADD_FAILURE() << "columns lost";
        return shape;
      }
      const TFldData& f = *t->Fields.Object(0);
      return TShape{f.DataType,
                    f.Length,
                    f.Precision,
                    f.Scale,
                    f.Nullable,
                    f.Identity,
                    f.DomainSchema + "." + f.DomainName};
    };
    const TShape got = column(c.Written);
    // A user type has no bare form to compare with, so only its kind and domain are checked and
    // the loop moves on.
    if (!c.Bare) {
      EXPECT_EQ(got.DataType, dt::UserType);
      EXPECT_EQ(got.Domain, c.Domain);
      continue;
    }
    // A bracketed system type must not fall back to UserType. Every other field must equal the
    // bare spelling's read, size, nullability and identity included.
    EXPECT_NE(got.DataType, dt::UserType);
    EXPECT_TRUE(got == column(c.Bare));
  }
}

TEST_F(MSSQLParserTest, AlterTableOfAnAbsentTableIsReadAndReported) {
  // The table named in both ALTERs is never created. The ADD list and DROP COLUMN must still be
  // read through, so that the CREATE after them makes its table.
  ParseScriptText(
      "ALTER TABLE dbo.Absent ADD c int DEFAULT 0, CONSTRAINT PK_A PRIMARY KEY (c)\nGO\n"
      "ALTER TABLE dbo.Absent DROP COLUMN c\nGO\nCREATE TABLE dbo.After (a int)\n");
  // The PRIMARY KEY and the DEFAULT of the ADD list make no constraint, since there is no table to
  // hold them.
  EXPECT_EQ(Objs().Constraints.Count(), 0);
  EXPECT_NE(Objs().FindTable("DBO.AFTER"), nullptr);
  EXPECT_NE(Messages().find("note 1:13 ALTER TABLE of a table that is not in the collection: "
                            "DBO.ABSENT"),
            std::string::npos)
      << Messages();
}

TEST_F(MSSQLParserTest, GrantFindsItsObjectByTheFullName) {
  // Two tables named Orders in two schemas. The second GRANT names Orders with no schema and must
  // take the DBO one.
  ParseScriptText(
      "CREATE TABLE Sales.Orders (Id int)\nGO\nCREATE TABLE dbo.Orders (Id int)\nGO\n"
      "GRANT SELECT ON Sales.Orders TO Clerk\nGO\nGRANT INSERT ON Orders TO Clerk\nGO\n");
  ASSERT_EQ(Objs().Grants.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    TGntData* g = Objs().Grants.Object(i);
    SCOPED_TRACE(g->GetKeyName());
    EXPECT_EQ(g->ObjectKind, TDbObject::dboTable);
    EXPECT_EQ(g->ObjectName, "ORDERS");
    // Which grant is which is told by its privilege, since only the Sales grant holds SELECT; the
    // loop does not depend on grant order.
    const bool sales = g->Privileges.Contains(TPrivilege::prSelect);
    EXPECT_EQ(g->GetParentName(), sales ? "SALES" : "DBO");
    // Linked to the table of its own schema.
    ASSERT_EQ(g->DependsOn().Count(), 1);
    EXPECT_EQ(g->DependsOn().Object(0)->Target,
              Objs().FindTable(sales ? "SALES.ORDERS" : "DBO.ORDERS"));
  }
}

TEST_F(MSSQLParserTest, BindRuleStripsTheBracketsOfEveryPart) {
  // The sp_bindrule arguments are bracketed, one of them N-prefixed. The column is named by three
  // parts, the last with a blank in it, and the second binding targets a type made by sp_addtype.
  ParseScriptText(
      "CREATE RULE R AS @v > 0\nGO\nCREATE TABLE dbo.T ([C 1] int)\nGO\n"
      "EXEC sp_bindrule '[R]', '[dbo].[T].[C 1]'\nGO\n"
      "EXEC sp_addtype 'Pos', 'int'\nGO\nEXEC sp_bindrule N'[R]', N'[Pos]'\nGO\n");
  EXPECT_EQ(Messages(), "");
  TFldData* c = Objs().FindField("DBO.T", "C 1");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->DependsOn().Count(), 1);
  // The column's one edge points at rule R, found by its bare name once the brackets are gone.
  EXPECT_EQ(c->DependsOn().Object(0)->Target, Objs().Rules.FindObject("R"));
  TDmnData* d = Objs().FindDomain("POS");
  ASSERT_NE(d, nullptr);
  // The type's binding lands on its TypeHolder, where the edge is counted.
  ASSERT_EQ(d->TypeHolder->DependsOn().Count(), 1);
}

TEST_F(MSSQLParserTest, StoredDefaultLosesOnlyABalancedOuterPair) {
  struct TCase {
    const char* Stored;
    const char* Kept;
  };
  // "((0))" loses one pair and gives "(0)". "((a)) + ((b))" is kept whole: its first and last
  // parentheses do not pair with each other. "(0)" keeps its one pair. "(((1)))" loses a single
  // layer and gives "((1))".
  for (const TCase& c : {TCase{"((0))", "(0)"}, TCase{"((a)) + ((b))", "((a)) + ((b))"},
                         TCase{"(0)", "(0)"}, TCase{"(((1)))", "((1))"}}) {
    SCOPED_TRACE(c.Stored);
    // A constraint on the stack, never added to the collection, is enough for ParseObject to
    // rewrite its text.
    TCtrData ctr(&Objs());
    ctr.SetConstraintType(ct::Default);
    ctr.SetText(c.Stored);
    parser.ParseObject(&ctr);
    EXPECT_EQ(ctr.GetText(), c.Kept);
  }
}

// ------------------------------------------------------- definition entry

TEST_F(MSSQLParserTest, StoredIndexColumnListIsReadBack) {
  TIdxData idx(&Objs());
  // The whole stored column list goes in as one entry; ParseObject splits it into separate
  // columns.
  idx.Columns.Add("[A] ASC, [b c] DESC", nullptr);
  parser.ParseObject(&idx);
  ASSERT_EQ(idx.Columns.Count(), 2);
  // Names come back unbracketed and upper-cased, and "[b c]" keeps its blank as "B C".
  EXPECT_EQ(idx.Columns.Name(0), "A");
  // The ASC column and the DESC column must read with different sort orders, 1 and 2.
  EXPECT_EQ(idx.Columns.Object(0)->SortOrder, 1);
  EXPECT_EQ(idx.Columns.Name(1), "B C");
  EXPECT_EQ(idx.Columns.Object(1)->SortOrder, 2);
}

TEST_F(MSSQLParserTest, StoredDefinitionsFillTheirObjects) {
  auto trg = std::make_unique<TTrgData>(&Objs());
  trg->SetName("TR");
  // CREATE OR ALTER, INSTEAD OF and two events in one list are all read from the stored header.
  trg->ObjectSource =
      "CREATE OR ALTER TRIGGER dbo.TR ON dbo.T INSTEAD OF INSERT, DELETE AS\nRETURN";
  TTrgData* t = Objs().AddObject(trg, true);
  auto view = std::make_unique<TViwData>(&Objs());
  view->SetName("V");
  view->ObjectSource = "CREATE VIEW dbo.V (a) WITH SCHEMABINDING AS SELECT 1 AS a";
  TViwData* v = Objs().AddObject(view, true);
  auto def = std::make_unique<TDefData>(&Objs());
  def->SetName("D");
  // A lower-case create default must be read as well.
  def->ObjectSource = "create default D as 42 + 1";
  TDefData* d = Objs().AddObject(def, true);
  // Each ParseObject fills the object it is given. The stored text is cut to what follows AS, and
  // the header sets flags and columns.
  parser.ParseObject(t);
  parser.ParseObject(v);
  parser.ParseObject(d);
  EXPECT_EQ(Messages(), "");
  EXPECT_EQ(t->Timing, 5);
  EXPECT_EQ(t->Events, 2 | 8);
  EXPECT_EQ(t->GetText(), "RETURN");
  EXPECT_TRUE(v->SchemaBinding);
  EXPECT_EQ(v->Columns.Count(), 1);
  EXPECT_EQ(v->GetText(), "SELECT 1 AS a");
  // The default keeps only its expression, without the CREATE DEFAULT D AS head.
  EXPECT_EQ(d->Expression, "42 + 1");
  // Nothing new was added: the stored objects were filled.
  EXPECT_EQ(Objs().Triggers.Count() + Objs().Views.Count() + Objs().Defaults.Count(), 3);
}

TEST_F(MSSQLParserTest, StoredBodyErrorsNameTheirObject) {
  auto proc = std::make_unique<TPrcData>(&Objs());
  proc->SetName("P");
  proc->ObjectSource = "CREATE PROCEDURE dbo.P AS RETURN )";
  TPrcData* p = Objs().AddObject(proc, true);
  parser.ParseObject(p);
  ASSERT_GE(parser.Messages().Count(), 1);
  // Only the first 32 characters are compared: the object's kind and name, the message head and
  // its blank, whatever follows.
  EXPECT_EQ(parser.Messages()[0].Text.substr(0, 32), "Procedure P: Unknown statement: ");
}

// A routine header with no AS has no body, and the script writer has no
// text for it: read silently, it was lost from our script. Found by the
// round-trip fuzz target.
TEST_F(MSSQLParserTest, ARoutineWithoutAsIsAnError) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"parameters, then the batch's end", "CREATE PROCEDURE dbo.p_No@id inO INT = @id\nGO\n"},
      {"a header alone", "CREATE PROCEDURE dbo.p\nGO\n"},
      {"a procedure's BEGIN", "CREATE PROCEDURE dbo.p BEGIN RETURN END\nGO\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture parser is reused across cases, so its messages are cleared first; objects made
    // by earlier cases stay in the collection.
    parser.Messages().Clear();
    ParseScriptText(c.script);
    // Both an error and the "Missing: AS" text are required, so a warning alone would not pass.
    EXPECT_TRUE(parser.Messages().HasErrors()) << Messages();
    EXPECT_NE(Messages().find("Missing: AS"), std::string::npos) << Messages();
  }
  // A function may leave AS out before its BEGIN or RETURN.
  for (const char* script : {"CREATE PROCEDURE dbo.q @a INT = 1 AS RETURN @a\nGO\n",
                             "CREATE FUNCTION dbo.f() RETURNS INT BEGIN RETURN 1 END\nGO\n",
                             "CREATE FUNCTION dbo.t() RETURNS TABLE RETURN SELECT 1 AS a\nGO\n"}) {
    // A procedure with parameters and AS, and functions with no AS before BEGIN or RETURN, must
    // read with no error.
    SCOPED_TRACE(script);
    parser.Messages().Clear();
    ParseScriptText(script);
    EXPECT_FALSE(parser.Messages().HasErrors()) << Messages();
  }
}

// A view of no query: the server refuses it, and our script left it out
// silently. Found by the round-trip fuzz target.
TEST_F(MSSQLParserTest, AViewOfNoQueryIsAnError) {
  // In the first script a lone CR, a blank and CR LF leave nothing after AS. In the second, GO
  // right after AS ends the batch. Both views lack their query.
  for (const char* script : {"CREATE VIEW dbm.vCustomer\r\nAS\r \r\n",
                             "CREATE VIEW v AS\nGO\nCREATE TABLE t (a int)\nGO\n"}) {
    SCOPED_TRACE(script);
    parser.Messages().Clear();
    ParseScriptText(script);
    EXPECT_NE(Messages().find("Missing: the view's query"), std::string::npos) << Messages();
  }
  parser.Messages().Clear();
  // The control case: a view with a query reads without error.
  ParseScriptText("CREATE VIEW v AS SELECT 1 AS a\nGO\n");
  EXPECT_FALSE(parser.Messages().HasErrors()) << Messages();
}

// A table-level key names its columns; one read without them was written
// as "PRIMARY KEY ()". A column's own key takes its column. Found by the
// round-trip fuzz target.
TEST_F(MSSQLParserTest, AKeyOfNoColumnIsAnError) {
  struct Case {
    const char* name;
    const char* statement;  // after CREATE TABLE dbo.T (a int, b int)
    // Constraints expected in the end. 0 marks the faulty cases, which must also report an error.
    int constraints;
  };
  const Case cases[] = {
      {"PRIMARY at the script's end", "ALTER TABLE dbo.T ADD PRIMARY", 0},
      {"a named unique key", "ALTER TABLE dbo.T ADD CONSTRAINT U UNIQUE NONCLUSTERED\nGO", 0},
      {"a foreign key", "ALTER TABLE dbo.T ADD FOREIGN KEY REFERENCES dbo.T (a)\nGO", 0},
      {"a column's own key", "CREATE TABLE dbo.U (c int PRIMARY KEY, d int UNIQUE)\nGO", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh structure and parser per case, so the tables and constraints of one case never meet
    // the next.
    TDBStructure fresh;
    TObjs& objs = *fresh.GetObjs();
    objs.SetServerType(TDatabaseType::dbMSSQL);
    TMSSQLParser p(nullptr);
    p.OnErrorMessage = [](TObject*, const std::string&) {};
    p.SetObjs(&objs);
    p.ScriptName = "test.sql";
    // No GO follows the appended statement, so in the first case PRIMARY is the last word of the
    // whole script.
    p.ParseScript(SplitLines(std::string("CREATE TABLE dbo.T (a int, b int)\nGO\n") + c.statement),
                  &objs);
    EXPECT_EQ(objs.Constraints.Count(), c.constraints);
    // Errors and counts go together: the column-level keys of dbo.U each take their own column,
    // giving two constraints and no error.
    EXPECT_EQ(p.Messages().HasErrors(), c.constraints == 0) << test::DumpMessages(p.Messages());
  }
}

TEST_F(MSSQLParserTest, ADefaultEndsBeforeTheColumnsNotNull) {
  // Each DEFAULT must end before the column's NULL or NOT NULL, or that word would be read into
  // the default and the nullability lost.
  ParseScriptText(
      "CREATE TABLE dbo.T (a int DEFAULT 0 NOT NULL, b int DEFAULT 1 + 2 NULL,\n"
      "  c varchar(5) DEFAULT 'x' NOT NULL CHECK (c NOT LIKE 'y%'))\n");
  EXPECT_EQ(Messages(), "");
  TTblData* t = Objs().FindTable("DBO.T");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->FindField("A")->Nullable);
  EXPECT_TRUE(t->FindField("B")->Nullable);
  EXPECT_FALSE(t->FindField("C")->Nullable);
  std::vector<std::string> defaults;
  for (int i = 0; i < Objs().Constraints.Count(); ++i)
    if (Objs().Constraints.Object(i)->GetConstraintType() == ct::Default)
      defaults.push_back(Objs().Constraints.Object(i)->GetText());
  // Sorted because the test does not depend on the order of Constraints.
  std::sort(defaults.begin(), defaults.end());
  // Each default text is stored in one pair of parentheses: 0 becomes (0) and 1 + 2 becomes (1 +
  // 2).
  EXPECT_EQ(defaults, (std::vector<std::string>{"('x')", "(0)", "(1 + 2)"}));
}

// DROP_EXISTING asks the server to replace an index it has; our script
// creates the index afresh, and the server refuses it there when there is
// none to replace. The index keeps its other options as written, and our
// script reads back to them.
TEST(MSSQLIndexOptions, AnIndexKeepsItsOptionsButDropExisting) {
  struct Case {
    const char* name;
    const char* script;  // after CREATE TABLE dbo.T (A int, X xml)
    // The expected WITH text, with DROP_EXISTING removed; "" when nothing else was left.
    const char* with;    // the index's WITH text
  };
  const Case cases[] = {
      {"among others",
       "CREATE INDEX IX ON dbo.T (A) WITH (PAD_INDEX = ON, DROP_EXISTING = ON, FILLFACTOR = 80)",
       "WITH (PAD_INDEX = ON, FILLFACTOR = 80)"},
      {"alone", "CREATE UNIQUE INDEX IX ON dbo.T (A) WITH (DROP_EXISTING = ON) ON [PRIMARY]", ""},
      {"set off, as generated scripts write it",
       "CREATE NONCLUSTERED INDEX IX ON dbo.T (A) WITH (DROP_EXISTING = OFF, ONLINE = OFF)",
       "WITH (ONLINE = OFF)"},
      {"the old form without parentheses",
       "CREATE INDEX IX ON dbo.T (A) WITH FILLFACTOR = 70, DROP_EXISTING", "WITH FILLFACTOR = 70"},
      {"none: the text as written",
       "CREATE INDEX IX ON dbo.T (A) WITH ( FILLFACTOR = 70,  ONLINE = ON )",
       "WITH ( FILLFACTOR = 70,  ONLINE = ON )"},
      {"an XML index",
       "CREATE PRIMARY XML INDEX IX ON dbo.T (X) WITH (DROP_EXISTING = ON, PAD_INDEX = OFF)",
       "WITH (PAD_INDEX = OFF)"},
      {"an index of a table's own",
       "CREATE TABLE dbo.U (A int, INDEX IX (A) WITH (DROP_EXISTING = OFF, FILLFACTOR = 90))",
       "WITH (FILLFACTOR = 90)"},
  };
  // The one index a script leaves, and the script written from its model.
  auto read = [](const std::string& script, std::string& withText, std::string& written) {
    // Each read builds its own structure and parser, so the second read of a case starts from
    // nothing.
    TDBStructure structure;
    TObjs& objs = *structure.GetObjs();
    objs.SetServerType(TDatabaseType::dbMSSQL);
    TMSSQLParser parser(nullptr);
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    parser.ParseScript(SplitLines(script), &objs);
    EXPECT_EQ(test::DumpMessages(parser.Messages()), "");
    // An ASSERT in this void lambda returns from the lambda only; the outputs keep their old
    // values and the loop goes on.
    ASSERT_EQ(objs.Indices.Count(), 1);
    withText = objs.Indices.Object(0)->WithText;
    std::vector<std::string> lines;
    objs.GetScript(lines);
    written = JoinLines(lines);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string with, written;
    // The table and the index are given separate batches.
    read("CREATE TABLE dbo.T (A int, X xml)\nGO\n" + std::string(c.script) + "\nGO\n", with,
         written);
    // DROP_EXISTING goes together with its separator, ON or OFF alike. In "alone" the whole WITH
    // goes, and "none" keeps its spacing as written.
    EXPECT_EQ(with, c.with);
    EXPECT_EQ(written.find("DROP_EXISTING"), std::string::npos) << written;
    std::string again, writtenAgain;
    // The script written from the model reads back to the same WITH text.
    read(written, again, writtenAgain);
    EXPECT_EQ(again, with);
  }
}

TEST_F(MSSQLParserTest, CreateAndAlterDatabaseFillTheDatabaseOptions) {
  ParseScriptText(
      "CREATE DATABASE Shop CONTAINMENT = NONE\n"
      "ON PRIMARY (NAME = Shop, FILENAME = 'c:\\d\\shop.mdf', SIZE = 10MB, MAXSIZE = UNLIMITED,\n"
      "  FILEGROWTH = 10%), FILEGROUP fg2 (NAME = Shop2, FILENAME = 'c:\\d\\shop2.ndf')\n"
      "LOG ON (NAME = Shop_log, FILENAME = 'c:\\d\\shop.ldf', SIZE = 5 MB)\n"
      "COLLATE Latin1_General_CS_AS\nGO\n"
      "ALTER DATABASE Shop SET COMPATIBILITY_LEVEL = 130, ANSI_NULLS ON, RECURSIVE_TRIGGERS ON,\n"
      "  QUOTED_IDENTIFIER ON, RECOVERY FULL, READ_COMMITTED_SNAPSHOT ON\nGO\n"
      "ALTER DATABASE Shop SET FILESTREAM (NON_TRANSACTED_ACCESS = FULL, DIRECTORY_NAME = 'shop')\n"
      "GO\n"
      "ALTER DATABASE Shop SET TARGET_RECOVERY_TIME = 60 SECONDS, DELAYED_DURABILITY = FORCED\n"
      "  WITH ROLLBACK IMMEDIATE\nGO\n"
      "ALTER DATABASE Shop MODIFY FILE (NAME = Shop, SIZE = 20MB)\nGO\n"
      "ALTER DATABASE Shop MODIFY NAME = Shop3\nGO\n"
      "ALTER DATABASE Shop ADD FILE (NAME = x, FILENAME = 'c:\\x.ndf') TO FILEGROUP fg2\nGO\n"
      "CREATE TABLE t (a varchar(10) COLLATE Latin1_General_CS_AS,\n"
      "  b varchar(10) COLLATE Latin1_General_CI_AS)\n");
  EXPECT_EQ(Messages(), "");
  // The name is upper-cased, and it stays SHOP even after MODIFY NAME = Shop3.
  EXPECT_EQ(parser.ConnectionOptions.DatabaseName, "SHOP");
  const TMSSQLServerOptions& o = Objs().MSSQLServerOptions;
  // The CREATE DATABASE COLLATE sets both the server options' collation and the database's own,
  // upper-cased.
  EXPECT_EQ(o.Collation, "LATIN1_GENERAL_CS_AS");
  EXPECT_EQ(o.MSSQLDatabaseOptions.DatabaseCollation, "LATIN1_GENERAL_CS_AS");
  // The SET list fills the level from its number and reads each ON as 1.
  EXPECT_EQ(o.MSSQLDatabaseOptions.CompatibilityLevel, 130);
  EXPECT_EQ(o.MSSQLDatabaseOptions.AnsiNullsEnabled, 1);
  EXPECT_EQ(o.MSSQLDatabaseOptions.RecursiveTriggersEnabled, 1);
  EXPECT_EQ(o.MSSQLDatabaseOptions.QuotedIdentifiersEnabled, 1);
  // The database's collation is the one columns are compared with.
  TTblData* t = Objs().FindTable("DBO.T");
  ASSERT_NE(t, nullptr);
  // A's COLLATE equals the database's and is stored empty. B's differs and is kept.
  EXPECT_EQ(t->FindField("A")->Collation, "");
  EXPECT_EQ(t->FindField("B")->Collation, "LATIN1_GENERAL_CI_AS");
}

// The option tables: how each family ends at a fault. A list stops at an
// option it does not know, with the message its family gives, and the
// options it knows are read without one.
TEST_F(MSSQLParserTest, OptionListsEndAtAFaultAsTheirFamilySays) {
  struct Case {
    const char* name;
    const char* script;
    const char* message;  // what the fault reports; "" for none
  };
  const Case cases[] = {
      {"login options, a hashed password among them",
       "CREATE LOGIN l WITH PASSWORD = 0x0100 HASHED MUST_CHANGE, CHECK_POLICY = ON,\n"
       "  CHECK_EXPIRATION = OFF, DEFAULT_DATABASE = shop, SID = 0x01\nGO\n",
       ""},
      {"login option of no name", "CREATE LOGIN l WITH PASSWORD = 'p', = 1\nGO\n", "Missing: "},
      {"login ON / OFF option", "CREATE LOGIN l WITH CHECK_POLICY = MAYBE\nGO\n",
       "Must be: ON / OFF"},
      {"dialog options",
       "CREATE PROCEDURE p AS BEGIN DIALOG @h FROM SERVICE s TO SERVICE 't' ON CONTRACT c\n"
       "  WITH RELATED_CONVERSATION = @g, LIFETIME = 60, ENCRYPTION = OFF\nGO\n",
       ""},
      {"an unknown FILESTREAM option stops its list",
       "ALTER DATABASE Shop SET FILESTREAM (SIZE = 1, DIRECTORY_NAME = 'd')\nGO\n",
       "Invalid FILESTREAM option"},
      {"an unknown view option", "CREATE VIEW v WITH SCHEMABINDING, CHECKS AS SELECT 1 AS a\nGO\n",
       "Unknown view option"},
      {"an unknown query hint",
       "CREATE PROCEDURE p AS SELECT 1 AS a OPTION (MAXDOP 1, NOHINT 2)\nGO\n",
       "Unknown <query_hint>"},
      {"NO before no option of a sequence", "CREATE SEQUENCE s START WITH 1 NO LIMIT\nGO\n",
       "Must be: CACHE"},
      {"a full-text catalog on no filegroup", "CREATE FULLTEXT CATALOG c ON PRIMARY\nGO\n",
       "Must be: ON FILEGROUP <filegroup>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parser.Messages().Clear();
    // In body mode, so that the bodies' statements are read too.
    parser.SetSource(c.script);
    parser.ParseText();
    const std::string messages = Messages();
    // An empty message means no error may be reported. Otherwise the expected text must appear
    // somewhere in the messages, whatever else is there.
    if (*c.message == 0) EXPECT_FALSE(parser.Messages().HasErrors()) << messages;
    else EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
  }
}

// An unknown full-text index option is reported and passed: the options
// after it are still kept.
TEST_F(MSSQLParserTest, FullTextOptionsGoOnAfterAnUnknownOne) {
  // LANGUAGE with no value is the option not known. STOPLIST = SYSTEM after it must still be kept.
  ParseScriptText(
      "CREATE TABLE t (id INT NOT NULL CONSTRAINT pk PRIMARY KEY, doc NVARCHAR(100))\nGO\n"
      "CREATE FULLTEXT INDEX ON t (doc) KEY INDEX pk\n"
      "  WITH (CHANGE_TRACKING = MANUAL, LANGUAGE, STOPLIST = SYSTEM)\nGO\n");
  EXPECT_NE(Messages().find("Unknown FillText-index option directive"), std::string::npos)
      << Messages();
  const std::string dump = test::DumpModel(Objs());
  EXPECT_NE(dump.find("change-tracking=MANUAL system-stoplist"), std::string::npos) << dump;
}

// Schemas, CREATE TYPE types, sequences and XML schema collections: what
// our own writer makes of each parses back into the same object, down to
// what the dump does not show (table type columns, the XML text, cache).
TEST(MSSQLWrittenTypes, ReadBackAsTheSameObjects) {
  const std::string script =
      "CREATE SCHEMA Sales AUTHORIZATION Boss\nGO\n"
      "CREATE TYPE Sales.Code FROM nvarchar(10) NOT NULL\nGO\n"
      "CREATE TYPE dbo.IdList AS TABLE (Id int NOT NULL, Note nvarchar(20) NULL,\n"
      "  Amount decimal(10, 2) DEFAULT 0)\nGO\n"
      "CREATE SEQUENCE dbo.OrderNo AS bigint START WITH 1000 INCREMENT BY 5 MINVALUE 10\n"
      "  MAXVALUE 999999 CYCLE CACHE 50\nGO\n"
      "CREATE SEQUENCE Sales.Ticket START WITH -10 INCREMENT BY -1 NO CACHE\nGO\n"
      "CREATE XML SCHEMA COLLECTION dbo.OrderSchema AS N'<s a=\"it''s\"/>'\nGO\n";
  // The 2016 version is set for both reads, and the messages dump comes back so each read can be
  // required to be silent.
  auto parse = [](const std::string& text, TDBStructure& into) {
    TObjs& objs = *into.GetObjs();
    objs.SetServerType(TDatabaseType::dbMSSQL);
    objs.MSSQLServerOptions.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2016;
    TMSSQLParser parser(nullptr);
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    parser.ParseScript(SplitLines(text), &objs);
    return test::DumpMessages(parser.Messages());
  };
  TDBStructure first;
  ASSERT_EQ(parse(script, first), "");
  TObjs& a = *first.GetObjs();
  // One schema, three domains (Code, IdList, and the XML schema collection, which FindDomain
  // finds) and two sequences make 6.
  ASSERT_EQ(a.Schemas.Count() + a.Domains.Count() + a.Generators.Count(), 6);
  // Each object's own CREATE text, one batch each.
  std::string written;
  // Written in the list's order, the schema before the objects that use it.
  for (TDbObj* o :
       std::vector<TDbObj*>{a.FindSchema("SALES"), a.FindDomain("SALES.CODE"),
                            a.FindDomain("DBO.IDLIST"), a.FindGenerator("DBO.ORDERNO"),
                            a.FindGenerator("SALES.TICKET"), a.FindDomain("DBO.ORDERSCHEMA")}) {
    ASSERT_NE(o, nullptr);
    // A CR LF GO line after each CREATE makes every object a batch of its own.
    written += o->GetCreateSQL() + "\r\nGO\r\n";
  }
  TDBStructure second;
  ASSERT_EQ(parse(written, second), "") << written;
  TObjs& b = *second.GetObjs();
  EXPECT_EQ(b.FindSchema("SALES")->Authorization, "BOSS");
  EXPECT_EQ(test::DumpModel(b), test::DumpModel(a)) << written;
  // What the dump leaves out.
  TDmnData* list = b.FindDomain("DBO.IDLIST");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->TypeHolder->TableType);
  // The table type's CREATE text and its three columns must come back, though the dump does not
  // show them.
  EXPECT_EQ(list->GetCreateSQL(), a.FindDomain("DBO.IDLIST")->GetCreateSQL());
  EXPECT_EQ(list->TypeHolder->TableType->Fields.Count(), 3);
  // The doubled quote of the N'' literal is one quote in the stored XML text.
  EXPECT_EQ(b.FindDomain("DBO.ORDERSCHEMA")->GetText(), "<s a=\"it's\"/>");
  for (const char* g : {"DBO.ORDERNO", "SALES.TICKET"}) {
    SCOPED_TRACE(g);
    EXPECT_EQ(b.FindGenerator(g)->GetCreateSQL(), a.FindGenerator(g)->GetCreateSQL());
  }
  // The CACHE value and NO CACHE each survive the round trip.
  EXPECT_EQ(b.FindGenerator("DBO.ORDERNO")->GetCache(), "50");
  EXPECT_TRUE(b.FindGenerator("SALES.TICKET")->GetNoCache());
}

// A lone CR ends no line for the GO rule, so a GO after one is body text;
// the model keeps the CR, and our script writes it as it stands, where a
// CR LF would make that GO end the batch.
TEST(MSSQLWrittenBodies, KeepTheirLoneCarriageReturns) {
  // Lone CRs sit inside the body, one before a GO. Only the LF before the second GO ends the
  // batch.
  const std::string script =
      "CREATE PROCEDURE dbo.P AS\rSELECT 1\rGO\rSELECT 2\nGO\nCREATE TABLE dbo.T (a int)\nGO\n";
  auto parse = [](const std::string& text, TDBStructure& into) {
    TObjs& objs = *into.GetObjs();
    objs.SetServerType(TDatabaseType::dbMSSQL);
    TMSSQLParser parser(nullptr);
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    parser.SetObjs(&objs);
    // Script mode with ParseText on the text exactly as given: no line-end change and no
    // AfterParse.
    parser.BodyMode = false;
    parser.SetSource(text);
    parser.ParseText();
    return test::DumpMessages(parser.Messages());
  };
  TDBStructure first;
  ASSERT_EQ(parse(script, first), "");
  TObjs& a = *first.GetObjs();
  ASSERT_NE(a.FindProcedure("DBO.P"), nullptr);
  // The body runs on through "SELECT 2", its lone CRs and the GO after one kept as they stand.
  EXPECT_EQ(a.FindProcedure("DBO.P")->GetText(), "AS\rSELECT 1\rGO\rSELECT 2");
  std::vector<std::string> lines;
  a.GetScript(lines);
  // The written script goes through the same parse, so a lone CR the writer turned into CR LF
  // would cut the body at its GO.
  const std::string written = JoinLines(lines);
  TDBStructure second;
  ASSERT_EQ(parse(written, second), "") << written;
  TObjs& b = *second.GetObjs();
  ASSERT_NE(b.FindProcedure("DBO.P"), nullptr) << written;
  EXPECT_EQ(b.FindProcedure("DBO.P")->GetText(), a.FindProcedure("DBO.P")->GetText()) << written;
  EXPECT_EQ(test::DumpModel(b), test::DumpModel(a)) << written;
}

// In a script the data statements are passed over, each reported with its
// own code; a CREATE among the passed tokens is named in the note, not read.
TEST_F(MSSQLParserTest, DataStatementsOfAScriptArePassedWithTheirCodes) {
  struct Case {
    const char* statement;
    int code;
    const char* note;
  };
  // clang-format off
  const Case cases[] = {
      {"INSERT INTO a VALUES (1)",  kStmtInsert, "INSERT statement passed over"},
      {"UPDATE a SET x = 1",        kStmtUpdate, "UPDATE statement passed over"},
      {"DELETE FROM a",             kStmtDelete, "DELETE statement passed over"},
      {"SELECT 1 AS one",           kStmtSelect, "SELECT statement passed over"},
      // MERGE is a plain word: the note names the token's kind.
      {"MERGE a USING b ON 1 = 1",  kStmtObject, "<Ident> statement passed over"},
      {"WITH c AS (SELECT 1 AS x) SELECT x FROM c", kStmtObject, "WITH statement passed over"},
      {"(SELECT 1 AS one)",         kStmtObject, "Query passed over"},
      {"DECLARE @x int = 1",        kStmtObject, "DECLARE statement passed over"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    parser.Messages().Clear();
    std::vector<int> codes;
    // Only the statement code is recorded; every other argument is ignored.
    parser.OnStatement = [&](TObject*, const std::string&, std::uint8_t code, int&,
                             const std::string&, std::uint8_t, std::uint8_t,
                             const std::string&) { codes.push_back(code); };
    // The CREATE TABLE shares the batch with the data statement, so it falls among the passed
    // tokens.
    ParseScriptText(std::string(c.statement) + " CREATE TABLE t (a int)\nGO\n");
    // Exactly one report per case, so the passed CREATE is never reported as a statement of its
    // own.
    EXPECT_EQ(codes, std::vector<int>{c.code});
    // The note names the passed CREATE with its name upper-cased, as "CREATE TABLE T".
    EXPECT_NE(Messages().find(std::string(c.note) + " (CREATE TABLE T not read)"),
              std::string::npos)
        << Messages();
    // Nothing of the passed CREATE reaches the collection.
    EXPECT_EQ(Objs().FindTable("DBO.T"), nullptr);
  }
}

TEST_F(MSSQLParserTest, StatementsAreReported) {
  struct TReport {
    int Code, Action, Kind;
    std::string Name;
  };
  std::vector<TReport> reports;
  parser.OnStatement = [&](TObject*, const std::string&, std::uint8_t code, int&,
                           const std::string&, std::uint8_t action, std::uint8_t kind,
                           const std::string& name) {
    // The callback fires once per reported statement, in script order.
    reports.push_back({code, action, kind, name});
  };
  ParseScriptText(
      "USE Shop\nGO\nCREATE TABLE t (a int)\nGO\nDROP TABLE a, b\nGO\n"
      "ALTER PROCEDURE p AS SELECT 1\nGO\nIF 1 = 1 CREATE VIEW v AS SELECT 1 AS one\nGO\n");
  // Five statements give five reports: DROP TABLE a, b gives one, named after its last table, B.
  ASSERT_EQ(reports.size(), 5u);
  // USE reports code 0 and the database's name.
  EXPECT_EQ(reports[0].Code, 0);
  EXPECT_EQ(reports[0].Name, "SHOP");
  EXPECT_EQ(reports[1].Name, "T");
  // CREATE TABLE reports action 1, the same action the ALTER of an absent procedure gets in
  // reports[3].
  EXPECT_EQ(reports[1].Action, 1);
  EXPECT_EQ(reports[2].Name, "B");
  EXPECT_EQ(reports[2].Action, 3);
  EXPECT_EQ(reports[2].Kind, static_cast<int>(TDbObject::dboTable));
  // An ALTER of an absent procedure makes it and counts as a create.
  EXPECT_EQ(reports[3].Action, 1);
  EXPECT_NE(Objs().FindProcedure("DBO.P"), nullptr);
  // The statement under IF is reported once.
  EXPECT_EQ(reports[4].Name, "V");
}

TEST_F(MSSQLParserTest, ExecuteSqlTextIsReadByTheNestedParser) {
  ParseScriptText(
      "EXEC sp_executesql N'CREATE TABLE dbo.Inner1 (a int)'\nGO\n"
      "EXEC sys.sp_executesql @statement = N'CREATE VIEW dbo.V1 AS SELECT ''x'' AS s'\nGO\n"
      "EXEC sp_executesql N'CREATE TABLE dbo.Broken (a'\nGO\n");
  // The sp_executesql text is parsed, and its table lands in this collection.
  EXPECT_NE(Objs().FindTable("DBO.INNER1"), nullptr);
  ASSERT_NE(Objs().FindView("DBO.V1"), nullptr);
  // The doubled quotes of the N'' text are single in the stored view body.
  EXPECT_EQ(Objs().FindView("DBO.V1")->GetText(), "SELECT 'x' AS s");
  // The nested parser reports into this one.
  EXPECT_NE(Messages().find("error"), std::string::npos) << Messages();
}

// ------------------------------------------------------------- golden shop

// The shop fixture written by our own MS SQL writer parses back into the
// objects it came from, as far as MS SQL has them (the fixture also holds
// Firebird-only kinds and bodies, which the parser reports).
TEST(MSSQLGoldenShop, ParsesBackIntoTheFixture) {
  TDBStructure expected;
  test::TShopFixture shop(*expected.GetObjs());
  // Built for MS SQL, the fixture is written out by the collection's own script writer.
  shop.Build(TDatabaseType::dbMSSQL);
  std::vector<std::string> lines;
  expected.GetObjs()->GetScript(lines);

  TDBStructure parsed;
  TObjs& objs = *parsed.GetObjs();
  objs.SetServerType(TDatabaseType::dbMSSQL);
  TMSSQLParser parser(nullptr);
  parser.OnErrorMessage = [](TObject*, const std::string&) {};
  // The writer's lines go straight to ParseScript, with no file in between.
  parser.ParseScript(lines, &objs);

  test::TModelDumpOptions opts;
  // Edges are left out of every per-object comparison.
  opts.Dependencies = false;
  TObjs& want = *expected.GetObjs();
  // An ASSERT in this lambda returns from the lambda only, so a missing object fails without
  // ending the test.
  auto same = [&](TDbObj* w, TDbObj* got, const std::string& what) {
    ASSERT_NE(got, nullptr) << what;
    EXPECT_EQ(test::DumpObject(*got, opts), test::DumpObject(*w, opts)) << what;
  };
  same(want.FindSchema("APP"), objs.FindSchema("APP"), "schema");
  for (const char* t : {"APP.CUSTOMERS", "APP.ORDERS"}) {
    TTblData* w = want.FindTable(t);
    TTblData* got = objs.FindTable(t);
    ASSERT_NE(got, nullptr) << t;
    // Column by column: the table's own flags (quoted identifiers, owner)
    // are the writer's SET lines and comments, not statements.
    ASSERT_EQ(got->Fields.Count(), w->Fields.Count()) << t;
    // Compared field by field, in the fixture's column order.
    for (int i = 0; i < w->Fields.Count(); ++i)
      EXPECT_EQ(test::DumpField(*got->Fields.Object(i), opts),
                test::DumpField(*w->Fields.Object(i), opts))
          << t << "." << w->Fields.Name(i);
    EXPECT_EQ(got->GetDescription(), w->GetDescription()) << t;
  }
  for (int i = 0; i < want.Constraints.Count(); ++i) {
    TCtrData* w = want.Constraints.Object(i);
    TCtrData* got = objs.FindConstraint(w->GetKeyName());
    // The fixture leaves a foreign key's referenced schema to the writer,
    // which names the constraint's own; the parser reads it as written.
    if (got && w->GetRefSchema().empty() && got->GetRefSchema() == got->GetParentName())
      got->SetRefSchemaName("");
    same(w, got, w->GetKeyName());
  }
  for (int i = 0; i < want.Indices.Count(); ++i) {
    TIdxData* w = want.Indices.Object(i);
    same(w, objs.FindIndex(w->GetKeyName()), w->GetKeyName());
  }
  TViwData* v = objs.FindView("APP.V_BIG_ORDERS");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetText(), want.FindView("APP.V_BIG_ORDERS")->GetText());
  EXPECT_EQ(v->GetDescription(), "Orders worth a look");
  EXPECT_EQ(v->Columns.Count(), 2);
  // Grants: the same privileges, objects and grantees.
  ASSERT_EQ(objs.Grants.Count(), want.Grants.Count());
  // Grants are matched by position, so the parse must keep the writer's order.
  for (int i = 0; i < want.Grants.Count(); ++i) {
    TGntData* w = want.Grants.Object(i);
    TGntData* got = objs.Grants.Object(i);
    EXPECT_EQ(got->ObjectName, w->ObjectName);
    EXPECT_EQ(got->ObjectKind, w->ObjectKind) << w->ObjectName;
    EXPECT_EQ(got->Grantee, w->Grantee);
    EXPECT_EQ(got->Privileges, w->Privileges) << w->ObjectName;
  }
}

// A script that makes an object and drops it again gives the model of the
// script that never made it: the object goes with what belongs to it, and
// nothing else goes.
// The model dump a script leaves, and its messages.
std::string EndStateOf(const std::string& script, std::string& messages) {
  // Each call parses into a structure and parser of its own, so every script is read from an empty
  // collection.
  TDBStructure structure;
  TObjs& objs = *structure.GetObjs();
  objs.SetServerType(TDatabaseType::dbMSSQL);
  TMSSQLParser parser(nullptr);
  parser.OnErrorMessage = [](TObject*, const std::string&) {};
  parser.ParseScript(SplitLines(script), &objs);
  // Messages come back through the parameter; the dump is the result.
  messages = test::DumpMessages(parser.Messages());
  return test::DumpModel(objs);
}

TEST(MSSQLParserEndState, WhatIsDroppedIsGoneWithWhatBelongsToIt) {
  const std::string keep =
      "CREATE SCHEMA s\nGO\n"
      "CREATE TABLE dbo.Keep (Id int NOT NULL CONSTRAINT PK_Keep PRIMARY KEY, A int, B int)\nGO\n"
      "CREATE TABLE s.T (Id int NOT NULL CONSTRAINT PK_ST PRIMARY KEY)\nGO\n"
      "GRANT SELECT ON dbo.Keep TO public\nGO\n";
  struct Case {
    const char* name;
    const char* made;     // after `keep`
    const char* then;     // after `made`
    const char* instead;  // after `keep`, the model `then` must leave
  };
  // In "columns altered", ALTER COLUMN Id bigint keeps the identity, and ADD SPARSE leaves the
  // dump as the direct CREATE gives it. In "renames", the database rename changes nothing in the
  // dump, and sp_rename is also read at the start of a batch without EXEC.
  const Case cases[] = {
      {"a table with its keys, index, trigger and grant",
       "CREATE TABLE dbo.T (Id int NOT NULL CONSTRAINT PK_T PRIMARY KEY,\n"
       "  K int CONSTRAINT FK_T_Keep REFERENCES dbo.Keep (Id), C int DEFAULT 0 CHECK (C > 0))\nGO\n"
       "CREATE INDEX IX_T ON dbo.T (K)\nGO\n"
       "CREATE TRIGGER dbo.TR_T ON dbo.T AFTER INSERT AS RETURN\nGO\n"
       "GRANT SELECT ON dbo.T TO public\nGO\n",
       "DROP TABLE dbo.T\nGO\n", ""},
      {"a table named without its schema, beside one of another schema",
       "CREATE TABLE dbo.T (Id int NOT NULL CONSTRAINT PK_T PRIMARY KEY)\nGO\n",
       "IF OBJECT_ID('T') IS NOT NULL DROP TABLE T;\n", ""},
      {"a view with its index",
       "CREATE VIEW dbo.V WITH SCHEMABINDING AS SELECT Id FROM dbo.Keep\nGO\n"
       "CREATE UNIQUE CLUSTERED INDEX IX_V ON dbo.V (Id)\nGO\n",
       "DROP VIEW IF EXISTS dbo.V\nGO\n", ""},
      {"routines with their grants",
       "CREATE PROCEDURE dbo.P AS RETURN\nGO\nGRANT EXECUTE ON dbo.P TO public\nGO\n"
       "CREATE FUNCTION dbo.F () RETURNS int AS BEGIN RETURN 1 END\nGO\n",
       "DROP PROCEDURE dbo.P\nGO\nDROP FUNCTION IF EXISTS dbo.F\nGO\n", ""},
      {"a trigger, indices by both forms",
       "CREATE TRIGGER dbo.TR ON dbo.Keep AFTER UPDATE AS RETURN\nGO\n"
       "CREATE INDEX IX_A ON dbo.Keep (A)\nGO\nCREATE INDEX IX_B ON dbo.Keep (B)\nGO\n",
       "DROP TRIGGER dbo.TR\nGO\nDROP INDEX IX_A ON dbo.Keep\nGO\nDROP INDEX Keep.IX_B\nGO\n", ""},
      {"a type, a sequence, a rule, a default and a schema",
       "CREATE TYPE dbo.Money2 FROM decimal(18, 2) NOT NULL\nGO\n"
       "CREATE SEQUENCE dbo.Seq START WITH 1\nGO\nCREATE RULE R AS @x > 0\nGO\n"
       "CREATE DEFAULT D AS 0\nGO\nCREATE SCHEMA gone\nGO\n",
       "DROP TYPE dbo.Money2\nGO\nDROP SEQUENCE dbo.Seq\nGO\nDROP RULE R\nGO\n"
       "DROP DEFAULT D\nGO\nDROP SCHEMA gone\nGO\n",
       ""},
      {"columns and constraints of a table",
       "ALTER TABLE dbo.Keep ADD C int NULL, D int NULL\nGO\n"
       "ALTER TABLE dbo.Keep ADD CONSTRAINT CK_Keep CHECK (A > 0), CONSTRAINT UQ_Keep UNIQUE (B)\n"
       "GO\n",
       "ALTER TABLE dbo.Keep DROP CONSTRAINT IF EXISTS CK_Keep, COLUMN C, D\nGO\n"
       "ALTER TABLE dbo.Keep DROP UQ_Keep\nGO\n",
       ""},
      {"columns altered",
       "CREATE TABLE dbo.T (Id int IDENTITY NOT NULL, A varchar(10) COLLATE Latin1_General_BIN\n"
       "  NOT NULL, B int)\nGO\n",
       "ALTER TABLE dbo.T ALTER COLUMN A nvarchar(20) NULL\nGO\n"
       "ALTER TABLE dbo.T ALTER COLUMN B decimal(12, 2) NOT NULL\nGO\n"
       "ALTER TABLE dbo.T ALTER COLUMN Id bigint\nGO\n"
       "ALTER TABLE dbo.T ALTER COLUMN B ADD SPARSE\nGO\n",
       "CREATE TABLE dbo.T (Id bigint IDENTITY NOT NULL, A nvarchar(20) NULL,\n"
       "  B decimal(12, 2) NOT NULL)\nGO\n"},
      {"a key dropped and added again with another rule",
       "CREATE TABLE dbo.T (Id int NOT NULL, K int CONSTRAINT FK_T REFERENCES dbo.Keep (Id))\n"
       "GO\n",
       "ALTER TABLE dbo.T DROP CONSTRAINT FK_T\nGO\n"
       "ALTER TABLE dbo.T ADD CONSTRAINT FK_T FOREIGN KEY (K) REFERENCES dbo.Keep (Id)\n"
       "  ON DELETE CASCADE\nGO\n",
       "CREATE TABLE dbo.T (Id int NOT NULL, K int CONSTRAINT FK_T REFERENCES dbo.Keep (Id)\n"
       "  ON DELETE CASCADE)\nGO\n"},
      {"a routine, view and trigger altered",
       "CREATE PROCEDURE dbo.P @a int AS SELECT A FROM dbo.Keep\nGO\n"
       "GRANT EXECUTE ON dbo.P TO public\nGO\n"
       "CREATE VIEW dbo.V AS SELECT A FROM dbo.Keep\nGO\n"
       "CREATE TRIGGER dbo.TR ON dbo.Keep AFTER INSERT AS RETURN\nGO\n",
       "ALTER PROCEDURE dbo.P @b nvarchar(10) OUTPUT WITH RECOMPILE AS SELECT Id FROM s.T\nGO\n"
       "CREATE OR ALTER VIEW dbo.V AS SELECT Id FROM s.T\nGO\n"
       "CREATE OR ALTER TRIGGER dbo.TR ON dbo.Keep AFTER DELETE AS RETURN\nGO\n",
       "CREATE PROCEDURE dbo.P @b nvarchar(10) OUTPUT WITH RECOMPILE AS SELECT Id FROM s.T\nGO\n"
       "GRANT EXECUTE ON dbo.P TO public\nGO\n"
       "CREATE VIEW dbo.V AS SELECT Id FROM s.T\nGO\n"
       "CREATE TRIGGER dbo.TR ON dbo.Keep AFTER DELETE AS RETURN\nGO\n"},
      // The view that calls the function links the new one; the dropped
      // procedure's grant goes with it.
      {"a function altered, a procedure dropped and created anew",
       "CREATE FUNCTION dbo.F () RETURNS int AS BEGIN RETURN 1 END\nGO\n"
       "CREATE VIEW dbo.V AS SELECT dbo.F() AS x FROM dbo.Keep\nGO\n"
       "CREATE PROCEDURE dbo.P AS SELECT A FROM dbo.Keep\nGO\nGRANT EXECUTE ON dbo.P TO public\nGO\n",
       "ALTER FUNCTION dbo.F () RETURNS bigint AS BEGIN RETURN (SELECT COUNT(*) FROM s.T) END\nGO\n"
       "DROP PROCEDURE dbo.P\nGO\nCREATE PROCEDURE dbo.P @a int AS SELECT Id FROM s.T\nGO\n",
       "CREATE FUNCTION dbo.F () RETURNS bigint AS BEGIN RETURN (SELECT COUNT(*) FROM s.T) END\nGO\n"
       "CREATE VIEW dbo.V AS SELECT dbo.F() AS x FROM dbo.Keep\nGO\n"
       "CREATE PROCEDURE dbo.P @a int AS SELECT Id FROM s.T\nGO\n"},
      {"renames by sp_rename",
       "CREATE TABLE dbo.Old (Id int NOT NULL CONSTRAINT PK_Old PRIMARY KEY CHECK (Id > 0),\n"
       "  Nm int UNIQUE)\nGO\n"
       "CREATE INDEX IX_Old ON dbo.Old (Nm)\nGO\n"
       "CREATE TABLE dbo.Ref (R int REFERENCES dbo.Old (Nm))\nGO\n"
       "CREATE PROCEDURE dbo.P1 AS RETURN\nGO\nGRANT EXECUTE ON dbo.P1 TO public\nGO\n"
       "GRANT SELECT ON dbo.Old TO public\nGO\n",
       "EXEC sp_rename 'dbo.Old.Nm', 'Name', 'COLUMN'\nGO\n"
       "EXEC sp_rename 'dbo.Old.IX_Old', 'IX_New', 'INDEX'\nGO\n"
       "EXEC sp_rename 'dbo.PK_Old', 'PK_New'\nGO\n"
       "sp_rename 'dbo.Old', 'New'\nGO\n"
       "EXEC sp_rename 'Shop', 'Shop2', 'DATABASE'\nGO\n"
       "EXEC sp_rename 'dbo.P1', 'P2'\nGO\n",
       "CREATE TABLE dbo.New (Id int NOT NULL CONSTRAINT PK_New PRIMARY KEY CHECK (Id > 0),\n"
       "  Name int UNIQUE)\nGO\n"
       "CREATE INDEX IX_New ON dbo.New (Name)\nGO\n"
       "CREATE TABLE dbo.Ref (R int REFERENCES dbo.New (Name))\nGO\n"
       "CREATE PROCEDURE dbo.P2 AS RETURN\nGO\nGRANT EXECUTE ON dbo.P2 TO public\nGO\n"
       "GRANT SELECT ON dbo.New TO public\nGO\n"},
  };
  // The dump and the messages together, so a note or error on one side only is a difference too.
  auto model = [](const std::string& script) {
    std::string messages;
    const std::string dump = EndStateOf(script, messages);
    return dump + messages;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sides start with keep, so its objects must be untouched by what made and then did.
    EXPECT_EQ(model(keep + c.made + c.then), model(keep + c.instead));
  }
}

// A second plain CREATE of what the script made is refused by the server
// (or stands under a guard that does not run it): the first definition
// stays, and the second is named in a note, never dropped without a word.
TEST(MSSQLParserEndState, ASecondCreateLeavesTheFirstWithANote) {
  const char* const first =
      "CREATE SCHEMA s\nGO\n"
      "CREATE TABLE dbo.T (Id int NOT NULL CONSTRAINT PK_T PRIMARY KEY, A int)\nGO\n"
      "CREATE INDEX IX_T ON dbo.T (A)\nGO\n"
      "CREATE VIEW dbo.V AS SELECT Id FROM dbo.T\nGO\n"
      "CREATE PROCEDURE dbo.P AS SELECT 1\nGO\n"
      "CREATE TRIGGER dbo.TR ON dbo.T AFTER INSERT AS RETURN\nGO\n"
      "CREATE TYPE dbo.D FROM int\nGO\nCREATE SEQUENCE dbo.S START WITH 1\nGO\n"
      "CREATE RULE R AS @x > 0\nGO\nCREATE DEFAULT DF AS 0\nGO\n";
  const char* const second =
      "CREATE SCHEMA s\nGO\n"
      "IF OBJECT_ID('dbo.T') IS NULL CREATE TABLE dbo.T (Other int CONSTRAINT CK_T CHECK (Other > 0))\n"
      "GO\n"
      "ALTER TABLE dbo.T ADD CONSTRAINT PK_T PRIMARY KEY (A)\nGO\n"
      "CREATE INDEX IX_T ON dbo.T (Id)\nGO\n"
      "CREATE VIEW dbo.V AS SELECT A FROM dbo.T\nGO\n"
      "CREATE PROCEDURE dbo.P AS SELECT 2\nGO\n"
      "CREATE TRIGGER dbo.TR ON dbo.T AFTER DELETE AS RETURN\nGO\n"
      "CREATE TYPE dbo.D FROM bigint\nGO\nCREATE SEQUENCE dbo.S START WITH 5\nGO\n"
      "CREATE RULE R AS @x > 1\nGO\nCREATE DEFAULT DF AS 1\nGO\n";
  std::string once, twice;
  const std::string model = EndStateOf(first, once);
  // The second set of CREATEs must leave the first model as it was.
  EXPECT_EQ(EndStateOf(std::string(first) + second, twice), model);
  EXPECT_EQ(once, "");
  // schema, table, key, index, view, procedure, trigger, type, sequence,
  // rule, default.
  int notes = 0;
  // Each match is counted and the search restarts one character further on, so every note is
  // counted once.
  for (std::size_t at = twice.find("is defined already"); at != std::string::npos;
       at = twice.find("is defined already", at + 1))
    ++notes;
  // Eleven notes, one per kind named in the comment above; the table's CREATE under IF counts as
  // well.
  EXPECT_EQ(notes, 11) << twice;
  // The repeated CREATEs give notes only, no error.
  EXPECT_EQ(twice.find("error"), std::string::npos) << twice;
}

// ALTER VIEW and ALTER INDEX are no forms of this grammar: each is an
// error that changes nothing, and the statement after it is read.
TEST(MSSQLParserEndState, AlterViewAndAlterIndexStayErrors) {
  const std::string made =
      "CREATE TABLE dbo.T (Id int, A int)\nGO\nCREATE INDEX IX_T ON dbo.T (A)\nGO\n"
      "CREATE VIEW dbo.V AS SELECT Id FROM dbo.T\nGO\n";
  const std::string after = "CREATE TABLE dbo.After (a int)\nGO\n";
  std::string none;
  // The model without any ALTER, which every case must equal.
  const std::string model = EndStateOf(made + after, none);
  for (const char* alter :
       {"ALTER VIEW dbo.V AS SELECT A FROM dbo.T\nGO\n", "ALTER INDEX IX_T ON dbo.T REBUILD\nGO\n",
        "ALTER INDEX ALL ON dbo.T DISABLE\nGO\n"}) {
    SCOPED_TRACE(alter);
    std::string messages;
    EXPECT_EQ(EndStateOf(made + alter + after, messages), model);
    EXPECT_TRUE(StartsWith(messages, "error 7:7 Unknown/Invalid ALTER-statement\n")) << messages;
  }
}

}  // namespace
}  // namespace qor
