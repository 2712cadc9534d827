// The InterBase/Firebird parser's scanner rules, its version handling, the
// script statements (SET TERM, SET GENERATOR, INPUT) and its recovery.
// Whole statements with their models are in the corpus (tests/data/sql/ib).
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Gnr.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "tests/parsers/ib/qorIBParserFixture.h"
#include "tests/support/qorModelDump.h"
#include "tests/support/qorTestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qor::test {
namespace {

using V = TIBSQLServerVersionType;

// The tokens of `text`: kind, and the text that matters for the kind.
std::vector<std::string> Tokens(TIbParse& p, const std::string& text, int dialect = 3) {
  // The dialect lives in the collection's server options and is set before SetSource, so each call
  // scans under the dialect it is given even when one TIbParse is reused, as the double-quote test
  // does.
  p.objs.IBServerOptions.SQLDialect = static_cast<TIBSQLDialectType>(dialect);
  p.parser->SetSource(text);
  std::vector<std::string> out;
  // At most 100 tokens are read, so a scanner that never reports EOFKind ends here and fails the
  // comparison instead of hanging the test.
  for (int guard = 0; guard < 100; ++guard) {
    p.parser->NextToken();
    const TTokenKind k = p.parser->TokenKind();
    if (k == tk::EOFKind) break;
    // Each entry starts with the numeric token kind; the branches below append only the parts that
    // kind carries.
    std::string s = std::to_string(k);
    // IdentText is what is compared for names: unquoted words come back upper-cased, so "a" reads
    // as "1 A", while a dialect 3 quoted name keeps its case and spaces.
    if (k == tk::Ident || k == ibk::CharsetIntroducer) s += " " + p.parser->IdentText();
    // Integers show both the value and the scanned text, so a case can tell a literal whose digits
    // are kept but whose value became 0, as with 17 hex digits, from a clean parse.
    if (k == tk::Integer)
      s += " " + std::to_string(p.parser->IntValue()) + " " + p.parser->TokenText();
    // String bytes are written as unsigned decimals, each followed by a dot, so binary strings
    // compare exactly: X'0aFF' yields the bytes 0x0A and 0xFF, written "10.255.".
    if (k == tk::String) {
      s += " ";
      for (unsigned char c : p.parser->TokenText()) s += std::to_string(c) + ".";
    }
    out.push_back(s);
  }
  return out;
}

// One scanner case: the server version, the text, the exact token list Tokens returns, and how
// many errors the parse must report.
struct ScanCase {
  const char* name;
  V version;
  const char* text;
  std::vector<std::string> tokens;
  int errors;
};

// Worked values: 0x1F gives value 31 with text "1F"; ten F digits give 2^40 - 1 = 1099511627775;
// sixteen F digits fill 64 bits and read as -1. Before Firebird 2.5 the same "0x1F" splits into
// the integer 0 and the name X1F.
TEST(IbScanner, VersionRulesForNumbersLiteralsAndWords) {
  // clang-format off
  const ScanCase cases[] = {
      {"hex number", V::st_Firebird_25, "0x1F", {"4 31 1F"}, 0},
      {"no hex before 2.5", V::st_Firebird_20, "0x1F", {"4 0 0", "1 X1F"}, 0},
      {"hex beyond 32 bits is kept", V::st_Firebird_30, "0xFFFFFFFFFF",
       {"4 1099511627775 FFFFFFFFFF"}, 0},
      {"16 hex digits are two's complement", V::st_Firebird_30, "0xFFFFFFFFFFFFFFFF",
       {"4 -1 FFFFFFFFFFFFFFFF"}, 0},
      {"17 hex digits are an error, never 0 silently", V::st_Firebird_30,
       "0x1FFFFFFFFFFFFFFFF", {"4 0 1FFFFFFFFFFFFFFFF"}, 1},
      {"0x without digits", V::st_Firebird_25, "0x;", {"4 0 ", "12"}, 1},
      {"binary string", V::st_Firebird_25, "X'0aFF'", {"3 10.255."}, 0},
      {"binary string, odd digit count", V::st_Firebird_25, "x'ABC'", {"3 "}, 1},
      {"binary string, not hex", V::st_Firebird_25, "X'ZZ'", {"3 "}, 1},
      {"binary string, unterminated at the end", V::st_Firebird_25, "X'AB", {"3 171."}, 1},
      {"assignment", V::st_Firebird_25, "a := 1", {"1 A", "116", "4 1 1"}, 0},
      {"no assignment before 2.5", V::st_Firebird_21, ":=", {"16", "14"}, 0},
      {"introducer", V::st_Firebird_25, "_utf8 'x'", {"44 _UTF8", "3 120."}, 0},
      {"words 2.5 leaves free are names", V::st_Firebird_25, "CASCADE ACTION KEY",
       {"1 CASCADE", "1 ACTION", "129"}, 0},
      {"words 3.0 leaves free are names", V::st_Firebird_30, "KEY COMPUTED SUB_TYPE work",
       {"1 KEY", "1 COMPUTED", "1 SUB_TYPE", "1 WORK"}, 0},
      {"InterBase 2020 keeps every word", V::st_InterBase_2020, "KEY CASCADE",
       {"129", "54"}, 0},
  };
  // clang-format on
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh TIbParse per case, so neither errors nor version settings carry from one case to the
    // next.
    TIbParse p(c.version);
    EXPECT_EQ(Tokens(p, c.text), c.tokens);
    // FirstError is printed on failure so a wrong count shows which message was raised.
    EXPECT_EQ(p.Errors(), c.errors) << p.FirstError();
  }
}

