// The Firebird client calls that nothing can cut short from outside: the
// attach and the services requests. A server that never answers the
// connect is given up by the client's connect timeout. One that answers
// the connect and then keeps silent (the suite's server behind a proxy
// that stops passing data) is waited for on a thread of the call's own,
// given up at the deadline or at a stop, and what the call makes late is
// detached; the program's end does not wait for such a call for long.
#include "platform/ibx/qorIBX.h"
#include "tests/support/qorChildProcess.h"
#include "tests/support/qorFirebirdReplay.h"
#include "tests/support/qorTDSListener.h"
#include "tests/support/qorTestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace qor {
namespace {

TEST(IBXConnectTimeout, ServicesOfASilentServer) {
  test::TSilentListener server;
  TIBServerProperties services;
  services.ServerName = "127.0.0.1/" + std::to_string(server.Port());
  services.Protocol = TIBProtocol::TCP;
  services.Params.Add("user_name=SYSDBA");
  services.Params.Add("password=x");
  try {
    services.SetActive(true);
    ADD_FAILURE() << "attached to a server that never answers";
  } catch (const EIBError& e) {
    const std::string note = "The server of \"" + services.ServiceName() +
                             "\" did not answer within " + std::to_string(kIBConnectTimeout) +
                             " seconds";
    EXPECT_NE(std::string(e.what()).find(note), std::string::npos) << e.what();
  }
  EXPECT_FALSE(services.Active());
  EXPECT_GE(server.Accepted(), 1);
}

// A small database on the suite's server, made once per process.
const std::string& ServerDatabase() {
  static const std::string path = [] {
    const std::string file = test::ServerDatabasePath("given_up");
    const auto r = test::BuildFirebirdDatabase(test::OnServer(file), "CREATE TABLE T (A INTEGER);",
                                               test::ServerPassword());
    return r.Ok ? file : std::string();
  }();
  return path;
}

// A proxy to the suite's server whose first connection passes the
// client's connect request and its answer and nothing more: the attach
// that follows is never answered.
struct TStalledAttach {
  test::TStallingProxy proxy{test::kServerHost, test::kServerPort};
  TIBDatabase db;
  explicit TStalledAttach(int responseTimeout) {
    proxy.StallConnection(1, 1);
    db.DatabaseName = "127.0.0.1/" + std::to_string(proxy.Port()) + ":" + ServerDatabase();
    db.Params.Add(std::string("user_name=") + test::kServerUser);
    db.Params.Add("password=" + test::ServerPassword());
    db.ResponseTimeout = responseTimeout;
  }
  // The error of the attach; empty when it attached.
  std::string OpenError() {
    try {
      db.Open();
    } catch (const EIBError& e) {
      return e.what();
    }
    return {};
  }
};

// Polls `done` every 50 ms for at most `limit`.
bool Eventually(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

class TWaitHookScope {
 public:
  explicit TWaitHookScope(TIBWaitHook hook) : before_(SetIBWaitHook(std::move(hook))) {}
  ~TWaitHookScope() { SetIBWaitHook(std::move(before_)); }
  TWaitHookScope(const TWaitHookScope&) = delete;
  TWaitHookScope& operator=(const TWaitHookScope&) = delete;

 private:
  TIBWaitHook before_;
};

TEST(FbServerIBXGivenUp, AnAttachUnansweredAfterTheConnectIsGivenUpAndDetachedLate) {
  ASSERT_FALSE(ServerDatabase().empty()) << "the database could not be made";
  TStalledAttach s(/*responseTimeout=*/2);
  int waits = 0;
  TWaitHookScope hook([&] {
    ++waits;
    return false;
  });
  EXPECT_EQ(s.OpenError(), "The server of \"" + s.db.DatabaseName +
                               "\" did not answer within 2 seconds; the attach was given up.");
  EXPECT_FALSE(s.db.Connected());
  EXPECT_EQ(s.proxy.Requests(1), 1);
  // The caller ran the hook while it waited.
  EXPECT_GT(waits, 1);
  EXPECT_EQ(s.proxy.Closed(), 0);

  // Let through, the attach completes on its own thread, which detaches
  // it: the client closes the connection.
  s.proxy.StallConnection(0, 0);
  EXPECT_TRUE(Eventually([&] { return s.proxy.Closed() == 1; }, std::chrono::seconds(30)));
}

TEST(FbServerIBXGivenUp, AStopGivesUpTheWait) {
  ASSERT_FALSE(ServerDatabase().empty()) << "the database could not be made";
  TStalledAttach s(/*responseTimeout=*/600);
  int waits = 0;
  TWaitHookScope hook([&] { return ++waits == 3; });
  EXPECT_EQ(s.OpenError(), "The server of \"" + s.db.DatabaseName +
                               "\" had not answered when the run was stopped; the attach was "
                               "given up.");
  EXPECT_EQ(waits, 3);
  EXPECT_FALSE(s.db.Connected());
}

// The program's end while a call given up still waits inside the client
// library (the proxy keeps its connection open and silent): the client's
// own shut-down would wait for that call without end, so the shut-down
// waits a while and then leaves the client as it is, and the program ends.
// Run in a child process, which is left to end with the call still waiting;
// its time limit is the fault's sign.
TEST(FbServerIBXGivenUp, TheProgramEndsWhileAGivenUpCallStillWaits) {
  ASSERT_FALSE(ServerDatabase().empty()) << "the database could not be made";
  if (std::getenv("QOR_IBX_SHUTDOWN_CHILD")) {
    auto* s = new TStalledAttach(/*responseTimeout=*/1);  // left to the end of the process
    const std::string error = s->OpenError();
    IBClientShutdown();
    std::printf("given up: %d, still waiting: %d\n", error.find("given up") != std::string::npos,
                s->proxy.Closed() == 0);
    std::fflush(stdout);
    test::RemoveTestFolder();
    std::exit(0);
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // What the call that never returned holds is no leak of ours.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string noLeaks = std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0";
  const test::TChildRun run = test::RunChild(
      {self, "--gtest_filter=FbServerIBXGivenUp.TheProgramEndsWhileAGivenUpCallStillWaits"},
      test::ChildEnvironment({"QOR_IBX_SHUTDOWN_CHILD=", "ASAN_OPTIONS="},
                             {"QOR_IBX_SHUTDOWN_CHILD=1", noLeaks}),
      "", std::chrono::seconds(60));
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  EXPECT_FALSE(run.TimedOut) << run.Out << run.Err;
  EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  EXPECT_NE(run.Out.find("given up: 1, still waiting: 1"), std::string::npos) << run.Out << run.Err;
}

}  // namespace
}  // namespace qor
