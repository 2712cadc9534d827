// Constraints: each kind's clause and ALTER TABLE ADD in each dialect, the
// referenced table and its schema, referential actions (also on old
// on-disk structures and with unknown values), the supporting index, the
// drop statements, the keys of unnamed constraints, and the constraint's
// part of the dependency-ordered walk.
#include "model/qorComp_Ctr.h"

#include "model/qorScriptWriter.h"
#include "tests/model/qorDDLFixture.h"
#include "tests/model/qorModelFakes.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace qor::test {
namespace {

// Builders for constraints in the current Server dialect; each case lambda calls these after
// RunCases has set the server.
class CtrTest : public DDLTest {
 public:
  TCtrData* Constraint(std::uint8_t type, const std::string& name, const std::string& table,
                       std::initializer_list<const char*> columns, const std::string& schema = {}) {
    TCtrData* c = Scratch<TCtrData>(name, schema);
    c->SetConstraintType(type);
    c->SetTableName(table);
    // Plain columns are added by name with no field object, so they carry no prefix length or sort
    // order.
    for (const char* col : columns) c->Columns.Add(col, nullptr);
    return c;
  }
  // A key column backed by a field, so MySQL can write a prefix length and DESC: SortOrder 2 marks
  // descending, and a length of 0 writes no prefix, as the primary key case shows.
  void KeyColumn(TCtrData& c, const char* name, std::int32_t length, bool desc) {
    auto f = std::make_unique<TFldData>(&Objs(), &c);
    f->SetName(name);
    f->Length = length;
    if (desc) f->SortOrder = 2;
    c.Columns.Add(name, std::move(f));
  }
  TCtrData* ForeignKey(const std::string& name, const std::string& table, const std::string& ref,
                       const std::string& schema = {}) {
    // Every foreign key here maps A_ID to the referenced ID; only the names, the table and the
    // schema vary.
    TCtrData* c = Constraint(ct::ForeignKey, name, table, {"A_ID"}, schema);
    c->SetRefTableName(ref);
    c->RefColumns.Add("ID", nullptr);
    return c;
  }
};

// One case: the dialect, a builder run on the fixture, and the exact create and drop texts
// expected.
struct Case {
  const char* label;
  DB server;
  std::function<TCtrData*(CtrTest&)> build;
  const char* create;
  const char* drop;
};

void RunCases(CtrTest& t, const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->label);
    // The server is set before build so the constraint is made under that case's dialect.
    t.Server(c->server);
    TCtrData* ctr = c->build(t);
    EXPECT_EQ(ctr->GetCreateSQL(), c->create);
    EXPECT_EQ(ctr->GetDropSQL(), c->drop);
  }
}

