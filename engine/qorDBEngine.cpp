/*
 * Keeps a process-wide registry of named bindings and builds the connection component on top of
 * it. Selecting a connection type looks up a binding in the registry, makes the binding make a
 * database object, and owns that object. Connecting runs the before and after hooks around that
 * object; the after-connect step and the server description use a query that the binding makes.
 * Raw links between bindings, connections, database objects and queries are cleared through free
 * notifications. A parser rewrites named SQL parameters as "?". InitConnectionRegistry must run
 * before bindings are registered or a type is selected, or every lookup finds nothing.
 */
#include "engine/qorDBEngine.h"

#include "base/qorMsgMngr.h"
#include "platform/qorStrings.h"

#include <cmath>
#include <exception>

namespace qor {

// ================================================================== registry

namespace {

using SD = TScriptDialect;

// Null before InitConnectionRegistry and after DoneConnectionRegistry, so every registry function
// checks it before use.
constinit std::unique_ptr<TConnectionRegistry> registry;

}  // namespace

void InitConnectionRegistry() {
  // A second call keeps the existing list and its bindings.
  if (!registry) registry = std::make_unique<TConnectionRegistry>(/*sorted=*/true);
}

void DoneConnectionRegistry() {
  if (!registry) return;
  // Bindings are freed in list order, then the list.
  std::unique_ptr<TConnectionRegistry> list = std::move(registry);
  for (auto& entry : *list) entry.Value.reset();
  list.reset();
}

TConnectionRegistry* RegisteredConnections() { return registry.get(); }

bool RegisterConnection(std::string name, std::unique_ptr<TQORAbstractConnection> binding) {
  if (!registry || !binding) return false;
  // Only the out-parameter Find requires; its value is not used.
  int index;
  if (registry->Find(name, index)) return false;  // the newcomer is freed on return
  registry->Add(std::move(name), std::move(binding));
  return true;
}

std::unique_ptr<TQORAbstractConnection> UnregisterConnection(std::string_view name) {
  if (!registry) return nullptr;
  const int index = registry->IndexOf(name);
  if (index < 0) return nullptr;
  // Ownership passes to the caller; connections that selected this binding keep only a raw
  // pointer, which their Notification clears when the binding is destroyed.
  return registry->Extract(index);
}

// =================================================================== binding

// Links between bindings and connections are only ever added: several
// connections may hold the same binding, and a link shared by both sides
// must stay while either side still points at the other.
void TQORAbstractConnection::SetOwningConnection(TQORCustomConnection* connection) {
  owningConnection_ = connection;
  // Lets Notification clear the pointer when this connection is destroyed; a null connection
  // registers nothing.
  if (owningConnection_) FreeNotification(owningConnection_);
}

void TQORAbstractConnection::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Only the current owner's removal clears the pointer; an earlier owner going away leaves it
  // untouched.
  if (operation == TOperation::opRemove && component == owningConnection_)
    owningConnection_ = nullptr;
}

bool TQORAbstractConnection::CreateDatabase() {
  DoErrorMessage("CREATE DATABASE not implemented (TQORAbstractConnection).");
  return false;
}

void TQORAbstractConnection::DoErrorMessage(const std::string& text) {
  // With an owner that has a handler, the handler receives the binding as sender; otherwise the
  // text goes to a message box.
  if (owningConnection_ && owningConnection_->OnErrorMessage) {
    owningConnection_->OnErrorMessage(this, text);
    return;
  }
  ShowMsg(text);
}

// ===================================================================== query

TQORQuery::~TQORQuery() {
  // Goes through SetConnection so the free notification on the connection is removed as well.
  SetConnection(nullptr);
  if (database_) RemoveFreeNotification(database_);
  database_ = nullptr;
}

void TQORQuery::SetConnection(TQORCustomConnection* connection) {
  // Setting the same pointer again changes nothing, so a link is never registered twice.
  if (connection == connection_) return;
  if (connection_) RemoveFreeNotification(connection_);
  connection_ = connection;
  if (connection_) FreeNotification(connection_);
}

void TQORQuery::SetDatabase(TQORDatabase* database) {
  if (database == database_) return;
  if (database_) RemoveFreeNotification(database_);
  database_ = database;
  if (database_) FreeNotification(database_);
}

