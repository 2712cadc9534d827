// The ADO binding: its registration, the connection string per database
// type with its masked form, and connecting through the real ODBC driver
// manager: SQLite's driver for queries and transactions, FreeTDS against a
// closed port and against a listener of our own that records the login the
// server receives, and MariaDB's driver against the suite's MariaDB server.
#include "engine/qorConnection_ADODB.h"
#include "engine/qorDB_ADO.h"

#include "platform/odbc/qorConnString.h"
#include "platform/qorStrings.h"
#include "tests/engine/qorConnectionRecorder.h"
#include "tests/support/qorODBCTestEnv.h"
#include "tests/support/qorServerReplay.h"
#include "tests/support/qorTDSListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

using DB = TDatabaseType;

using test::Recorder;

// ------------------------------------------------------------ registration

TEST(ADOBinding, IsRegisteredAndCreatesItsObjects) {
  // The binding is found by its registered name.
  TQORAbstractConnection* ado = RegisteredConnections()->FindObject("ADO");
  ASSERT_NE(ado, nullptr);
  EXPECT_STREQ(ado->ClassName(), "TConnectionADO");
  EXPECT_EQ(ado->ConnectionType(), TconnectionType::cnADO);
  // Lookup by connection type returns the same registered object as lookup by name.
  EXPECT_EQ(TQORCustomConnection::FindRegisteredConnection(TconnectionType::cnADO), ado);
  // The supported set leaves out InterBase, MySQL, MS Access, Paradox and the other kinds;
  // connecting with those is covered by the unsupported-type tests below.
  EXPECT_EQ(ado->SupportedDatabases(),
            (TDatabaseSetType{DB::dbSybaseASA, DB::dbOracle, DB::dbMSSQL, DB::dbPostgreSQL,
                              DB::dbDB2, DB::dbSybaseASE, DB::dbCustomOLEDB}));

  TQORConnection c;
  Recorder r(c);
  c.SetDatabaseType(DB::dbSybaseASE);
  // The database type is set first; setting the ADO connection type then creates the ADO database
  // object that is read below.
  c.SetConnectionType(TconnectionType::cnADO);
  auto* db = dynamic_cast<TQORADODatabase*>(c.DatabaseObject());
  ASSERT_NE(db, nullptr);
  // A fresh ADO connection defaults to read committed, the shared command time-out and read-write
  // mode.
  EXPECT_EQ(db->ADOConnection()->IsolationLevel, TIsolationLevel::ilReadCommitted);
  EXPECT_EQ(db->ADOConnection()->CommandTimeout, kADOCommandTimeout);
  EXPECT_EQ(db->ADOConnection()->Mode, TConnectMode::cmReadWrite);
  std::unique_ptr<TQORQuery> q = c.CreateQuery();
  auto* adoQuery = dynamic_cast<TQORADOQuery*>(q.get());
  ASSERT_NE(adoQuery, nullptr);
  // With ASE the query uses a server-side cursor; the dbMSSQL check below shows MS SQL switches it
  // to client side.
  EXPECT_EQ(adoQuery->ADOQuery()->CursorLocation, TCursorLocation::clUseServer);
  EXPECT_EQ(adoQuery->ADOQuery()->CommandTimeout, kADOCommandTimeout);
  EXPECT_EQ(adoQuery->ADOQuery()->Connection(), db->ADOConnection());
  // A query takes the time-out its connection has when it is made.
  db->ADOConnection()->CommandTimeout = 7;
  // A query made after the time-out changes to 7 copies 7, so the value is taken from the
  // connection when the query is made.
  EXPECT_EQ(dynamic_cast<TQORADOQuery*>(c.CreateQuery().get())->ADOQuery()->CommandTimeout, 7);
  EXPECT_FALSE(q->GetActive());
  c.SetDatabaseType(DB::dbMSSQL);
  EXPECT_EQ(dynamic_cast<TQORADOQuery*>(c.CreateQuery().get())->ADOQuery()->CursorLocation,
            TCursorLocation::clUseClient);

  // CreateDatabase fails and reports through the error hook rather than throwing; the message
  // names the abstract connection class.
  EXPECT_FALSE(c.CreateDatabase());
  EXPECT_EQ(r.errors,
            std::vector<std::string>{"CREATE DATABASE not implemented (TQORAbstractConnection)."});
}

// --------------------------------------------------------- connection strings

struct BuildCase {
  const char* name;
  DB type;
  std::string host, database;
  TQORProtocol protocol;
  int port;
  bool windowsAuth;
  std::string password, user;
  std::string expected;        // with the real password
  // An empty value means masking leaves the string unchanged, as for cases without a password or
  // with Windows authentication.
  std::string expectedMasked;  // with the hide-password flag; empty: the same
};

