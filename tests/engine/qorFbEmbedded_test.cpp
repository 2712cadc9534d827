// The InterBase-client binding on the real embedded Firebird engine: a
// local database path opens the engine inside the test process.
#include "engine/qorDB_IBX.h"
#include "engine/qorDBEngine.h"
#include "tests/engine/qorFbConnectionTest.h"
#include "tests/support/qorReplay.h"
#include "tests/support/qorTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qor {
namespace {

class FbEmbedded : public FbConnectionTest {
 protected:
  // Each test starts on the local protocol. Only the protocol test changes it, and that change
  // stays in its own fixture instance.
  FbEmbedded() { c.ConnectionOptions.Protocol = TQORProtocol::ptLocal; }

  // A new database with the given default character set and dialect; the
  // request is then reset to "nothing known" for the connect.
  void Create(const std::string& file, const std::string& charSet, int dialect, int pageSize = 0) {
    // The create request takes the given set, dialect and page size. A page size of 0 is passed on
    // as it stands.
    c.ConnectionOptions.DatabaseName = test::FreshTestFile(file);
    c.IBServerOptions.SetDBCharSet(charSet);
    c.IBServerOptions.SQLDialect = static_cast<TIBSQLDialectType>(dialect);
    c.IBServerOptions.IBDatabaseOptions.PageSize = pageSize;
    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on.
    // The message is the last collected error, or empty when none was collected.
    ASSERT_TRUE(c.CreateDatabase()) << (errors.empty() ? "" : errors.back());
    // The request is cleared after creating, including the page size. That way the values the
    // tests later read from the options can only have come from the attach itself.
    c.IBServerOptions.SetDBCharSet("");
    c.IBServerOptions.SQLDialect = 3;
    c.IBServerOptions.IBDatabaseOptions.Clear();
  }

  void Connect() {
    // SetConnected does not throw on a failed attach (see the missing-database test); failures
    // land in errors instead. Every collected error is reported, including earlier ones, so tests
    // that expect an error clear the list before connecting again.
    c.SetConnected(true);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    ASSERT_TRUE(c.Connected());
  }

  // With paramCheck false, colon names in the text are left alone, so PSQL variables such as :b in
  // an execute block reach the server. The query is not committed and is destroyed on return.
  void Exec(const std::string& sql, bool paramCheck = true) {
    std::unique_ptr<TQORQuery> q = c.CreateQuery();
    q->SetParamCheck(paramCheck);
    q->GetSQL()->SetText(sql);
    q->ExecSQL();
  }

