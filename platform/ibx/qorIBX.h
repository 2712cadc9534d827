// The InterBase components over the Firebird client library (libfbclient):
// a database attachment, a transaction, a forward-only query, a one-statement
// reader, the database-information and the services version reader.
//
// Every client-library error is raised as EIBError carrying the server's
// message text. Nothing here opens a dialog: LoginPrompt is kept for the
// callers that set it, and a connect uses exactly the parameters given (the
// embedded engine needs no password).
//
// A database path without a host opens the embedded engine of the client
// library; "host[/port]:path" goes over TCP.
//
// A server over the network is never waited for without end. The client's
// connect timeout ends a server that does not answer the connect. A request
// of an open attachment is ended by a watchdog that aborts the attachment
// (ResponseTimeout). The calls that nothing can cut short from outside (an
// attach, whose handle does not exist yet, and the services requests) run
// on a thread of their own while the caller waits, running the wait hook,
// and are given up at their deadline or a stop; what such a call makes late
// it detaches itself.
#pragma once

#include "platform/dataset/qorDataSet.h"
#include "platform/qorObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qor {

class EIBError : public EQorError {
 public:
  EIBError(const std::string& message, std::int32_t sqlCode, std::int64_t ibErrorCode)
      : EQorError(message), SQLCode(sqlCode), IBErrorCode(ibErrorCode) {}
  std::int32_t SQLCode;
  std::int64_t IBErrorCode;  // the first error code of the status vector
};

class TIBDatabase;
class TIBTransaction;
class TIBStatement;

// Seconds a server has to answer a new attachment before the client gives
// up (the client's own default is three minutes, with the window frozen).
inline constexpr int kIBConnectTimeout = 15;
// Seconds a server has to answer one request of an open attachment over the
// network before it is given up (TIBDatabase::ResponseTimeout): the client
// itself would wait without end for a server that stopped answering.
inline constexpr int kIBResponseTimeout = 30;

// Run on the calling thread about every 50 ms while a call waits for a
// server on a thread of its own (see above); true gives the call up, as a
// stop asked for by the user does. Returns the hook it replaces; an empty
// one waits without running anything.
using TIBWaitHook = std::function<bool()>;
TIBWaitHook SetIBWaitHook(TIBWaitHook hook);

// Link of a component to the database and transaction it works on, so that
// the component hears before the database disconnects or the transaction
// ends (and frees its statement or closes its cursor in time), and loses the
// pointer when either is destroyed.
class TIBLink {
 public:
  TIBLink() = default;
  TIBLink(const TIBLink&) = delete;
  TIBLink& operator=(const TIBLink&) = delete;
  ~TIBLink();

  TIBDatabase* Database() const { return database_; }
  void SetDatabase(TIBDatabase* database);
  TIBTransaction* Transaction() const { return transaction_; }
  void SetTransaction(TIBTransaction* transaction);

  std::function<void()> OnDatabaseClosing;
  std::function<void()> OnTransactionEnding;

 private:
  friend class TIBDatabase;
  friend class TIBTransaction;
  TIBDatabase* database_ = nullptr;
  TIBTransaction* transaction_ = nullptr;
};

class TIBDatabase : public TComponent {
 public:
  TIBDatabase();
  ~TIBDatabase() override;
  const char* ClassName() const override { return "TIBDatabase"; }

  std::string DatabaseName;
  // "user_name=", "password=", "sql_role_name=", "lc_ctype=" lines for a
  // connect; the clauses after the file name for CreateDatabase.
  TStrings Params;
  int SQLDialect = 3;
  bool LoginPrompt = false;
  // 0: the client library's own.
  int ConnectTimeout = kIBConnectTimeout;
  // On an attachment of character set NONE: the character set (its id)
  // that the engine is to hand texts over in and take them in, column by
  // column and text blob by text blob; -1 leaves texts as the attachment
  // gives them. Set after attaching; statements prepared afterwards use it.
  int TextCharSet = -1;
  // Seconds the server has for each request of the open attachment (a
  // statement's prepare, execute or fetch, a commit, an information call,
  // the detach). When it has not answered by then, a watchdog thread aborts
  // the attachment (the client library closes its connection) and the
  // request fails with an error that says so; the attachment is dead
  // afterwards. The attach itself, set up included, has as long in all: it
  // runs on a thread of its own and is given up at the deadline or a stop.
  // 0: no limit, as the embedded engine needs (a long request there is
  // work, not silence), and the attach runs on the caller's thread.
  int ResponseTimeout = 0;