TEST(ADOConnectionString, IsBuiltForEveryDatabaseType) {
  const auto tcp = TQORProtocol::ptTCP;
  const auto local = TQORProtocol::ptLocal;
  // A hidden password is always seven asterisks, whatever its length. Windows authentication drops
  // user and password. DB2 turns port 0 into 50000. Oracle takes the host over the database.
  // Custom OLE DB and MS Access pass the database name through as the whole string. MySQL gets
  // only the user and password pairs.
  const BuildCase cases[] = {
      {"MS SQL, Windows authentication over TCP", DB::dbMSSQL, "srv", "sales", tcp, 0, true, "pw",
       "sa",
       "Provider=SQLOLEDB;Initial Catalog=sales;Data Source=srv;Network Library=DBMSSOCN;"
       "Integrated Security=SSPI;Persist Security Info=False;",
       ""},
      {"MS SQL, user and password, local", DB::dbMSSQL, "srv", "sales", local, 0, false, "pw", "sa",
       "Provider=SQLOLEDB;Initial Catalog=sales;Data Source=srv;Persist Security Info=True;User ID=sa;Password=pw;",
       "Provider=SQLOLEDB;Initial Catalog=sales;Data Source=srv;Persist Security Info=True;User ID=sa;"
       "Password=*******;"},
      {"MS SQL, nothing given", DB::dbMSSQL, "", "", local, 0, false, "", "",
       "Provider=SQLOLEDB;Initial Catalog=;Data Source=;Persist Security Info=True;", ""},
      {"ASA, host and database name", DB::dbSybaseASA, "asahost", "demo", tcp, 0, false, "sql",
       "dba",
       "Provider=ASAProv;Extended Properties=\"ServerName=asahost\";DBN=demo;User ID=dba;Password=sql;",
       "Provider=ASAProv;Extended Properties=\"ServerName=asahost\";DBN=demo;User ID=dba;Password=*******;"},
      {"ASA, database file", DB::dbSybaseASA, "", "C:\\data\\demo.db", tcp, 0, false, "", "dba",
       "Provider=ASAProv;DBF=C:\\data\\demo.db;User ID=dba;", ""},
      {"ASA, file name with extension only", DB::dbSybaseASA, "", "demo.db", tcp, 0, false, "", "",
       "Provider=ASAProv;DBF=demo.db;", ""},
      {"Oracle, host wins over database", DB::dbOracle, "orahost", "orcl", tcp, 0, false, "",
       "scott", "Provider=OraOLEDB.Oracle;Data Source=orahost;User ID=scott;", ""},
      {"Oracle, database without host", DB::dbOracle, "", "orcl", tcp, 0, false, "tiger", "scott",
       "Provider=OraOLEDB.Oracle;Data Source=orcl;User ID=scott;Password=tiger;",
       "Provider=OraOLEDB.Oracle;Data Source=orcl;User ID=scott;Password=*******;"},
      {"PostgreSQL", DB::dbPostgreSQL, "pghost", "pgdb", tcp, 5432, false, "", "",
       "Provider=PostgreSQL;Data Source=pghost;Location=pgdb;", ""},
      {"DB2, port 0 is 50000", DB::dbDB2, "db2host", "SAMPLE", tcp, 0, false, "", "",
       "Provider=IBMDADB2;Location=db2host:50000;Persist Security Info=True;Data Source=SAMPLE;",
       ""},
      {"DB2, port given", DB::dbDB2, "db2host", "", tcp, 50001, false, "", "",
       "Provider=IBMDADB2;Location=db2host:50001;Persist Security Info=True;", ""},
      {"ASE, empty password is written out", DB::dbSybaseASE, "asehost", "pubs2", tcp, 5000, false,
       "", "sa",
       "Provider=Sybase.ASEOLEDBProvider;Server Name=asehost,5000;Initial Catalog=pubs2;Optimize Prepare=Partial;"
       "Select Method=Direct;Raise Error Behavior=MS Compatible;Print Statement Behavior=MS Compatible;"
       "Extended ErrorInfo=FALSE;Stored Proc Row Count=Last Statement Only;User ID=sa;Password=\"\";",
       ""},
      {"Pervasive", DB::dbPervasiveSQL, "psqlhost", "DEMODATA", tcp, 0, false, "", "",
       "Provider=PervasiveOLEDB;Location=psqlhost;Data Source=DEMODATA;Persist Security Info=False;",
       ""},
      {"custom OLE DB: the database name is the whole string", DB::dbCustomOLEDB, "h",
       "Provider=X;Data Source=y;Password=z", tcp, 0, false, "pw", "sa",
       "Provider=X;Data Source=y;Password=z", ""},
      {"MS Access likewise", DB::dbMSAccess, "",
       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb", tcp, 0, false, "pw", "sa",
       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb", ""},
      {"MySQL: only the user and password pairs", DB::dbMySQL, "myhost", "db", tcp, 3306, false,
       "pw", "root", "User ID=root;Password=pw;", "User ID=root;Password=*******;"},
      // Values that would end a pair early are quoted.
      {"a password with ; cannot add keys", DB::dbMSSQL, "srv", "sales", local, 0, false,
       "a;b;Database=x", "sa",
       "Provider=SQLOLEDB;Initial Catalog=sales;Data Source=srv;Persist Security Info=True;User ID=sa;"
       "Password=\"a;b;Database=x\";",
       "Provider=SQLOLEDB;Initial Catalog=sales;Data Source=srv;Persist Security Info=True;User ID=sa;"
       "Password=*******;"},
      {"quotes, = and blanks", DB::dbMSSQL, "srv", " my db", local, 0, false, "=\"x'", "o\"brien",
       "Provider=SQLOLEDB;Initial Catalog=\" my db\";Data Source=srv;Persist Security Info=True;"
       "User ID='o\"brien';Password=\"=\"\"x'\";",
       "Provider=SQLOLEDB;Initial Catalog=\" my db\";Data Source=srv;Persist Security Info=True;"
       "User ID='o\"brien';Password=*******;"},
      {"ASA host with a quote inside the extended properties", DB::dbSybaseASA, "a\"b", "", tcp, 0,
       false, "", "", "Provider=ASAProv;Extended Properties=\"ServerName='a\"\"b'\";", ""},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string built =
        BuildADOConnectionString(c.type, c.host, c.database, c.protocol, c.port,
                                 /*HidePassword=*/false, c.windowsAuth, c.password, c.user);
    EXPECT_EQ(built, c.expected);
    const std::string masked =
        BuildADOConnectionString(c.type, c.host, c.database, c.protocol, c.port,
                                 /*HidePassword=*/true, c.windowsAuth, c.password, c.user);
    EXPECT_EQ(masked, c.expectedMasked.empty() ? c.expected : c.expectedMasked);
    // The pass-through types hold text given by the user, not pairs this builder wrote, so the
    // read-back check is skipped for them.
    if (c.type == DB::dbMSAccess || c.type == DB::dbCustomOLEDB) continue;
    // Read back, every value is the one given and no key is added.
    std::vector<TConnStringPair> pairs;
    // Parsing with OLE DB syntax proves the quoting round-trips: a quoted value must come back as
    // the raw value given.
    ASSERT_NO_THROW(pairs = ParseConnectionString(built, TConnStringSyntax::OLEDB));
    for (const TConnStringPair& p : pairs) {
      // Only checked when a password was given; ASE writes an empty one as two double quotes.
      if (p.Key == "Password" && !c.password.empty()) {
        EXPECT_EQ(p.Value, c.password);
      }
      if (p.Key == "User ID") {
        EXPECT_EQ(p.Value, c.user);
      }
      if (p.Key == "Initial Catalog" && c.type == DB::dbMSSQL) {
        EXPECT_EQ(p.Value, c.database);
      }
      // A password such as a;b;Database=x must stay inside its quoted value and never turn into a
      // key of its own.
      EXPECT_NE(p.Key, "Database");
    }
  }
}

TEST(ADOConnectionString, AValueThatCannotBeCarriedIsRefused) {
  // A NUL byte cannot be carried in any quoting, so building the string throws EQorError.
  EXPECT_THROW(BuildADOConnectionString(DB::dbMSSQL, "srv", "db", TQORProtocol::ptTCP, 0, false,
                                        false, std::string("a\0b", 3), "sa"),
               EQorError);
  // Through the binding: reported, not connected, nothing escapes.
  TQORConnection c;
  Recorder r(c);
  c.SetDatabaseType(DB::dbMSSQL);
  c.SetConnectionType(TconnectionType::cnADO);
  c.ConnectionOptions.UserName = std::string("s\0a", 3);
  // Through the connection the same refusal is caught and reported once, and SetConnected leaves
  // the connection closed.
  c.SetConnected(true);
  EXPECT_FALSE(c.Connected());
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0],
            "The user name holds a NUL character, which a connection string cannot carry.");
}