  // The cast is unchecked. It holds only while c runs on the IBX binding.
  TQORIBXDatabase& Db() { return *static_cast<TQORIBXDatabase*>(c.DatabaseObject()); }
  // current_connection gives this attach's attachment number. The first field is read as a 64-bit
  // value.
  std::int64_t AttachmentId() {
    std::unique_ptr<TQORQuery> q = c.CreateQuery();
    q->GetSQL()->SetText("select current_connection from rdb$database");
    q->Open();
    return q->GetFields()->Fields(0)->AsLargeInt();
  }
  // These are the parameter lines of the underlying IBX database as they stood for the attach.
  const std::vector<std::string>& DatabaseParams() { return Db().IBDatabase()->Params.Lines(); }
};

// Each case creates its own file, connects once, and checks what the attach read back against what
// the create asked for.
TEST_F(FbEmbedded, CreatesDatabasesAndReadsThemInTheirCharacterSetAndDialectWithOneAttach) {
  struct Case {
    const char* name;
    const char* charSet;  // "" creates without a default character set
    int dialect;
    int pageSize;
    const char* expectedCharSet;
  };
  // Each page size is read back at the check of PageSize below. The empty set case expects the
  // database to report NONE.
  const Case cases[] = {
      {"UTF8, dialect 3", "UTF8", 3, 8192, "UTF8"},
      {"single-byte WIN1252, dialect 3", "WIN1252", 3, 4096, "WIN1252"},
      {"UTF8, dialect 1", "UTF8", 1, 16384, "UTF8"},
      {"single-byte ISO8859_1, dialect 1", "ISO8859_1", 1, 8192, "ISO8859_1"},
      {"no default character set", "", 3, 8192, "NONE"},
  };
  // n numbers the files create0.fdb to create4.fdb, so no case reopens another's database.
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Create("create" + std::to_string(n++) + ".fdb", k.charSet, k.dialect, k.pageSize);
    Connect();
    // Create reset both values, so a match here means they were read from the database at connect.
    EXPECT_EQ(c.IBServerOptions.GetDBCharSet(), k.expectedCharSet);
    EXPECT_EQ(c.IBServerOptions.SQLDialect, k.dialect);
    // One attach in NONE, chosen before attaching: the engine hands texts
    // over in the database's own set column by column.
    EXPECT_EQ(DatabaseParams(), (std::vector<std::string>{"lc_ctype=NONE"}));
    EXPECT_EQ(Db().IBDatabase()->SQLDialect, k.dialect);
    // Attachment numbers count every attach of a database (kept open by a
    // second attachment, so that no engine attachment of its own counts
    // as well): connecting anew with nothing known takes the next one only.
    TIBDatabase keep;
    // The keeping attachment goes through TIBDatabase directly, outside c. It carries only
    // user_name, with no password line.
    keep.DatabaseName = c.ConnectionOptions.DatabaseName;
    keep.Params.Add("user_name=SYSDBA");
    keep.Open();
    // anew forgets the set and dialect, as Create leaves them, then reconnects and returns the new
    // attachment number.
    auto anew = [this] {
      c.SetConnected(false);
      c.IBServerOptions.SetDBCharSet("");
      c.IBServerOptions.SQLDialect = 3;
      Connect();
      return AttachmentId();
    };
    // Each anew call must cost exactly one attach. For example, if first is 7, the next connect
    // must get 8.
    const std::int64_t first = anew();
    EXPECT_EQ(anew(), first + 1);

    // These options were cleared by Create, so every field checked below was filled by the
    // connect.
    const TIBDatabaseOptions& d = c.IBServerOptions.IBDatabaseOptions;
    EXPECT_TRUE(Contains(d.Version, "Firebird 3.0")) << d.Version;
    EXPECT_TRUE(Contains(d.ServerImplementation, "Firebird/Linux")) << d.ServerImplementation;
    EXPECT_EQ(d.ODSMajorVersion, 12);
    EXPECT_EQ(d.PageSize, k.pageSize);
    EXPECT_EQ(d.DBSQLDialect, k.dialect);
    EXPECT_EQ(d.ReadOnly, 0);
    EXPECT_GT(d.NumBuffers, 0);
    // 20000 is expected for every case, since no sweep interval was requested at creation.
    EXPECT_EQ(d.SweepInterval, 20000);
    EXPECT_GT(d.DBImplementationNo, 0);
    // Connecting leaves a transaction open, and the disconnect below ends it.
    EXPECT_TRUE(c.InTransaction());

    c.SetConnected(false);
    EXPECT_FALSE(c.Connected());
    EXPECT_FALSE(c.InTransaction());
  }
  // errors is checked once, after all five cases, so it covers every create and connect.
  EXPECT_TRUE(errors.empty());
}