void TQORQuery::Notification(TComponent* component, TOperation operation) {
  // The base class handles the removal first; only opRemove clears either pointer.
  TDataSet::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  // A connection type change frees the database object the query was
  // handed; the query then works on nothing instead of a freed object.
  if (component == database_) SetDatabase(nullptr);
  if (component == connection_) connection_ = nullptr;
}

// ====================================================== TQORCustomConnection

namespace {

// Only `a` is uppercased, so `b` must already be uppercase, as "SYSTEM" and "SYS" are.
bool SameTextAscii(const std::string& a, std::string_view b) { return UpperAscii(a) == b; }

}  // namespace

void TQORCustomConnection::DoLogNextLine(const std::string& text) {
  // With no handler the line is dropped.
  if (OnLogNextLine) OnLogNextLine(this, text);
}

void TQORCustomConnection::DoErrorMessage(const std::string& text) {
  if (OnErrorMessage) {
    OnErrorMessage(this, text);
    return;
  }
  ShowMsg(text);
}

bool TQORCustomConnection::CreateDatabase() {
  // ClassName is virtual, so the text names the actual class, e.g. "CREATE DATABASE not
  // implemented (TQORCustomConnection).".
  DoErrorMessage(std::string("CREATE DATABASE not implemented (") + ClassName() + ").");
  return false;
}

std::string TQORCustomConnection::GetConnectString() const {
  const TConnectionOptions& o = ConnectionOptions;
  // Only InterBase with a host name builds a remote path; every other case hands over the database
  // name alone.
  if (DatabaseType() != TDatabaseType::dbInterBase || o.HostName.empty()) return o.DatabaseName;
  switch (o.Protocol) {
    // Host "srv" and database "emp" give "srv@emp"; over a named pipe they give "\\srv\emp".
    case TQORProtocol::ptSPX: return o.HostName + "@" + o.DatabaseName;
    case TQORProtocol::ptNamedPipe: return "\\\\" + o.HostName + "\\" + o.DatabaseName;
    case TQORProtocol::ptTCP:
    case TQORProtocol::ptLocal:
      // Host "srv", database "emp": port 0 gives "srv:emp", port 4000 gives "srv/4000:emp".
      if (o.Port == 0) return o.HostName + ":" + o.DatabaseName;
      return o.HostName + "/" + IntToStr(o.Port) + ":" + o.DatabaseName;
  }
  return o.DatabaseName;
}

void TQORCustomConnection::DoBeforeConnect() {
  const std::string path = GetConnectString();
  // Nothing is logged when the path is empty; the log line comes before the user's
  // OnBeforeConnect.
  if (!path.empty()) DoLogNextLine("Connect to: " + QuotedStr(path) + "...");
  if (OnBeforeConnect) OnBeforeConnect(this);
}

void TQORCustomConnection::DoBeforeDisconnect() {
  if (OnBeforeDisconnect) OnBeforeDisconnect(this);
}

void TQORCustomConnection::DoAfterDisconnect() {
  if (OnAfterDisconnect) OnAfterDisconnect(this);
}

void TQORCustomConnection::DoAfterConnect() {
  // Empty when not connected, so nothing is logged then.
  const std::string info = TrimCtl(GetServerInfo(/*brief=*/true));
  if (!info.empty()) DoLogNextLine("Server version: " + info);
  std::unique_ptr<TQORQuery> q = CreateQuery();
  // A binding that makes no query, or a query without SQL text, skips the session setup, but
  // OnAfterConnect still fires.
  if (q && q->GetSQL()) {
    if (DatabaseType() == TDatabaseType::dbMySQL && GetConnected() &&
        !MySQLServerOptions.CharSet.empty()) {
      const std::string sql = "SET CHARACTER SET " + MySQLServerOptions.CharSet;
      DoLogNextLine(sql);
      q->GetSQL()->SetText(sql);
      // Not caught here: an exception leaves DoAfterConnect before the Oracle step and
      // OnAfterConnect, and TQORConnection::SetConnected then disconnects.
      q->ExecSQL();
    }
    const TConnectionOptions& o = ConnectionOptions;
    // Only for users SYS or SYSTEM in any case, and a database name that differs from the host;
    // user "system", host "orcl", database "HR" give "ALTER SESSION SET CURRENT_SCHEMA = HR".
    if (DatabaseType() == TDatabaseType::dbOracle && GetConnected() && !o.DatabaseName.empty() &&
        o.DatabaseName != o.HostName &&
        (SameTextAscii(o.UserName, "SYSTEM") || SameTextAscii(o.UserName, "SYS"))) {
      const std::string sql = "ALTER SESSION SET CURRENT_SCHEMA = " + o.DatabaseName;
      DoLogNextLine(sql);
      q->GetSQL()->Clear();
      q->GetSQL()->Add(sql);
      try {
        q->ExecSQL();
      } catch (const std::exception& e) {
        // The session keeps its default schema; the connection stays open.
        DoErrorMessage(std::string(e.what()) + "\r\n" + sql);
      }
    }
  }
  // The query is freed before OnAfterConnect runs.
  q.reset();
  if (OnAfterConnect) OnAfterConnect(this);
}

