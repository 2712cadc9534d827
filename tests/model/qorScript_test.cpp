// Script generation: the order of the sections and their separators, the
// header of each dialect, the MS SQL settings, SET TERM and DELIMITER, the
// owner and description statements, the single-table script, the MySQL
// keys that the table text carries, and the per-object files.
#include "model/qorComp_Clt.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Exc.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Gnr.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Rol.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "tests/support/qorModelBuilder.h"
#include "platform/qorStrings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace qor {
namespace {

namespace fs = std::filesystem;
using DB = TDatabaseType;
using IBV = TIBSQLServerVersionType;
using UD = TUpdateDescriptionType;
using K = TDbObject;
using P = TPrivilege;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Objects whose text is given by the test, so that the mechanism can be
// checked apart from the kinds' own texts.
template <class Base>
struct Texted : Base {
  // Stores the statement text that GetCreateSQL hands back unchanged, so each script entry for the
  // object is exactly this text plus whatever ending the generator adds. Under InterBase, for
  // example, "VIEW TEXT" comes out as "VIEW TEXT;".
  explicit Texted(TCustomObjs* owner, std::string text) : Base(owner), text_(std::move(text)) {}
  std::string GetCreateSQL() override { return text_; }
  // An empty text makes the object contribute no statement: the empty collation and procedure in
  // EmptyStatementsAreLeftOut and the empty exception in the file test are written nowhere.
  std::string text_;
};

using TextedProc = Texted<TPrcData>;

// Every helper builds objects into the one collection owned by structure. AddObject takes each
// unique_ptr, so the raw pointers the helpers return stay owned by the collection and live until
// it is cleared.
class ScriptTest : public ::testing::Test {
 protected:
  // The collection that GetScript, GenerateTableScript and every helper below work on.
  TObjs& Objs() { return *structure.GetObjs(); }

  // Clear runs before the server type changes, so no object from an earlier case in a loop leaks
  // into the next. The database name is emptied so the header holds only what a test asks for.
  // InterBase with no name and no dialect line gives just the nine section blanks.
  void Server(DB st) {
    Objs().Clear();
    Objs().SetServerType(st);
    Objs().ConnectionOptions.DatabaseName.clear();
  }

  // The name and an empty schema go to TModelBuilder, and any further arguments follow the owner
  // into the object's constructor, such as the text of a Texted object.
  template <class T, class... Args>
  T* Add(const std::string& name, Args&&... args) {
    return test::TModelBuilder(Objs()).Add<T>(name, {}, std::forward<Args>(args)...);
  }

  // Each table gets a single non-null INTEGER column ID, which is where the expected "CREATE TABLE
  // T(ID INTEGER NOT NULL)" texts come from. A null return from AddObject fails the test, but the
  // null is still handed back to the caller.
  TTblData* Table(const std::string& name, const std::string& schema = {}) {
    auto t = std::make_unique<TTblData>(&Objs());
    t->SetName(name);
    t->SetParentName(schema);
    auto f = std::make_unique<TFldData>(&Objs(), t.get());
    f->SetName("ID");
    f->DataType = dt::INTEGER;
    f->Nullable = false;
    t->Fields.Add("ID", std::move(f));
    TTblData* raw = Objs().AddObject(t, true);
    EXPECT_NE(raw, nullptr) << name;
    return raw;
  }

  // Builds a constraint on column ID of the named table. The schema is the parent name and the
  // table name is given on its own, so a key can name a table the collection does not hold.
  TCtrData* Constraint(const std::string& name, const std::string& table, std::uint8_t type,
                       const std::string& schema = {}) {
    auto c = std::make_unique<TCtrData>(&Objs());
    c->SetName(name);
    c->SetParentName(schema);
    c->SetTableName(table);
    c->SetConstraintType(type);
    // A check carries only a condition text and no columns. Every other type names the ID column
    // by name alone, with no field object attached.
    if (type == ct::Check) {
      c->SetText("ID > 0");
    } else {
      c->Columns.Add("ID", nullptr);
    }
    // A foreign key points back at its own table's ID, so it needs no second table.
    if (type == ct::ForeignKey) {
      c->SetRefTableName(table);
      c->RefColumns.Add("ID", nullptr);
    }
    TCtrData* raw = Objs().AddObject(c, true);
    EXPECT_NE(raw, nullptr) << name;
    return raw;
  }

  // TableName is a plain field here, where tables and constraints use setters. The single column
  // ID is given by name only.
  TIdxData* Index(const std::string& name, const std::string& table,
                  const std::string& schema = {}) {
    auto i = std::make_unique<TIdxData>(&Objs());
    i->SetName(name);
    i->SetParentName(schema);
    i->TableName = table;
    i->Columns.Add("ID", nullptr);
    TIdxData* raw = Objs().AddObject(i, true);
    EXPECT_NE(raw, nullptr) << name;
    return raw;
  }

  // The trigger's whole statement is the given text, so tests can find it verbatim. Only the table
  // name is set, with no schema.
  TTrgData* Trigger(const std::string& name, const std::string& table, const std::string& text) {
    auto t = std::make_unique<Texted<TTrgData>>(&Objs(), text);
    t->SetName(name);
    t->SetTableName(table);
    TTrgData* raw = Objs().AddObject(t, true);
    EXPECT_NE(raw, nullptr) << name;
    return raw;
  }

  // Each element of the result is one script entry: a statement with its ending, a separator line,
  // or an empty string between entries.
  std::vector<std::string> Script() {
    std::vector<std::string> out;
    Objs().GetScript(out);
    return out;
  }
  // Joins the entries into one string, so a search can find text that spans entries and compare
  // positions across the whole script.
  std::string Joined() { return JoinLines(Script()); }

  // Scripts a single table by name. The filter defaults to every object kind, and withHeader adds
  // the database header in front.
  std::vector<std::string> TableScript(const std::string& name, bool withHeader = false,
                                       TCmpObjSetType filter = TCmpObjSetType::All()) {
    std::vector<std::string> out;
    Objs().GenerateTableScript(out, name, withHeader, filter);
    return out;
  }

  // The search restarts one character past each hit, so overlapping matches count: "aaa" holds
  // "aa" twice.
  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++n;
    return n;
  }

  // gtest makes a new fixture for each test, so every test starts with its own structure.
  TDBStructure structure;
};

// ----------------------------------------------------------------- order

TEST_F(ScriptTest, EmptyMSSQLCollectionGivesTheHeaderAndTheSectionBlanks) {
  // A database name is set so the MS SQL header has its USE line.
  Server(DB::dbMSSQL);
  Objs().ConnectionOptions.DatabaseName = "D";
  // The header is three entries: USE, then both settings switched off.
  std::vector<std::string> expected = {"USE D\r\ngo\r\n", "SET QUOTED_IDENTIFIER OFF\r\ngo\r\n",
                                       "SET ANSI_NULLS OFF\r\ngo\r\n"};
  // Nine empty entries follow, one for each section, even when every section is empty.
  expected.insert(expected.end(), 9, "");
  EXPECT_EQ(Script(), expected);
  // The terminator chosen for the dialect is still in place after the run.
  EXPECT_EQ(Objs().Terminator, "\r\ngo");
  // The settings tracked while writing end false, matching the OFF lines the header wrote.
  EXPECT_FALSE(Objs().CurQuotedIdentifier || Objs().CurAnsiNulls);
  // The working buffer holds nothing once the lines have been handed over.
  EXPECT_TRUE(Objs().ScriptLines.empty());
  // Lines already in the destination stay first.
  std::vector<std::string> more = {"-- before"};
  // A second run appends after the entries already in the vector and does not replace them.
  Objs().GetScript(more);
  expected.insert(expected.begin(), "-- before");
  EXPECT_EQ(more, expected);
  EXPECT_TRUE(Objs().ScriptLines.empty());
}