TEST_F(FbEmbedded, TextsComeAndGoInTheDatabasesCharacterSetWhateverWasAsked) {
  Create("match.fdb", "WIN1252", 3);
  // A lower-case utf8 is requested, yet the check below reports the database's WIN1252 in place of
  // the request.
  c.IBServerOptions.SetDBCharSet("utf8");
  c.ConnectionOptions.UserName = "SYSDBA";
  Connect();
  // user_name comes before lc_ctype, and no password line is added when UserName is set without
  // one.
  EXPECT_EQ(DatabaseParams(), (std::vector<std::string>{"user_name=SYSDBA", "lc_ctype=NONE"}));
  EXPECT_EQ(c.IBServerOptions.GetDBCharSet(), "WIN1252");
  // No password: the login prompt is on, yet nothing waits for a dialog;
  // the services still get both lines.
  EXPECT_TRUE(Db().IBDatabase()->LoginPrompt);
  // The services get an explicit empty password line next to the user name.
  EXPECT_EQ(Db().IBServerProperties()->Params.Lines(),
            (std::vector<std::string>{"user_name=SYSDBA", "password="}));
  std::unique_ptr<TQORQuery> q = c.CreateQuery();
  q->GetSQL()->SetText(
      "select current_user, c.rdb$character_set_name from mon$attachments a "
      "join rdb$character_sets c on c.rdb$character_set_id = a.mon$character_set_id "
      "where a.mon$attachment_id = current_connection");
  q->Open();
  // Both columns are CHAR and come back padded, hence TrimCtl.
  EXPECT_EQ(TrimCtl(q->GetFields()->Fields(0)->AsString()), "SYSDBA");
  EXPECT_EQ(TrimCtl(q->GetFields()->Fields(1)->AsString()), "NONE");
  // A name and a value in WIN1252 go in as parameters and come back as
  // they went, through a UTF8 column and the UNICODE_FSS catalog.
  Exec("create table T_W (N varchar(10) character set UTF8, W varchar(10))");
  c.Commit();
  std::unique_ptr<TQORQuery> ins = c.CreateQuery();
  ins->GetSQL()->SetText("insert into T_W (N, W) values (:N, :W)");
  // The parameter bytes are compared unchanged with the values read at the checks below.
  ins->ParamByName("N")->SetAsString("\xC4\xD6\xDC");
  ins->ParamByName("W")->SetAsString("\xE9t\xE9");
  ins->ExecSQL();
  std::unique_ptr<TQORQuery> back = c.CreateQuery();
  // The subquery compares a parameter against the catalog column. Its result is CHAR and is
  // trimmed when checked.
  back->GetSQL()->SetText(
      "select N, W, (select rdb$relation_name from rdb$relations where rdb$relation_name = :R) "
      "from T_W");
  back->ParamByName("R")->SetAsString("T_W");
  back->Open();
  EXPECT_EQ(back->GetFields()->Fields(0)->AsString(), "\xC4\xD6\xDC");
  EXPECT_EQ(back->GetFields()->Fields(1)->AsString(), "\xE9t\xE9");
  EXPECT_EQ(TrimCtl(back->GetFields()->Fields(2)->AsString()), "T_W");
  // A statement text past ASCII would lose those bytes: it is refused.
  EXPECT_THROW(Exec("insert into T_W (W) values ('\xE9')"), EQorError);
}

// Asked for a script character set, texts come and go in that set, while
// DBCharSet stays the database's; a set the engine does not know ends the
// connect; a NONE database's bytes have no set to come from and stay.
TEST_F(FbEmbedded, TextsComeAndGoInTheScriptCharacterSetWhereOneIsAsked) {
  Create("script_set.fdb", "WIN1252", 3);
  c.ConnectionOptions.UserName = "SYSDBA";
  Connect();
  Exec("create table T_S (W varchar(10))");
  c.Commit();
  std::unique_ptr<TQORQuery> ins = c.CreateQuery();
  ins->GetSQL()->SetText("insert into T_S (W) values (:W)");
  ins->ParamByName("W")->SetAsString("\xE9t\xE9");
  ins->ExecSQL();
  // The insert query is released before the disconnect, as back is before the next one.
  ins.reset();
  c.SetConnected(false);

  // The script set is requested in lower case and reported upper case below. DBCharSet keeps the
  // database's set.
  c.IBServerOptions.SetScriptCharSet("utf8");
  Connect();
  EXPECT_EQ(c.IBServerOptions.GetDBCharSet(), "WIN1252");
  EXPECT_EQ(c.IBServerOptions.GetScriptCharSet(), "UTF8");
  std::unique_ptr<TQORQuery> back = c.CreateQuery();
  back->GetSQL()->SetText("select W, (select count(*) from T_S where W = :W) from T_S");
  // These parameter bytes differ from those inserted earlier. Even so, the count of 1 shows they
  // matched the stored row, and the column reads back in the same bytes as the parameter.
  back->ParamByName("W")->SetAsString("\xC3\xA9t\xC3\xA9");
  back->Open();
  EXPECT_EQ(back->GetFields()->Fields(0)->AsString(), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(back->GetFields()->Fields(1)->AsLargeInt(), 1);
  back.reset();
  c.SetConnected(false);

  c.IBServerOptions.SetScriptCharSet("NO_SUCH_SET");
  // SetConnected is called directly, because Connect would assert a connection that must fail
  // here.
  c.SetConnected(true);
  EXPECT_FALSE(c.Connected());
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("Character set NO_SUCH_SET is unknown to the database."),
            std::string::npos)
      << errors.back();
  // The expected error is cleared so the next Connect does not report it as a failure.
  errors.clear();

  Create("script_set_none.fdb", "NONE", 3);
  c.IBServerOptions.SetScriptCharSet("UTF8");
  Connect();
  // A NONE database gives the script set nothing to convert from, so the request reads back empty.
  EXPECT_EQ(c.IBServerOptions.GetScriptCharSet(), "");
}

