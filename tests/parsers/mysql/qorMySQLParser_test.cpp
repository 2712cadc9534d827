// The MySQL parser's faults, each by the case that showed it: loops that
// did not move on, defaults that ended a column, checks and key forms that
// stopped a table, string defaults re-quoted wrongly, bodies cut short or
// refused, and routines and triggers handed to the collection twice.
#include "parsers/mysql/qorMySQLParser.h"

#include "base/qorMsgMngr.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"
#include "tests/model/qorModelFakes.h"
#include "tests/support/qorModelDump.h"
#include "tests/support/qorTestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace qor {
namespace {

// A collection and a parser reading into it, without an extractor.
class MySQLParse : public testing::Test {
 protected:
  MySQLParse() {
    objs.SetServerType(TDatabaseType::dbMySQL);
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    parser.SetObjs(&objs);
  }

  void Parse(const std::string& text) {
    parser.ScriptName = "test.sql";
    parser.ParseScript(SplitLines(text), &objs);
  }
  std::string Messages() const { return test::DumpMessages(parser.Messages()); }

  TDBStructure structure;
  TObjs& objs = *structure.GetObjs();
  TMySQLParser parser{nullptr};
};

// Every grammar loop reads a token per round or stops: each of these ends,
// and the tokens scanned stay within a small multiple of the text.
TEST_F(MySQLParse, EveryInputEndsWithBoundedWork) {
  const char* const texts[] = {
      "COMMIT;",
      "COMMIT",
      "commit; commit; COMMIT",
      "CREATE TABLE t (a int) ENGINE InnoDB;",
      "CREATE TABLE t (a int) ENGINE InnoDB ROW_FORMAT DYNAMIC STATS_PERSISTENT",
      "CREATE PROCEDURE p() SQL SELECT 1;",
      "CREATE PROCEDURE p() SQL",
      "CREATE FUNCTION f() RETURNS int NOT",
      "CREATE TABLE t (a int",
      "CREATE TABLE t (a int default",
      "CREATE TABLE t (a int, , , PRIMARY KEY (",
      "CREATE TABLE t (a enum('x'",
      "ALTER TABLE t ADD",
      "ALTER TABLE t MODIFY",
      "DELIMITER",
      "DELIMITER $$\nCREATE PROCEDURE p() BEGIN SELECT 1; END",
      "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW",
      "CREATE TRIGGER tr BEFORE INSERT OR OR ON t",
      "SET NAMES",
      "@@@ ``` '''",
      "`unterminated",
      "DROP TABLE",
      "LOCK TABLES t WRITE; UNLOCK TABLES;",
      "INSERT t VALUES (1--1); INSERT IGNORE INTO t VALUES (2);",
      "CREATE TABLE t (a int DEFAULT (1--1), b int) --",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    TDBStructure st;
    TObjs& o = *st.GetObjs();
    o.SetServerType(TDatabaseType::dbMySQL);
    TMySQLParser p(nullptr);
    p.OnErrorMessage = [](TObject*, const std::string&) {};
    p.Trace.Include(TParserTrace::trTokens);
    std::size_t tokens = 0;
    p.OnLogNextLine = [&](TObject*, const std::string& line) {
      if (StartsWith(line, "(")) ++tokens;
    };
    p.ParseScript(SplitLines(text), &o);
    p.AfterParse();
    EXPECT_LE(tokens, 4 * std::string(text).size() + 16);
  }
}

struct TDefaultCase {
  const char* column;
  const char* expected;  // DefaultValue
};

// Function-call and expression defaults used to end the column at "(", so
// every column, key and option after it was lost.
TEST_F(MySQLParse, DefaultsOfEveryFormKeepTheRestOfTheTable) {
  const TDefaultCase cases[] = {
      {"a timestamp NOT NULL DEFAULT current_timestamp()", "CURRENT_TIMESTAMP()"},
      {"a timestamp(3) DEFAULT current_timestamp(3) ON UPDATE current_timestamp(3)",
       "CURRENT_TIMESTAMP(3) ON UPDATE CURRENT_TIMESTAMP(3)"},
      {"a timestamp DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP",
       "CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP"},
      {"a uuid NOT NULL DEFAULT uuid()", "UUID()"},
      {"a date DEFAULT (curdate() + interval 30 day)", "(curdate() + interval 30 day)"},
      {"a int DEFAULT NULL", ""},
      {"a int DEFAULT -1", "-1"},
      {"a decimal(5,2) DEFAULT +1.50", "1.50"},
      {"a tinyint(3) unsigned zerofill DEFAULT 007", "007"},
      {"a bit(3) DEFAULT b'101'", "b'101'"},
      {"a varchar(9) DEFAULT 'O''Brien'", "'O''Brien'"},
      {"a varchar(9) DEFAULT 'C:\\\\in'", "'C:\\in'"},
      {"a varchar(9) DEFAULT _utf8mb4'x'", "'x'"},
      {"a int DEFAULT (1 | 6 ^ ~2 << 1)", "(1 | 6 ^ ~2 << 1)"},
      {"a varchar(3) DEFAULT if(1 > 0, 'y', 'n')", "IF(1 > 0, 'y', 'n')"},
      {"a varchar(3) DEFAULT char(65)", "CHAR(65)"},
  };
  for (const TDefaultCase& c : cases) {
    SCOPED_TRACE(c.column);
    objs.Clear();
    objs.SetServerType(TDatabaseType::dbMySQL);
    parser.Messages().Clear();
    Parse(std::string("CREATE TABLE t (") + c.column +
          " COMMENT 'after', b int, KEY k (b)) ENGINE=MyISAM;");
    TTblData* t = objs.FindTable("t");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Fields.Count(), 2);
    EXPECT_EQ(t->Fields.Object(0)->DefaultValue, c.expected);
    EXPECT_EQ(t->Fields.Object(0)->GetDescription(), "after");
    EXPECT_NE(objs.FindIndex("t.k"), nullptr);
    EXPECT_EQ(t->MySQLOptions.Engine, "MyISAM");
    EXPECT_EQ(Messages(), "");
  }
}

