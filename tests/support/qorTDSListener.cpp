#include "tests/support/qorTDSListener.h"

#include "platform/qorStrings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace qor::test {

namespace {

constexpr std::uint8_t kSQLBatch = 0x01;
constexpr std::uint8_t kRPC = 0x03;
constexpr std::uint8_t kPreLogin = 0x12;
constexpr std::uint8_t kLogin7 = 0x10;
constexpr std::uint8_t kReply = 0x04;

// Binds to port 0 so the system picks a free port, then reads the chosen port back with
// getsockname into `port`. On failure the socket is closed before throwing.
int BoundLocalSocket(int& port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) throw std::runtime_error("test listener: no socket");
  const int yes = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    close(s);
    throw std::runtime_error("test listener: cannot bind 127.0.0.1");
  }
  port = ntohs(a.sin_port);
  return s;
}

// Loops because recv may return fewer than `n` bytes. It gives up with false after 10 seconds
// without data on one wait, or on end of stream or error.
bool ReadFull(int s, std::uint8_t* out, std::size_t n) {
  while (n > 0) {
    pollfd p{s, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return false;
    const ssize_t got = recv(s, out, n, 0);
    if (got <= 0) return false;
    out += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

// One message: the packets up to the one marked end-of-message.
bool ReadMessage(int s, std::uint8_t& type, std::vector<std::uint8_t>& payload) {
  payload.clear();
  while (true) {
    std::uint8_t header[8];
    if (!ReadFull(s, header, sizeof header)) return false;
    type = header[0];
    // The length is big-endian and counts the 8-byte header, so 0x0010 means 8 payload bytes; a
    // value below 8 would underflow the subtraction and is rejected.
    const std::size_t length = (std::size_t{header[2]} << 8) | header[3];
    if (length < 8) return false;
    const std::size_t start = payload.size();
    payload.resize(start + length - 8);
    if (!ReadFull(s, payload.data() + start, length - 8)) return false;
    // Bit 0 of the status byte ends the message; otherwise the next packet's payload is appended
    // after this one.
    if (header[1] & 0x01) return true;
  }
}

// Always a single packet with the end-of-message bit set; the 16-bit length field only holds
// payloads up to 65527 bytes.
void SendMessage(int s, const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> packet = {kReply, 0x01, 0, 0, 0, 0, 1, 0};
  const std::size_t length = payload.size() + 8;
  packet[2] = static_cast<std::uint8_t>(length >> 8);
  packet[3] = static_cast<std::uint8_t>(length & 0xFF);
  packet.insert(packet.end(), payload.begin(), payload.end());
  send(s, packet.data(), packet.size(), MSG_NOSIGNAL);
}

// Little-endian; an index past the end reads as 0, so offsets or lengths beyond a short payload
// yield empty fields.
std::uint16_t U16(const std::vector<std::uint8_t>& p, std::size_t at) {
  return at + 1 < p.size() ? static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8)) : 0;
}

// `chars` UTF-16 little-endian code units from `offset`.
std::string Utf16Field(const std::vector<std::uint8_t>& p, std::size_t offset, std::size_t chars) {
  std::u16string units;
  // Stops at the end of the buffer, so a field whose length runs past the payload is cut short
  // rather than failing.
  for (std::size_t i = 0; i < chars && offset + 2 * i + 1 < p.size(); ++i)
    units.push_back(static_cast<char16_t>(U16(p, offset + 2 * i)));
  return Utf16ToUtf8(units);
}

// The password travels with each byte's halves swapped and XOR 0xA5.
std::vector<std::uint8_t> Unscramble(const std::vector<std::uint8_t>& p, std::size_t offset,
                                     std::size_t chars) {
  // Both ends are clamped to the buffer size, so a bad offset gives an empty or shorter result.
  // The loop undoes the scramble in reverse order: XOR first, then swap the nibbles.
  std::vector<std::uint8_t> out(
      p.begin() + static_cast<std::ptrdiff_t>(std::min(offset, p.size())),
      p.begin() + static_cast<std::ptrdiff_t>(std::min(offset + 2 * chars, p.size())));
  for (std::uint8_t& b : out) {
    b ^= 0xA5;
    b = static_cast<std::uint8_t>((b << 4) | (b >> 4));
  }
  return out;
}

TTDSLogin ReadLogin7(const std::vector<std::uint8_t>& p) {
  TTDSLogin login;
  // Bytes 4..7 are read little-endian as the client's TDS version; LoginRefusal and
  // LoginAcceptance later base their reply layout on its top byte.
  if (p.size() >= 8)
    login.TDSVersion = static_cast<std::uint32_t>(p[4] | (p[5] << 8) | (p[6] << 16)) |
                       (static_cast<std::uint32_t>(p[7]) << 24);
  // Each field is a pair of 16-bit values in the fixed header: an offset from the payload start,
  // then a length in characters, which Utf16Field doubles to bytes.
  auto field = [&p](std::size_t at) { return Utf16Field(p, U16(p, at), U16(p, at + 2)); };
  login.HostName = field(36);
  login.UserName = field(40);
  const std::vector<std::uint8_t> pw = Unscramble(p, U16(p, 44), U16(p, 46));
  // The unscrambled bytes are decoded as UTF-16 code units, two bytes per character.
  login.Password = Utf16Field(pw, 0, pw.size() / 2);
  login.AppName = field(48);
  login.ServerName = field(52);
  login.Database = field(68);
  return login;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// Widens each byte to one 16-bit unit, which gives correct UTF-16 only for ASCII text.
void PutUcs2(std::vector<std::uint8_t>& out, std::string_view ascii) {
  for (char c : ascii) PutU16(out, static_cast<std::uint8_t>(c));
}

// Version 15.0, no encryption.
std::vector<std::uint8_t> PreLoginReply() {
  return {0x00, 0x00, 0x0B, 0x00, 0x06, 0x01, 0x00, 0x11, 0x00,
          0x01, 0xFF, 0x0F, 0x00, 0x07, 0xD0, 0x00, 0x00, 0x02};
}

// ERROR 18456 and DONE with the error flag, as a server refuses a login.
std::vector<std::uint8_t> LoginRefusal(std::uint32_t tdsVersion) {
  // When the version's top byte is 0x72 or above, the last ERROR field and the DONE count are four
  // bytes wide instead of two.
  const bool wide = (tdsVersion >> 24) >= 0x72;
  const std::string text = kTDSLoginRefusal;
  const std::string server = "qortest";
  std::vector<std::uint8_t> body;
  PutU32(body, 18456);
  body.push_back(1);   // state
  body.push_back(14);  // class
  // Lengths are given in characters: 16 bits for the message, one byte for the server name.
  PutU16(body, static_cast<std::uint32_t>(text.size()));
  PutUcs2(body, text);
  body.push_back(static_cast<std::uint8_t>(server.size()));
  PutUcs2(body, server);
  body.push_back(0);  // procedure name
  if (wide) PutU32(body, 1);
  else PutU16(body, 1);
  std::vector<std::uint8_t> out = {0xAA};
  // The token's 16-bit length covers the body only, not the token byte or the length itself.
  PutU16(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  out.push_back(0xFD);
  // Status 0x0002 is the error flag from the comment above; current command and count follow as
  // zeros.
  PutU16(out, 0x0002);
  PutU16(out, 0);
  PutU32(out, 0);
  if (wide) PutU32(out, 0);
  return out;
}

// LOGINACK in the client's TDS version and DONE, as a server accepts a
// login.
std::vector<std::uint8_t> LoginAcceptance(std::uint32_t tdsVersion) {
  const bool wide = (tdsVersion >> 24) >= 0x72;
  const std::string product = "qortest";
  std::vector<std::uint8_t> body = {0x01};  // the T-SQL interface
  // The version goes most significant byte first.
  for (int shift = 24; shift >= 0; shift -= 8)
    body.push_back(static_cast<std::uint8_t>((tdsVersion >> shift) & 0xFF));
  body.push_back(static_cast<std::uint8_t>(product.size()));
  PutUcs2(body, product);
  for (std::uint8_t b : {0x0F, 0x00, 0x07, 0xD0}) body.push_back(b);
  std::vector<std::uint8_t> out = {0xAD};
  PutU16(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  out.push_back(0xFD);
  PutU16(out, 0);
  PutU16(out, 0);
  PutU32(out, 0);
  if (wide) PutU32(out, 0);
  return out;
}

}  // namespace

TLocalAcceptor::TLocalAcceptor(std::function<void(int)> serve) : serve_(std::move(serve)) {
  listen_ = BoundLocalSocket(port_);
  // The constructor throws here rather than returning a half-built acceptor; the thread starts
  // only once the socket is listening.
  if (listen(listen_, 8) != 0) {
    close(listen_);
    throw std::runtime_error("test listener: cannot listen");
  }
  thread_ = std::thread([this] { Run(); });
}

// Stop joins the thread first, so Run is no longer polling the descriptor when it is closed.
TLocalAcceptor::~TLocalAcceptor() {
  Stop();
  close(listen_);
}

void TLocalAcceptor::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void TLocalAcceptor::Run() {
  while (!stop_) {
    pollfd p{listen_, POLLIN, 0};
    // The 50 ms timeout bounds how long Stop waits for the loop to see stop_.
    if (poll(&p, 1, 50) <= 0) continue;
    const int s = accept(listen_, nullptr, nullptr);
    // `serve_` runs on this thread, so the next connection is not accepted until it returns; a
    // listener that keeps serving one connection delays the others.
    if (s >= 0) serve_(s);
  }
}

TTDSLoginListener::TTDSLoginListener(TAfterLogin after)
    : after_(after), acceptor_([this](int s) {
        Serve(s);
        close(s);
      }) {}

std::vector<TTDSLogin> TTDSLoginListener::Logins() const {
  std::lock_guard<std::mutex> guard(lock_);
  return logins_;
}

void TTDSLoginListener::Serve(int s) {
  std::uint8_t type = 0;
  std::vector<std::uint8_t> payload;
  // Pre-login messages are answered and the loop goes on. A LOGIN7 ends the loop one way or
  // another, and any other message type returns at once.
  while (!acceptor_.Stopping() && ReadMessage(s, type, payload)) {
    if (type == kPreLogin) {
      SendMessage(s, PreLoginReply());
      continue;
    }
    if (type != kLogin7) return;
    TTDSLogin login = ReadLogin7(payload);
    const std::uint32_t version = login.TDSVersion;
    {
      // The login is recorded before the reply is sent, so a client that sees the refusal or
      // acceptance also finds the login in Logins().
      std::lock_guard<std::mutex> guard(lock_);
      logins_.push_back(std::move(login));
    }
    if (after_ == TAfterLogin::Refuse) {
      SendMessage(s, LoginRefusal(version));
      return;
    }
    SendMessage(s, LoginAcceptance(version));
    KeepSilent(s);
    return;
  }
}

// Reads everything and answers nothing. It buffers bytes until whole packets are present and
// counts each SQL batch or RPC message once, at its first packet; it returns on end of stream,
// error or a malformed length.
void TTDSLoginListener::KeepSilent(int s) {
  std::vector<std::uint8_t> pending;
  bool messageStart = true;
  std::uint8_t buf[4096];
  while (!acceptor_.Stopping()) {
    pollfd p{s, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const ssize_t got = recv(s, buf, sizeof buf, 0);
    if (got <= 0) return;
    pending.insert(pending.end(), buf, buf + got);
    // Whole packets: a request counts at the first packet of its message.
    while (pending.size() >= 8) {
      const std::size_t length = (std::size_t{pending[2]} << 8) | pending[3];
      if (length < 8) return;
      if (pending.size() < length) break;
      if (messageStart && (pending[0] == kSQLBatch || pending[0] == kRPC)) ++requests_;
      // If a batch arrives as two packets, the first counts and clears messageStart, and only the
      // second, with the end bit, sets it again.
      messageStart = (pending[1] & 0x01) != 0;
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(length));
    }
  }
}

TSilentListener::TSilentListener()
    : acceptor_([this](int s) {
        open_.push_back(s);
        ++accepted_;
      }) {}

// The acceptor is stopped first so its thread no longer appends to open_ while the sockets are
// closed.
TSilentListener::~TSilentListener() {
  acceptor_.Stop();
  for (int s : open_) close(s);
}

TStallingProxy::TStallingProxy(std::string TargetHost, int TargetPort)
    : host_(std::move(TargetHost)), port_(TargetPort), acceptor_([this](int s) { Serve(s); }) {}

// The acceptor stops first so no new pumps are added; stop_ then makes each pump leave its loop
// within about 50 ms, and they are joined outside the lock.
TStallingProxy::~TStallingProxy() {
  acceptor_.Stop();
  stop_ = true;
  std::vector<std::thread> pumps;
  {
    // Not joined under the lock: a pump takes it to count.
    const std::lock_guard<std::mutex> lock(lock_);
    pumps.swap(pumps_);
  }
  for (std::thread& t : pumps) t.join();
}

void TStallingProxy::StallConnection(int n, int requests) {
  const std::lock_guard<std::mutex> lock(lock_);
  stallConnection_ = n;
  stallAfter_ = requests;
}

// Connections are numbered from 1; a number outside the range recorded so far gives 0.
int TStallingProxy::Requests(int n) const {
  const std::lock_guard<std::mutex> lock(lock_);
  return n >= 1 && static_cast<std::size_t>(n) <= requests_.size()
             ? requests_[static_cast<std::size_t>(n - 1)]
             : 0;
}

void TStallingProxy::Serve(int client) {
  // A number is taken even when the connection to the target fails, so numbering matches the
  // accept order.
  const int n = ++accepted_;
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port_));
  // The host must be a numeric IPv4 address, since inet_pton does no name lookup.
  inet_pton(AF_INET, host_.c_str(), &a.sin_addr);
  if (server < 0 || connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    if (server >= 0) close(server);
    close(client);
    ++closed_;
    return;
  }
  const std::lock_guard<std::mutex> lock(lock_);
  // Growing to `n` with zeros also fills slots for earlier connections whose connect failed.
  requests_.resize(static_cast<std::size_t>(n), 0);
  pumps_.emplace_back([this, n, client, server] { Pump(n, client, server); });
}

// Example: after StallConnection(2, 1), connection 2 passes its first request and holds at its
// second. StallConnection(0, 0) releases it, because numbers start at 1.
bool TStallingProxy::Holds(int n) {
  const std::lock_guard<std::mutex> lock(lock_);
  return n == stallConnection_ && requests_[static_cast<std::size_t>(n - 1)] >= stallAfter_;
}

void TStallingProxy::Pump(int n, int client, int server) {
  char buf[16384];
  pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
  bool held = false;  // a request of the client waits in the proxy
  while (!stop_) {
    // While stalled, nothing is read, so data waits in the socket buffers and neither side sees an
    // answer or a close.
    if (stalled_ || (held && Holds(n))) {
      poll(nullptr, 0, 50);
      continue;
    }
    if (poll(p, 2, 50) <= 0) continue;
    // Readable data from the client is checked against Holds before counting, so a held request is
    // neither counted nor forwarded.
    if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      held = Holds(n);
      if (held) continue;
      const std::lock_guard<std::mutex> lock(lock_);
      ++requests_[static_cast<std::size_t>(n - 1)];
    }
    bool open = true;
    for (int i = 0; i < 2 && open; ++i) {
      if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t got = recv(p[i].fd, buf, sizeof buf, 0);
      // Either direction ending, failing or sending short closes both sockets.
      open = got > 0 && send(p[1 - i].fd, buf, static_cast<std::size_t>(got), MSG_NOSIGNAL) == got;
    }
    if (!open) break;
  }
  close(client);
  close(server);
  ++closed_;
}

int ClosedLocalPort() {
  int port = 0;
  // The socket is bound but never listening, so connecting to the returned port is refused once it
  // is closed.
  close(BoundLocalSocket(port));
  return port;
}

}  // namespace qor::test