// ------------------------------------------------- through SQLite's driver

class ADOBindingSQLite : public ::testing::Test {
 protected:
  void SetUp() override {
    // Custom OLE DB makes the binding use the given string as it stands, so the SQLite ODBC driver
    // is reached directly.
    connection.SetDatabaseType(DB::dbCustomOLEDB);
    connection.SetConnectionType(TconnectionType::cnADO);
    connection.ConnectionOptions.ConnectionString =
        test::FreshSQLiteConnectionString("binding.db") + "UID=u;PWD={se;cret};";
    connection.SetConnected(true);
    ASSERT_TRUE(connection.Connected()) << recorder.AllErrors();
    Exec("CREATE TABLE obj (id INTEGER, name VARCHAR(30), kind VARCHAR(10))");
    Exec("INSERT INTO obj VALUES (1, 'T1', 'table'), (2, 'V1', 'view'), (3, 'T2', 'table')");
  }

  void Exec(const std::string& sql) {
    std::unique_ptr<TQORQuery> q = connection.CreateQuery();
    q->GetSQL()->SetText(sql);
    // Runs a statement with no result set; an error there throws out of SetUp or the test.
    q->ExecSQL();
  }

  std::vector<std::string> Names(TQORQuery& q) {
    std::vector<std::string> names;
    // Opens, collects the name column of every row, then closes, so the query can be reused with
    // new text.
    for (q.Open(); !q.Eof(); q.Next()) names.push_back(q.FieldByName("name")->AsString());
    q.Close();
    return names;
  }