  bool Connected() const { return handle_ != 0; }
  void SetConnected(bool value) { value ? Open() : Close(); }
  void Open();
  // Ends the active transactions (committing them), frees the statements of
  // the linked components, then detaches.
  void Close();
  // "CREATE DATABASE '<name>' " followed by the Params lines; the new
  // database stays connected.
  void CreateDatabase();

  // The database's own dialect, read at connect; the dialect of every
  // statement is the lower of it and SQLDialect.
  int DBSQLDialect() const { return dbDialect_; }
  int StatementDialect() const;

  std::uint32_t* Handle() { return &handle_; }

  // The text fields (with the rows' first columns) whose texts the engine
  // could not put into the connection's character set since the last
  // call, read as stored instead.
  std::vector<std::string> TakeTextsReadAsStored() { return std::exchange(readAsStored_, {}); }
  void NoteTextReadAsStored(std::string what) { readAsStored_.push_back(std::move(what)); }
  // The text fields (with the rows' first columns) whose texts held a NUL
  // character since the last call: the engine stores one for a byte its
  // character set leaves undefined.
  std::vector<std::string> TakeTextsHoldingNul() { return std::exchange(holdingNul_, {}); }
  void NoteTextHoldingNul(std::string what) { holdingNul_.push_back(std::move(what)); }
  // Over an attachment in NONE (TextCharSet -1) the texts come as stored:
  // true when, since the attach, some held a byte past ASCII and every one
  // was UTF-8 (a catalog that a client with a character set filled).
  bool StoredTextsAreUtf8() const { return storedNonAscii_ && !storedNotUtf8_; }
  void NoteStoredText(std::string_view text);

 private:
  friend class TIBLink;
  friend class TIBRequest;
  class TWatchdog;
  void AfterAttach();
  std::vector<std::string> readAsStored_;
  std::vector<std::string> holdingNul_;
  bool storedNonAscii_ = false;
  bool storedNotUtf8_ = false;
  void Detach();
  std::uint32_t handle_ = 0;
  int dbDialect_ = 0;
  std::vector<TIBLink*> links_;
  std::unique_ptr<TWatchdog> watchdog_;  // made with the first timed request
  int requestDepth_ = 0;
};

class TIBTransaction : public TComponent {
 public:
  TIBTransaction();
  ~TIBTransaction() override;
  const char* ClassName() const override { return "TIBTransaction"; }

  // One isolation or lock option per line: "concurrency", "consistency",
  // "read_committed", "rec_version", "no_rec_version", "wait", "nowait",
  // "read", "write".
  TStrings Params;

  TIBDatabase* DefaultDatabase() const { return link_.Database(); }
  void SetDefaultDatabase(TIBDatabase* database) { link_.SetDatabase(database); }

  bool Active() const { return handle_ != 0; }
  bool InTransaction() const { return Active(); }
  void SetActive(bool value);
  void StartTransaction();
  // Commit and Rollback close the cursors of the linked components first.
  void Commit();
  void Rollback();

  std::uint32_t* Handle() { return &handle_; }

 private:
  friend class TIBLink;
  void End(bool commit);
  void EndRequest(bool commit);
  std::uint32_t handle_ = 0;
  TIBLink link_;
  std::vector<TIBLink*> links_;
};

// A forward-only query. Parameters are bound by position: the i-th marker
// "?" of the statement takes Params[i], or, when that one was never given a
// value, the first same-named parameter that was. The prepared statement is
// kept until the SQL text changes. An inactive transaction is started.
class TIBQuery : public TDataSet {
 public:
  TIBQuery();
  ~TIBQuery() override;
  const char* ClassName() const override { return "TIBQuery"; }

  TIBDatabase* Database() const { return link_.Database(); }
  void SetDatabase(TIBDatabase* database);
  TIBTransaction* Transaction() const { return link_.Transaction(); }
  void SetTransaction(TIBTransaction* transaction);

  TStrings& SQL() { return sql_; }
  TParams& Params() { return params_; }
  bool ParamCheck = true;
  bool Unidirectional = true;  // the only mode there is

  bool Prepared() const;
  void Prepare();
  void Unprepare();
  void ExecSQL();
  // The text last prepared, as sent to the server.
  const std::string& PreparedText() const { return preparedText_; }