TEST_F(FbEmbedded, SetCharSetReconnectsWithThatCharacterSet) {
  // A quote in the file name stays inside the CREATE DATABASE literal.
  Create("o'brien.fdb", "UTF8", 3);
  Connect();
  // The attachment's character set is read from the monitoring tables. Its CHAR name is trimmed.
  auto clientCharSet = [this] {
    std::unique_ptr<TQORQuery> q = c.CreateQuery();
    q->GetSQL()->SetText(
        "select c.rdb$character_set_name from mon$attachments a "
        "join rdb$character_sets c on c.rdb$character_set_id = a.mon$character_set_id "
        "where a.mon$attachment_id = current_connection");
    q->Open();
    return TrimCtl(q->GetFields()->Fields(0)->AsString());
  };
  EXPECT_EQ(clientCharSet(), "NONE");
  // SetCharSet leaves c connected, and the attachment now runs in WIN1252 while DBCharSet stays
  // UTF8.
  c.SetCharSet("WIN1252");
  ASSERT_TRUE(c.Connected());
  EXPECT_EQ(clientCharSet(), "WIN1252");
  EXPECT_EQ(c.IBServerOptions.GetDBCharSet(), "UTF8");
  c.SetConnected(false);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FbEmbedded, ServerDescriptionTexts) {
  Create("describe.fdb", "UTF8", 3, 16384);
  // The client library name is only echoed in the log and info texts checked below.
  c.ConnectionOptions.ClientLibrary = "libfbclient.so.2";
  Connect();
  const TIBDatabaseOptions& d = c.IBServerOptions.IBDatabaseOptions;
  // Both the log and the info texts begin with the version, the implementation in brackets, and
  // CRLF.
  const std::string first = d.Version + " (" + d.ServerImplementation + ")\r\n";
  // This connect writes exactly two log lines. The second has no trailing CRLF, while
  // GetServerInfo ends each line with one.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "Connect to: '" + c.ConnectionOptions.DatabaseName + "'...");
  EXPECT_EQ(log[1], "Server version: " + first + "Client library: libfbclient.so.2");
  EXPECT_EQ(c.GetServerInfo(/*brief=*/true), first + "Client library: libfbclient.so.2\r\n");
  // The page size is 16384 bytes, that is 16 Kb. For example, 2048 buffers give 32768 Kb.
  const std::string kb = std::to_string(d.NumBuffers * 16);
  EXPECT_EQ(c.GetServerInfo(/*brief=*/false),
            first + "Client library: libfbclient.so.2\r\n" +
                "Database name : " + c.ConnectionOptions.DatabaseName + "\r\n" +
                "Character set : UTF8\r\n"
                "ODS version   : 12." +
                std::to_string(d.ODSMinorVersion) + "\r\n" +
                "SQL Dialect   : 3\r\n"
                "Sweep interval: 20000\r\n"
                "Page size     : 16384\r\n"
                "Read-only     : False\r\n" +
                std::string("Forced writes : ") + (d.ForcedWrites ? "On" : "Off") + "\r\n" +
                "Buffers       : " + std::to_string(d.NumBuffers) + " pages (" + kb + " Kb)\r\n");
  c.SetConnected(false);
  // Once disconnected, the full info text is empty.
  EXPECT_EQ(c.GetServerInfo(/*brief=*/false), "");
}