// A string default is kept as a literal with doubled quotes; our writer
// quotes it anew for MySQL, and what it writes reads back the same.
TEST_F(MySQLParse, StringDefaultsSurviveOurOwnScript) {
  Parse("CREATE TABLE t (a varchar(20) DEFAULT 'O''Brien', b varchar(20) DEFAULT 'C:\\\\in\\'x');");
  ASSERT_NE(objs.FindTable("t"), nullptr);
  std::vector<std::string> lines;
  objs.GetScript(lines);
  const std::string script = JoinLines(lines);
  EXPECT_NE(script.find("DEFAULT 'O\\'Brien'"), std::string::npos) << script;
  EXPECT_NE(script.find("DEFAULT 'C:\\\\in\\'x'"), std::string::npos) << script;

  TDBStructure again;
  TObjs& o2 = *again.GetObjs();
  o2.SetServerType(TDatabaseType::dbMySQL);
  TMySQLParser p2(nullptr);
  p2.ParseScript(lines, &o2);
  TTblData* t = o2.FindTable("t");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Fields.Object(0)->DefaultValue, "'O''Brien'");
  EXPECT_EQ(t->Fields.Object(1)->DefaultValue, "'C:\\in''x'");
  EXPECT_EQ(test::DumpMessages(p2.Messages()), "");
}

// Routines and views made under other sessions (the routine_modes corpus
// script) keep their mode, character set, collation and comments through
// our own script: it sets each around its object and puts the session
// back, so the objects after it, and the parser reading it, see the
// session as it was.
TEST_F(MySQLParse, SessionSettingsSurviveOurOwnScript) {
  const std::string script =
      test::ReadTextFile(std::string(QOR_TEST_DATA_DIR) + "/sql/mysql/routine_modes.sql");
  ASSERT_FALSE(script.empty());
  Parse(script);
  ASSERT_EQ(Messages(), "");
  std::vector<std::string> lines;
  objs.GetScript(lines);

  TDBStructure again;
  TObjs& o2 = *again.GetObjs();
  o2.SetServerType(TDatabaseType::dbMySQL);
  TMySQLParser p2(nullptr);
  p2.OnErrorMessage = [](TObject*, const std::string&) {};
  p2.ParseScript(SplitLines(JoinLines(lines)), &o2);
  EXPECT_EQ(test::DumpMessages(p2.Messages()), "") << JoinLines(lines);
  EXPECT_EQ(test::DumpModel(o2), test::DumpModel(objs)) << JoinLines(lines);
}

