// Listeners of the tests' own on 127.0.0.1. The TDS one speaks just enough TDS to
// receive a client's login: it answers the pre-login, reads the LOGIN7
// packet (user, password, database and the rest, as the client sent them)
// and refuses the login with an error a real server would send. It shows
// what a connection string made of the values reaches a server. Asked to,
// it accepts the login instead and then never answers a request: a server
// that stops answering after the login.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qor::test {

struct TTDSLogin {
  std::uint32_t TDSVersion = 0;
  std::string HostName, UserName, Password, AppName, ServerName, Database;
};

inline constexpr const char* kTDSLoginRefusal = "Login refused by the test listener.";

// Accepts connections on 127.0.0.1 (a port of the system's choice) on a
// thread of its own and hands each to `serve`, on that thread.
class TLocalAcceptor {
 public:
  explicit TLocalAcceptor(std::function<void(int socket)> serve);
  ~TLocalAcceptor();
  TLocalAcceptor(const TLocalAcceptor&) = delete;
  TLocalAcceptor& operator=(const TLocalAcceptor&) = delete;

  int Port() const { return port_; }
  bool Stopping() const { return stop_; }
  // Ends the thread; nothing is handed to `serve` afterwards.
  void Stop();

 private:
  void Run();
  std::function<void(int)> serve_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class TTDSLoginListener {
 public:
  enum class TAfterLogin : std::uint8_t {
    Refuse,  // the login fails with kTDSLoginRefusal
    // The login succeeds; every request after it (a query, a cancel) is
    // read and never answered, and the connection stays open until the
    // client closes it or the listener goes.
    AcceptThenKeepSilent,
  };
  explicit TTDSLoginListener(TAfterLogin after = TAfterLogin::Refuse);

  int Port() const { return acceptor_.Port(); }
  std::vector<TTDSLogin> Logins() const;
  // Requests (SQL batches and procedure calls) received after a login.
  int Requests() const { return requests_; }

 private:
  void Serve(int socket);
  void KeepSilent(int socket);
  TAfterLogin after_;
  mutable std::mutex lock_;
  std::vector<TTDSLogin> logins_;
  std::atomic<int> requests_{0};
  TLocalAcceptor acceptor_;  // last: its thread ends before the rest goes
};

// A listener on 127.0.0.1 that accepts every connection and never answers:
// a server that hangs after the handshake. The connections stay open until
// the listener goes.
class TSilentListener {
 public:
  TSilentListener();
  ~TSilentListener();

  int Port() const { return acceptor_.Port(); }
  // Connections accepted so far.
  int Accepted() const { return accepted_; }

 private:
  std::atomic<int> accepted_{0};
  std::vector<int> open_;  // only the acceptor's thread adds to it
  TLocalAcceptor acceptor_;
};

// A proxy on 127.0.0.1 to a server's TCP port: every connection is
// forwarded both ways until Stall(); from then on nothing more passes in
// either direction and the connections stay open, as with a server that
// stopped answering (or a network that drops its packets). One connection
// can be stalled alone at a given request of its client.
class TStallingProxy {
 public:
  TStallingProxy(std::string TargetHost, int TargetPort);
  ~TStallingProxy();
  TStallingProxy(const TStallingProxy&) = delete;
  TStallingProxy& operator=(const TStallingProxy&) = delete;

  int Port() const { return acceptor_.Port(); }
  void Stall() { stalled_ = true; }
  // Connection `n` (1: the first accepted) passes `requests` requests of
  // its client (0: none) and their answers; from its next request on
  // nothing more passes either way, until StallConnection(0, 0) lets it
  // go on.
  void StallConnection(int n, int requests);
  int Accepted() const { return accepted_; }
  // Connections that one side has closed.
  int Closed() const { return closed_; }
  // Requests the client of connection `n` has sent through: each read of
  // its data counts as one, since a client waits for each answer.
  int Requests(int n) const;

 private:
  void Serve(int client);
  void Pump(int n, int client, int server);
  // Connection `n` is to hold its client's next request.
  bool Holds(int n);
  std::string host_;
  int port_;
  std::atomic<bool> stalled_{false};
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::atomic<int> closed_{0};
  mutable std::mutex lock_;
  int stallConnection_ = 0;
  int stallAfter_ = 0;
  std::vector<int> requests_;  // per connection, from the first
  std::vector<std::thread> pumps_;
  TLocalAcceptor acceptor_;  // last: its thread ends before the rest goes
};

// A port on 127.0.0.1 that nothing listens on (bound and released).
int ClosedLocalPort();

}  // namespace qor::test