  TQORConnection connection;
  // Declared after the connection, so it is built after it and destroyed before it.
  Recorder recorder{connection};
};

TEST_F(ADOBindingSQLite, TheGivenStringIsUsedAndLoggedWithoutItsPassword) {
  ASSERT_FALSE(recorder.log.empty());
  const std::string& line = recorder.log.back();
  // The last log line is the connection string sent, with PWD replaced by seven asterisks.
  EXPECT_NE(line.find("Driver=QorSQLite3;"), std::string::npos) << line;
  EXPECT_NE(line.find("PWD=*******;"), std::string::npos) << line;
  // No log line at all may hold the password, not only the last one.
  for (const std::string& l : recorder.log) EXPECT_EQ(l.find("se;cret"), std::string::npos) << l;
  EXPECT_TRUE(recorder.errors.empty()) << recorder.AllErrors();
  // A successful connect fires exactly BeforeConnect then AfterConnect.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"BeforeConnect", "AfterConnect"}));
}

TEST_F(ADOBindingSQLite, NamedParametersReachTheDriverAsMarkers) {
  std::unique_ptr<TQORQuery> q = connection.CreateQuery();
  q->GetSQL()->Add("SELECT name FROM obj");
  // :KIND inside a string literal is not a parameter, so only KIND and MINID are counted.
  q->GetSQL()->Add("WHERE kind = :KIND AND id >= :MINID AND name <> ':KIND' ORDER BY id");
  ASSERT_EQ(q->GetParams()->Count(), 2);
  q->ParamByName("KIND")->SetAsString("table");
  q->ParamByName("MINID")->SetAsInteger(2);
  EXPECT_EQ(Names(*q), std::vector<std::string>{"T2"});
  auto* ado = dynamic_cast<TQORADOQuery*>(q.get())->ADOQuery();
  // Lines of the SQL list are joined by CR LF, and each named parameter outside quotes becomes a ?
  // marker.
  EXPECT_EQ(ado->StatementSent(),
            "SELECT name FROM obj\r\nWHERE kind = ? AND id >= ? AND name <> ':KIND' ORDER BY id");

  // A parameter used twice is set once by name.
  q->GetSQL()->SetText("SELECT name FROM obj WHERE name = :N OR (kind = 'view' AND :N = 'V')");
  // :N written twice counts as two parameters, yet setting it once by name fills both, since the
  // view row matches.
  ASSERT_EQ(q->GetParams()->Count(), 2);
  q->ParamByName("N")->SetAsString("V");
  EXPECT_EQ(Names(*q), std::vector<std::string>{"V1"});

  // Without ParamCheck the text goes as it stands.
  q->SetParamCheck(false);
  q->GetSQL()->SetText("SELECT name FROM obj WHERE id = 1 AND name <> ':N'");
  EXPECT_EQ(Names(*q), std::vector<std::string>{"T1"});

  // ExecSQL copies the values too.
  q->SetParamCheck(true);
  q->GetSQL()->SetText("UPDATE obj SET name = :NEW WHERE id = :ID");
  // A value holding ; and a quote proves the value is bound, not pasted into the statement text.
  q->ParamByName("NEW")->SetAsString("T1;x'");
  q->ParamByName("ID")->SetAsInteger(1);
  q->ExecSQL();
  q->GetSQL()->SetText("SELECT name FROM obj WHERE id = 1");
  EXPECT_EQ(Names(*q), std::vector<std::string>{"T1;x'"});
}