TEST_F(CtrTest, KeysAndChecksPerDialect) {
  const Case cases[] = {
      {"InterBase named primary key", DB::dbInterBase,
       [](CtrTest& t) { return t.Constraint(ct::PrimaryKey, "PK_T", "T", {"ID"}); },
       "ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (ID)", "ALTER TABLE T DROP CONSTRAINT PK_T"},
      {"InterBase unnamed primary key", DB::dbInterBase,
       [](CtrTest& t) {
         // With no name, InterBase writes a bare PRIMARY KEY and drops it by deleting the system
         // table row for that table and constraint type.
         return t.Constraint(ct::PrimaryKey, "", "T", {"ID", "CODE"});
       },
       "ALTER TABLE T ADD PRIMARY KEY (ID, CODE)",
       "Delete from Rdb$Relation_Constraints\r\nwhere Rdb$Relation_Name = 'T'\r\n"
       "and Rdb$Constraint_Type = 'PRIMARY KEY'"},
      {"InterBase supporting index", DB::dbInterBase,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Unique, "UQ_T", "T", {"CODE"});
         // IndexName with DescIndex adds a USING DESC INDEX line under the statement.
         c->IndexName = "IX_CODE";
         c->DescIndex = true;
         return c;
       },
       "ALTER TABLE T ADD CONSTRAINT UQ_T UNIQUE (CODE)\r\nUSING DESC INDEX IX_CODE",
       "ALTER TABLE T DROP CONSTRAINT UQ_T"},
      {"InterBase check", DB::dbInterBase,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Check, "CK_T", "T", {});
         c->SetText("(QTY > 0)");
         return c;
       },
       "ALTER TABLE T ADD CONSTRAINT CK_T CHECK(QTY > 0)", "ALTER TABLE T DROP CONSTRAINT CK_T"},
      {"InterBase unnamed check: dropped as a comment", DB::dbInterBase,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Check, "", "T", {});
         // The unnamed check drops as a comment holding its create text, with each comment mark
         // split by a space so the outer comment cannot close early.
         c->SetText("(A > 0) /* pos */");
         return c;
       },
       "ALTER TABLE T ADD CHECK(A > 0) /* pos */",
       "/* drop constraint: ALTER TABLE T ADD CHECK(A > 0) / * pos * / */\r\n"},
      {"quoted table name", DB::dbInterBase,
       [](CtrTest& t) { return t.Constraint(ct::PrimaryKey, "PK", "Order", {"id"}); },
       "ALTER TABLE \"Order\" ADD CONSTRAINT PK PRIMARY KEY (\"id\")",
       "ALTER TABLE \"Order\" DROP CONSTRAINT PK"},
      {"MS SQL nonclustered primary key in a schema", DB::dbMSSQL,
       [](CtrTest& t) { return t.Constraint(ct::PrimaryKey, "PK_T", "T", {"ID"}, "DBO"); },
       "ALTER TABLE DBO.T ADD CONSTRAINT PK_T PRIMARY KEY NONCLUSTERED (ID)",
       "ALTER TABLE DBO.T DROP CONSTRAINT PK_T"},
      {"MS SQL clustered unique with index text", DB::dbMSSQL,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Unique, "UQ_T", "T", {"CODE"});
         c->Clustered = true;
         // On MS SQL the IndexName field holds index options, appended as written after the column
         // list.
         c->IndexName = "WITH (FILLFACTOR = 90) ON [PRIMARY]";
         return c;
       },
       "ALTER TABLE T ADD CONSTRAINT UQ_T UNIQUE CLUSTERED (CODE) WITH (FILLFACTOR = 90) ON [PRIMARY]",
       "ALTER TABLE T DROP CONSTRAINT UQ_T"},
      {"MS SQL table name with a space", DB::dbMSSQL,
       [](CtrTest& t) { return t.Constraint(ct::PrimaryKey, "PK", "ORDER LINES", {"ID"}, "DBO"); },
       "ALTER TABLE DBO.[ORDER LINES] ADD CONSTRAINT PK PRIMARY KEY NONCLUSTERED (ID)",
       "ALTER TABLE DBO.[ORDER LINES] DROP CONSTRAINT PK"},
      {"MS SQL system-named primary key", DB::dbMSSQL,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::PrimaryKey, "", "T", {"ID"});
         // The server's name is used only for the drop; the create stays unnamed. A clustered
         // primary key writes no keyword, while the default one writes NONCLUSTERED.
         c->SystemName = "PK__T__0123ABCD";
         c->Clustered = true;
         return c;
       },
       "ALTER TABLE T ADD PRIMARY KEY (ID)", "ALTER TABLE T DROP CONSTRAINT PK__T__0123ABCD"},
      {"MS SQL check not for replication", DB::dbMSSQL,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Check, "CK", "T", {});
         c->NotForReplication = true;
         c->SetText("([A]>(0))");
         return c;
       },
       "ALTER TABLE T ADD CONSTRAINT CK CHECK NOT FOR REPLICATION([A]>(0))",
       "ALTER TABLE T DROP CONSTRAINT CK"},
      {"MS SQL default on its own", DB::dbMSSQL,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Default, "DF_A", "T", {"A"});
         // The default text is written as stored, parentheses and all, followed by FOR and the
         // column.
         c->SetText("((0))");
         return c;
       },
       "ALTER TABLE T ADD CONSTRAINT DF_A DEFAULT ((0)) FOR A",
       "ALTER TABLE T DROP CONSTRAINT DF_A"},
      {"ASE default", DB::dbSybaseASE,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Default, "DF_A", "T", {"A"});
         c->SetText("0");
         return c;
       },
       "ALTER TABLE T ADD CONSTRAINT DF_A DEFAULT 0 FOR A", "ALTER TABLE T DROP CONSTRAINT DF_A"},
      {"ASA clustered primary key, unnamed", DB::dbSybaseASA,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::PrimaryKey, "", "T", {"ID"});
         // ASA qualifies the table with OwnerQualifier, not with a schema argument.
         c->OwnerQualifier = "DBA";
         c->Clustered = true;
         return c;
       },
       "ALTER TABLE DBA.T ADD PRIMARY KEY CLUSTERED (ID)", "ALTER TABLE DBA.T DROP PRIMARY KEY"},
      {"ASA unnamed unique", DB::dbSybaseASA,
       [](CtrTest& t) {
         // An unnamed ASA unique drops by its column list, written with no space before the
         // parenthesis; an unnamed check drops with a bare DROP CHECK.
         TCtrData* c = t.Constraint(ct::Unique, "", "T", {"A", "B"});
         c->OwnerQualifier = "DBA";
         return c;
       },
       "ALTER TABLE DBA.T ADD UNIQUE (A, B)", "ALTER TABLE DBA.T DROP UNIQUE(A, B)"},
      {"ASA unnamed check", DB::dbSybaseASA,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Check, "", "T", {});
         c->OwnerQualifier = "DBA";
         c->SetText("(A > 0)");
         return c;
       },
       "ALTER TABLE DBA.T ADD CHECK(A > 0)", "ALTER TABLE DBA.T DROP CHECK"},
      {"MySQL unique with its key name", DB::dbMySQL,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Unique, "", "T", {"A"});
         // MySQL writes IndexName as the key name after UNIQUE and drops it with DROP KEY; with no
         // name at all, the drop is a bare DROP UNIQUE.
         c->IndexName = "UK_A";
         return c;
       },
       "ALTER TABLE T ADD UNIQUE UK_A (A)", "ALTER TABLE T DROP KEY UK_A"},
      {"MySQL unnamed unique without key", DB::dbMySQL,
       [](CtrTest& t) { return t.Constraint(ct::Unique, "", "T", {"A"}); },
       "ALTER TABLE T ADD UNIQUE (A)", "ALTER TABLE T DROP UNIQUE"},
      {"MySQL named unique", DB::dbMySQL,
       [](CtrTest& t) { return t.Constraint(ct::Unique, "UQ", "T", {"A"}); },
       "ALTER TABLE T ADD CONSTRAINT UQ UNIQUE (A)", "ALTER TABLE T DROP CONSTRAINT UQ"},
      {"MySQL primary key", DB::dbMySQL,
       [](CtrTest& t) { return t.Constraint(ct::PrimaryKey, "", "T", {"ID"}); },
       "ALTER TABLE T ADD PRIMARY KEY (ID)", "ALTER TABLE T DROP PRIMARY KEY"},
      // Keys on TEXT columns need their prefixes; a MEMORY table's key is
      // HASH unless it says BTREE.
      {"MySQL primary key with prefixes and type", DB::dbMySQL,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::PrimaryKey, "", "T", {});
         // HOST gets the prefix (191); NAME has no prefix but is descending; USING BTREE comes
         // from MySQLIndexType.
         t.KeyColumn(*c, "HOST", 191, false);
         t.KeyColumn(*c, "NAME", 0, true);
         c->MySQLIndexType = "BTREE";
         return c;
       },
       "ALTER TABLE T ADD PRIMARY KEY (HOST(191), NAME DESC) USING BTREE",
       "ALTER TABLE T DROP PRIMARY KEY"},
      {"MySQL unique with a descending prefix", DB::dbMySQL,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Unique, "", "T", {});
         t.KeyColumn(*c, "NOTE", 50, true);
         return c;
       },
       "ALTER TABLE T ADD UNIQUE (NOTE(50) DESC)", "ALTER TABLE T DROP UNIQUE"},
      {"MySQL check", DB::dbMySQL,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Check, "CK", "T", {});
         c->SetText("(A > 0)");
         return c;
       },
       "ALTER TABLE T ADD CONSTRAINT CK CHECK(A > 0)", "ALTER TABLE T DROP CONSTRAINT CK"},
      {"PostgreSQL deferrable unique in a schema", DB::dbPostgreSQL,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Unique, "uq", "t", {"a"}, "s");
         // Deferrable with InitiallyDeferred appends the clause on the same line as the columns.
         c->Deferrable = true, c->InitiallyDeferred = true;
         return c;
       },
       "ALTER TABLE s.t ADD CONSTRAINT uq UNIQUE (a) DEFERRABLE INITIALLY DEFERRED",
       "ALTER TABLE s.t DROP CONSTRAINT uq"},
      {"Oracle primary key with storage", DB::dbOracle,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::PrimaryKey, "PK_T", "T", {"ID"}, "S");
         // The TableSpace option is written as given on a line of its own, so it carries its own
         // USING INDEX words.
         c->StorageOptions.TableSpace = "USING INDEX TABLESPACE IDX";
         return c;
       },
       "ALTER TABLE S.T ADD CONSTRAINT PK_T PRIMARY KEY (ID)\r\nUSING INDEX TABLESPACE IDX",
       "ALTER TABLE S.T DROP CONSTRAINT PK_T"},
      {"Oracle NOT NULL", DB::dbOracle,
       [](CtrTest& t) { return t.Constraint(ct::NotNull, "NN_A", "T", {"A"}, "S"); },
       "ALTER TABLE S.T MODIFY (A CONSTRAINT NN_A NOT NULL)",
       "ALTER TABLE S.T DROP CONSTRAINT NN_A"},
      {"Oracle NOT NULL without columns", DB::dbOracle,
       [](CtrTest& t) { return t.Constraint(ct::NotNull, "", "T", {}); }, "ALTER TABLE T",
       "/* drop constraint: ALTER TABLE T */\r\n"},
      {"deferred on its own line", DB::dbOracle,
       [](CtrTest& t) {
         TCtrData* c = t.Constraint(ct::Unique, "UQ", "T", {"A"});
         // DeferredAll puts DEFERRABLE INITIALLY DEFERRED on a line of its own, unlike the
         // PostgreSQL flags above.
         c->DeferredAll = true;
         return c;
       },
       "ALTER TABLE T ADD CONSTRAINT UQ UNIQUE (A)\r\nDEFERRABLE INITIALLY DEFERRED",
       "ALTER TABLE T DROP CONSTRAINT UQ"},
      {"column-level references", DB::dbOracle,
       [](CtrTest& t) {
         // A column-level references constraint has no FOREIGN KEY words and, being unnamed, drops
         // as a comment of its create text.
         TCtrData* c = t.Constraint(ct::References, "", "T", {"A"});
         c->SetRefTableName("U");
         c->RefColumns.Add("ID", nullptr);
         return c;
       },
       "ALTER TABLE T ADD REFERENCES U(ID)",
       "/* drop constraint: ALTER TABLE T ADD REFERENCES U(ID) */\r\n"},
  };
  RunCases(*this, std::begin(cases), std::end(cases));
}