TEST_F(ScriptTest, SectionsFollowTheFixedOrder) {
  Server(DB::dbInterBase);
  // With SQLDialect off the InterBase header has no SET SQL DIALECT line, which keeps the header
  // out of the order check.
  Objs().ScriptOptions.SQLDialect = false;
  // Added in reverse order of the script, so list order cannot fake it.
  auto g = std::make_unique<TGntData>(&Objs());
  g->Privileges.Include(TPrivilege::prSelect);
  g->ObjectName = "T";
  g->ObjectKind = TDbObject::dboTable;
  g->Grantee = "PUBLIC";
  Objs().AddGrant(g);
  Add<Texted<TRolData>>("R", "CREATE ROLE R");
  Trigger("TRG", "T", "TRIGGER TEXT");
  Add<TextedProc>("P", "PROCEDURE TEXT");
  Add<Texted<TViwData>>("V", "VIEW TEXT");
  Add<Texted<TGnrData>>("G", "GENERATOR TEXT");
  Add<Texted<TExcData>>("E", "EXCEPTION TEXT");
  Constraint("PK_T", "T", ct::PrimaryKey);
  Index("IX_T", "T");
  Table("T");
  Add<Texted<TDmnData>>("D", "DOMAIN TEXT");
  // A default collation may be a collation of the script's own, and every
  // object after it takes the default.
  Objs().IBServerOptions.IBDatabaseOptions.DefaultCollations = {{"UTF8", "UNICODE_CI"},
                                                                {"WIN1252", "Mine"}};
  Add<Texted<TCltData>>("Mine", "COLLATION TEXT");
  // The parts below must appear in this order. CREATE INDEX before the key comment and SET TERM
  // only around routines are part of what is checked.
  const std::string s = Joined();
  // clang-format off
  const std::vector<std::string> order = {
      "COLLATION TEXT;", "ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE_CI;",
      "ALTER CHARACTER SET WIN1252 SET DEFAULT COLLATION \"Mine\";",
      "DOMAIN TEXT;", "CREATE TABLE T", "CREATE INDEX IX_T", "/* PK_T */", "EXCEPTION TEXT;",
      "GENERATOR TEXT;", "VIEW TEXT;", "SET TERM ^ ;", "PROCEDURE TEXT\r\n^",
      "TRIGGER TEXT\r\n^", "CREATE ROLE R;", "GRANT SELECT ON T TO PUBLIC;"};
  // clang-format on
  std::size_t at = 0;
  // Each search starts where the previous part was found, so a part found only earlier in the text
  // fails. Since `at` is not moved past the hit, two parts that start at the same place would both
  // pass.
  for (const std::string& part : order) {
    SCOPED_TRACE(part);
    const std::size_t found = s.find(part, at);
    ASSERT_NE(found, std::string::npos) << s;
    at = found;
  }
}

// Routines need SET TERM under InterBase because their bodies contain ";".
TEST_F(ScriptTest, InterBaseRoutinesGoBetweenSetTermLines) {
  Server(DB::dbInterBase);
  Objs().ScriptOptions.SQLDialect = false;
  // With no routine the script is only the nine section blanks, with no SET TERM line.
  std::vector<std::string> expected(9, "");
  EXPECT_EQ(Script(), expected) << "no routine, no SET TERM";

  Add<TextedProc>("R", "CREATE PROCEDURE R AS BEGIN EXIT; END");
  const std::vector<std::string> s = Script();
  const auto term = std::find(s.begin(), s.end(), "SET TERM ^ ;\r\n");
  ASSERT_NE(term, s.end());
  // Four entries in a row: the switch to "^", the procedure ended by "\r\n^", a blank, and the
  // switch back.
  EXPECT_THAT(std::vector<std::string>(term, term + 4),
              ElementsAre("SET TERM ^ ;\r\n", "CREATE PROCEDURE R AS BEGIN EXIT; END\r\n^", "",
                          "SET TERM ; ^\r\n"));
  // The terminator is ";" again after the run, because the switch back to ";" was written.
  EXPECT_EQ(Objs().Terminator, ";");
  // The trigger section would also need SET TERM, but it writes no switch while it has nothing in
  // it.
  EXPECT_EQ(std::count(s.begin(), s.end(), "SET TERM ^ ;\r\n"), 1) << "the trigger list is empty";
}

TEST_F(ScriptTest, ASectionWritesWhatAnObjectUsesBeforeIt) {
  Server(DB::dbInterBase);
  // A calls B, B calls C, D and E call each other; keys sort A first.
  TPrcData* a = Add<TextedProc>("A", "PROC A");
  TPrcData* b = Add<TextedProc>("B", "PROC B");
  TPrcData* c = Add<TextedProc>("C", "PROC C");
  TPrcData* d = Add<TextedProc>("D", "PROC D");
  TPrcData* e = Add<TextedProc>("E", "PROC E");
  // AddDependency(a, b) records that a uses b, so b must be written first.
  Objs().AddDependency(a, b, 0, 0);
  Objs().AddDependency(b, c, 0, 0);
  Objs().AddDependency(d, e, 0, 0);
  Objs().AddDependency(e, d, 0, 0);
  // Keeps the first six characters of a "PROC X" entry. For a CREATE or ALTER PROCEDURE entry it
  // keeps the prefix plus one character, such as "CREATE PROCEDURE D", so each entry reduces to
  // its routine's name.
  auto routines = [this] {
    std::vector<std::string> procs;
    for (const std::string& line : Script()) {
      if (StartsWith(line, "PROC ")) procs.push_back(line.substr(0, 6));
      for (const std::string word : {"CREATE PROCEDURE ", "ALTER PROCEDURE "})
        if (StartsWith(line, word)) procs.push_back(line.substr(0, word.size() + 1));
    }
    return procs;
  };
  // The routines of the cycle are created with empty bodies first, and get
  // their bodies by ALTER after what they use; every other routine is
  // written once, after what it uses.
  const auto stubbed = ElementsAre("CREATE PROCEDURE D", "CREATE PROCEDURE E", "PROC C", "PROC B",
                                   "PROC A", "ALTER PROCEDURE D", "ALTER PROCEDURE E");
  // D and E call each other, so both are first created as stubs. C, B and A are then written after
  // what they use, and the cycle's real bodies come last as ALTER statements.
  EXPECT_THAT(routines(), stubbed);
  // The walk leaves nothing behind in the objects: the next script is the same.
  EXPECT_THAT(routines(), stubbed);
  EXPECT_EQ(a->OrderMark, 0);
  // Elsewhere the cycle is broken in key order.
  Objs().SetServerType(DB::dbPostgreSQL);
  EXPECT_THAT(routines(), ElementsAre("PROC C", "PROC B", "PROC A", "PROC E", "PROC D"));
}