TEST_F(FbEmbedded, ParameterisedCatalogQueryReadsNullsAndTextBlobs) {
  Create("catalog.fdb", "UTF8", 3);
  Connect();
  Exec(
      "create table T_ONE (ID integer not null, NAME varchar(20), NOTE blob sub_type text, "
      "PAD char(4), AMOUNT numeric(9,2), FLAG boolean)");
  // A text past ASCII in a statement needs an attachment in its set.
  c.SetCharSet("UTF8");
  Exec("comment on table T_ONE is 'The first table: ÄÖÜ'");
  c.Commit();
  // Disconnecting and connecting again makes the reads below go through a new attach.
  c.SetConnected(false);
  Connect();
  // A text BLOB of several segments, built by the server.
  std::string longNote;
  // There are seven lines, each of 9999 copies of one letter plus a newline, so 70000 bytes in
  // all. The execute block below builds the same text on the server.
  for (int i = 0; i < 7; ++i) longNote += std::string(9999, static_cast<char>('a' + i)) + "\n";
  {
    std::unique_ptr<TQORQuery> ins = c.CreateQuery();
    ins->GetSQL()->SetText(
        "insert into T_ONE (ID, NAME, PAD, AMOUNT, FLAG, NOTE) values (:ID, :NAME, :PAD, :AMT, :F, :NOTE)");
    // Parameters are set by name, so NOTE can be given first although it is last in the statement.
    ins->ParamByName("NOTE")->SetAsString("short note");
    ins->ParamByName("ID")->SetAsInteger(1);
    ins->ParamByName("NAME")->SetAsString("Ölfass");
    ins->ParamByName("PAD")->SetAsString("ab");
    ins->ParamByName("AMT")->SetAsString("12.50");
    ins->ParamByName("F")->SetAsBoolean(true);
    ins->ExecSQL();
    // Same statement, next values: the values of the list are replaced.
    ins->ParamByName("ID")->SetAsInteger(2);
    // Clear makes a parameter null for the next ExecSQL, while AMT switches from a string to a
    // float. -0.05 is read back as "-0.05" at the end.
    ins->ParamByName("NAME")->Clear();
    ins->ParamByName("PAD")->Clear();
    ins->ParamByName("AMT")->SetAsFloat(-0.05);
    ins->ParamByName("F")->Clear();
    ins->ParamByName("NOTE")->Clear();
    ins->ExecSQL();
  }
  std::string block = "execute block as declare b blob sub_type text = ''; begin\n";
  for (int i = 0; i < 7; ++i)
    block +=
        "b = b || '" + std::string(9999, static_cast<char>('a' + i)) + "' || ascii_char(10);\n";
  block += "update T_ONE set NOTE = :b where ID = 1; end";
  // Without the parameter check, :b stays a PSQL variable rather than becoming a client parameter.
  Exec(block, /*paramCheck=*/false);
  c.Commit();

  std::unique_ptr<TQORQuery> q = c.CreateQuery();
  q->GetSQL()->Add("select r.rdb$relation_name, r.rdb$description, r.rdb$system_flag");
  q->GetSQL()->Add("from rdb$relations r");
  q->GetSQL()->Add("where r.rdb$relation_name = :NAME or r.rdb$relation_name = :OTHER");
  // The text was built with Add, line by line, and both names were found across the lines.
  ASSERT_EQ(q->GetParams()->Count(), 2);
  q->ParamByName("NAME")->SetAsString("T_ONE");
  q->ParamByName("OTHER")->SetAsString("RDB$ROLES");
  q->Open();
  int rows = 0;
  for (; !q->Eof(); q->Next(), ++rows) {
    const std::string name = TrimCtl(q->FieldByName("RDB$RELATION_NAME")->AsString());
    // The lower-case field name still finds the column, since field lookup is case-insensitive.
    TField* desc = q->FieldByName("rdb$description");
    if (name == "T_ONE") {
      EXPECT_EQ(desc->AsString(), "The first table: ÄÖÜ");
      // The text blob description comes back as ftMemo.
      EXPECT_EQ(desc->DataType(), TFieldType::ftMemo);
      EXPECT_EQ(q->FieldByName("RDB$SYSTEM_FLAG")->AsInteger(), 0);
    } else {
      EXPECT_EQ(name, "RDB$ROLES");
      // A null field reads as an empty string, 0 and false rather than throwing.
      EXPECT_TRUE(desc->IsNull());
      EXPECT_EQ(desc->AsString(), "");
      EXPECT_EQ(desc->AsInteger(), 0);
      EXPECT_FALSE(desc->AsBoolean());
      EXPECT_EQ(q->FieldByName("RDB$SYSTEM_FLAG")->AsInteger(), 1);
    }
  }
  EXPECT_EQ(rows, 2);
  q->Close();

  q->GetSQL()->SetText(
      "select ID, NAME, NOTE, PAD, AMOUNT, FLAG, NAME from T_ONE where ID = :ID or ID + 0 = :ID order by ID");
  // A name used twice needs one value.
  q->ParamByName("ID")->SetAsInteger(1);
  q->Open();
  ASSERT_FALSE(q->Eof());
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "Ölfass");
  EXPECT_EQ(q->FieldByName("NOTE")->AsString(), longNote);
  // CHAR keeps the padding the server sends (in bytes of the connection's
  // character set); readers trim.
  EXPECT_EQ(q->FieldByName("PAD")->AsString().rfind("ab  ", 0), 0u);
  EXPECT_EQ(TrimCtlRight(q->FieldByName("PAD")->AsString()), "ab");
  EXPECT_EQ(q->FieldByName("AMOUNT")->AsString(), "12.50");
  // AsInteger of the numeric 12.50 gives 12.
  EXPECT_EQ(q->FieldByName("AMOUNT")->AsInteger(), 12);
  EXPECT_TRUE(q->FieldByName("FLAG")->AsBoolean());
  // NAME is selected twice, so the count is 7, one per select item.
  EXPECT_EQ(q->GetFields()->Count(), 7);
  q->Next();
  EXPECT_TRUE(q->Eof());
  q->Close();

  q->ParamByName("ID")->SetAsInteger(2);
  q->Open();
  ASSERT_FALSE(q->Eof());
  for (const char* f : {"NAME", "NOTE", "PAD", "FLAG"}) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(q->FieldByName(f)->IsNull());
    EXPECT_EQ(q->FieldByName(f)->AsString(), "");
    EXPECT_FALSE(q->FieldByName(f)->AsBoolean());
  }
  EXPECT_EQ(q->FieldByName("AMOUNT")->AsString(), "-0.05");
  // An unknown field name throws rather than returning null.
  EXPECT_THROW(q->FieldByName("MISSING"), EQorError);
}