TEST_F(CtrTest, ForeignKeysPerDialect) {
  const Case cases[] = {
      {"InterBase with actions", DB::dbInterBase,
       [](CtrTest& t) {
         TCtrData* c = t.ForeignKey("FK_B_A", "B", "A");
         // The rule codes, as the expected texts show: 1 NO ACTION (RESTRICT on MySQL), 2 CASCADE,
         // 3 SET DEFAULT, 4 SET NULL; ON UPDATE is written before ON DELETE.
         c->UpdateRule = 2, c->DeleteRule = 4;
         return c;
       },
       "ALTER TABLE B ADD CONSTRAINT FK_B_A FOREIGN KEY (A_ID) REFERENCES A (ID) ON UPDATE CASCADE"
       " ON DELETE SET NULL",
       "ALTER TABLE B DROP CONSTRAINT FK_B_A"},
      {"InterBase quoted referenced table", DB::dbInterBase,
       [](CtrTest& t) {
         TCtrData* c = t.ForeignKey("FK", "Lines", "Order");
         c->DeleteRule = 1;
         // On InterBase the IndexName adds a USING INDEX line after the actions.
         c->IndexName = "IX_FK";
         return c;
       },
       "ALTER TABLE \"Lines\" ADD CONSTRAINT FK FOREIGN KEY (A_ID) REFERENCES \"Order\" (ID)"
       " ON DELETE NO ACTION\r\nUSING INDEX IX_FK",
       "ALTER TABLE \"Lines\" DROP CONSTRAINT FK"},
      {"an unknown action writes nothing", DB::dbInterBase,
       [](CtrTest& t) {
         TCtrData* c = t.ForeignKey("FK", "B", "A");
         // Code 9 matches no action, so the ON UPDATE clause is left out, while 3 still writes SET
         // DEFAULT.
         c->UpdateRule = 9, c->DeleteRule = 3;
         return c;
       },
       "ALTER TABLE B ADD CONSTRAINT FK FOREIGN KEY (A_ID) REFERENCES A (ID) ON DELETE SET DEFAULT",
       "ALTER TABLE B DROP CONSTRAINT FK"},
      {"MS SQL referenced schema", DB::dbMSSQL,
       [](CtrTest& t) {
         TCtrData* c = t.ForeignKey("FK", "B", "A", "SALES");
         // An explicit referenced schema is used as given; without one, as in the next case, the
         // referenced table takes the constraint's own schema.
         c->SetRefSchemaName("DBO");
         c->NotForReplication = true;
         return c;
       },
       "ALTER TABLE SALES.B ADD CONSTRAINT FK FOREIGN KEY (A_ID) REFERENCES DBO.A (ID)"
       " NOT FOR REPLICATION",
       "ALTER TABLE SALES.B DROP CONSTRAINT FK"},
      {"MS SQL referenced table in the constraint's schema", DB::dbMSSQL,
       [](CtrTest& t) {
         TCtrData* c = t.ForeignKey("FK", "B", "A", "SALES");
         c->UpdateRule = 1;
         return c;
       },
       "ALTER TABLE SALES.B ADD CONSTRAINT FK FOREIGN KEY (A_ID) REFERENCES SALES.A (ID)"
       " ON UPDATE NO ACTION",
       "ALTER TABLE SALES.B DROP CONSTRAINT FK"},
      {"PostgreSQL match and referenced schema", DB::dbPostgreSQL,
       [](CtrTest& t) {
         TCtrData* c = t.ForeignKey("fk", "b", "Accounts", "s");
         c->SetRefSchemaName("ref");
         // MatchType 1 writes MATCH FULL, which comes before the actions; the columns and the
         // mixed-case table are quoted here.
         c->MatchType = 1;
         c->DeleteRule = 2;
         return c;
       },
       "ALTER TABLE s.b ADD CONSTRAINT fk FOREIGN KEY (\"A_ID\") REFERENCES ref.\"Accounts\""
       " (\"ID\") MATCH FULL ON DELETE CASCADE",
       "ALTER TABLE s.b DROP CONSTRAINT fk"},
      {"Oracle referenced table in the constraint's schema", DB::dbOracle,
       [](CtrTest& t) { return t.ForeignKey("FK", "B", "A", "S"); },
       "ALTER TABLE S.B ADD CONSTRAINT FK FOREIGN KEY (A_ID) REFERENCES S.A (ID)",
       "ALTER TABLE S.B DROP CONSTRAINT FK"},
      {"ASA role and check on commit", DB::dbSybaseASA,
       [](CtrTest& t) {
         TCtrData* c = t.ForeignKey("", "B", "A");
         // ASA writes the role name where other dialects write the constraint name, and drops the
         // foreign key by it; without a role it drops by the referenced table's name.
         c->OwnerQualifier = "DBA", c->RefOwner = "DBA", c->RoleName = "A_ROLE";
         c->CheckOnCommit = true;
         return c;
       },
       "ALTER TABLE DBA.B ADD FOREIGN KEY A_ROLE (A_ID) REFERENCES DBA.A (ID) CHECK ON COMMIT",
       "ALTER TABLE DBA.B DROP FOREIGN KEY A_ROLE"},
      {"ASA without a role drops by referenced table", DB::dbSybaseASA,
       [](CtrTest& t) {
         TCtrData* c = t.ForeignKey("", "B", "A");
         c->OwnerQualifier = "DBA", c->RefOwner = "DBA";
         return c;
       },
       "ALTER TABLE DBA.B ADD FOREIGN KEY (A_ID) REFERENCES DBA.A (ID)",
       "ALTER TABLE DBA.B DROP FOREIGN KEY A"},
      {"MySQL", DB::dbMySQL,
       [](CtrTest& t) {
         TCtrData* c = t.ForeignKey("FK", "B", "A");
         c->IndexName = "IX";  // MySQL names no index here
         c->DeleteRule = 1;
         return c;
       },
       "ALTER TABLE B ADD CONSTRAINT FK FOREIGN KEY (A_ID) REFERENCES A (ID) ON DELETE RESTRICT",
       "ALTER TABLE B DROP FOREIGN KEY FK"},
      // The tables are created in their schema: bare, both would be looked
      // for in the connection's current schema.
      {"DB2 names the schema of both tables", DB::dbDB2,
       [](CtrTest& t) { return t.ForeignKey("FK", "B", "A", "S"); },
       "ALTER TABLE S.B ADD CONSTRAINT FK FOREIGN KEY (A_ID) REFERENCES S.A (ID)",
       "ALTER TABLE S.B DROP CONSTRAINT FK"},
      {"DB2 without a schema", DB::dbDB2, [](CtrTest& t) { return t.ForeignKey("FK", "B", "A"); },
       "ALTER TABLE B ADD CONSTRAINT FK FOREIGN KEY (A_ID) REFERENCES A (ID)",
       "ALTER TABLE B DROP CONSTRAINT FK"},
  };
  RunCases(*this, std::begin(cases), std::end(cases));
}