TEST_F(ADOBindingSQLite, CatalogReadersKeepOneQueryOpenWhileRunningOthers) {
  std::unique_ptr<TQORQuery> outer = connection.CreateQuery();
  std::unique_ptr<TQORQuery> inner = connection.CreateQuery();
  outer->GetSQL()->SetText("SELECT id, name FROM obj ORDER BY id");
  inner->GetSQL()->SetText(
      "SELECT COUNT(*) AS n FROM obj WHERE kind = (SELECT kind FROM obj WHERE id = :ID)");
  std::vector<std::string> seen;
  for (outer->Open(); !outer->Eof(); outer->Next()) {
    // The inner query is opened and closed once per outer row while the outer cursor stays open.
    inner->ParamByName("ID")->SetAsInteger(outer->FieldByName("id")->AsInteger());
    inner->Open();
    seen.push_back(outer->FieldByName("name")->AsString() + "=" +
                   inner->FieldByName("n")->AsString());
    inner->Close();
  }
  // Tables T1 and T2 share the kind table, so each counts 2; the view V1 is alone, so it counts 1.
  EXPECT_EQ(seen, (std::vector<std::string>{"T1=2", "V1=1", "T2=2"}));
  EXPECT_TRUE(outer->GetActive());
  outer->Close();
  EXPECT_FALSE(outer->GetActive());
}

TEST_F(ADOBindingSQLite, TransactionsAndDisconnectCommit) {
  connection.StartTransaction();
  EXPECT_TRUE(connection.InTransaction());
  Exec("DELETE FROM obj WHERE id = 1");
  // Rollback restores row 1 and ends the transaction.
  connection.Rollback();
  EXPECT_FALSE(connection.InTransaction());

  connection.StartTransaction();
  Exec("DELETE FROM obj WHERE id = 2");
  connection.Commit();

  // Disconnecting commits the open transaction.
  connection.StartTransaction();
  Exec("DELETE FROM obj WHERE id = 3");
  // Rows 1 to 3: row 1 came back after the rollback, row 2 was committed as deleted, and row 3 is
  // committed by this disconnect, leaving only T1 after reconnecting.
  connection.SetConnected(false);
  EXPECT_FALSE(connection.Connected());
  connection.SetConnected(true);
  ASSERT_TRUE(connection.Connected());
  std::unique_ptr<TQORQuery> q = connection.CreateQuery();
  q->GetSQL()->SetText("SELECT name FROM obj ORDER BY id");
  EXPECT_EQ(Names(*q), std::vector<std::string>{"T1"});
}

TEST_F(ADOBindingSQLite, AQueryOutlivesTheDatabaseObjectOfItsBinding) {
  std::unique_ptr<TQORQuery> q = connection.CreateQuery();
  q->GetSQL()->SetText("SELECT name FROM obj ORDER BY id");
  q->Open();
  // Changing the connection type frees the ADO database object while the query is still open.
  connection.SetConnectionType(TconnectionType::cnIBX);  // frees the ADO database object
  EXPECT_EQ(q->Database(), nullptr);
  EXPECT_EQ(dynamic_cast<TQORADOQuery*>(q.get())->ADOQuery()->Connection(), nullptr);
  // Rows already fetched stay readable after the binding is gone.
  EXPECT_EQ(q->FieldByName("name")->AsString(), "T1");  // the rows already read stay
  q->Close();
  // Reopening needs a connection, so it throws EQorError.
  EXPECT_THROW(q->Open(), EQorError);
}