std::string TQORCustomConnection::GetServerInfo(bool brief) {
  std::string text;
  // Not connected gives an empty text for every server type.
  if (!GetConnected()) return text;
  const std::string crlf(CRLF);
  const TConnectionOptions& o = ConnectionOptions;

  if (DatabaseType() == TDatabaseType::dbInterBase) {
    const TIBDatabaseOptions& d = IBServerOptions.IBDatabaseOptions;
    // InterBase reads the option values already filled in and runs no query; an empty version
    // gives an empty text.
    if (d.Version.empty()) return text;
    text = d.Version;
    if (!d.ServerImplementation.empty()) text += " (" + d.ServerImplementation + ")";
    text += crlf;
    if (!o.ClientLibrary.empty()) text += "Client library: " + o.ClientLibrary + crlf;
    // The brief form ends after the version line and, when known, the client library line.
    if (brief) return text;
    text += "Database name : " + o.DatabaseName + crlf;
    if (!IBServerOptions.GetDBCharSet().empty())
      text += "Character set : " + IBServerOptions.GetDBCharSet() + crlf;
    text +=
        "ODS version   : " + IntToStr(d.ODSMajorVersion) + "." + IntToStr(d.ODSMinorVersion) + crlf;
    text += "SQL Dialect   : " + IntToStr(d.DBSQLDialect) + crlf;
    text += "Sweep interval: " + IntToStr(d.SweepInterval) + crlf;
    text += "Page size     : " + IntToStr(d.PageSize) + crlf;
    text += std::string("Read-only     : ") + (d.ReadOnly != 0 ? "True" : "False") + crlf;
    text += std::string("Forced writes : ") + (d.ForcedWrites != 0 ? "On" : "Off") + crlf;
    // Computed in double and rounded: 2048 buffers of 4096 bytes give 2048*4096/1024 = 8192 Kb; 75
    // buffers of 1000 bytes give 73.24, shown as 73.
    const auto kb = std::llround(static_cast<double>(d.NumBuffers) * d.PageSize / 1024.0);
    text += "Buffers       : " + IntToStr(d.NumBuffers) + " pages " + "(" + IntToStr(kb) + " Kb)" +
            crlf;
    return text;
  }

  // The other servers are asked through a query owned here; without one the text stays empty.
  std::unique_ptr<TQORQuery> q = CreateQuery();
  if (!q || !q->GetSQL()) return text;
  // Both helpers close first so each statement starts on an inactive query: open for statements
  // returning rows, exec for those that return none.
  auto open = [&](const std::string& sql) {
    q->Close();
    q->GetSQL()->SetText(sql);
    q->Open();
  };
  auto exec = [&](const std::string& sql) {
    q->Close();
    q->GetSQL()->SetText(sql);
    q->ExecSQL();
  };
  // A missing field gives an empty string, so an absent column leaves an empty segment instead of
  // failing.
  auto field = [&](const char* name) {
    TField* f = q->FieldByName(name);
    return f ? f->AsString() : std::string();
  };
  // The first column of the current row, or empty when there are no fields.
  auto first = [&]() {
    TFields* fs = q->GetFields();
    return fs && fs->Count() > 0 ? fs->Fields(0)->AsString() : std::string();
  };

  // The dialect of the database type picks the statements; the generic, InterBase and DB2 dialects
  // leave the text empty.
  switch (ScriptDialect(DatabaseType())) {
    case SD::sdASA:
      open(
          "SELECT\r\nxp_msver( 'ProductName') PN,\r\nxp_msver( 'ProductVersion') PV,\r\n"
          "xp_msver( 'CompanyName') CN,\r\nxp_msver('FileDescription') FD,\r\n"
          "xp_msver('LegalCopyright') LC,\r\nxp_msver('LegalTrademarks') LT,\r\n"
          "xp_msver('Language') LG");
      // For example "PN v.PV" with both values filled in; the long form adds four more lines.
      text = field("PN") + " v." + field("PV");
      if (!brief)
        text += crlf + field("CN") + crlf + field("FD") + crlf + field("LC") + crlf + field("LT");
      break;
    case SD::sdMySQL:
      open("Select version()");
      text = "MySQL " + first();
      break;
    case SD::sdOracle:
      open("select * from v$version");
      // One line per row, each ending in CRLF; brief does not shorten it.
      while (!q->Eof()) {
        text += first() + crlf;
        q->Next();
      }
      break;
    case SD::sdMSSQL: {
      // The session moves to master for the server queries and moves back to the configured
      // database at the end; with no database name it stays in master.
      exec("Use master");
      open("xp_msver " + QuotedStr("ProductName"));
      text = field("CHARACTER_VALUE");
      open(
          "Select ServerProperty('Edition') Edition, ServerProperty('ProductLevel') ProductLevel, "
          "ServerProperty('ProductVersion') ProductVersion, ServerProperty('Collation') Collation");
      // The field names are looked up in uppercase, as the column aliases are written.
      text += " [" + field("EDITION") + "] " + " v." + field("PRODUCTVERSION");
      if (const std::string level = field("PRODUCTLEVEL"); !level.empty())
        text += " (" + level + ")";
      if (const std::string coll = field("COLLATION"); !coll.empty())
        text += crlf + "Default collation: " + coll;
      open("xp_msver " + QuotedStr("Language"));
      text += crlf + "Language: " + field("CHARACTER_VALUE");
      if (!o.DatabaseName.empty()) {
        if (!brief) {
          open("sp_helpdb " + QuotedStr(o.DatabaseName));
          text += crlf + "Database: " + field("NAME");
          text += crlf + "Owner   : " + field("OWNER");
          text += crlf + "Size    : " + TrimCtl(field("DB_SIZE"));
          text += crlf + "Created : " + field("CREATED");
          text += crlf + "Options : " + field("STATUS");
        }
        // Bracketed, so a name with blanks or brackets can neither break nor
        // extend the statement.
        exec("Use " + BracketedStr(o.DatabaseName));
      }
      break;
    }
    case SD::sdPostgreSQL:
      open("select version()");
      text = first();
      break;
    case SD::sdASE:
      // Same switch to master and back as for MSSQL, with the details indented by two blanks.
      exec("Use master");
      open("select @@version");
      text = first();
      if (!o.DatabaseName.empty()) {
        if (!brief) {
          open("exec sp_helpdb " + QuotedStr(o.DatabaseName));
          text += crlf + "  Database: " + field("NAME");
          text += crlf + "  Size    : " + TrimCtl(field("DB_SIZE"));
          text += crlf + "  Owner   : " + field("OWNER");
          text += crlf + "  Created : " + field("CREATED");
          text += crlf + "  Status  : " + field("STATUS");
        }
        exec("Use " + BracketedStr(o.DatabaseName));
      }
      break;
    case SD::sdGeneric:
    case SD::sdInterBase:
    case SD::sdDB2: break;
  }
  // Reached only when every statement succeeded; an exception leaves through the unique_ptr, which
  // still frees the query.
  q->Close();
  return text;
}

