// The InterBase-client binding over TCP, against the Firebird server that
// scripts/fb-test-server.sh runs on 127.0.0.1:kServerPort for these suites (the
// CTest fixture "fbserver" starts it before them and stops it after).
#include "engine/qorDB_IBX.h"
#include "engine/qorDBEngine.h"
#include "tests/engine/qorFbConnectionTest.h"
#include "tests/support/qorTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

// Every test connects over TCP with the server user and password, so each test sets only the
// database name, and the refused cases also the password and port, before connecting.
class FbServer : public FbConnectionTest {
 protected:
  FbServer() {
    TConnectionOptions& o = c.ConnectionOptions;
    o.HostName = test::kServerHost;
    o.Protocol = TQORProtocol::ptTCP;
    o.Port = test::kServerPort;
    o.UserName = test::kServerUser;
    o.Password = test::ServerPassword();
  }
};

TEST_F(FbServer, CreatesAndReadsADatabaseOverTcp) {
  c.ConnectionOptions.DatabaseName = test::ServerDatabasePath("tcp");
  c.IBServerOptions.SetDBCharSet("UTF8");
  // The character set is given only for the create step and cleared before connecting, so the UTF8
  // read back after connecting has to come from the database itself.
  ASSERT_TRUE(c.CreateDatabase()) << (errors.empty() ? "" : errors.back());
  c.IBServerOptions.SetDBCharSet("");

  c.SetConnected(true);
  // Each error raised while connecting is reported on its own, so the server's text shows in the
  // output and not only a failed Connected check.
  for (const std::string& e : errors) ADD_FAILURE() << e;
  ASSERT_TRUE(c.Connected());
  EXPECT_EQ(log.front(),
            "Connect to: '" + test::OnServer(c.ConnectionOptions.DatabaseName) + "'...");
  EXPECT_EQ(c.IBServerOptions.GetDBCharSet(), "UTF8");
  const TIBDatabaseOptions& d = c.IBServerOptions.IBDatabaseOptions;
  EXPECT_TRUE(Contains(d.ServerImplementation, "Firebird/Linux")) << d.ServerImplementation;
  EXPECT_EQ(d.ODSMajorVersion, 12);
  // The services were asked at host/port, with the user's credentials.
  TIBServerProperties* svc =
      static_cast<TQORIBXDatabase*>(c.DatabaseObject())->IBServerProperties();
  EXPECT_EQ(svc->ServiceName(), test::OnServer("service_mgr"));
  // After the server facts are read, the service manager connection is not left open.
  EXPECT_FALSE(svc->Active());

  std::unique_ptr<TQORQuery> q = c.CreateQuery();
  q->GetSQL()->SetText(
      "select current_user, mon$remote_protocol from mon$attachments "
      "where mon$attachment_id = current_connection and rdb$get_context('SYSTEM', 'ENGINE_VERSION') "
      "starting with :V");
  // The query keeps a row only when the engine version starts with "3.", so Eof here means another
  // engine version or a parameter that was not bound.
  q->ParamByName("V")->SetAsString("3.");
  q->Open();
  ASSERT_FALSE(q->Eof());
  EXPECT_EQ(TrimCtl(q->GetFields()->Fields(0)->AsString()), "SYSDBA");
  EXPECT_EQ(TrimCtl(q->GetFields()->Fields(1)->AsString()), "TCPv4");
  // The query is released before disconnecting, and the events must then be exactly one connect
  // and one disconnect.
  q.reset();
  c.SetConnected(false);
  EXPECT_EQ(events, (std::vector<std::string>{"AfterConnect", "AfterDisconnect"}));
}

TEST_F(FbServer, RefusedConnectsEndInTheErrorEventWithTheServerText) {
  // A database for the wrong-password case, created with the right one.
  const std::string existing = test::ServerDatabasePath("refused");
  c.ConnectionOptions.DatabaseName = existing;
  ASSERT_TRUE(c.CreateDatabase()) << (errors.empty() ? "" : errors.back());
  // The facts of this connection must not outlive a failed one.
  c.SetConnected(true);
  ASSERT_TRUE(c.Connected());
  ASSERT_FALSE(c.IBServerOptions.IBDatabaseOptions.Version.empty());
  c.SetConnected(false);

  struct Case {
    const char* name;
    std::string database;
    const char* password;
    int port;
    std::vector<const char*> text;
  };
  const Case cases[] = {
      {"wrong password",
       existing,
       "not-the-password",
       test::kServerPort,
       {"Your user name and password are not defined"}},
      {"missing database file",
       test::ServerDatabasePath("missing"),
       nullptr,
       test::kServerPort,
       {"I/O error", "missing-", "No such file or directory"}},
      {"closed port",
       existing,
       nullptr,
       3059,
       {"Unable to complete network request to host \"127.0.0.1\"",
        "Failed to establish a connection"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Errors and events are cleared for each case, so each refused connect must give exactly one
    // error and only AfterDisconnect, with no AfterConnect.
    errors.clear();
    events.clear();
    c.ConnectionOptions.DatabaseName = k.database;
    // A null password means the server's right one, so in those cases only the database or the
    // port is at fault.
    c.ConnectionOptions.Password = k.password ? k.password : test::ServerPassword();
    c.ConnectionOptions.Port = k.port;
    // A refused connect must not throw: it ends in the error event and leaves Connected false.
    EXPECT_NO_THROW(c.SetConnected(true));
    EXPECT_FALSE(c.Connected());
    ASSERT_EQ(errors.size(), 1u);
    for (const char* part : k.text) EXPECT_TRUE(Contains(errors[0], part)) << errors[0];
    EXPECT_EQ(events, std::vector<std::string>{"AfterDisconnect"});
    EXPECT_TRUE(c.IBServerOptions.IBDatabaseOptions.Version.empty());
  }
}

}  // namespace
}  // namespace qor