TEST_F(ADOBindingSQLite, AStatementErrorCarriesTheDriversText) {
  std::unique_ptr<TQORQuery> q = connection.CreateQuery();
  q->GetSQL()->SetText("SELECT x FROM nowhere");
  try {
    q->Open();
    ADD_FAILURE() << "no error";
  } catch (const EQorError& e) {
    // The driver's own text is carried in the EQorError message.
    EXPECT_NE(std::string(e.what()).find("no such table: nowhere"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(q->GetActive());
  // A failed statement closes only the query; the connection stays open.
  EXPECT_TRUE(connection.Connected());
}

TEST(ADOBinding, ARefusedConnectReportsTheDriversTextAndStaysClosed) {
  TQORConnection c;
  Recorder r(c);
  c.SetDatabaseType(DB::dbCustomOLEDB);
  c.SetConnectionType(TconnectionType::cnADO);
  // NoCreat=1 together with a folder that does not exist makes the SQLite driver refuse to open
  // the file.
  c.ConnectionOptions.ConnectionString = std::string("Driver=") + test::kSQLiteDriver +
                                         ";Database=/nonexistent-folder/x.db;NoCreat=1;";
  EXPECT_NO_THROW(c.SetConnected(true));
  EXPECT_FALSE(c.Connected());
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("SQLite"), std::string::npos) << r.errors[0];
  // A refused connect fires AfterDisconnect instead of AfterConnect.
  EXPECT_EQ(r.events, (std::vector<std::string>{"BeforeConnect", "AfterDisconnect"}));
}

// ------------------------------------------------ unsupported database types

TEST(ADOBinding, AnUnsupportedTypeIsReportedAndABuiltStringReachesNothing) {
  TQORConnection c;
  Recorder r(c);
  c.SetDatabaseType(DB::dbMySQL);
  c.SetConnectionType(TconnectionType::cnADO);
  c.ConnectionOptions.UserName = "root";
  c.ConnectionOptions.Password = "secret";
  // MySQL is not in the supported set, so the built string holds only the user and password pairs.
  // The driver manager then refuses it, giving a second error after the unsupported-type report.
  EXPECT_NO_THROW(c.SetConnected(true));
  EXPECT_FALSE(c.Connected());
  ASSERT_EQ(r.errors.size(), 2u) << r.AllErrors();
  EXPECT_EQ(r.errors[0], "Not supported DatabaseType select.");
  EXPECT_NE(r.errors[1].find("Driver Manager"), std::string::npos) << r.errors[1];
  // The attempted string is still logged, with its password masked.
  EXPECT_EQ(r.log.back(), "User ID=root;Password=*******;");
  EXPECT_EQ(r.events, (std::vector<std::string>{"BeforeConnect", "AfterDisconnect"}));
}

TEST(ADOBinding, AnUnsupportedTypeWithAGivenDriverStringStillConnects) {
  TQORConnection c;
  Recorder r(c);
  c.SetDatabaseType(DB::dbParadox);
  c.SetConnectionType(TconnectionType::cnADO);
  c.ConnectionOptions.ConnectionString = test::FreshSQLiteConnectionString("paradox.db");
  c.SetConnected(true);
  EXPECT_TRUE(c.Connected());
  // With a given driver string the unsupported type is reported, but the connection still opens.
  EXPECT_EQ(r.errors, std::vector<std::string>{"Not supported DatabaseType select."});
}

// ------------------------------------------------------------ FreeTDS

// The window's MS SQL settings: a host, a database, a user and a password.
void SetMSSQL(TQORConnection& c, const std::string& host, const std::string& database,
              const std::string& user, const std::string& password) {
  c.SetDatabaseType(DB::dbMSSQL);
  c.SetConnectionType(TconnectionType::cnADO);
  c.ConnectionOptions.HostName = host;
  c.ConnectionOptions.DatabaseName = database;
  c.ConnectionOptions.UserName = user;
  c.ConnectionOptions.Password = password;
  c.ConnectionOptions.Protocol = TQORProtocol::ptTCP;
  // The cast relies on the ADO connection type set above. The five-second connection time-out
  // keeps failed attempts short.
  dynamic_cast<TQORADODatabase*>(c.DatabaseObject())->ADOConnection()->ConnectionTimeout = 5;
}

TEST(ADOBindingFreeTDS, AClosedPortEndsInTheDriversErrorAndNothingEscapes) {
  TQORConnection c;
  Recorder r(c);
  // The host is given as address,port, so FreeTDS dials a local port with no listener.
  SetMSSQL(c, "127.0.0.1," + std::to_string(test::ClosedLocalPort()), "master", "sa", "pw;x");
  EXPECT_NO_THROW(c.SetConnected(true));
  EXPECT_FALSE(c.Connected());
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("[FreeTDS]"), std::string::npos) << r.errors[0];
  EXPECT_EQ(r.events, (std::vector<std::string>{"BeforeConnect", "AfterDisconnect"}));
  // Two log lines: the connect notice naming the database, then the string sent with its password
  // masked.
  ASSERT_EQ(r.log.size(), 2u);
  EXPECT_EQ(r.log[0], "Connect to: 'master'...");
  EXPECT_NE(r.log[1].find("Password=*******;"), std::string::npos) << r.log[1];
  EXPECT_EQ(r.log[1].find("pw;x"), std::string::npos) << r.log[1];
}

TEST(ADOBindingFreeTDS, TheServerReceivesEveryValueIntact) {
  struct Case {
    const char* name;
    std::string user, password, database;
  };
  // Each case puts characters that are awkward in connection strings into the user, the password
  // or the database, to check that the values FreeTDS receives are exactly those given.
  const Case cases[] = {
      {"plain", "sa", "secret", "sales"},
      {"; and a key inside the password", "sa", "a;b;Database=x", "sales"},
      {"braces", "u}ser", "}{p}}w{", "d}b"},
      {"leading brace and ;", "{user", "{a;b", "x;{y"},
      {"= and blanks", "my user", " =pw= ", "my db"},
      {"quotes", "o'brien", "\"q\"'s'", "d\"b"},
      {"non-ASCII", "jürgen", "pässwört", "bücher"},
  };
  test::TTDSLoginListener listener;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The listener is shared by every case and collects logins, so this case's login is the first
    // one after this count.
    const std::size_t before = listener.Logins().size();
    TQORConnection c;
    Recorder r(c);
    SetMSSQL(c, "127.0.0.1," + std::to_string(listener.Port()), k.database, k.user, k.password);
    EXPECT_NO_THROW(c.SetConnected(true));
    // The listener refuses every login, so each attempt ends closed with the refusal among the
    // errors.
    EXPECT_FALSE(c.Connected());
    const std::vector<test::TTDSLogin> logins = listener.Logins();
    ASSERT_GT(logins.size(), before) << r.AllErrors();
    const test::TTDSLogin& login = logins[before];
    EXPECT_EQ(login.UserName, k.user);
    EXPECT_EQ(login.Password, k.password);
    EXPECT_EQ(login.Database, k.database);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.AllErrors().find(test::kTDSLoginRefusal), std::string::npos) << r.AllErrors();
    // Even the unusual passwords must never appear in the log.
    for (const std::string& l : r.log) EXPECT_EQ(l.find(k.password), std::string::npos) << l;
  }

  // A value FreeTDS cannot receive is refused before anything is sent.
  const std::size_t before = listener.Logins().size();
  TQORConnection c;
  Recorder r(c);
  // A password ending in "}" after a ";" is refused before anything is sent, so the listener's
  // count does not grow.
  SetMSSQL(c, "127.0.0.1," + std::to_string(listener.Port()), "db", "sa", "a;b}");
  EXPECT_NO_THROW(c.SetConnected(true));
  EXPECT_FALSE(c.Connected());
  EXPECT_EQ(r.errors, std::vector<std::string>{
                          "The password holds \"}\" together with \";\" or a leading \"{\", "
                          "which the FreeTDS driver cannot receive."});
  EXPECT_EQ(listener.Logins().size(), before);
}