// uuid, inet4, inet6 and json have no entry in the type table: they are
// kept by name and written back by name.
TEST_F(MySQLParse, TypesKeptByNameAreWrittenBack) {
  Parse("CREATE TABLE t (a uuid NOT NULL DEFAULT uuid(), b inet6, c INET4, d json);");
  EXPECT_EQ(Messages(), "");
  TTblData* t = objs.FindTable("t");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Fields.Count(), 4);
  EXPECT_EQ(t->Fields.Object(0)->GetColumnSQL(), "UUID NOT NULL DEFAULT UUID()");
  EXPECT_EQ(t->Fields.Object(1)->GetColumnSQL(), "INET6");
  EXPECT_EQ(t->Fields.Object(2)->GetColumnSQL(), "INET4");
  EXPECT_EQ(t->Fields.Object(3)->GetColumnSQL(), "JSON");
}

// Checks stopped the table and none was ever built; the server names
// unnamed checks CONSTRAINT_1 in every table, so they are keyed per table.
TEST_F(MySQLParse, ChecksAreBuiltPerTable) {
  Parse(
      "CREATE TABLE a (x int CHECK (x > 0), CONSTRAINT c_x CHECK (x < 10),"
      " CONSTRAINT `CONSTRAINT_1` CHECK (x <> 5), y int);\n"
      "CREATE TABLE b (z int, CONSTRAINT `CONSTRAINT_1` CHECK (z > 1));");
  EXPECT_EQ(Messages(), "");
  ASSERT_NE(objs.FindTable("a"), nullptr);
  EXPECT_EQ(objs.FindTable("a")->Fields.Count(), 2);
  TCtrData* cx = objs.FindConstraint("a.c_x");
  ASSERT_NE(cx, nullptr);
  EXPECT_EQ(cx->GetConstraintType(), ct::Check);
  EXPECT_EQ(cx->GetText(), "(x < 10)");
  ASSERT_NE(objs.FindConstraint("a.CONSTRAINT_1"), nullptr);
  ASSERT_NE(objs.FindConstraint("b.CONSTRAINT_1"), nullptr);
  EXPECT_EQ(objs.FindConstraint("b.CONSTRAINT_1")->GetText(), "(z > 1)");
  // The column's own check, unnamed, on its column.
  int columnChecks = 0;
  for (const auto& e : objs.Constraints)
    if (e.Value->GetName().empty() && e.Value->GetConstraintType() == ct::Check) {
      ++columnChecks;
      EXPECT_EQ(e.Value->GetText(), "(x > 0)");
      EXPECT_EQ(e.Value->Columns.Name(0), "x");
    }
  EXPECT_EQ(columnChecks, 1);
}

// MODIFY gives a column's whole definition anew, in place.
TEST_F(MySQLParse, ModifyRedefinesTheColumnInPlace) {
  Parse(
      "CREATE TABLE t (a varchar(9) NOT NULL DEFAULT 'x' COMMENT 'old', b int);\n"
      "ALTER TABLE t MODIFY COLUMN a int unsigned;");
  EXPECT_EQ(Messages(), "");
  TTblData* t = objs.FindTable("t");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Fields.Count(), 2);
  EXPECT_EQ(t->Fields.Name(0), "a");
  EXPECT_EQ(test::DumpField(*t->Fields.Object(0)), "INTEGER unsigned");
}

// A trigger's stored body may be any statement, not only BEGIN ... END.
TEST_F(MySQLParse, TriggerBodiesOfAnyStatementAreRead) {
  const char* const bodies[] = {
      "SET NEW.qty = greatest(NEW.qty, 1)",
      "checked: BEGIN\r\n  LEAVE checked;\r\nEND",
      "BEGIN\r\n  INSERT INTO log VALUES ('$$ ; $$');\r\nEND",
      "DELETE FROM orders WHERE customer_id = OLD.id",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    parser.Messages().Clear();
    TTrgData trigger(&objs);
    trigger.SetName("tr");
    trigger.SetText(std::string("  ") + body + "\n");
    parser.ParseObjectSource(&trigger);
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(trigger.GetText(), body);
  }
}