// Linear scan in the registry's sorted-name order; the first binding of that type wins, and a
// missing registry or type gives null.
TQORAbstractConnection* TQORCustomConnection::FindRegisteredConnection(TconnectionType value) {
  TConnectionRegistry* list = RegisteredConnections();
  if (!list) return nullptr;
  for (auto& entry : *list)
    if (entry.Value && entry.Value->ConnectionType() == value) return entry.Value.get();
  return nullptr;
}

// Only used to name the unit in an error message; cnAbstract, cnUniDAC and any unlisted value give
// the placeholder name.
std::string TQORCustomConnection::GetConnectionUnitName(TconnectionType value) {
  switch (value) {
    case TconnectionType::cnIBX: return "qorConnection_IBXDB";
    case TconnectionType::cnFIB: return "qorConnection_FIBDB";
    case TconnectionType::cnIBO: return "qorConnection_IBODB";
    case TconnectionType::cnADO: return "qorConnection_ADODB";
    case TconnectionType::cnZEOS: return "qorConnection_ZEOSDB";
    case TconnectionType::cnBDE: return "qorConnection_BDEDB";
    case TconnectionType::cnDBX: return "qorConnection_DBXDB";
    case TconnectionType::cnAnyDAC: return "qorConnection_AnyDACDB";
    case TconnectionType::cnUIB: return "qorConnection_UIBDB";
    case TconnectionType::cnODAC: return "qorConnection_ODACDB";
    case TconnectionType::cnSAVCL: return "qorConnection_SAVCLDB";
    case TconnectionType::cnMyDAC: return "qorConnection_MyDACDB";
    case TconnectionType::cnPostgresDAC: return "qorConnection_PGDACDB";
    case TconnectionType::cnIBDAC: return "qorConnection_IBDACDB";
    case TconnectionType::cnFireDAC: return "qorConnection_FireDACDB";
    case TconnectionType::cnAbstract:
    case TconnectionType::cnUniDAC: return "qorConnection_XXXDB";
  }
  return "qorConnection_XXXDB";
}