TEST(IbScanner, DoubleQuotesAreNamesInDialect3Only) {
  TIbParse p;
  // In dialect 3 the double-quoted text is an identifier whose IdentText keeps "My Table" as
  // written.
  EXPECT_EQ(Tokens(p, "\"My Table\"", 3), (std::vector<std::string>{"1 My Table"}));
  // Dialect 1 makes the same text a string token; only the kind prefix is compared, not its byte
  // list.
  EXPECT_EQ(Tokens(p, "\"My Table\"", 1).front().substr(0, 2), "3 ");
}

TEST(IbParser, FormatNameQuotesItsArgumentAsTheDialectNeeds) {
  // clang-format off
  struct Case {
    int dialect;
    const char* name;
    const char* expected;
  } const cases[] = {
      {3, "NAME", "NAME"},
      {3, "Name", "\"Name\""},
      {3, "SELECT", "\"SELECT\""},
      {3, "A\"B", "\"A\"\"B\""},
      {1, "Name", "Name"},
  };
  // clang-format on
  TIbParse p;
  // One parser serves every case: a source is set and one token read once, and only the dialect
  // changes between FormatName calls.
  p.parser->SetSource("OTHER_WORD");
  p.parser->NextToken();
  for (const Case& c : cases) {
    // FormatName reads the dialect at each call, so setting it here is enough to switch quoting
    // rules between cases.
    p.objs.IBServerOptions.SQLDialect = static_cast<TIBSQLDialectType>(c.dialect);
    // In dialect 3 a plain upper-case name stays bare, while mixed case, a reserved word or an
    // embedded quote is wrapped with the quote doubled: A"B becomes "A""B". Dialect 1 leaves Name
    // unquoted.
    EXPECT_EQ(p.parser->FormatName(c.name), c.expected) << c.name;
  }
}