TEST_F(FbEmbedded, TheQueryKeepsItsStatementAndParameterValuesWhileTheTextStays) {
  Create("prepare.fdb", "UTF8", 3);
  Connect();
  std::unique_ptr<TQORQuery> q = c.CreateQuery();
  // The cast is unchecked and depends on c using the IBX binding.
  auto* ibx = static_cast<TQORIBXQuery*>(q.get());
  q->GetSQL()->SetText(
      "select count(*) from rdb$relations where rdb$relation_name starting with :P");
  q->ParamByName("P")->SetAsString("RDB$");
  q->Open();
  EXPECT_TRUE(q->GetActive());
  const int all = q->GetFields()->Fields(0)->AsInteger();
  EXPECT_GT(all, 10);
  q->Close();
  EXPECT_FALSE(q->GetActive());
  // Close leaves the statement prepared. The prepared text shows :P replaced by a question mark.
  EXPECT_TRUE(ibx->IBQuery()->Prepared());
  EXPECT_EQ(ibx->IBQuery()->PreparedText(),
            "select count(*) from rdb$relations where rdb$relation_name starting with ?");

  // A new line: unprepared, and the value of P is carried over.
  q->GetSQL()->Add("and rdb$system_flag = :FLAG");
  EXPECT_FALSE(ibx->IBQuery()->Prepared());
  ASSERT_EQ(q->GetParams()->Count(), 2);
  EXPECT_EQ(q->ParamByName("P")->AsString(), "RDB$");
  q->ParamByName("FLAG")->SetAsInteger(1);
  q->Open();
  // An equal count means every RDB$ relation in this new database has system flag 1.
  EXPECT_EQ(q->GetFields()->Fields(0)->AsInteger(), all);

  // Without ParamCheck the text goes to the server as it is.
  q->SetParamCheck(false);
  q->GetSQL()->SetText("select 'a:b' from rdb$database");
  q->Open();
  // With the parameter check off, the colon inside the literal is not taken as a parameter.
  EXPECT_EQ(TrimCtlRight(q->GetFields()->Fields(0)->AsString()), "a:b");
}