// A stand-in for MS SQL Server (none runs here): a listener that takes the
// login and then never answers. The first request, the server facts read
// after connecting, is given up after the command time-out; the error says
// so, and the connection is closed rather than left waiting.
TEST(ADOBindingFreeTDS, AServerSilentAfterTheLoginIsGivenUp) {
  // This listener accepts the login and then never answers any request.
  test::TTDSLoginListener server(test::TTDSLoginListener::TAfterLogin::AcceptThenKeepSilent);
  TQORConnection c;
  Recorder r(c);
  SetMSSQL(c, "127.0.0.1," + std::to_string(server.Port()), "master", "sa", "pw");
  // The two-second command time-out bounds the first request and appears in the error text checked
  // below.
  dynamic_cast<TQORADODatabase*>(c.DatabaseObject())->ADOConnection()->CommandTimeout = 2;
  EXPECT_NO_THROW(c.SetConnected(true));
  EXPECT_FALSE(c.Connected());
  ASSERT_EQ(server.Logins().size(), 1u);
  // At least one request reached the listener before it was given up.
  EXPECT_GE(server.Requests(), 1);
  const std::string note = "The server \"127.0.0.1," + std::to_string(server.Port()) +
                           "\" did not answer within 2 seconds; the request was given up.";
  EXPECT_NE(r.AllErrors().find(note), std::string::npos) << r.AllErrors();
  // Giving up closes the connection, so the last event is AfterDisconnect.
  EXPECT_EQ(r.events.back(), "AfterDisconnect");
}

// ------------------------------------------------------------ MariaDB