// The extractor lists a routine, adds it, then re-parses its SHOW CREATE
// text: the routine found there was handed to the extractor's filter
// again, which freed it while the collection still held it.
TEST_F(MySQLParse, ARoutineTheCollectionHoldsIsNotHandedOnAgain) {
  test::FakeExtractor extractor;
  extractor.Link(&structure);
  TMySQLParser owned(&extractor);
  owned.OnErrorMessage = [](TObject*, const std::string&) {};
  auto routine = std::make_unique<TPrcData>(&objs);
  routine->SetName("p_count");
  TPrcData* held = objs.AddObject(routine, true);
  ASSERT_NE(held, nullptr);
  held->ObjectSource =
      "DELIMITER $$\r\nCREATE DEFINER=`u`@`%` PROCEDURE `p_count`(IN a int, OUT n int)\r\n"
      "BEGIN SELECT count(*) INTO n FROM t WHERE id = a; END$$\r\nDELIMITER ;\r\n";
  // The name filter refuses it now (an include pattern, say).
  extractor.filteredName = "p_count";
  owned.ParseObjectSource(held);
  ASSERT_EQ(objs.FindProcedure("p_count"), held);
  ASSERT_EQ(held->InParams.Count(), 2);
  EXPECT_EQ(held->InParams.Object(1)->ParamDirection, 2);  // OUT is kept
  EXPECT_EQ(held->GetText(), "BEGIN SELECT count(*) INTO n FROM t WHERE id = a; END");
  EXPECT_EQ(test::DumpMessages(owned.Messages()), "");

  // The same for a trigger a script creates twice.
  extractor.filteredName.clear();
  owned.ParseScript(SplitLines("CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET @a = 1;"),
                    &objs);
  TTrgData* tr = objs.FindTrigger("tr");
  ASSERT_NE(tr, nullptr);
  extractor.filteredName = "tr";
  owned.ParseScript(SplitLines("CREATE TRIGGER tr AFTER DELETE ON t FOR EACH ROW SET @a = 2;"),
                    &objs);
  ASSERT_EQ(objs.FindTrigger("tr"), tr);
  EXPECT_EQ(tr->GetText(), "SET @a = 2");
}

// A procedure and a function may share a name; both are kept.
TEST_F(MySQLParse, AProcedureAndAFunctionOfOneNameAreBothKept) {
  Parse(
      "CREATE FUNCTION twice(x int) RETURNS int DETERMINISTIC RETURN x * 2;\n"
      "CREATE PROCEDURE twice(INOUT x int) SET x = x * 2;");
  EXPECT_EQ(Messages(), "");
  ASSERT_EQ(objs.Procedures.Count(), 2);
  int functions = 0;
  for (const auto& e : objs.Procedures) functions += e.Value->IsFunction ? 1 : 0;
  EXPECT_EQ(functions, 1);
}

// RETURNS varchar(20) CHARSET utf8mb4 made the body start with CHARSET;
// "$$" inside a literal ended the body under DELIMITER $$.
TEST_F(MySQLParse, RoutineHeadersAndBodiesAreReadWhole) {
  Parse(
      "DELIMITER $$\n"
      "CREATE FUNCTION f(p varchar(8) CHARSET ascii, q int) RETURNS varchar(20) CHARSET utf8mb4\n"
      "  COLLATE utf8mb4_unicode_ci DETERMINISTIC NO SQL\n"
      "BEGIN\n  RETURN concat(p, ' $$ ', q); # not the end: $$\nEND$$\n"
      "DELIMITER ;\n"
      "CREATE TABLE after_it (a int);");
  EXPECT_EQ(Messages(), "");
  TPrcData* f = nullptr;
  for (const auto& e : objs.Procedures) f = e.Value.get();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->IsFunction);
  EXPECT_EQ(f->InParams.Object(0)->CharSet, "ascii");
  ASSERT_EQ(f->OutParams.Count(), 1);
  EXPECT_EQ(f->OutParams.Object(0)->CharSet, "utf8mb4");
  EXPECT_EQ(f->OutParams.Object(0)->Collation, "utf8mb4_unicode_ci");
  EXPECT_EQ(f->MySQLCharacteristics, 2 | 16);
  EXPECT_EQ(f->GetText(), "BEGIN\r\n  RETURN concat(p, ' $$ ', q); # not the end: $$\r\nEND");
  EXPECT_NE(objs.FindTable("after_it"), nullptr);
}