// The ODS major version of the linked target decides: with 8 the actions are left out, while 9, 12
// and 0 all keep them.
TEST_F(CtrTest, OldOnDiskStructureHasNoReferentialActions) {
  TObjs target;
  target.Role = 2;
  target.SetServerType(DB::dbInterBase);
  struct Case {
    int ods;
    const char* tail;
  };
  // clang-format off
  const Case cases[] = {{8, ""}, {9, " ON DELETE CASCADE"}, {0, " ON DELETE CASCADE"},
                        {12, " ON DELETE CASCADE"}};
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ods);
    Server(DB::dbInterBase);
    // Linking the fixture's objects to the target lets the constraint read the target's ODS; the
    // link is cleared at the end so later tests see no target.
    Objs().LinkedObjs = &target;
    target.IBServerOptions.IBDatabaseOptions.ODSMajorVersion = c.ods;
    TCtrData* fk = ForeignKey("FK", "B", "A");
    fk->DeleteRule = 2;
    // GetConstraintText(false) gives only the clause after ADD, without ALTER TABLE and the table
    // name.
    EXPECT_EQ(fk->GetConstraintText(false),
              std::string("CONSTRAINT FK FOREIGN KEY (A_ID) REFERENCES A (ID)") + c.tail);
  }
  Objs().LinkedObjs = nullptr;
}