 protected:
  // Runs after every change of the SQL text: closes and unprepares.
  virtual void SQLChanged();
  // The statement text sent to the server for the current SQL text.
  virtual std::string StatementText() { return sql_.Text(); }

  void InternalOpen() override;
  void InternalClose() override;
  bool InternalFetch() override;

 private:
  TIBStatement& Statement();
  TIBLink link_;
  TStrings sql_;
  TParams params_;
  std::unique_ptr<TIBStatement> stmt_;
  std::string preparedText_;
};

// One statement without parameters, read field by field.
class TIBSQL : public TComponent {
 public:
  TIBSQL();
  ~TIBSQL() override;
  const char* ClassName() const override { return "TIBSQL"; }

  TIBDatabase* Database() const { return link_.Database(); }
  void SetDatabase(TIBDatabase* database) { link_.SetDatabase(database); }
  TIBTransaction* Transaction() const { return link_.Transaction(); }
  void SetTransaction(TIBTransaction* transaction) { link_.SetTransaction(transaction); }

  TStrings SQL;
  // Runs the statement; a select lands on its first row.
  void ExecQuery();
  bool Eof() const { return eof_; }
  void Next();
  void Close();
  TFields& Fields() { return fields_; }
  TField* FieldByName(std::string_view name) { return fields_.FieldByName(name); }

 private:
  TIBLink link_;
  std::unique_ptr<TIBStatement> stmt_;
  TFields fields_;
  bool eof_ = true;
};

// Facts of the connected database, each read from the server when asked.
class TIBDatabaseInfo : public TComponent {
 public:
  const char* ClassName() const override { return "TIBDatabaseInfo"; }
  TIBDatabase* Database() const { return link_.Database(); }
  void SetDatabase(TIBDatabase* database) { link_.SetDatabase(database); }

  std::string Version();
  std::int32_t ODSMajorVersion();
  std::int32_t ODSMinorVersion();
  std::int32_t PageSize();
  std::int32_t ForcedWrites();
  std::int32_t SweepInterval();
  std::int32_t ReadOnly();
  std::int32_t NumBuffers();
  std::int32_t DBImplementationNo();
  std::int32_t DBImplementationClass();
  std::int32_t DBSQLDialect();

 private:
  std::vector<std::uint8_t> Info(std::uint8_t item);
  std::int32_t InfoInt(std::uint8_t item);
  TIBLink link_;
};

enum class TIBProtocol : std::uint8_t { TCP, SPX, NamedPipe, Local };

struct TIBVersionInfo {
  std::string ServerVersion;
  std::string ServerImplementation;
  std::int32_t ServiceVersion = 0;
};

// The services manager: "host[/port]:service_mgr" over TCP, "service_mgr"
// of the embedded engine for Local. SPX and named pipes do not exist on
// this platform and are refused with an error.
class TIBServerProperties : public TComponent {
 public:
  ~TIBServerProperties() override;
  const char* ClassName() const override { return "TIBServerProperties"; }

  std::string ServerName;
  TIBProtocol Protocol = TIBProtocol::Local;
  TStrings Params;  // "user_name=", "password="
  bool LoginPrompt = false;
  int ConnectTimeout = kIBConnectTimeout;  // 0: the client library's own
  // Seconds the server has for the attach, each query and the detach; each
  // runs on a thread of its own and is given up at the deadline or a stop
  // (a services connection cannot be cancelled): given up, the connection
  // is left to that thread, and the component is inactive. 0: no limit, on
  // the caller's thread.
  int ResponseTimeout = 0;

  bool Active() const { return handle_ != 0; }
  void SetActive(bool value);
  void FetchVersionInfo();
  const TIBVersionInfo& VersionInfo() const { return versionInfo_; }
  // The name handed to the client library.
  std::string ServiceName() const;

 private:
  // One client call on the handle, timed by ResponseTimeout; `status` is the
  // client's status vector, `what` names the call in the error of one given
  // up.
  std::intptr_t ServiceCall(
      const std::function<std::intptr_t(std::intptr_t*, std::uint32_t*)>& call,
      const std::string& what, std::intptr_t* status);
  std::uint32_t handle_ = 0;
  TIBVersionInfo versionInfo_;
};

// Stops the client library's threads and the embedded engine, and waits for
// the calls given up at their deadline to end (the shut-down closes their
// connections), each within kIBShutdownTimeout; for the end of the program,
// after every component here has been freed.
void IBClientShutdown();
inline constexpr int kIBShutdownTimeout = 5;  // seconds

}  // namespace qor