// ALTER CHARACTER SET ... SET DEFAULT COLLATION leaves the script's last
// default of each set, in set order; the set's own collation is no change.
TEST(IbParser, CharacterSetDefaultsAreTheScriptsLast) {
  TIbParse p;
  p.Run(
      "SET SQL DIALECT 3;\n"
      "ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE;\n"
      "ALTER CHARACTER SET ISO8859_1 SET DEFAULT COLLATION PT_BR;\n"
      "ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION \"Nums\";\n"
      "ALTER CHARACTER SET WIN1252 SET DEFAULT COLLATION WIN_PTBR;\n"
      "ALTER CHARACTER SET WIN1252 SET DEFAULT COLLATION WIN1252;\n");
  EXPECT_EQ(p.Errors(), 0) << p.FirstError();
  using TDefaults = std::vector<std::pair<std::string, std::string>>;
  // Traced: UTF8 is set to UNICODE and then to "Nums", so the later quoted name wins with its
  // case; WIN1252 ends on WIN1252, its own collation, so the earlier WIN_PTBR is dropped and that
  // set has no entry.
  EXPECT_EQ(p.objs.IBServerOptions.IBDatabaseOptions.DefaultCollations,
            (TDefaults{{"ISO8859_1", "PT_BR"}, {"UTF8", "Nums"}}));
  TIbParse bad;
  // Without DEFAULT the clause is an error, and nothing is recorded for UTF8.
  bad.Run("ALTER CHARACTER SET UTF8 SET COLLATION UNICODE;\n");
  EXPECT_EQ(bad.Errors(), 1);
  EXPECT_TRUE(bad.objs.IBServerOptions.IBDatabaseOptions.DefaultCollations.empty());
}

// The words each version leaves free are still read where the grammar
// wants them: keys, actions, computed columns, blob clauses, COMMIT WORK.
TEST(IbParser, DemotedWordsAreReadAsTheWordsTheGrammarWants) {
  // Every word under test sits in one script: KEY in both key clauses, CASCADE and NO ACTION as
  // rules, COMPUTED BY, SUB_TYPE in a blob, and WORK after COMMIT.
  const std::string script =
      "CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY);\n"
      "CREATE TABLE C (A INTEGER NOT NULL,\n"
      "  B INTEGER REFERENCES P (ID) ON DELETE CASCADE ON UPDATE NO ACTION,\n"
      "  D COMPUTED BY (A + 1), E BLOB SUB_TYPE 1 SEGMENT SIZE 80,\n"
      "  CONSTRAINT FK_C FOREIGN KEY (A) REFERENCES P (ID) ON DELETE SET NULL);\n"
      "COMMIT WORK;\n";
  // The loop spans versions that keep these words reserved and ones that free them, so the grammar
  // must accept them in both states.
  for (V v : {V::st_InterBase_6x, V::st_FireBird_15, V::st_Firebird_20, V::st_Firebird_21,
              V::st_Firebird_25, V::st_Firebird_30, V::st_Firebird_40, V::st_InterBase_2020}) {
    SCOPED_TRACE(static_cast<int>(v));
    TIbParse p(v);
    p.Run(script);
    EXPECT_EQ(p.Errors(), 0) << p.FirstError();
    TTblData* c = p.objs.FindTable("C");
    ASSERT_NE(c, nullptr);
    // C has A, B, D and E; the named FOREIGN KEY adds no field, so D sits at index 2 and E at 3.
    ASSERT_EQ(c->Fields.Count(), 4);
    // The computed column keeps its expression text with its parentheses as written.
    EXPECT_EQ(c->Fields.Object(2)->GetText(), "(A + 1)");
    EXPECT_EQ(c->Fields.Object(3)->SubType, 1);
    // Constraints of the whole collection are counted, so P's inline PRIMARY KEY is the one key,
    // and B's inline REFERENCES plus FK_C are the two foreign keys.
    int fks = 0, pks = 0;
    for (int i = 0; i < p.objs.Constraints.Count(); ++i) {
      TCtrData* k = p.objs.Constraints.Object(i);
      if (k->GetConstraintType() == ct::PrimaryKey) ++pks;
      if (k->GetConstraintType() != ct::ForeignKey) continue;
      ++fks;
      const bool named = k->GetName() == "FK_C";
      // FK_C carries ON DELETE SET NULL and B's reference ON DELETE CASCADE; the stored rules are
      // expected as 4 and 2.
      EXPECT_EQ(k->DeleteRule, named ? 4 : 2);
      // NO ACTION said is kept apart from no rule: the engine stores them apart.
      EXPECT_EQ(k->UpdateRule, named ? 0 : 1);
    }
    EXPECT_EQ(fks, 2);
    EXPECT_EQ(pks, 1);
  }
}