void TQORCustomConnection::Assign(const TQORCustomConnection& source) {
  if (&source == this) return;
  // Through the virtual setter, so on a TQORConnection an unregistered type throws before any
  // option is copied, and the database type set next reaches the newly selected binding.
  SetConnectionType(source.ConnectionType());
  SetDatabaseType(source.DatabaseType());
  ConnectionOptions.Assign(source.ConnectionOptions);
#define QOR_ASSIGN(Type, Name) Name.Assign(source.Name);
  // The macro expands to one Assign call per server option member.
  QOR_PER_SERVER_OPTIONS(QOR_ASSIGN, TIBEngineOptions)
#undef QOR_ASSIGN
}

// ============================================================ TQORConnection

TQORConnection::~TQORConnection() { FreeDatabaseObject(); }

// A failed disconnect is reported, and the object is freed anyway.
void TQORConnection::FreeDatabaseObject() {
  if (!database_) return;
  try {
    // Disconnects (committing) before the object goes.
    database_->SetConnected(false);
  } catch (const std::exception& e) {
    DoErrorMessage(e.what());
  }
  database_.reset();
}

void TQORConnection::Notification(TComponent* component, TOperation operation) {
  TQORCustomConnection::Notification(component, operation);
  // Clears the link when the binding is destroyed; the database object it made stays until the
  // next type change or destruction.
  if (operation == TOperation::opRemove && component == binding_) binding_ = nullptr;
}

void TQORConnection::SetDatabaseType(TDatabaseType value) {
  TQORCustomConnection::SetDatabaseType(value);
  // The binding is shared by every connection that selected the same type, so they all see this
  // value through it.
  if (binding_) binding_->SetDatabaseType(value);
}

void TQORConnection::SetConnectionType(TconnectionType value) {
  // The same type changes nothing and keeps the current database object.
  if (value == ConnectionType()) return;
  TQORAbstractConnection* found = FindRegisteredConnection(value);
  // Throws before anything changes, so type, binding and database object stay as they were.
  if (!found) {
    const std::string unit = GetConnectionUnitName(value);
    const std::string crlf(CRLF);
    throw EQorError(crlf + "Not supported connection select." + crlf + "Include unit \"" + unit +
                    "\" in Your project (app/main.cpp)." + crlf + "Uses " + unit + ";" + crlf);
  }
  binding_ = nullptr;
  TQORCustomConnection::SetConnectionType(value);
  binding_ = found;
  // The free notification lets Notification clear binding_; recording this connection as owner
  // routes the binding's error messages here.
  FreeNotification(binding_);
  binding_->SetOwningConnection(this);
  // Any open connection is closed and its object freed before the new one is made.
  FreeDatabaseObject();
  binding_->SetDatabaseType(DatabaseType());
  database_ = binding_->CreateDatabaseObject();
  // The new database object gets a back-pointer to this connection.
  if (database_) database_->SetConnection(this);
}