// The text entry reads a text as the file entry and the mysql client do:
// a "--" comment runs to the line feed past a lone CR, a quoted name keeps
// its CR, a UTF-8 byte-order mark is no part of the first statement. The
// text entry made every CR a line end (a dump of a table named with a CR
// lost three of seven tables) and lost the statement after the mark.
TEST(MySQLTextEntry, ReadsLineBreaksAndAByteOrderMarkAsTheFileEntryDoes) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> tables;
  };
  // clang-format off
  const Case cases[] = {
      {"a comment past a lone CR",
       "-- note\rCREATE TABLE hidden (a int);\nCREATE TABLE shown (a int);\n", {"shown"}},
      {"a quoted name with a CR",
       "CREATE TABLE `a\rb` (x int);\nCREATE TABLE `c\r\nd` (x int);\n", {"a\rb", "c\r\nd"}},
      {"a byte-order mark",
       "\xEF\xBB\xBF" "CREATE TABLE first (a int);\nCREATE TABLE second (a int);\n",
       {"first", "second"}},
  };
  // clang-format on
  auto tablesOf = [](TObjs& objs) {
    std::vector<std::string> names;
    for (const auto& e : objs.Tables) names.push_back(e.Value->GetName());
    return names;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dumps[2];
    for (int entry = 0; entry < 2; ++entry) {
      TDBStructure structure;
      TObjs& objs = *structure.GetObjs();
      objs.SetServerType(TDatabaseType::dbMySQL);
      TMySQLParser parser(nullptr);
      parser.OnErrorMessage = [](TObject*, const std::string&) {};
      parser.SetObjs(&objs);
      if (entry == 0) {
        parser.ParseScript({c.text}, &objs);
      } else {
        const test::TScratchFile file("entry.sql", c.text);
        parser.ParseFile(file.Path(), &objs);
      }
      EXPECT_EQ(test::DumpMessages(parser.Messages()), "") << entry;
      EXPECT_EQ(tablesOf(objs), c.tables) << entry;
      dumps[entry] = test::DumpModel(objs);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
  }
}

// Debian's world sample (mariadb-test-data), an older-style script nobody
// here wrote, and its data: read with no message, and the same tables, keys
// and indices as what the server printed for it (the recorded corpus),
// leaving out what the server adds (options) and writes its own way
// (defaults: '0' becomes 0).
TEST(MySQLWorldSample, TheScriptAndTheServersTextsGiveTheSameTables) {
  const std::string dir = "/usr/share/mysql/mysql-test/include/";
  if (!std::filesystem::exists(dir + "world_schema.inc")) GTEST_SKIP() << "mariadb-test-data";
  auto parse = [](const std::vector<std::string>& files) {
    TDBStructure st;
    TObjs& o = *st.GetObjs();
    o.SetServerType(TDatabaseType::dbMySQL);
    TMySQLParser p(nullptr);
    p.OnErrorMessage = [](TObject*, const std::string&) {};
    for (const std::string& f : files) EXPECT_TRUE(p.ParseFile(f, &o)) << f;
    p.AfterParse();
    EXPECT_EQ(test::DumpMessages(p.Messages()), "");
    std::string d = test::DumpModel(o);
    d = std::regex_replace(d, std::regex(R"( default=\[[^\]]*\])"), "");
    return std::regex_replace(d, std::regex(R"(  mysql: [^\n]*\n)"), "");
  };
  const std::string script = parse({dir + "world_schema.inc", dir + "world.inc"});
  const std::string server =
      parse({std::string(QOR_TEST_DATA_DIR) + "/sql/mysql/recorded_world_tables.sql"});
  EXPECT_EQ(script, server);
  EXPECT_NE(script.find("table CountryLanguage"), std::string::npos);
}

}  // namespace
}  // namespace qor