TEST(IbParser, SetGeneratorKeepsSixtyFourBitsAndRefusesWhatDoesNotFit) {
  struct Case {
    const char* value;
    const char* expected;
    int errors;
  } const cases[] = {
      {"-5", "-5", 0},
      {"9000000000", "9000000000", 0},
      {"-9223372036854775807", "-9223372036854775807", 0},
      {"99999999999999999999", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TIbParse p;
    // G is made and added before the script runs, so SET GENERATOR has a target; AddObject returns
    // the stored pointer whose StartWith is read afterwards.
    auto g = std::make_unique<TGnrData>(&p.objs);
    g->SetName("G");
    TGnrData* gen = p.objs.AddObject(g, true);
    ASSERT_NE(gen, nullptr);
    // A table statement follows, so each case also checks that the parse goes on after SET
    // GENERATOR, failing or not.
    p.Run(std::string("SET GENERATOR G TO ") + c.value + ";\nCREATE TABLE AFTER_IT (A INTEGER);\n");
    // 9000000000 exceeds 32 bits and -9223372036854775807 is one above the 64-bit minimum, both
    // kept exactly; 99999999999999999999 is above 9223372036854775807, so StartWith stays empty
    // and one error is counted.
    EXPECT_EQ(gen->StartWith, c.expected);
    EXPECT_EQ(p.Errors(), c.errors) << p.FirstError();
    EXPECT_NE(p.objs.FindTable("AFTER_IT"), nullptr);
  }
}

TEST(IbParser, EachScriptStartsWithTheSemicolon) {
  TIbParse p;
  p.Run("SET TERM ^ ;\nCREATE TABLE A (X INTEGER)^\n");
  // The first run leaves "^" as the terminator.
  EXPECT_EQ(p.parser->Terminator(), "^");
  // The second script ends its statement with ";" and parses without error, so each Run begins
  // with the semicolon rather than the terminator the previous script left.
  p.Run("CREATE TABLE B (X INTEGER);\n");
  EXPECT_EQ(p.Errors(), 0) << p.FirstError();
  EXPECT_NE(p.objs.FindTable("B"), nullptr);
}

TEST(IbParser, ErrorsSkipToTheTerminatorAndNameTheirPlace) {
  TIbParse p;
  // Three statements: T fails inside B's DEFAULT, the second has no table name, and U is well
  // formed.
  p.Run(
      "CREATE TABLE T (A INTEGER, B INTEGER DEFAULT (1), C INTEGER);\n"
      "CREATE TABLE (A INTEGER);\n"
      "CREATE TABLE U (A INTEGER);\n");
  // One error per bad statement, where it went wrong.
  EXPECT_EQ(DumpMessages(p.parser->Messages()),
            "error 1:47 DEFAUT <value> error...\n"
            "note 1:47 Passed over to the next statement: (1), C INTEGER)\n"
            "error 2:15 Missing: <Ident> (<(>)\n"
            "note 2:15 Passed over to the next statement: (A INTEGER)\n");
  // errorEvents collects what the error event receives; only the first error of the run gets
  // there.
  ASSERT_EQ(p.errorEvents.size(), 1u) << "only the first error reaches the event";
  // The event text names the object and field being read when the error arose.
  EXPECT_NE(p.errorEvents[0].find("Table:T Field:B"), std::string::npos) << p.errorEvents[0];
  // T keeps what was read before the error; the nameless table is not added.
  ASSERT_NE(p.objs.FindTable("T"), nullptr);
  // T and U only: the table after the nameless one is still read, and the nameless one is never
  // added.
  EXPECT_EQ(p.objs.Tables.Count(), 2);
  EXPECT_NE(p.objs.FindTable("U"), nullptr);
}

// RETURNS PARAMETER names an argument by its place from 1; one naming
// none was kept, and our script wrote its result as no type at all ("?").
// Found by the round-trip fuzz target.
TEST(IbParser, ReturnsParameterNamesAnArgument) {
  struct Case {
    const char* number;
    bool ok;
  };
  // F has two arguments, CSTRING(10) and INTEGER, so only 1 and 2 name one; 0 and 3 are each one
  // error, and 2 parses clean.
  for (const Case& c : {Case{"0", false}, Case{"3", false}, Case{"2", true}}) {
    SCOPED_TRACE(c.number);
    TIbParse p;
    p.Run(std::string("DECLARE EXTERNAL FUNCTION F CSTRING(10), INTEGER RETURNS PARAMETER ") +
          c.number + " ENTRY_POINT 'fill' MODULE_NAME 'lib';\n");
    EXPECT_EQ(p.Errors(), c.ok ? 0 : 1) << DumpMessages(p.parser->Messages());
    // Only the failing cases check the wording of the message.
    if (c.ok) continue;
    EXPECT_NE(DumpMessages(p.parser->Messages())
                  .find(std::string("RETURNS PARAMETER ") + c.number + " names no argument of F"),
              std::string::npos);
  }
}

// One unreadable statement in the middle of a long script: one error, a
// note of what was passed over, and everything after it read as if the
// statement were not there, bodies included.
TEST(IbParser, OneBrokenStatementCostsOneErrorAndNothingAfterIt) {
  struct Case {
    const char* name;
    const char* broken;   // leaves the script with "^" as its terminator
    const char* skipped;  // the note's text; none when nothing is passed over
  };
  // Each broken text ends with "^" as the terminator, so the procedures that follow, written with
  // "^", read the same in every case.
  const Case cases[] = {
      {"a stray comma in a table", "CREATE TABLE BAD (A INTEGER,, B INTEGER);\nSET TERM ^ ;\n",
       ", B INTEGER)"},
      {"an unknown statement", "FROBNICATE THIS\n  AND THAT;\nSET TERM ^ ;\n",
       "FROBNICATE THIS ..."},
      {"SET TERM without its own terminator", "SET TERM ^\n", nullptr},
      {"a bad statement in a body", "SET TERM ^ ;\nCREATE PROCEDURE BAD AS BEGIN X = ; END^\n",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // bodies=true makes the parser read procedure bodies, which the P1 text and P2 dependency
    // checks need.
    TIbParse p(V::st_Firebird_30, /*bodies=*/true);
    p.Run(std::string("CREATE TABLE T1 (A INTEGER);\n") + c.broken +
          "CREATE PROCEDURE P1 AS DECLARE X INTEGER; BEGIN X = 1; X = 2; END^\n"
          "CREATE PROCEDURE P2 AS BEGIN DELETE FROM T1; END^\n"
          "SET TERM ; ^\n"
          "CREATE TABLE T2 (A INTEGER);\n");
    const std::string messages = DumpMessages(p.parser->Messages());
    EXPECT_EQ(p.Errors(), 1) << messages;
    // A note of what was passed over must appear exactly when a skipped text is given: the SET
    // TERM case and the body case pass nothing over.
    EXPECT_EQ(messages.find("Passed over") != std::string::npos, c.skipped != nullptr) << messages;
    if (c.skipped) {
      EXPECT_NE(messages.find(std::string("Passed over to the next statement: ") + c.skipped),
                std::string::npos)
          << messages;
    }
    ASSERT_NE(p.objs.FindProcedure("P1"), nullptr) << messages;
    // The body text runs from after AS up to the terminator, without it.
    EXPECT_EQ(p.objs.FindProcedure("P1")->GetText(), "DECLARE X INTEGER; BEGIN X = 1; X = 2; END");
    ASSERT_NE(p.objs.FindProcedure("P2"), nullptr) << messages;
    // P2's DELETE FROM T1 must become a dependency, showing that its body was read after the
    // error.
    EXPECT_NE(DumpObject(*p.objs.FindProcedure("P2")).find("depends: table T1"), std::string::npos);
    EXPECT_NE(p.objs.FindTable("T2"), nullptr) << messages;
    // The closing SET TERM ; ^ must have taken effect, so the terminator is back to ";".
    EXPECT_EQ(p.parser->Terminator(), ";");
  }
}

// Both header orders the engine takes, and ALTER TRIGGER giving only what
// it changes.
TEST(IbParser, TriggerHeadersInEveryOrderTheEngineTakes) {
  struct Case {
    const char* name;
    const char* statements;  // after TAB and a trigger T on it
    const char* header;      // the "is:" line of T's dump
  };
  const Case cases[] = {
      {"FOR first", "RECREATE TRIGGER T FOR TAB2 INACTIVE AFTER DELETE POSITION 4 AS BEGIN END^",
       "table=TAB2 inactive timing=2 events=8 type=6 position=4"},
      {"ON last",
       "CREATE OR ALTER TRIGGER T ACTIVE BEFORE INSERT OR UPDATE POSITION 7 ON TAB2 AS BEGIN END^",
       "table=TAB2 timing=1 events=6 type=17 position=7"},
      {"ON last without the flag", "RECREATE TRIGGER T AFTER DELETE ON TAB2 AS BEGIN END^",
       "table=TAB2 timing=2 events=8 type=6"},
      {"ALTER with the flag alone", "ALTER TRIGGER T INACTIVE^",
       "table=TAB inactive timing=1 events=2 type=1 position=3"},
      {"ALTER with the position alone", "ALTER TRIGGER T POSITION 9^",
       "table=TAB timing=1 events=2 type=1 position=9"},
      {"ALTER of a trigger the script does not hold", "ALTER TRIGGER ELSEWHERE INACTIVE^",
       "table=TAB timing=1 events=2 type=1 position=3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIbParse p(V::st_Firebird_30);
    // Each case starts from T defined on TAB as ACTIVE BEFORE INSERT POSITION 3; the case's
    // statement then replaces or alters it.
    p.Run(std::string("CREATE TABLE TAB (A INTEGER);\nCREATE TABLE TAB2 (A INTEGER);\n"
                      "SET TERM ^ ;\n"
                      "CREATE TRIGGER T ACTIVE BEFORE INSERT POSITION 3 ON TAB AS BEGIN END^\n") +
          c.statements + "\nSET TERM ; ^\n");
    EXPECT_EQ(p.Errors(), 0) << DumpMessages(p.parser->Messages());
    // Nothing is made up for a trigger the script never defined.
    EXPECT_EQ(p.objs.FindTrigger("ELSEWHERE"), nullptr);
    TTrgData* t = p.objs.FindTrigger("T");
    ASSERT_NE(t, nullptr);
    const std::string dump = DumpObject(*t);
    // The header is the text after "is: " up to the end of that line.
    const std::size_t at = dump.find("is: ");
    ASSERT_NE(at, std::string::npos) << dump;
    // The length runs from the header start (at + 4) to the newline. An ALTER naming only INACTIVE
    // or only POSITION keeps every other value from the CREATE: table TAB with position 3, or
    // table TAB with position 9.
    EXPECT_EQ(dump.substr(at + 4, dump.find('\n', at) - at - 4), c.header);
  }
}

TEST(IbParser, DefaultValuesAreCutFromTheSourceAsWritten) {
  struct Case {
    const char* value;
    const char* text;  // empty: an error
  } const cases[] = {
      {"'x'", "'x'"},
      {"-5", "-5"},
      {"-  2.5", "-  2.5"},
      {"CURRENT_DATE", "CURRENT_DATE"},
      {"CURRENT_TIMESTAMP ( 3 )", "CURRENT_TIMESTAMP ( 3 )"},
      {"CURRENT_TIME", "CURRENT_TIME"},
      {"NULL", "NULL"},
      {"USER", "USER"},
      {"CURRENT_USER", "CURRENT_USER"},
      {"_UTF8 'a''b'", "_UTF8 'a''b'"},
      {"0x1F", "0x1F"},
      {"(1)", ""},
      {"- 'x'", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TIbParse p;
    // NOT NULL follows the default, so a case can check that the parse went on past the value.
    p.Run(std::string("CREATE TABLE T (A INTEGER DEFAULT ") + c.value + " NOT NULL);");
    TTblData* t = p.objs.FindTable("T");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Fields.Count(), 1);
    // DefaultValue is the source text as written, spaces included: "-  2.5" keeps both spaces. A
    // parenthesized value and a sign before a string are errors and leave it empty.
    EXPECT_EQ(t->Fields.Object(0)->DefaultValue, c.text);
    // An empty expected text marks an error case, with exactly one error.
    EXPECT_EQ(p.Errors(), *c.text ? 0 : 1) << p.FirstError();
    if (*c.text) {
      // When the default was read, the NOT NULL after it is read too and clears Nullable.
      EXPECT_FALSE(t->Fields.Object(0)->Nullable);
    }
  }
}

TEST(IbParser, ReadBodyStopsAtTheTerminatorOutsideCommentsAndLiterals) {
  TIbParse p;
  // With "^" as the terminator, each "^" inside a string, a block comment, a line comment and a
  // quoted name must be passed over.
  p.parser->SetTerminator("^");
  p.parser->SetSource("AS\n BEGIN X = '^'; /* ^ */ -- ^\n Y = \"^\"; END ^ NEXT");
  // One token is read first, so the current token is AS and the body text starts at BEGIN.
  p.parser->NextToken();
  TTblData body(&p.objs);
  p.parser->ReadBody(body);
  // The body ends before the space and "^"; the newline inside the line comment comes back as
  // "\r\n".
  EXPECT_EQ(body.GetText(), "BEGIN X = '^'; /* ^ */ -- ^\r\n Y = \"^\"; END");
  // ReadBody leaves the terminator as the current token, so the next NextToken reads the first
  // word of the following statement.
  EXPECT_EQ(p.parser->TokenKind(), tk::Terminator);
  p.parser->NextToken();
  EXPECT_EQ(p.parser->IdentText(), "NEXT");
}

// Counts the tokens a parse scans.
class TCountingParser : public TIbParser {
 public:
  using TIbParser::TIbParser;
  // Count of tokens seen since construction; it is never reset.
  std::size_t Tokens = 0;

 protected:
  // AfterToken is the hook called per scanned token, so Tokens counts every token of the parse.
  void AfterToken() override { ++Tokens; }
};

TEST(IbParser, WorkStaysBoundedOnHostileInput) {
  // times(s, n) is s repeated n times.
  auto times = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  // Each input is an unfinished or heavily repeated construct that a rule could loop or backtrack
  // on.
  const std::string inputs[] = {
      times("(", 20000),
      times("CREATE TABLE T (", 2000),
      "SET TERM " + times(" ", 1000),
      "CREATE TABLE T (A INTEGER DEFAULT",
      "CREATE INDEX I ON T COMPUTED BY " + times("(", 5000),
      times("CREATE DOMAIN D AS TYPE OF TYPE ", 500),
      "ALTER TABLE T " + times("ADD A INTEGER, ", 2000) + "ADD",
      times("CREATE TABLE T (A INTEGER [1:2, ", 1000),
      times("SET TERM ^ ;\nSET TERM ; ^\n", 1000),
      times("X'", 3000),
      times("CREATE TABLE T (A BLOB SUB_TYPE SEGMENT SIZE (", 500),
      "GRANT " + times("SELECT, UPDATE (A, ", 1000),
      "SET TERM ^ ;\nCREATE TRIGGER T FOR X BEFORE " + times("INSERT OR ", 2000),
      times("COMMENT ON COLUMN A.", 1000),
      times("CREATE PROCEDURE P (A INTEGER, ", 1000),
      times("DECLARE EXTERNAL FUNCTION F INTEGER, ", 1000),
      times("DROP TABLE T;\nCREATE TABLE T (A INTEGER);\n", 300),
  };
  for (const std::string& text : inputs) {
    SCOPED_TRACE(text.substr(0, 40));
    TObjs objs;
    // The parser is built with nullptr and given only a collection and a silent error handler;
    // only its token count is checked.
    TCountingParser p(nullptr);
    p.OnErrorMessage = [](TObject*, const std::string&) {};
    p.SetObjs(&objs);
    p.ParseScript({text}, &objs);
    p.AfterParse();
    // The budget is linear in the text, four tokens per character plus sixteen: 20000 "(" may read
    // at most 4 * 20001 + 16 = 80020 tokens.
    EXPECT_LE(p.Tokens, 4 * (text.size() + 1) + 16);
  }
}

// ---- INPUT

class IbInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // counter_ rises at each SetUp, so each test gets its own folder (input-1, input-2 and so on)
    // and one test's files never meet another's.
    dir_ = std::filesystem::path(TestFolder()) / ("input-" + std::to_string(++counter_));
    // create_directories makes the folder and its sub folder in one call.
    std::filesystem::create_directories(dir_ / "sub");
  }
  std::string Write(const std::string& rel, const std::string& text) {
    const auto path = dir_ / rel;
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before any parse opens it; binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::filesystem::path dir_;
  static inline int counter_ = 0;
};

TEST_F(IbInput, ReadsAFileBesideTheScriptWithTheOuterTerminator) {
  // part2.sql uses "^" without setting it, so it only parses if INPUT hands over the outer
  // terminator; its second statement is cut off to raise one error.
  Write("sub/part2.sql", "CREATE TABLE FROM_INPUT (A INTEGER)^\nCREATE TABLE BAD (A NOTYPE(");
  const std::string main = Write(
      "sub/main.sql", "SET TERM ^ ;\nINPUT 'part2.sql'^\nCREATE TABLE AFTER_INPUT (A INTEGER)^\n");
  TIbParse p;
  // INPUT 'part2.sql' is resolved beside main.sql, in sub.
  ASSERT_TRUE(p.parser->ParseFile(main, &p.objs));
  EXPECT_NE(p.objs.FindTable("FROM_INPUT"), nullptr);
  EXPECT_NE(p.objs.FindTable("AFTER_INPUT"), nullptr);
  // The included file's error lands in the outer list, naming that file.
  ASSERT_EQ(p.Errors(), 1);
  // The first message is the included file's error, and its ScriptName names part2.sql.
  EXPECT_NE(p.parser->Messages()[0].ScriptName.find("part2.sql"), std::string::npos);
}

TEST_F(IbInput, CyclesDepthAndMissingCollectionAreErrors) {
  {
    // self.sql includes itself; the error is raised and the table after the INPUT is still read.
    const std::string self = Write("self.sql", "INPUT 'self.sql';\nCREATE TABLE S (A INTEGER);\n");
    TIbParse p;
    ASSERT_TRUE(p.parser->ParseFile(self, &p.objs));
    EXPECT_EQ(p.FirstError().find("includes itself") != std::string::npos, true) << p.FirstError();
    EXPECT_NE(p.objs.FindTable("S"), nullptr);
  }
  {
    // a0 includes a1 ... each one level deeper than the last.
    for (int i = 0; i < 30; ++i)
      Write("a" + std::to_string(i) + ".sql", "INPUT 'a" + std::to_string(i + 1) + ".sql';\n");
    // Files a0 to a30 form one chain of 31; the nesting limit is hit along it, so DEEP is never
    // created.
    Write("a30.sql", "CREATE TABLE DEEP (A INTEGER);\n");
    TIbParse p;
    ASSERT_TRUE(p.parser->ParseFile((dir_ / "a0.sql").string(), &p.objs));
    EXPECT_NE(p.FirstError().find("nested deeper"), std::string::npos) << p.FirstError();
    EXPECT_EQ(p.objs.FindTable("DEEP"), nullptr);
  }
  {
    Write("x.sql", "CREATE TABLE X (A INTEGER);\n");
    TIbParse p;
    // With no collection at all, INPUT has nowhere to put what it reads and reports "no
    // collection".
    p.parser->SetObjs(nullptr);
    // ScriptName gives the folder in which relative INPUT names are resolved.
    p.parser->ScriptName = (dir_ / "main.sql").string();
    p.parser->ParseScript({"INPUT 'x.sql';"}, nullptr);
    EXPECT_NE(p.FirstError().find("no collection"), std::string::npos) << p.FirstError();
  }
  {
    TIbParse p;
    p.parser->ScriptName = (dir_ / "main.sql").string();
    // A missing file is one error; the statement after it is still read.
    p.Run("INPUT 'missing.sql';\nCREATE TABLE AFTER_MISSING (A INTEGER);\n");
    EXPECT_NE(p.FirstError().find("Cannot open file"), std::string::npos) << p.FirstError();
    EXPECT_NE(p.objs.FindTable("AFTER_MISSING"), nullptr);
  }
}

}  // namespace
}  // namespace qor::test