TDatabaseSetType TQORConnection::GetSupportedDatabases() const {
  TDatabaseSetType s;
  // Relies on the enum order: every value from dbInterBase through dbSybaseASE, then Paradox and
  // dBase.
  for (auto t = static_cast<int>(TDatabaseType::dbInterBase);
       t <= static_cast<int>(TDatabaseType::dbSybaseASE); ++t)
    s.Include(static_cast<TDatabaseType>(t));
  s.Include(TDatabaseType::dbParadox);
  s.Include(TDatabaseType::dbDBASE);
  return s;
}

TConnectionSetType TQORConnection::GetSupportedConnections() const {
  // Every connection type except the three excluded.
  TConnectionSetType s = TConnectionSetType::All();
  s.Exclude(TconnectionType::cnAbstract);
  s.Exclude(TconnectionType::cnUIB);
  s.Exclude(TconnectionType::cnUniDAC);
  return s;
}

bool TQORConnection::GetConnected() { return database_ && database_->GetConnected(); }

void TQORConnection::SetConnected(bool value) {
  // Without a database object nothing happens and no hook fires; the same goes for asking for the
  // current state.
  if (!database_) return;
  if (value == database_->GetConnected()) return;
  if (value) DoBeforeConnect();
  else DoBeforeDisconnect();
  // A failure is reported, not thrown; the state read next decides which hooks follow.
  try {
    database_->SetConnected(value);
  } catch (const std::exception& e) {
    DoErrorMessage(e.what());
  }
  // A connect that failed also ends here, so DoAfterDisconnect fires after a failed connect as
  // well as after a disconnect.
  if (!database_->GetConnected()) {
    DoAfterDisconnect();
    return;
  }
  try {
    DoAfterConnect();
  } catch (const std::exception& e) {
    // The after-connect work failed: reported, and the connection closed
    // rather than left half set up.
    DoErrorMessage(e.what());
    try {
      database_->SetConnected(false);
    } catch (const std::exception& e2) {
      DoErrorMessage(e2.what());
    }
    DoAfterDisconnect();
  }
}

// Null without a binding or when the binding makes none; otherwise the query is linked to this
// connection and the current database object, and their free notifications clear those links.
std::unique_ptr<TQORQuery> TQORConnection::CreateQuery() {
  if (!binding_) return nullptr;
  std::unique_ptr<TQORQuery> q = binding_->CreateQuery();
  if (!q) return nullptr;
  q->SetConnection(this);
  q->SetDatabase(database_.get());
  return q;
}

void TQORConnection::StartTransaction() {
  if (database_) database_->StartTransaction();
}

void TQORConnection::Commit() {
  if (database_) database_->Commit();
}

void TQORConnection::Rollback() {
  if (database_) database_->Rollback();
}

bool TQORConnection::InTransaction() { return database_ && database_->InTransaction(); }

// False without a binding.
bool TQORConnection::CreateDatabase() { return binding_ && binding_->CreateDatabase(); }

void TQORConnection::SetCharSet(const std::string& charSet) {
  if (database_) database_->SetCharSet(charSet);
}

std::vector<std::string> TQORConnection::TakeTextsReadAsStored() {
  // Empty without a database object.
  return database_ ? database_->TakeTextsReadAsStored() : std::vector<std::string>{};
}

std::vector<std::string> TQORConnection::TakeTextsHoldingNul() {
  return database_ ? database_->TakeTextsHoldingNul() : std::vector<std::string>{};
}

bool TQORConnection::StoredTextsAreUtf8() { return database_ && database_->StoredTextsAreUtf8(); }

// ===================================================== SQL parameter parser