TEST_F(CtrTest, UnnamedConstraintsAreKeyedByTheirText) {
  Server(DB::dbInterBase);
  // Two equal unnamed keys get the same key name, built from their text, so they compare as one
  // object.
  TCtrData* a = Constraint(ct::PrimaryKey, "", "Order", {"id"});
  TCtrData* b = Constraint(ct::PrimaryKey, "", "Order", {"id"});
  // Keys are written with unquoted names, and the dialect is back afterwards.
  EXPECT_EQ(a->GetKeyName(), "ALTER TABLE Order ADD PRIMARY KEY (id)");
  EXPECT_EQ(a->GetKeyName(), b->GetKeyName());
  EXPECT_EQ(IB().SQLDialect, 3);
  // After the key is built the create text quotes names again.
  EXPECT_EQ(a->GetCreateSQL(), "ALTER TABLE \"Order\" ADD PRIMARY KEY (\"id\")");
  // The display name falls back the same way.
  EXPECT_EQ(a->GetDisplayName(), "ALTER TABLE \"Order\" ADD PRIMARY KEY (\"id\")");
  TCtrData* named = Constraint(ct::PrimaryKey, "PK", "T", {"ID"});
  EXPECT_EQ(named->GetKeyName(), "PK");
  // MySQL keeps each of several equal unnamed ones; the second and later
  // carry their count in the key, and write the same text.
  Server(DB::dbMySQL);
  TCtrData* first = ForeignKey("", "T", "P");
  TCtrData* second = ForeignKey("", "T", "P");
  // Repeat counts the earlier equal ones: the key changes while the SQL stays the same.
  second->Repeat = 1;
  EXPECT_NE(first->GetKeyName(), second->GetKeyName());
  EXPECT_EQ(first->GetCreateSQL(), second->GetCreateSQL());
}