TEST_F(FbEmbedded, DisconnectingCommitsAndServerErrorsCarryTheServerText) {
  Create("commit.fdb", "UTF8", 3);
  Connect();
  Exec("create table T (ID integer)");
  c.Commit();
  // The insert is not committed. Reading 42 after reconnecting shows that the disconnect committed
  // it.
  Exec("insert into T values (42)");
  c.SetConnected(false);
  Connect();
  std::unique_ptr<TQORQuery> q = c.CreateQuery();
  q->GetSQL()->SetText("select ID from T");
  q->Open();
  ASSERT_FALSE(q->Eof());
  EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 42);
  q->Close();

  q->GetSQL()->SetText("select no_such_column from T");
  try {
    q->Open();
    FAIL() << "no exception";
  } catch (const EQorError& e) {
    // The message carries the server's own text and the unknown column's name.
    EXPECT_TRUE(Contains(e.what(), "Column unknown")) << e.what();
    EXPECT_TRUE(Contains(e.what(), "NO_SUCH_COLUMN")) << e.what();
  }
  // A failed Open leaves the query inactive.
  EXPECT_FALSE(q->GetActive());
  q->GetSQL()->SetText("insert into T values (1)");
  EXPECT_THROW(q->Open(), EQorError);  // a statement without rows does not open
}

TEST_F(FbEmbedded, AMissingDatabaseEndsInTheErrorEvent) {
  c.ConnectionOptions.DatabaseName = test::FreshTestFile("never-created.fdb");
  // The attach fails inside SetConnected without throwing. The error goes to errors, and only
  // AfterDisconnect is raised.
  EXPECT_NO_THROW(c.SetConnected(true));
  EXPECT_FALSE(c.Connected());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Contains(errors[0], "I/O error")) << errors[0];
  EXPECT_TRUE(Contains(errors[0], "never-created.fdb")) << errors[0];
  EXPECT_EQ(events, std::vector<std::string>{"AfterDisconnect"});
  // No attach took place, so no version was read.
  EXPECT_TRUE(c.IBServerOptions.IBDatabaseOptions.Version.empty());
}