bool IsParamNameDelimiter(char c) {
  // clang-format off
  switch (c) {
    // Colon, dot and the other characters not listed here do not end a name, so ":a.b" yields the
    // name "a.b".
    case '\t': case '\n': case '\r': case ' ': case '!': case '"': case '%': case '&':
    case '\'': case '(': case ')': case '*': case '+': case ',': case '-': case '/':
    case ';': case '<': case '=': case '>': case '?': case '[': case '\\': case ']':
    case '^': case '`': case '|': case '~':
      return true;
    default:
      return false;
  }
  // clang-format on
}

// One flag is toggled by any of these, so the parser does not record which kind of quote opened a
// literal.
bool IsLiteralQuote(char c) { return c == '\'' || c == '"' || c == '`'; }

namespace {

bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) {
  // Only ASCII letters, digits and underscore count; bytes past ASCII are not word characters.
  const char u = UpperAsciiChar(c);
  return IsDigit(u) || (u >= 'A' && u <= 'Z') || u == '_';
}
// A colon followed by the end, a blank or another colon never starts a parameter.
bool NotAllowedAfterColon(char c) { return c == '\0' || IsBlank(c) || c == ':'; }

}  // namespace

// "12:x" at colon position 2 is true; "a1:x" is false; position 0 or past the end is false.
bool IsDigitsBeforeColon(std::string_view sql, std::size_t colonPos) {
  if (colonPos == 0 || colonPos > sql.size() || !IsDigit(sql[colonPos - 1])) return false;
  for (std::size_t i = 0; i < colonPos; ++i)
    if (!IsDigit(sql[i]) && !IsBlank(sql[i])) return false;
  return true;
}

std::string StripQuotes(std::string_view name) {
  // Each end is stripped on its own: "'ab'" and "'ab" both give "ab", and "''" gives an empty
  // string.
  if (!name.empty() && IsLiteralQuote(name.front())) name.remove_prefix(1);
  if (!name.empty() && IsLiteralQuote(name.back())) name.remove_suffix(1);
  return std::string(name);
}

std::string StripLiterals(std::string_view name) { return StripQuotes(name); }

std::string ParseSQLParams(TParams& Params, std::string_view SQL, bool DoCreate) {
  std::string text(SQL);
  // Without DoCreate the list is left untouched and only the text is rewritten.
  if (DoCreate) Params.Clear();
  // Returns '\0' past the end, so lookahead needs no bounds check.
  auto at = [&text](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  bool literal = false;
  bool embedded = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    // "x = :id" is a parameter; "a:b" is not (a word character precedes); a colon at position 0
    // never is; "10:x" is, because only digits come before it.
    const bool isParam = c == ':' && !literal && !NotAllowedAfterColon(at(pos + 1)) && pos != 0 &&
                         (IsDigitsBeforeColon(text, pos) || !IsWordChar(text[pos - 1]));
    if (isParam) {
      const std::size_t start = pos;
      std::size_t p = pos;
      // A quote right after the colon marks a quoted name: in `:"a b",` the quotes toggle the
      // literal, the blank does not end the name, and the closing quote stops the loop.
      while (p < text.size()) {
        if (!literal && IsParamNameDelimiter(text[p])) break;
        ++p;
        if (IsLiteralQuote(at(p))) {
          literal = !literal;
          if (p == start + 1) embedded = true;
        }
      }
      // The quote that closes a quoted name belongs to the name, so that
      // the whole quoted name becomes the marker.
      if (embedded && !literal && p < text.size() && p > start + 1 && IsLiteralQuote(text[p])) ++p;
      std::string name = text.substr(start + 1, p - start - 1);
      if (embedded) {
        name = StripLiterals(name);
        embedded = false;
      }
      if (DoCreate) Params.CreateParam(std::move(name));
      // "id = :id and x" becomes "id = ? and x"; when the name ran to the end of the text, the
      // next position lies past the end and the loop stops.
      text[start] = '?';
      text.erase(start + 1, p - start - 1);
      // The character that ended the name is passed over.
      pos = start + 2;
      continue;
    }
    if (c == ':' && !literal && at(pos + 1) == ':') {
      // "t::int" becomes "t:int"; the step passes over the kept colon so it is not examined again.
      text.erase(pos, 1);
      pos += 1;
      continue;
    }
    // Outside a parameter, any quote character toggles the literal flag.
    if (IsLiteralQuote(c)) literal = !literal;
    ++pos;
  }
  return text;
}

}  // namespace qor