// The suite's MariaDB server through Debian's MariaDB ODBC driver, reached
// by a given connection string, as the MySQL extractor's live test does.
class MariaDbADO : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test needs the suite's MariaDB server and a fresh table with three rows: a NULL note, a
    // non-ASCII name and an empty note.
    ASSERT_TRUE(server.Ready()) << server.Error();
    ASSERT_TRUE(server.Execute(
        "CREATE TABLE parts (id INT PRIMARY KEY, name VARCHAR(40), note TEXT);"
        "INSERT INTO parts VALUES (1, 'bolt', NULL), (2, 'nüt', 'x'), (3, 'gear', '');"))
        << server.Error();
    connection.SetDatabaseType(DB::dbMySQL);
    connection.SetConnectionType(TconnectionType::cnADO);
    // The given string names the MariaDB ODBC driver and takes server, port, user and password
    // from build-time macros; utf8mb4 keeps the non-ASCII name intact.
    connection.ConnectionOptions.ConnectionString =
        std::string("Driver=") + test::kMariaDBDriver +
        ";Server=127.0.0.1;Port=" + std::to_string(QOR_MARIADB_PORT) +
        ";Database=" + server.Name() + ";UID=" + QOR_MARIADB_USER + ";PWD=" + QOR_MARIADB_PASSWORD +
        ";CHARSET=utf8mb4;";
  }

  test::TMariaDbReplayDatabase server;
  TQORConnection connection;
  Recorder recorder{connection};
};

TEST_F(MariaDbADO, OpensRunsACatalogQueryAndAParameterisedQuery) {
  connection.SetConnected(true);
  ASSERT_TRUE(connection.Connected()) << recorder.AllErrors();
  // The binding builds no string for MySQL, but a given one that names a
  // driver is the MySQL extractor's way in: nothing to report.
  EXPECT_TRUE(recorder.errors.empty()) << recorder.AllErrors();
  ASSERT_GE(recorder.log.size(), 2u);
  // The first log line is the string sent, with PWD masked; the second reports the server version.
  EXPECT_NE(recorder.log[0].find("PWD=*******;"), std::string::npos) << recorder.log[0];
  EXPECT_EQ(recorder.log[0].find(QOR_MARIADB_PASSWORD), std::string::npos);
  EXPECT_TRUE(StartsWith(recorder.log[1], "Server version: MySQL ")) << recorder.log[1];

  std::unique_ptr<TQORQuery> tables = connection.CreateQuery();
  tables->GetSQL()->SetText("SHOW TABLES");
  tables->Open();
  ASSERT_FALSE(tables->Eof());
  // SHOW TABLES yields one column, read by position.
  EXPECT_EQ(tables->GetFields()->Fields(0)->AsString(), "parts");

  std::unique_ptr<TQORQuery> q = connection.CreateQuery();
  q->GetSQL()->SetText(
      "SELECT id, name, note FROM parts WHERE id >= :FROMID AND name <> :SKIP ORDER BY id");
  q->ParamByName("FROMID")->SetAsInteger(1);
  q->ParamByName("SKIP")->SetAsString("gear");
  std::vector<std::string> rows;
  for (q->Open(); !q->Eof(); q->Next())
    rows.push_back(
        q->FieldByName("id")->AsString() + ":" + q->FieldByName("name")->AsString() + ":" +
        (q->FieldByName("note")->IsNull() ? "<null>" : q->FieldByName("note")->AsString()));
  // Row 3 is left out by SKIP, the NULL note is told apart by IsNull, and the non-ASCII name comes
  // back unchanged.
  EXPECT_EQ(rows, (std::vector<std::string>{"1:bolt:<null>", "2:nüt:x"}));
  // The catalog query stays open while the parameterised query runs on the same connection.
  EXPECT_TRUE(tables->GetActive());

  connection.SetConnected(false);
  EXPECT_FALSE(connection.Connected());
}

TEST_F(MariaDbADO, AWrongPasswordIsTheServersErrorAndStaysClosed) {
  // The string has no Database key, and the braced PWD holds a semicolon; the server rejects it
  // with its access-denied text, and the password never reaches the log.
  connection.ConnectionOptions.ConnectionString =
      std::string("Driver=") + test::kMariaDBDriver +
      ";Server=127.0.0.1;Port=" + std::to_string(QOR_MARIADB_PORT) + ";UID=" + QOR_MARIADB_USER +
      ";PWD={not;the password};";
  EXPECT_NO_THROW(connection.SetConnected(true));
  EXPECT_FALSE(connection.Connected());
  ASSERT_EQ(recorder.errors.size(), 1u) << recorder.AllErrors();
  EXPECT_NE(recorder.errors[0].find("Access denied"), std::string::npos) << recorder.errors[0];
  for (const std::string& l : recorder.log) EXPECT_EQ(l.find("not;the"), std::string::npos) << l;
}

}  // namespace
}  // namespace qor