TEST_F(FbEmbedded, ProtocolsThatDoNotExistHereFailWithoutHanging) {
  // The database is created over the local protocol before the loop changes the protocol.
  Create("protocols.fdb", "UTF8", 3);
  struct Case {
    TQORProtocol protocol;
    const char* text;
  };
  const Case cases[] = {
      {TQORProtocol::ptSPX,
       "The SPX protocol is not available on this platform; connect over TCP/IP."},
      {TQORProtocol::ptNamedPipe,
       "Named pipes are not available on this platform; connect over TCP/IP."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    errors.clear();
    events.clear();
    // A host name is set so the connect takes the chosen remote protocol instead of the local
    // path.
    c.ConnectionOptions.HostName = "127.0.0.1";
    c.ConnectionOptions.Protocol = k.protocol;
    c.SetConnected(true);
    EXPECT_FALSE(c.Connected());
    EXPECT_EQ(errors, std::vector<std::string>{k.text});
    EXPECT_EQ(events, std::vector<std::string>{"AfterDisconnect"});
    errors.clear();
    // CreateDatabase refuses with the same text and returns false.
    EXPECT_FALSE(c.CreateDatabase());
    EXPECT_EQ(errors, std::vector<std::string>{k.text});
  }
  // The services step alone, for a database reached some other way.
  TIBServerProperties svc;
  svc.ServerName = "127.0.0.1";
  svc.Protocol = TIBProtocol::SPX;
  try {
    svc.SetActive(true);
    FAIL() << "no exception";
  } catch (const EQorError& e) {
    EXPECT_TRUE(Contains(e.what(), "SPX protocol is not available")) << e.what();
  }
  EXPECT_FALSE(svc.Active());
}

TEST_F(FbEmbedded, ARecordedSessionReplaysTheSameRows) {
  Create("record.fdb", "UTF8", 3);
  const std::string file = test::FreshTestFile("recorded.json");
  // The CRLF line breaks are part of the text that is recorded and then replayed.
  const std::string sql =
      "select rdb$relation_name, rdb$system_flag, rdb$description\r\nfrom rdb$relations\r\n"
      "where rdb$relation_name starting with :P order by 1";
  // run returns an empty list when the connect fails. Otherwise it returns one entry per row plus
  // one for the error, so a failure text can be compared across runs.
  auto run = [&](TQORConnection& conn) {
    std::vector<std::string> out;
    conn.SetConnected(true);
    if (!conn.Connected()) return out;
    std::unique_ptr<TQORQuery> q = conn.CreateQuery();
    q->GetSQL()->SetText(sql);
    q->ParamByName("P")->SetAsString("RDB$RO");
    q->Open();
    for (; !q->Eof(); q->Next())
      out.push_back(q->FieldByName("RDB$RELATION_NAME")->AsString() + "|" +
                    q->FieldByName("RDB$SYSTEM_FLAG")->AsString() + "|" +
                    (q->FieldByName("RDB$DESCRIPTION")->IsNull() ? "NULL" : "set"));
    q->Close();
    q->GetSQL()->SetText("select count(*) from no_such_table");
    try {
      q->Open();
      out.push_back("no error");
    } catch (const EQorError& e) {
      out.push_back(std::string("error: ") + e.what());
    }
    conn.SetConnected(false);
    return out;
  };

  std::vector<std::string> recorded;
  {
    // For this block, the registered cnIBX binding is replaced by a recording connection wrapping
    // the registered one, so live reaches the real database.
    test::TBindingScope scope(
        TconnectionType::cnIBX,
        std::make_unique<test::TRecordingConnection>(
            TQORCustomConnection::FindRegisteredConnection(TconnectionType::cnIBX)));
    TQORConnection live;
    live.SetConnectionType(TconnectionType::cnIBX);
    live.SetDatabaseType(TDatabaseType::dbInterBase);
    live.ConnectionOptions.DatabaseName = c.ConnectionOptions.DatabaseName;
    recorded = run(live);
    static_cast<test::TRecordingConnection*>(scope.StandIn())->Save(file);
  }
  // One RDB$RO relation row plus the error entry gives two entries.
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].rfind("RDB$ROLES", 0), 0u);
  EXPECT_TRUE(Contains(recorded.back(), "Table unknown")) << recorded.back();

  // The replay stands in for cnIBX. replayed has no database name, so its rows and facts can only
  // come from the file.
  test::TBindingScope scope(
      TconnectionType::cnIBX,
      test::TReplayConnection::FromFile(TconnectionType::cnIBX, TDatabaseType::dbInterBase, file));
  auto* replay = static_cast<test::TReplayConnection*>(scope.StandIn());
  TQORConnection replayed;
  replayed.SetConnectionType(TconnectionType::cnIBX);
  replayed.SetDatabaseType(TDatabaseType::dbInterBase);
  EXPECT_EQ(run(replayed), recorded);
  // No statement differed from the recording, and none was left unused.
  EXPECT_TRUE(replay->Mismatches().empty());
  EXPECT_TRUE(replay->UnusedStatements().empty());
  // The connect facts came back too.
  ASSERT_TRUE(replay->Script().IBFacts.has_value());
  EXPECT_EQ(replay->Script().IBFacts->Database.ODSMajorVersion, 12);
  EXPECT_EQ(replay->Script().IBFacts->DBCharSet, "UTF8");
}

}  // namespace
}  // namespace qor