// Views and routines are written in one dependency order: a view over a
// selectable procedure (through the procedure it calls) after them, a
// procedure over that view after it, each run of one kind under that
// kind's separators; the rest keeps views before routines.
TEST_F(ScriptTest, ViewsAndRoutinesAreWrittenInOneDependencyOrder) {
  // Each case lists what ends a view and a routine in that dialect, and which switch lines wrap
  // routines.
  struct Case {
    DB st;
    std::string view, routine;  // what ends each kind's statement
    bool setTerm = false;       // each run of routines between SET TERM lines
    bool delimiter = false;     // each routine between DELIMITER lines
  };
  const Case cases[] = {
      {DB::dbInterBase, ";", "\r\n^", /*setTerm=*/true},
      {DB::dbMySQL, ";", "\r\n//", false, /*delimiter=*/true},
      {DB::dbOracle, ";", "\r\n/"},
      {DB::dbPostgreSQL, ";", ";"},
      {DB::dbMSSQL, "\r\ngo", "\r\ngo"},
      {DB::dbSybaseASE, "\r\ngo", "\r\ngo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.st));
    Server(c.st);
    Objs().ScriptOptions.SQLDialect = false;
    // The chain is V_A uses P_SEL, which uses P_BASE, and P_OVER uses V_A. P_FREE and V_PLAIN use
    // nothing and show where unrelated objects fall.
    TPrcData* base = Add<TextedProc>("P_BASE", "P_BASE");
    Add<TextedProc>("P_FREE", "P_FREE");
    TPrcData* over = Add<TextedProc>("P_OVER", "P_OVER");
    TPrcData* sel = Add<TextedProc>("P_SEL", "P_SEL");
    // Only MySQL marks P_SEL as a function, since a MySQL view calls a function.
    sel->IsFunction = c.st == DB::dbMySQL;  // a MySQL view calls a function
    TViwData* view = Add<Texted<TViwData>>("V_A", "V_A");
    Add<Texted<TViwData>>("V_PLAIN", "V_PLAIN");
    Objs().AddDependency(view, sel, 0, 0);
    Objs().AddDependency(sel, base, 0, 0);
    Objs().AddDependency(over, view, 0, 0);
    // From the first of them to the last, with the separators and blanks.
    std::vector<std::string> written;
    // Keeps the named entries, the switches, and the blanks that come after the first kept entry.
    // Blanks from the sections before the first object are dropped.
    for (const std::string& e : Script())
      if (StartsWith(e, "P_") || StartsWith(e, "V_") || StartsWith(e, "SET TERM") ||
          StartsWith(e, "DELIMITER") || (e.empty() && !written.empty()))
        written.push_back(e);
    while (!written.empty() && written.back().empty()) written.pop_back();
    std::vector<std::string> expected;
    // Builds the expected entries for one run of routines: one SET TERM pair around the whole run,
    // or a DELIMITER pair around each routine, with a blank after each routine.
    auto routines = [&](std::initializer_list<const char*> names) {
      if (c.setTerm) expected.emplace_back("SET TERM ^ ;\r\n");
      for (const char* n : names) {
        if (c.delimiter) expected.emplace_back("DELIMITER //");
        expected.push_back(n + c.routine);
        if (c.delimiter) expected.emplace_back("DELIMITER ;");
        expected.emplace_back();
      }
      if (c.setTerm) expected.emplace_back("SET TERM ; ^\r\n");
    };
    // P_BASE and P_SEL come first because V_A needs them. The views follow, then P_FREE and
    // P_OVER, with P_FREE kept after the views despite using nothing.
    routines({"P_BASE", "P_SEL"});
    for (const char* n : {"V_A", "V_PLAIN"}) {
      expected.push_back(n + c.view);
      expected.emplace_back();
    }
    routines({"P_FREE", "P_OVER"});
    while (!expected.empty() && expected.back().empty()) expected.pop_back();
    EXPECT_EQ(written, expected) << JoinLines(Script());
    // Only MS SQL and ASE keep "\r\ngo". Every other dialect ends back at ";".
    EXPECT_EQ(Objs().Terminator, c.st == DB::dbMSSQL || c.st == DB::dbSybaseASE ? "\r\ngo" : ";");
  }
}

// An index on a view follows the last view, before the routines after it,
// wherever the dependency order puts the views.
TEST_F(ScriptTest, AnIndexOnAViewFollowsTheLastViewAndPrecedesTheRoutinesAfterIt) {
  Server(DB::dbMSSQL);
  Table("T", "DBO");
  // TModelBuilder is called directly here so the objects get schema DBO.
  TPrcData* f = test::TModelBuilder(Objs()).Add<TextedProc>("F", "DBO", "CREATE FUNCTION DBO.F");
  f->IsFunction = true;
  TPrcData* p = test::TModelBuilder(Objs()).Add<TextedProc>("P", "DBO", "CREATE PROCEDURE DBO.P");
  TViwData* v = test::TModelBuilder(Objs()).Add<Texted<TViwData>>("V", "DBO", "CREATE VIEW DBO.V");
  Index("IX_V", "V", "DBO");
  // V uses F and P uses V, so the views section falls between the two routines.
  Objs().AddDependency(v, f, 0, 0);
  Objs().AddDependency(p, v, 0, 0);
  const std::string s = Joined();
  std::vector<std::size_t> at;
  // The positions must not decrease: function, view, its index, then the procedure. A missing part
  // is caught first, because npos would sort last and hide the failure.
  for (const char* part :
       {"CREATE FUNCTION DBO.F", "CREATE VIEW DBO.V", "IX_V", "CREATE PROCEDURE"})
    at.push_back(s.find(part));
  for (std::size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << i << s;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << s;
}

// Views and checks come out in the order the source catalog created them
// (the engine numbers both as it creates them), not in name order; what a
// view reads still comes first, and objects of no known order keep key
// order before the others.
TEST_F(ScriptTest, ViewsAndChecksFollowTheSourceCreationOrder) {
  Server(DB::dbInterBase);
  Table("T");
  struct Made {
    const char* name;
    std::int32_t created;
  };
  std::vector<TViwData*> views;
  // The created numbers are the catalog order. V_D has 0 and is written first; the others follow
  // 1, 2, 3, 4 except where a dependency intervenes.
  for (const Made m :
       {Made{"V_A", 3}, Made{"V_B", 1}, Made{"V_C", 2}, Made{"V_D", 0}, Made{"V_E", 4}}) {
    views.push_back(Add<Texted<TViwData>>(m.name, m.name));
    views.back()->CatalogOrder = m.created;
  }
  // V_B is numbered 1 but reads V_E (4), so V_E moves ahead of it. That gives V_D, V_E, V_B, V_C,
  // V_A.
  Objs().AddDependency(views[1], views[4], 0, 0);  // V_B reads V_E
  // Unnamed checks are keyed by their text.
  for (const Made m : {Made{"C > 0", 2}, Made{"A > 0", 3}, Made{"B > 0", 1}, Made{"D > 0", 0}}) {
    auto c = std::make_unique<TCtrData>(&Objs());
    c->SetTableName("T");
    c->SetConstraintType(ct::Check);
    // The check has no name, so its text becomes its key. The key order A, B, C, D differs from
    // the expected D, B, C, A.
    c->SetText(std::string("(") + m.name + ")");
    c->CatalogOrder = m.created;
    ASSERT_NE(Objs().AddObject(c, true), nullptr);
  }
  std::vector<std::string> written;
  for (const std::string& e : Script()) {
    if (StartsWith(e, "V_")) written.push_back(e);
    // Takes the five characters after the first "(" following CHECK, such as "D > 0" from "CHECK
    // (D > 0)".
    if (const std::size_t at = e.find("CHECK"); at != std::string::npos)
      written.push_back(e.substr(e.find('(', at) + 1, 5));
  }
  EXPECT_THAT(written, ElementsAre("D > 0", "B > 0", "C > 0", "A > 0", "V_D;", "V_E;", "V_B;",
                                   "V_C;", "V_A;"));
}

TEST_F(ScriptTest, AChainOfAHundredThousandViewsIsWrittenWhatIsReadFirst) {
  Server(DB::dbInterBase);
  // V000000 reads V000001, which reads V000002, and so on: every key sorts
  // before what its view reads, so the walk goes the whole chain deep from
  // the first view. Every other link names a column of the next view.
  constexpr int kViews = 100000;
  // Pads the number to six digits, so 42 becomes "V000042" and keys sort in creation order.
  auto name = [](int i) {
    const std::string n = IntToStr(i);
    return "V" + std::string(6 - n.size(), '0') + n;
  };
  std::vector<TViwData*> views;
  views.reserve(kViews);
  for (int i = 0; i < kViews; ++i) {
    TViwData* v = Add<Texted<TViwData>>(name(i), "VIEW " + name(i));
    // Each view gets a column ID, so a link can name a column of the next view.
    auto id = std::make_unique<TFldData>(&Objs(), v);
    id->SetName("ID");
    v->Columns.Add("ID", std::move(id));
    views.push_back(v);
  }
  // Every odd link names column ID of the view it reads. Even links name no column.
  for (int i = 0; i + 1 < kViews; ++i)
    Objs().AddDependency(views[i], views[i + 1], 0, 0, i % 2 ? "ID" : "");
  // A link that names a column does not point straight at the next view. The walk must still reach
  // that view through it.
  ASSERT_NE(views[1]->DependsOn().Object(0)->Target, views[2]) << "the link names the column";
  std::vector<std::string> written;
  for (const std::string& line : Script())
    if (StartsWith(line, "VIEW ")) written.push_back(line);
  ASSERT_EQ(written.size(), static_cast<std::size_t>(kViews));
  // The last view in the chain is read by the rest, so it is written first and the output runs in
  // reverse creation order.
  for (int i = 0; i < kViews; ++i) ASSERT_EQ(written[i], "VIEW " + name(kViews - 1 - i) + ";") << i;
}

TEST_F(ScriptTest, RoutineSeparatorsPerDialect) {
  struct Case {
    DB st;
    std::string statement;      // the routine's entry
    std::string before, after;  // the entries around it, if any
  };
  const Case cases[] = {
      {DB::dbOracle, "BODY\r\n/", "", ""},
      {DB::dbMySQL, "BODY\r\n//", "DELIMITER //", "DELIMITER ;"},
      {DB::dbPostgreSQL, "BODY;", "", ""},
      {DB::dbMSSQL, "BODY\r\ngo", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.st));
    Server(c.st);
    // The description adds a statement after the routine. That statement must end with the
    // surrounding ";" terminator, not the routine's.
    TPrcData* p = Add<TextedProc>("R", "BODY");
    p->SetDescription("said");
    const std::vector<std::string> s = Script();
    const auto at = std::find(s.begin(), s.end(), c.statement);
    ASSERT_NE(at, s.end()) << JoinLines(s);
    if (!c.before.empty()) {
      EXPECT_EQ(*(at - 1), c.before);
      EXPECT_EQ(*(at + 1), c.after);
    }
    EXPECT_EQ(Objs().Terminator, c.st == DB::dbMSSQL ? "\r\ngo" : ";");
    // What follows the routine ends as the statements around it do.
    const std::string js = JoinLines(s);
    // Outside MySQL, "DELIMITER ;" is absent and find from npos returns npos, so this holds
    // trivially. Under MySQL it checks that nothing after the switch back still ends with "//".
    EXPECT_EQ(js.find("\r\n//", js.find("DELIMITER ;")), std::string::npos);
  }
}

// A MySQL view, routine or trigger runs under the session it was made in:
// the settings it keeps are set before it, saving the session's, and put
// back after it (the DELIMITER lines inside, since the client reads the
// text under the mode too), in the whole script and in its table's; an
// object that keeps none is written bare. Under NO_BACKSLASH_ESCAPES the
// routine's comment doubles its quote only.
TEST_F(ScriptTest, MySQLObjectsRunUnderTheSessionTheyWereMadeIn) {
  Server(DB::dbMySQL);
  Table("t");
  TTrgData* trg = Add<TTrgData>("tr");
  trg->SetTableName("t");
  // With these values the trigger reads BEFORE INSERT, as the expected text below shows.
  trg->Timing = 1, trg->Events = 2;
  // The double quotes and the backslash before the closing quote only parse as intended under
  // ANSI_QUOTES and NO_BACKSLASH_ESCAPES, the mode the trigger keeps.
  trg->SetText("SET NEW.\"a\" = 'C:\\'");
  trg->MySQL.SqlMode = "ANSI_QUOTES,NO_BACKSLASH_ESCAPES";
  TPrcData* p = Add<TPrcData>("p");
  p->SetText("BEGIN SELECT 'C:\\'; END");
  p->SetDescriptionAsStored(" it's C:\\\nnext ");
  p->MySQL.SqlMode = "NO_BACKSLASH_ESCAPES";
  TViwData* v = Add<TViwData>("v");
  v->SetText("select 'x' AS `x`");
  v->MySQL.CharsetClient = "utf8mb3";
  v->MySQL.CollationConnection = "utf8mb3_general_ci";
  TPrcData* bare = Add<TPrcData>("bare");
  bare->SetText("SELECT 1");
  const std::vector<std::string> s = Script();
  const std::string js = JoinLines(s);
  // Finds the first entry that starts with the given prefix.
  auto at = [&s](const std::string& start) {
    return std::find_if(s.begin(), s.end(),
                        [&start](const std::string& l) { return StartsWith(l, start); });
  };
  const auto view = at("CREATE VIEW `v`");
  ASSERT_NE(view, s.end()) << js;
  // The view keeps a client charset and a connection collation. It is preceded by one SET that
  // saves both and sets them, and followed by one that restores them.
  EXPECT_EQ(*(view - 1),
            "SET @saved_cs_client = @@character_set_client, character_set_client = 'utf8mb3',\r\n"
            "    @saved_col_connection = @@collation_connection, collation_connection = "
            "'utf8mb3_general_ci';");
  EXPECT_EQ(*(view + 1),
            "SET character_set_client = @saved_cs_client, collation_connection = "
            "@saved_col_connection;");
  const auto routine = at("CREATE PROCEDURE `p`");
  ASSERT_NE(routine, s.end()) << js;
  // The mode is set before the DELIMITER switch and restored after the switch back, so the
  // DELIMITER lines sit inside the mode.
  EXPECT_EQ(*(routine - 2), "SET @saved_sql_mode = @@sql_mode, sql_mode = 'NO_BACKSLASH_ESCAPES';");
  EXPECT_EQ(*(routine - 1), "DELIMITER //");
  EXPECT_EQ(*(routine + 1), "DELIMITER ;");
  EXPECT_EQ(*(routine + 2), "SET sql_mode = @saved_sql_mode;");
  // Under NO_BACKSLASH_ESCAPES the quote in the comment is doubled, but the backslash is kept
  // single.
  EXPECT_NE(routine->find("COMMENT ' it''s C:\\\nnext '"), std::string::npos) << *routine;
  // A routine of no known mode runs under the mode of the session that
  // runs the script, not the script's own.
  const auto plain = at("CREATE PROCEDURE `bare`");
  ASSERT_NE(plain, s.end()) << js;
  // With no mode of its own, the routine takes the mode the script's header saved, and falls back
  // to the current mode when that variable is unset.
  EXPECT_EQ(*(plain - 2),
            "SET @saved_sql_mode = @@sql_mode, sql_mode = IFNULL(@script_sql_mode, @@sql_mode);");
  EXPECT_EQ(*(plain - 1), "DELIMITER //");
  const std::string setMode =
      "SET @saved_sql_mode = @@sql_mode, sql_mode = 'ANSI_QUOTES,NO_BACKSLASH_ESCAPES';";
  // The trigger is wrapped the same way in the whole script and in its table's script.
  for (const std::vector<std::string>& script : {s, TableScript("t")}) {
    const auto trigger = std::find(script.begin(), script.end(),
                                   "CREATE TRIGGER `tr` BEFORE INSERT ON `t`\r\n     FOR EACH "
                                   "ROW\r\nSET NEW.\"a\" = 'C:\\'\r\n//");
    ASSERT_NE(trigger, script.end()) << JoinLines(script);
    EXPECT_THAT(std::vector<std::string>(trigger - 2, trigger + 3),
                ElementsAre(setMode, "DELIMITER //", *trigger, "DELIMITER ;",
                            "SET sql_mode = @saved_sql_mode;"));
  }
  // Two of the header and the end, two around each of the four objects.
  EXPECT_EQ(
      std::count_if(s.begin(), s.end(), [](const std::string& l) { return StartsWith(l, "SET "); }),
      10);
}

// DB2's command-line client ends a statement at ";" unless the script sets
// another terminator: a trigger body holding ";" runs under "@", in the
// whole script and in the script of its table, and ";" is set back after.
TEST_F(ScriptTest, DB2BlocksRunUnderTheirOwnTerminator) {
  Server(DB::dbDB2);
  Table("T", "S");
  TTrgData* trg = test::TModelBuilder(Objs()).Add<TTrgData>("TR", "S");
  trg->SetTableName("T");
  // With these values the generated text reads NO CASCADE BEFORE INSERT and FOR EACH ROW, as the
  // expected text shows.
  trg->Timing = 1, trg->Events = 2, trg->ForEachRow = true;
  trg->SetText("BEGIN ATOMIC\r\n  SET N.ID = 1;\r\nEND");
  const std::string text =
      "CREATE TRIGGER S.TR\r\n  NO CASCADE BEFORE INSERT ON S.T\r\n  FOR EACH ROW\r\n"
      "BEGIN ATOMIC\r\n  SET N.ID = 1;\r\nEND";
  // The trigger's full statement is checked first, so the script checks below can compare against
  // it.
  ASSERT_EQ(trg->GetCreateSQL(), text);
  const std::vector<std::string> s = Script();
  const auto at = std::find(s.begin(), s.end(), "--#SET TERMINATOR @");
  ASSERT_NE(at, s.end()) << JoinLines(s);
  // The switch to "@", the trigger ended by "\r\n@", a blank, and the switch back to ";".
  EXPECT_THAT(std::vector<std::string>(at, at + 4),
              ElementsAre("--#SET TERMINATOR @", text + "\r\n@", "", "--#SET TERMINATOR ;"));
  EXPECT_EQ(std::count(s.begin(), s.end(), "--#SET TERMINATOR @"), 1) << "no routine, no switch";
  EXPECT_EQ(Objs().Terminator, ";");
  // The table script puts a blank only after the table. The trigger and its switches follow with
  // no blank between them and nothing after.
  EXPECT_THAT(TableScript("S.T"),
              ElementsAre("CREATE TABLE S.T(ID INTEGER NOT NULL);\r\n", "", "--#SET TERMINATOR @",
                          text + "\r\n@", "--#SET TERMINATOR ;"));
}

// DB2 has no routine text: the script names each routine it leaves out,
// and keeps the grants on them as comments, which would otherwise fail
// on an object that is not there.
TEST_F(ScriptTest, DB2RoutinesLeftOutAreNamedWithTheirGrants) {
  Server(DB::dbDB2);
  Table("T", "S");
  test::TModelBuilder b(Objs());
  b.Add<TPrcData>("P", "S");
  // F is marked as a function, so its comment and grant name it as one.
  b.Add<TPrcData>("F", "S")->IsFunction = true;
  for (auto spec :
       {test::TModelBuilder::TGrantSpec{"R", K::dboRole, "P", K::dboProcedure, {P::prExecute}},
        test::TModelBuilder::TGrantSpec{"U", K::dboUser, "F", K::dboFunction, {P::prExecute}},
        test::TModelBuilder::TGrantSpec{"R", K::dboRole, "T", K::dboTable, {P::prSelect}}}) {
    auto g = b.NewGrant(spec);
    Objs().AddGrant(g);
  }
  // The grants are rekeyed after all three are added, before the script is taken.
  Objs().RekeyGrants();
  const std::vector<std::string> s = Script();
  const std::string js = JoinLines(s);
  // Each left-out routine is named in a comment, and its grant is written only as a comment. The
  // table's grant is a real statement.
  EXPECT_THAT(s, ::testing::IsSupersetOf(
                     {"-- function S.F: not written, this dialect has no routine text",
                      "-- procedure S.P: not written, this dialect has no routine text",
                      "-- not written with its routine: GRANT EXECUTE ON FUNCTION S.F TO U;",
                      "-- not written with its routine: GRANT EXECUTE ON PROCEDURE S.P TO ROLE R;",
                      "GRANT SELECT ON S.T TO ROLE R;"}))
      << js;
  // No terminator switch appears, since no trigger or routine body is written.
  EXPECT_EQ(js.find("--#SET TERMINATOR"), std::string::npos) << "nothing ran under it";
}

TEST_F(ScriptTest, MSSQLSettingsAreWrittenWhenTheyChange) {
  Server(DB::dbMSSQL);
  for (const char* name : {"A", "B"}) {
    TTblData* t = Table(name);
    // Both tables keep QUOTED_IDENTIFIER on, so the setting is switched once before A and B
    // inherits it.
    t->QuotedIdentifier = true;
  }
  // Only B keeps ANSI_NULLS, so that switch falls between the two tables.
  Objs().Tables.FindObject("B")->AnsiNulls = true;
  const std::vector<std::string> s = Script();
  const std::string js = JoinLines(s);
  EXPECT_EQ(Count(js, "SET QUOTED_IDENTIFIER ON\r\ngo\r\n"), 1u);
  EXPECT_LT(js.find("SET QUOTED_IDENTIFIER ON"), js.find("CREATE TABLE A("));
  EXPECT_LT(js.find("CREATE TABLE A("), js.find("SET ANSI_NULLS ON"));
  EXPECT_LT(js.find("SET ANSI_NULLS ON"), js.find("CREATE TABLE B("));
  // The tracked settings end false, though the run switched them on.
  EXPECT_FALSE(Objs().CurQuotedIdentifier || Objs().CurAnsiNulls);
}

// An index on a view (MS SQL) needs its view: it comes after the views,
// an index on a table before them. The view is found by schema and name
// in any case; a table of that name in the schema keeps its index first.
TEST_F(ScriptTest, AnIndexOnAViewComesAfterItsView) {
  Server(DB::dbMSSQL);
  Table("T", "DBO");
  // SALES.V2 is a table with the same name as the view DBO.V2, so its index must not be taken for
  // an index on a view.
  Table("V2", "SALES");
  auto view = [this](const std::string& name, const std::string& schema) {
    auto v = std::make_unique<Texted<TViwData>>(&Objs(), "CREATE VIEW " + schema + "." + name);
    v->SetName(name);
    v->SetParentName(schema);
    ASSERT_NE(Objs().AddObject(v, true), nullptr);
  };
  view("V", "DBO");
  view("V2", "DBO");
  Index("IX_T", "T", "DBO");
  // The lowercase "v" still finds view DBO.V.
  Index("IX_V", "v", "DBO");      // the view, spelled otherwise
  Index("IX_V2", "V2", "SALES");  // the table of another schema
  const std::string s = Joined();
  // The "\r" after the name tells DBO.V apart from DBO.V2.
  const std::size_t createView = s.find("CREATE VIEW DBO.V\r");
  ASSERT_NE(createView, std::string::npos) << s;
  EXPECT_LT(s.find("IX_T"), s.find("CREATE VIEW")) << s;
  EXPECT_LT(s.find("IX_V2"), s.find("CREATE VIEW")) << s;
  // The trailing space tells IX_V apart from IX_V2.
  EXPECT_GT(s.find("IX_V "), createView) << s;
}

// An MS SQL full-text index names a key as its KEY INDEX: it follows the
// keys, where a plain index comes before them.
TEST_F(ScriptTest, AFullTextIndexFollowsTheKeyItNames) {
  Server(DB::dbMSSQL);
  Table("T", "DBO");
  Constraint("PK_T", "T", ct::PrimaryKey, "DBO");
  Index("IX_T", "T", "DBO");
  // The full-text index has no name of its own. IndexTypeName holds the key it uses as KEY INDEX,
  // which places it after the keys.
  TIdxData* ft = Index("", "T", "DBO");
  ft->FullText = true;
  ft->IndexTypeName = "PK_T";
  const std::string s = Joined();
  const std::size_t key = s.find("/* PK_T */");
  ASSERT_NE(key, std::string::npos) << s;
  EXPECT_LT(s.find("CREATE INDEX IX_T"), key) << s;
  EXPECT_GT(s.find("CREATE FULLTEXT INDEX ON DBO.T"), key) << s;
}

// The expected order is defaults, primary keys (named and system-named), unique keys, foreign
// keys, then checks. NotNull and Other constraints are not written at all.
TEST_F(ScriptTest, ConstraintsInPassesByType) {
  Server(DB::dbMSSQL);
  Table("T");
  // Keys chosen so that key order differs from pass order.
  Constraint("A_FK", "T", ct::ForeignKey);
  Constraint("B_CHECK", "T", ct::Check);
  Constraint("C_UQ", "T", ct::Unique);
  Constraint("D_PK", "T", ct::PrimaryKey);
  TCtrData* def = Constraint("E_DF", "T", ct::Default);
  def->SetText("0");
  Constraint("F_NN", "T", ct::NotNull);
  Constraint("G_OTHER", "T", ct::Other);
  // The generated-looking name is recognised as a system name, but the key is still written in the
  // primary-key pass.
  TCtrData* sys = Constraint("PK__T__0123ABCD", "T", ct::PrimaryKey);
  ASSERT_TRUE(sys->CheckSystemConstraintName());

  const std::string s = Joined();
  std::vector<std::size_t> at;
  for (const char* c :
       {"/* E_DF */", "/* D_PK */", "/* PK__T__", "/* C_UQ */", "/* A_FK */", "/* B_CHECK */"})
    at.push_back(s.find(c));
  for (std::size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << i << s;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << s;
  EXPECT_EQ(s.find("F_NN"), std::string::npos);
  EXPECT_EQ(s.find("G_OTHER"), std::string::npos);

  // The same setup under InterBase writes no default constraint.
  Server(DB::dbInterBase);
  Table("T");
  Constraint("DF", "T", ct::Default)->SetText("0");
  EXPECT_EQ(Joined().find("/* DF */"), std::string::npos) << "defaults only for MS SQL";
}

TEST_F(ScriptTest, CommentsCannotEndEarly) {
  Server(DB::dbInterBase);
  Table("T");
  // Both names carry a comment end and a statement, and each must stay inside the comment that
  // quotes it.
  Constraint("X */ DROP TABLE T; /*", "T", ct::Unique);
  Add<TRolData>("R")->RoleOwner = "O */ DROP TABLE T; /*";
  for (const std::string& e : Script()) {
    SCOPED_TRACE(e);
    if (!StartsWith(e, "/*")) continue;
    // The comment closes only after the text it carries.
    const std::size_t drop = e.rfind("DROP");
    ASSERT_NE(drop, std::string::npos);
    EXPECT_GT(e.find("*/"), drop);
  }
}

TEST_F(ScriptTest, EmptyStatementsAreLeftOut) {
  // MySQL has no collations and cannot store a domain's or a parameter's
  // description; its client refuses a bare ";".
  Server(DB::dbMySQL);
  // The collation's empty text must not turn into a bare ";".
  Add<Texted<TCltData>>("C", "");
  Add<Texted<TDmnData>>("D", "CREATE DOMAIN D INTEGER")->SetDescription("said");
  TPrcData* p = Add<TextedProc>("P", "CREATE PROCEDURE P() BEGIN END");
  auto in = std::make_unique<TFldData>(&Objs(), p);
  in->SetName("A");
  in->SetDescription("said");
  p->InParams.Add("A", std::move(in));
  // Q has empty text and a description. Neither its statement nor its DELIMITER pair may appear.
  Add<TextedProc>("Q", "")->SetDescription("said");
  const std::vector<std::string> s = Script();
  for (const std::string& e : s) {
    EXPECT_NE(e, ";");
    EXPECT_NE(e, "\r\n//");
  }
  // Only P gets a DELIMITER pair.
  EXPECT_EQ(std::count(s.begin(), s.end(), "DELIMITER //"), 1) << "none for the empty one";
}

// ---------------------------------------------------------------- header

TEST_F(ScriptTest, HeaderPerDialect) {
  struct Case {
    const char* name;
    DB st;
    std::function<void(TObjs&)> setup;
    std::vector<std::string> header;
  };
  // clang-format off
  const Case cases[] = {
      {"InterBase, everything", DB::dbInterBase,
       [](TObjs& o) {
         // The lowercase charset is written in upper case in SET NAMES and DEFAULT CHARACTER SET.
         o.IBServerOptions.SetDBCharSet("utf8");
         o.IBServerOptions.IBDatabaseOptions.PageSize = 8192;
         o.IBServerOptions.IBDatabaseOptions.ODSMajorVersion = 12;
         o.IBServerOptions.IBDatabaseOptions.ODSMinorVersion = 0;
         o.IBServerOptions.IBDatabaseOptions.Version = "LI-V3.0.11 */ DROP";
       },
       {"SET NAMES UTF8;\r\n", "SET SQL DIALECT 3;\r\n",
        "CREATE DATABASE 'D.FDB'\r\n USER 'SYSDBA' PASSWORD 'quillbark'\r\nPAGE_SIZE 8192  "
        "DEFAULT CHARACTER SET UTF8;\r\n",
        "/* Server Version: LI-V3.0.11 * / DROP.  ODS Version: 12.0. */\r\n"}},
      {"InterBase, dialect 1, no connect", DB::dbInterBase,
       [](TObjs& o) {
         // With no connect there is no CREATE DATABASE, only the dialect line.
         o.IBServerOptions.SQLDialect = 1;
         o.ScriptOptions.Connect = false;
       },
       {"SET SQL DIALECT 1;\r\n"}},
      {"InterBase, dialect 1 before the database it creates", DB::dbInterBase,
       [](TObjs& o) { o.IBServerOptions.SQLDialect = 1; },
       {"SET SQL DIALECT 1;\r\n",
        "CREATE DATABASE 'D.FDB'\r\n USER 'SYSDBA' PASSWORD 'quillbark';\r\n"}},
      {"InterBase, no user", DB::dbInterBase,
       [](TObjs& o) {
         // With no user and no password, CREATE DATABASE carries neither clause.
         o.ConnectionOptions.UserName.clear();
         o.ConnectionOptions.Password.clear();
         o.ScriptOptions.SQLDialect = false;
       },
       {"CREATE DATABASE 'D.FDB';\r\n"}},
      {"Oracle hides the password", DB::dbOracle, [](TObjs&) {},
       {"-- CONNECT SYSDBA/*****@D.FDB;\r\n"}},
      {"MySQL quotes the database", DB::dbMySQL,
       [](TObjs& o) { o.ConnectionOptions.DatabaseName = "my `db"; }, {"USE `my ``db`;\r\n",
        "SET @script_sql_mode = @@sql_mode, sql_mode = 'NO_AUTO_VALUE_ON_ZERO',\r\n"
        "    @script_foreign_key_checks = @@foreign_key_checks, foreign_key_checks = 0;\r\n"}},
      {"MS SQL quotes the database", DB::dbMSSQL,
       [](TObjs& o) { o.ConnectionOptions.DatabaseName = "Sales DB"; }, {"USE [Sales DB]\r\ngo\r\n", "SET QUOTED_IDENTIFIER OFF\r\ngo\r\n",
        "SET ANSI_NULLS OFF\r\ngo\r\n"}},
      {"PostgreSQL", DB::dbPostgreSQL,
       [](TObjs& o) { o.ConnectionOptions.DatabaseName = "D */ x"; }, {"/* Database: D * / x */"}},
      {"ASE", DB::dbSybaseASE,
       [](TObjs& o) {
         TASEDatabaseOptions& a = o.ASEServerOptions.ASEDatabaseOptions;
         // The line break inside the text becomes spaces, so the comment stays on one line:
         // "Script  DROP".
         a.Text1 = "Script\r\nDROP";
         a.Text2 = "opts";
         a.Text3 = "10 MB";
         a.DBOptions.Include(TASEDBOption::aoDdlInTran);
         o.ConnectionOptions.DatabaseName = "D";
       },
       {"-- Script  DROP\r\n", "-- Database: D\r\n", "-- Size    : 10 MB\r\n",
        "-- Options : opts\r\n", "", "use D\r\ngo\r\n", "use master\r\ngo\r\n",
        "if exists( select 1 from master.dbo.sysdatabases where name = 'D')\r\n  drop database "
        "D\r\ngo\r\n",
        "create database D\r\ngo\r\n", "use D\r\ngo\r\n",
        "exec master.dbo.sp_dboption 'D', 'ddl in tran', True\r\ngo\r\n", "checkpoint\r\ngo\r\n"}},
      {"ASE brackets the database and passes it to sp_dboption as a literal", DB::dbSybaseASE,
       [](TObjs& o) {
         o.ASEServerOptions.ASEDatabaseOptions.DBOptions.Include(TASEDBOption::aoDdlInTran);
         o.ConnectionOptions.DatabaseName = "Sales DB";
       },
       {"-- Database: Sales DB\r\n", "use [Sales DB]\r\ngo\r\n", "use master\r\ngo\r\n",
        "if exists( select 1 from master.dbo.sysdatabases where name = 'Sales DB')\r\n  drop "
        "database [Sales DB]\r\ngo\r\n",
        "create database [Sales DB]\r\ngo\r\n", "use [Sales DB]\r\ngo\r\n",
        "exec master.dbo.sp_dboption 'Sales DB', 'ddl in tran', True\r\ngo\r\n",
        "checkpoint\r\ngo\r\n"}},
      {"DB2 has none", DB::dbDB2, [](TObjs&) {}, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new structure for each case, so no option set by an earlier case carries over.
    TDBStructure fresh;
    TObjs& o = *fresh.GetObjs();
    o.SetServerType(c.st);
    // Every case starts from this name unless its setup replaces it.
    o.ConnectionOptions.DatabaseName = "D.FDB";
    c.setup(o);
    std::vector<std::string> s;
    o.GetScript(s);
    std::vector<std::string> expected = c.header;
    // After the header come the nine section blanks of an empty collection.
    expected.insert(expected.end(), 9, "");
    // A MySQL script puts back at its end the session its header set.
    if (c.st == DB::dbMySQL)
      expected.emplace_back(
          "SET sql_mode = @script_sql_mode, foreign_key_checks = @script_foreign_key_checks;\r\n");
    EXPECT_EQ(s, expected);
  }
}

// ------------------------------------------------ owners and descriptions

TEST_F(ScriptTest, PostgreSQLOwnersAndBuiltInSchemas) {
  Server(DB::dbPostgreSQL);
  // The built-in public schema is neither created nor given an owner, though it has one.
  TSchData* pub = Add<TSchData>("public");
  pub->OwnerQualifier = "admin";
  Add<TSchData>("sales")->OwnerQualifier = "admin";
  // The owner name has a space and mixed case, so it is double-quoted.
  Table("t")->OwnerQualifier = "Mixed Case";
  const std::vector<std::string> s = Script();
  const std::string js = JoinLines(s);
  EXPECT_EQ(js.find("CREATE SCHEMA public"), std::string::npos);
  EXPECT_EQ(js.find("ALTER SCHEMA public"), std::string::npos);
  EXPECT_NE(js.find("CREATE SCHEMA sales;"), std::string::npos);
  EXPECT_NE(std::find(s.begin(), s.end(), "ALTER SCHEMA sales OWNER TO admin;"), s.end());
  const auto owner = std::find(s.begin(), s.end(), "ALTER TABLE t OWNER TO \"Mixed Case\";");
  ASSERT_NE(owner, s.end()) << js;
  // A blank entry follows the owner statement.
  EXPECT_EQ(*(owner + 1), "");
}

// Each kind's owner statement names it with its own word, and a routine with
// the parameter types that tell it apart from its namesakes; a kind without
// an owner (an exception) gets none.
TEST_F(ScriptTest, PostgreSQLOwnerStatementPerKind) {
  Server(DB::dbPostgreSQL);
  Add<TViwData>("v")->OwnerQualifier = "admin";
  Add<TDmnData>("d")->OwnerQualifier = "admin";
  auto* f = Add<TPrcData>("f");
  f->IsFunction = true;
  f->OwnerQualifier = "admin";
  // The exception's owner is ignored. UnorderedElementsAre requires exactly the three lines
  // listed.
  Add<TExcData>("e")->OwnerQualifier = "admin";
  const std::vector<std::string> s = Script();
  std::vector<std::string> owners;
  for (const std::string& line : s)
    if (line.find(" OWNER TO ") != std::string::npos) owners.push_back(line);
  EXPECT_THAT(owners, ::testing::UnorderedElementsAre("ALTER VIEW v OWNER TO admin;",
                                                      "ALTER DOMAIN d OWNER TO admin;",
                                                      "ALTER FUNCTION f() OWNER TO admin;"))
      << JoinLines(s);
}

TEST_F(ScriptTest, MSSQLSchemaNamedAsItsSystemNameIsNotCreated) {
  Server(DB::dbMSSQL);
  TSchData* dbo = Add<TSchData>("DBO");
  // A schema whose system name equals its name is not created, but its description is still
  // written.
  dbo->SystemName = "DBO";
  dbo->SetDescription("the default");
  Add<TSchData>("SALES");
  // The MS SQL server version is set before the script is taken.
  Objs().MSSQLServerOptions.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2017;
  const std::string s = Joined();
  EXPECT_EQ(s.find("CREATE SCHEMA DBO"), std::string::npos) << s;
  EXPECT_NE(s.find("CREATE SCHEMA SALES"), std::string::npos) << s;
  EXPECT_NE(s.find("@level0name=N'DBO'"), std::string::npos) << "its description stays";
}

TEST_F(ScriptTest, DescriptionsOfTablesColumnsAndParameters) {
  Server(DB::dbInterBase);
  // Under Firebird 3.0 in comment mode, descriptions are COMMENT ON statements.
  Objs().IBServerOptions.SQLServerVersion = IBV::st_Firebird_30;
  Objs().IBServerOptions.IBCompareOptions.UpdateDescriptionMode = UD::udComment;
  TTblData* t = Table("T");
  // The quote in the description is doubled inside the literal.
  t->SetDescription("table's");
  t->Fields.FindObject("ID")->SetDescription("column");
  // The procedure makes the script enter SET TERM, which changes how the parameter's comment ends.
  TPrcData* p = Add<TextedProc>("P", "CREATE PROCEDURE P AS BEGIN EXIT; END");
  auto in = std::make_unique<TFldData>(&Objs(), p);
  in->SetName("A");
  in->SetDescription("input");
  p->InParams.Add("A", std::move(in));
  const std::vector<std::string> s = Script();
  EXPECT_THAT(s, ::testing::Contains("COMMENT ON TABLE T IS\r\n'table''s';"));
  EXPECT_THAT(s, ::testing::Contains("COMMENT ON COLUMN T.ID IS\r\n'column';"));
  // Inside SET TERM the statement ends with "^".
  EXPECT_THAT(s, ::testing::Contains("COMMENT ON PARAMETER P.A IS\r\n'input'\r\n^"));
}

TEST_F(ScriptTest, DescriptionModeIsPresetForTheRunAndRestored) {
  struct Case {
    IBV version;
    UD mode;
    std::string start;  // how the table's description begins
  };
  // udSysTables picks the statement from the version: DESCRIBE for InterBase 7.5, COMMENT ON for
  // Firebird, ALTER DESCRIPTION for InterBase 2020. udDescribe forces DESCRIBE even on Firebird
  // 3.0.
  const Case cases[] = {
      {IBV::st_InterBase_75, UD::udSysTables, "DESCRIBE TABLE T"},
      {IBV::st_Firebird_25, UD::udSysTables, "COMMENT ON TABLE T"},
      {IBV::st_Firebird_30, UD::udSysTables, "COMMENT ON TABLE T"},
      {IBV::st_Firebird_40, UD::udSysTables, "COMMENT ON TABLE T"},
      {IBV::st_Firebird_30, UD::udDescribe, "DESCRIBE TABLE T"},
      {IBV::st_InterBase_2020, UD::udSysTables, "ALTER DESCRIPTION FOR TABLE T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.version));
    Server(DB::dbInterBase);
    Objs().IBServerOptions.SQLServerVersion = c.version;
    Objs().IBServerOptions.IBCompareOptions.UpdateDescriptionMode = c.mode;
    Table("T")->SetDescription("d");
    EXPECT_THAT(Joined(), HasSubstr(c.start));
    EXPECT_THAT(JoinLines(TableScript("T")), HasSubstr(c.start));
    // Whatever form the run picked, the stored mode is what the test set.
    EXPECT_EQ(Objs().IBServerOptions.IBCompareOptions.UpdateDescriptionMode, c.mode);
  }
}

// ---------------------------------------------------------- single table

TEST_F(ScriptTest, TableScriptWithItsConstraintsIndicesAndTriggers) {
  Server(DB::dbInterBase);
  Objs().ScriptOptions.SQLDialect = false;
  Objs().ConnectionOptions.DatabaseName = "D.FDB";
  Table("T");
  Table("OTHER");
  Constraint("PK_T", "T", ct::PrimaryKey);
  Constraint("FK_T", "T", ct::ForeignKey);
  Constraint("PK_OTHER", "OTHER", ct::PrimaryKey);
  Index("IX_T", "T");
  Index("IX_OTHER", "OTHER");
  Trigger("TRG_T", "T", "CREATE TRIGGER TRG_T FOR T AS BEGIN END");

  // Unlike the whole script, the table script gives the trigger text and its "^" as separate
  // entries, with no CRLF at their ends.
  const std::vector<std::string> body = {
      "CREATE TABLE T(ID INTEGER NOT NULL);\r\n",
      "",
      "ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (ID);\r\n",
      "",
      "ALTER TABLE T ADD CONSTRAINT FK_T FOREIGN KEY (ID) REFERENCES T (ID);\r\n",
      "",
      "CREATE INDEX IX_T ON T(ID);\r\n",
      "",
      "SET TERM ^ ;",
      "",
      "CREATE TRIGGER TRG_T FOR T AS BEGIN END",
      "^",
      "",
      "SET TERM ; ^"};
  EXPECT_EQ(TableScript("T"), body);

  // The header is one CREATE DATABASE entry in front of the same body. The dialect line is absent
  // because SQLDialect is off.
  std::vector<std::string> withHeader = {
      "CREATE DATABASE 'D.FDB'\r\n USER 'SYSDBA' PASSWORD 'quillbark';\r\n"};
  withHeader.insert(withHeader.end(), body.begin(), body.end());
  EXPECT_EQ(TableScript("T", /*withHeader=*/true), withHeader);

  // Only the primary key is selected: the table, a blank and the key, with no trailing blank.
  TCmpObjSetType onlyKeys;
  onlyKeys.Include(TCmpObjType::coPrimaryKey);
  EXPECT_THAT(TableScript("T", false, onlyKeys),
              ElementsAre(body[0], "", "ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (ID);\r\n"));
}

TEST_F(ScriptTest, TableNotFoundGivesOneComment) {
  Server(DB::dbInterBase);
  Table("T");
  // Even with withHeader set, an unknown table gives just the one comment entry.
  EXPECT_THAT(TableScript("MISSING", true), ElementsAre("/* Table \"MISSING\" not found */"));
  EXPECT_THAT(TableScript("x */ DROP TABLE T; /*"),
              ElementsAre("/* Table \"x * / DROP TABLE T; / *\" not found */"));
}

TEST_F(ScriptTest, TableFoundByTheUpperCaseRetryKeepsItsObjects) {
  Server(DB::dbInterBase);
  Table("ORDERS");
  Constraint("PK_ORDERS", "ORDERS", ct::PrimaryKey);
  Index("IX_ORDERS", "ORDERS");
  Trigger("TRG_ORDERS", "ORDERS", "CREATE TRIGGER TRG_ORDERS FOR ORDERS AS BEGIN END");
  // "orders" finds ORDERS on a retry in upper case. The table's key, index and trigger come along
  // with it.
  const std::string s = JoinLines(TableScript("orders"));
  EXPECT_THAT(s, HasSubstr("CREATE TABLE ORDERS"));
  EXPECT_THAT(s, HasSubstr("PK_ORDERS"));
  EXPECT_THAT(s, HasSubstr("IX_ORDERS"));
  EXPECT_THAT(s, HasSubstr("TRG_ORDERS"));
}

TEST_F(ScriptTest, SchemaQualifiedTableKeepsItsOwnObjectsOnly) {
  Server(DB::dbMSSQL);
  Table("ORDERS", "DBO");
  Table("ORDERS", "SALES");
  Constraint("PK_DBO", "ORDERS", ct::PrimaryKey, "DBO");
  Constraint("PK_SALES", "ORDERS", ct::PrimaryKey, "SALES");
  Index("IX_DBO", "ORDERS", "DBO");
  Index("IX_SALES", "ORDERS", "SALES");
  // The lowercase qualified name matches SALES.ORDERS. Only that table's key and index are
  // written, with nothing from DBO.
  const std::string s = JoinLines(TableScript("sales.orders"));
  EXPECT_THAT(s, HasSubstr("SALES.ORDERS("));
  EXPECT_THAT(s, HasSubstr("PK_SALES"));
  EXPECT_THAT(s, HasSubstr("IX_SALES"));
  EXPECT_EQ(s.find("_DBO"), std::string::npos) << s;
}

// ------------------------------------------------------- MySQL inline keys

TEST_F(ScriptTest, MySQLKeysInsideTheTableAreNotWrittenAgain) {
  Server(DB::dbMySQL);
  Table("t");
  Constraint("pk_t", "t", ct::PrimaryKey);
  Constraint("uq_t", "t", ct::Unique);
  Constraint("fk_t", "t", ct::ForeignKey);
  Index("ix_t", "t");
  // A key of a table the collection does not hold is written on its own.
  Constraint("pk_gone", "gone", ct::PrimaryKey);
  Index("ix_gone", "gone");

  // In the whole script and in the table script, the primary key, the unique key and the index
  // each appear once, inside the table's text. The foreign key is written as a separate ALTER
  // TABLE.
  for (const std::string& s : {Joined(), JoinLines(TableScript("t"))}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Count(s, "`pk_t`"), 1u);
    EXPECT_EQ(Count(s, "`uq_t`"), 1u);
    EXPECT_EQ(Count(s, "`ix_t`"), 1u);
    EXPECT_THAT(s, HasSubstr("ALTER TABLE `t` ADD CONSTRAINT `fk_t` FOREIGN KEY"));
  }
  const std::string whole = Joined();
  EXPECT_THAT(whole, HasSubstr("ALTER TABLE `gone` ADD CONSTRAINT `pk_gone`"));
  EXPECT_THAT(whole, HasSubstr("ix_gone"));
}

// ---------------------------------------------------------- object files

class ScriptFilesTest : public ScriptTest {
 protected:
  // mkdtemp fills in the X's with a new directory. The handler captures nothing, so it reaches the
  // messages through the static errors.
  void SetUp() override {
    char pattern[] = "/tmp/qor-script-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    errors.clear();
    FileErrorHandler = [](const std::string& m) { errors.push_back(m); };
  }
  // The handler is reset to do nothing, so later tests cannot push into errors. The error_code
  // overload of remove_all does not throw.
  void TearDown() override {
    FileErrorHandler = [](const std::string&) {};
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Lists every path under the directory relative to it, sorted, so tests can compare against a
  // fixed list.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      out.push_back(fs::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Reads the file in binary mode, so CRLF and any other bytes come back as written.
  static std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  fs::path dir;
  static inline std::vector<std::string> errors;
};

TEST_F(ScriptFilesTest, OneFilePerObjectWithSafeUniqueNames) {
  Server(DB::dbInterBase);
  Objs().OutputDirectory = dir.string();
  Table("T");
  // Path separators and dots in names become underscores, so "../evil/x" gives
  // table____evil_x_body.sql inside the directory.
  Table("../evil/x");
  // "A/B" and "A_B" map to the same name. "A/B" sorts first and keeps A_B; "A_B" gets the _2
  // suffix, as the two reads below show.
  Table("A/B");
  Table("A_B");
  // The two-byte character becomes a single underscore: table__T_body.sql.
  Table("\xC3\x84T");  // one two-byte character
  Add<Texted<TRolData>>("R", "CREATE ROLE R");
  // A user named R collides with the role R, so it gets role_R_2_body.sql.
  auto user = std::make_unique<Texted<TRolData>>(&Objs(), "CREATE USER R");
  user->SetName("R");
  user->RoleKind = rk::User;
  ASSERT_TRUE(Objs().AddObject(user, true));
  // The empty exception writes no file, so seven files remain.
  Add<Texted<TExcData>>("E", "");  // nothing to write

  const std::vector<std::string> script = Script();
  EXPECT_THAT(Files(), ElementsAre("role_R_2_body.sql", "role_R_body.sql", "table_A_B_2_body.sql",
                                   "table_A_B_body.sql", "table_T_body.sql", "table__T_body.sql",
                                   "table____evil_x_body.sql"));
  EXPECT_EQ(Read(dir / "table_A_B_body.sql"), "CREATE TABLE \"A/B\"(ID INTEGER NOT NULL)");
  EXPECT_EQ(Read(dir / "table_A_B_2_body.sql"), "CREATE TABLE A_B(ID INTEGER NOT NULL)");
  EXPECT_TRUE(errors.empty());

  // A second run writes the same names again, replacing the files.
  Script();
  // The numbering starts over on each run, so the second run writes the same seven names over the
  // old files.
  EXPECT_EQ(Files().size(), 7u);
}

TEST_F(ScriptFilesTest, RoutinesAndTriggersGetAHeaderFile) {
  Server(DB::dbInterBase);
  Objs().OutputDirectory = dir.string();
  Table("T");
  TPrcData* p = Add<TPrcData>("P");
  p->SetText("BEGIN\r\n  INSERT INTO T (ID) VALUES (1);\r\nEND");
  TTrgData* trg = Add<TTrgData>("T_BI");
  trg->SetTableName("T");
  // With TriggerType 1 and the text below, the trigger's empty form differs from its full one,
  // which the last check needs.
  trg->TriggerType = 1;
  trg->SetText("AS\r\nBEGIN\r\n  NEW.ID = 1;\r\nEND");
  Script();
  EXPECT_THAT(Files(),
              ElementsAre("procedure_P_body.sql", "procedure_P_header.sql", "table_T_body.sql",
                          "trigger_T_BI_body.sql", "trigger_T_BI_header.sql"));
  EXPECT_EQ(Read(dir / "procedure_P_body.sql"), p->GetCreateSQL());
  // The header file holds the procedure's empty form, whose body is BEGIN EXIT; END.
  EXPECT_EQ(Read(dir / "procedure_P_header.sql"), p->GetCreateEmptySQL());
  EXPECT_THAT(Read(dir / "procedure_P_header.sql"), HasSubstr("BEGIN EXIT; END"));
  EXPECT_EQ(Read(dir / "trigger_T_BI_header.sql"), trg->GetEmptyCreateSQL());
  EXPECT_NE(Read(dir / "trigger_T_BI_header.sql"), Read(dir / "trigger_T_BI_body.sql"));
}

TEST_F(ScriptFilesTest, FailedWriteIsReportedAndTheScriptGoesOn) {
  Server(DB::dbInterBase);
  // The directory does not exist, so each table's file write fails.
  Objs().OutputDirectory = (dir / "missing").string();
  Table("T");
  Table("U");
  const std::string s = Joined();
  EXPECT_THAT(s, HasSubstr("CREATE TABLE T"));
  EXPECT_THAT(s, HasSubstr("CREATE TABLE U"));
  // One error per table, and the script still has both tables.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("table_T_body.sql"));
}

// No output directory is set, so no file is written, not even in the current directory.
TEST_F(ScriptFilesTest, NoFolderNoFiles) {
  Server(DB::dbInterBase);
  Table("T");
  const fs::path cwd = fs::current_path();
  // The current directory is moved into dir while the script runs, so any file written by a
  // relative name would appear in the listing.
  fs::current_path(dir);
  Script();
  fs::current_path(cwd);
  EXPECT_TRUE(Files().empty());
  EXPECT_TRUE(errors.empty());
}

TEST(WriteTextFile, WritesTheBytesAsTheyAre) {
  char pattern[] = "/tmp/qor-wtf-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path file = fs::path(pattern) / "f.sql";
  std::string error;
  ASSERT_TRUE(WriteTextFile(file.string(), "old text", error)) << error;
  // The length 6 keeps the NUL inside the string. The second write replaces the first text
  // entirely.
  ASSERT_TRUE(WriteTextFile(file.string(), std::string("A\r\nB\0C", 6), error)) << error;
  std::ifstream f(file, std::ios::binary);
  const std::string got{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  EXPECT_EQ(got, std::string("A\r\nB\0C", 6));
  // A missing parent directory makes the write fail, and the error names the path.
  EXPECT_FALSE(WriteTextFile((fs::path(pattern) / "no" / "f.sql").string(), "x", error));
  EXPECT_THAT(error, HasSubstr("no/f.sql"));
  fs::remove_all(pattern);
}

}  // namespace
}  // namespace qor