// SetUp attaches a RecordingWriter so each write is traced as name:code; TearDown detaches it so
// the objects keep no pointer to the fixture's member.
class CtrWalkTest : public CtrTest {
 public:
  void SetUp() override {
    Server(DB::dbInterBase);
    Objs().ScriptWriter = &writer;
  }
  void TearDown() override { Objs().ScriptWriter = nullptr; }
  TCtrData* HeldConstraint(std::uint8_t type, const std::string& name, const std::string& table) {
    auto c = std::make_unique<TCtrData>(&Objs());
    c->SetName(name);
    c->SetConstraintType(type);
    c->SetTableName(table);
    c->Columns.Add("ID", nullptr);
    // The constraint is added to the object list rather than made as scratch, so the dependency
    // walks can reach it.
    return Objs().AddObject(c, true);
  }
  RecordingWriter writer;
};

TEST_F(CtrWalkTest, CreateWritesItsTablesFirst) {
  TTblData* a = Held<TTblData>("A");
  TFldData* id = Column(a, "ID");
  TTblData* b = Held<TTblData>("B");
  TCtrData* fk = HeldConstraint(ct::ForeignKey, "FK_B_A", "B");
  fk->SetRefTableName("A");
  fk->RefColumns.Add("ID", nullptr);
  Objs().AddDependency(fk, b, 0, 0);
  // With a column name the dependency lands on A's column ID, as the assert checks, and not on the
  // table itself.
  Objs().AddDependency(fk, a, 0, 0, "ID");  // lands on the column
  ASSERT_EQ(fk->DependsOn().Object(1)->Target, id);
  // All four are deselected before the walk; the trace then shows B, then A reached through its
  // column, then the key, where code 1 marks a create and 3 a drop.
  a->Deselect();
  id->Deselect();
  b->Deselect();
  fk->Deselect();
  fk->WriteCreate();
  EXPECT_EQ(writer.Trace(), (std::vector<std::string>{"B:1", "A:1", "FK_B_A:1"}));
  // The last recorded call carries the key's statement.
  EXPECT_EQ(writer.calls.back().text,
            "ALTER TABLE B ADD CONSTRAINT FK_B_A FOREIGN KEY (ID) REFERENCES A (ID)");
}

TEST_F(CtrWalkTest, KeysDropTheirForeignKeysFirst) {
  TCtrData* pk = HeldConstraint(ct::PrimaryKey, "PK_A", "A");
  TCtrData* fk = HeldConstraint(ct::ForeignKey, "FK_B_A", "B");
  TCtrData* ck = HeldConstraint(ct::Check, "CK_A", "A");
  // Dropping the primary key first drops the foreign key that depends on it.
  Objs().AddDependency(fk, pk, 0, 0);
  Objs().AddDependency(ck, pk, 0, 0);  // not a foreign key: left alone
  pk->WriteDrop();
  EXPECT_EQ(writer.Trace(), (std::vector<std::string>{"FK_B_A:3", "PK_A:3"}));
  EXPECT_TRUE(ck->GetSelected());
  // Other kinds drop only themselves.
  writer.calls.clear();
  // Even with fk now depending on the check and selected, dropping the check writes only the
  // check.
  Objs().AddDependency(fk, ck, 0, 0);
  fk->Select();
  ck->WriteDrop();
  EXPECT_EQ(writer.Trace(), (std::vector<std::string>{"CK_A:3"}));
}

// An MS SQL default as another dialect's column DEFAULT: the stored
// parentheses off, only what means the same there kept.
TEST_F(CtrTest, MSSQLDefaultAsAColumnDefault) {
  struct DefaultCase {
    const char* stored;
    const char* written;  // empty: not written
    DB server = DB::dbInterBase;
    IBV version = IBV::st_Firebird_30;
  };
  // Numbers lose their outer parentheses and spaces, an N prefix is dropped from strings, and
  // getdate becomes each dialect's current timestamp; an operator, any other call, a binary
  // literal, an unbalanced or empty text writes nothing. Cases default to Firebird 3.0 on
  // InterBase.
  const DefaultCase cases[] = {
      {"((0))", "0"},
      {" ( (-12.50) ) ", "-12.50"},
      {"((1.5E-3))", "1.5E-3"},
      {"((1e))", ""},
      {"(N'a''b')", "'a''b'"},
      {"('(x)')", "'(x)'"},
      {"('a)(b')", "'a)(b'"},
      {"('a')+('b')", ""},
      {"('a' + 'b')", ""},
      {"(NULL)", "NULL"},
      {"(getdate())", "CURRENT_TIMESTAMP"},
      {"(SYSDATETIME())", "CURRENT_TIMESTAMP", DB::dbPostgreSQL},
      {"(getdate())", "CURRENT TIMESTAMP", DB::dbDB2},
      {"(getdate())", "getdate()", DB::dbSybaseASE},
      // InterBase before 6 has no CURRENT_TIMESTAMP.
      {"(getdate())", "", DB::dbInterBase, IBV::st_InterBase_5x},
      {"(getutcdate())", ""},
      {"(newid())", ""},
      {"([dbo].[f]())", ""},
      {"(0x00)", ""},
      {"((1)", ""},
      {"()", ""},
      {"", ""},
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case sets its own server and version, so no case depends on the one before it.
    Server(c.server, c.version);
    TCtrData* d = Constraint(ct::Default, "DF_A", "T", {"A"});
    d->SetText(c.stored);
    EXPECT_EQ(d->ColumnDefaultText(), c.written);
  }
  Server(DB::dbInterBase);
  TCtrData* check = Constraint(ct::Check, "CK_A", "T", {"A"});
  check->SetText("(0)");
  // A check constraint with default-like text still writes nothing.
  EXPECT_EQ(check->ColumnDefaultText(), "") << "only a default constraint";
}

}  // namespace
}  // namespace qor::test
