#include "engine/qorDB_IBX.h"

#include "platform/qorStrings.h"

#include <algorithm>

namespace qor {

namespace {

TIBProtocol ToIBProtocol(TQORProtocol p) {
  switch (p) {
    case TQORProtocol::ptTCP: return TIBProtocol::TCP;
    case TQORProtocol::ptSPX: return TIBProtocol::SPX;
    case TQORProtocol::ptNamedPipe: return TIBProtocol::NamedPipe;
    case TQORProtocol::ptLocal: return TIBProtocol::Local;
  }
  return TIBProtocol::TCP;
}

}  // namespace

void CheckIBProtocol(const TConnectionOptions& o) {
  if (o.HostName.empty()) return;  // a local path: the embedded engine
  switch (o.Protocol) {
    case TQORProtocol::ptSPX:
      throw EQorError("The SPX protocol is not available on this platform; connect over TCP/IP.");
    case TQORProtocol::ptNamedPipe:
      throw EQorError("Named pipes are not available on this platform; connect over TCP/IP.");
    case TQORProtocol::ptTCP:
    case TQORProtocol::ptLocal: return;
  }
}

// ------------------------------------------------------------------ T_IBQuery

void T_IBQuery::SQLChanged() {
  TIBQuery::SQLChanged();
  if (!ParamCheck) return;
  TParams fresh;
  ParseSQLParams(fresh, SQL().Text(), /*DoCreate=*/true);
  fresh.AssignValues(Params());
  Params().Clear();
  Params().MoveFrom(fresh);
}

std::string T_IBQuery::StatementText() {
  if (!ParamCheck) return SQL().Text();
  TParams unused;
  return ParseSQLParams(unused, SQL().Text(), /*DoCreate=*/false);
}

// ------------------------------------------------------------ TQORIBXDatabase

TQORIBXDatabase::TQORIBXDatabase() {
  database_ = Own(std::make_unique<TIBDatabase>());
  info_ = Own(std::make_unique<TIBDatabaseInfo>());
  info_->SetDatabase(database_);
  server_ = Own(std::make_unique<TIBServerProperties>());
  transaction_ = Own(std::make_unique<TIBTransaction>());
  transaction_->Params.Clear();
  transaction_->Params.Add("concurrency");
  transaction_->Params.Add("nowait");
  transaction_->SetDefaultDatabase(database_);
}

TQORIBXDatabase::~TQORIBXDatabase() {
  try {
    Disconnect();
  } catch (const EQorError&) {
    // Freed with its connection component: no one is left to tell.
  }
}

bool TQORIBXDatabase::GetConnected() { return database_->Connected(); }

void TQORIBXDatabase::SetDatabaseParams(TQORCustomConnection& c, const std::string& charSet) {
  const TConnectionOptions& o = c.ConnectionOptions;
  database_->Params.Clear();
  if (!o.UserName.empty()) database_->Params.Add("user_name=" + o.UserName);
  if (!o.Password.empty()) database_->Params.Add("password=" + o.Password);
  if (!o.RoleName.empty()) database_->Params.Add("sql_role_name=" + o.RoleName);
  if (!charSet.empty()) database_->Params.Add("lc_ctype=" + charSet);
}

// Commits an active transaction and detaches; the database is disconnected
// afterwards even when the commit or the detach fails.
void TQORIBXDatabase::Disconnect() {
  std::string error;
  if (transaction_->Active()) {
    try {
      transaction_->Commit();
    } catch (const EQorError& e) {
      error = e.what();
      try {
        transaction_->Rollback();
      } catch (const EQorError&) {
        // The handle is given up; the server rolls back.
      }
    }
  }
  try {
    database_->Close();
  } catch (const EQorError& e) {
    if (error.empty()) error = e.what();
  }
  if (!error.empty()) throw EQorError(error);
}

// Nothing half-open after a failed connect: the database closes and its
// facts, which may be those of an earlier connection or half read, are
// forgotten.
void TQORIBXDatabase::Abandon(TIBEngineOptions& s) {
  s.IBDatabaseOptions.Clear();
  try {
    Disconnect();
  } catch (const EQorError&) {
    // The first failure is the one reported.
  }
}

TQORIBXDatabase::TCharSet TQORIBXDatabase::Connect(TQORCustomConnection& c,
                                                   const std::string& charSet) {
  const TConnectionOptions& o = c.ConnectionOptions;
  TIBEngineOptions& s = c.IBServerOptions;
  database_->DatabaseName = c.GetConnectString();
  database_->LoginPrompt = o.UserName.empty() || o.Password.empty();
  SetDatabaseParams(c, charSet);
  database_->SQLDialect = s.SQLDialect;
  database_->ResponseTimeout = o.HostName.empty() ? 0 : ResponseTimeout;
  try {
    CheckIBProtocol(o);
    database_->Open();
    transaction_->StartTransaction();
    ReadFacts(c);
    return ReadCharSet({});
  } catch (...) {
    Abandon(s);
    throw;
  }
}

TQORIBXDatabase::TCharSet TQORIBXDatabase::ReadCharSet(const std::string& name) {
  // The name goes into the text: one of the engine's own set names only.
  const bool plain = std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
  });
  if (!plain) throw EQorError("TQORIBXDatabase: \"" + name + "\" is no character set name.");
  TIBSQL sql;
  sql.SetDatabase(database_);
  sql.SetTransaction(transaction_);
  sql.SQL.SetText(
      "SELECT D.RDB$CHARACTER_SET_NAME, C.RDB$CHARACTER_SET_ID FROM RDB$DATABASE D "
      "LEFT JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_NAME = " +
      (name.empty() ? std::string("D.RDB$CHARACTER_SET_NAME") : "'" + name + "'"));
  sql.ExecQuery();
  TCharSet found;
  found.Name = name.empty() ? TrimCtl(sql.FieldByName("RDB$CHARACTER_SET_NAME")->AsString()) : name;
  TField* id = sql.FieldByName("RDB$CHARACTER_SET_ID");
  found.Id = id->IsNull() ? -1 : static_cast<int>(id->AsLargeInt());
  sql.Close();
  return found;
}

void TQORIBXDatabase::ReadFacts(TQORCustomConnection& c) {
  const TConnectionOptions& o = c.ConnectionOptions;
  TIBDatabaseOptions& d = c.IBServerOptions.IBDatabaseOptions;

  server_->ServerName = o.Port != 0 && o.Protocol == TQORProtocol::ptTCP
                            ? o.HostName + "/" + IntToStr(o.Port)
                            : o.HostName;
  server_->Params.Clear();
  server_->Params.Add("user_name=" + o.UserName);
  server_->Params.Add("password=" + o.Password);
  server_->LoginPrompt = false;
  server_->Protocol = ToIBProtocol(o.Protocol);
  server_->ResponseTimeout = database_->ResponseTimeout;
  server_->SetActive(true);
  try {
    server_->FetchVersionInfo();
  } catch (...) {
    try {
      server_->SetActive(false);
    } catch (const EQorError&) {
      // The first failure is the one reported.
    }
    throw;
  }
  d.ServerImplementation = server_->VersionInfo().ServerImplementation;
  server_->SetActive(false);

  d.Version = info_->Version();
  d.ODSMajorVersion = info_->ODSMajorVersion();
  d.ODSMinorVersion = info_->ODSMinorVersion();
  d.PageSize = info_->PageSize();
  d.ForcedWrites = info_->ForcedWrites();
  d.SweepInterval = info_->SweepInterval();
  d.ReadOnly = info_->ReadOnly();
  d.NumBuffers = info_->NumBuffers();
  d.DBImplementationNo = info_->DBImplementationNo();
  d.DBImplementationClass = info_->DBImplementationClass();
  d.DBSQLDialect = info_->DBSQLDialect();
}

void TQORIBXDatabase::SetConnected(bool value) {
  if (value == GetConnected()) return;
  if (!value) {
    Disconnect();
    return;
  }
  TQORCustomConnection* c = Connection();
  if (!c) throw EQorError("TQORIBXDatabase: no connection component");
  if (c->DatabaseType() != TDatabaseType::dbInterBase)
    throw EQorError("Not supported DatabaseType select.");
  TIBEngineOptions& s = c->IBServerOptions;
  // The character set is chosen before attaching: NONE, whatever was asked
  // for. The engine then hands every text over in the database's own set,
  // column by column and text blob by text blob, from the catalog's
  // UNICODE_FSS straight into it (what a second attach in that set would
  // give, without the second attach), and a text whose character that set
  // lacks costs the read of that text alone, not of its whole row.
  const TCharSet found = Connect(*c, "NONE");
  const bool none = found.Name.empty() || found.Name == "NONE" || found.Id < 0;
  database_->TextCharSet = none ? -1 : found.Id;
  // Texts in another set than the database's, as the caller asks (UTF8
  // holds every character the catalog can). A NONE database's texts have
  // no set to be converted from: they stay its bytes.
  if (none) s.SetScriptCharSet("");
  const std::string wanted = s.GetScriptCharSet();
  if (!none && !wanted.empty() && wanted != found.Name) {
    try {
      const TCharSet text = ReadCharSet(wanted);
      if (text.Id < 0) throw EQorError("Character set " + wanted + " is unknown to the database.");
      database_->TextCharSet = text.Id;
    } catch (...) {
      Abandon(s);
      throw;
    }
  }
  s.SetDBCharSet(found.Name.empty() ? "NONE" : found.Name);
  // The dialect is the statements': it needs no attach of its own.
  s.SQLDialect = static_cast<TIBSQLDialectType>(s.IBDatabaseOptions.DBSQLDialect);
  database_->SQLDialect = s.SQLDialect;
}

void TQORIBXDatabase::StartTransaction() { transaction_->StartTransaction(); }
void TQORIBXDatabase::Commit() { transaction_->Commit(); }
void TQORIBXDatabase::Rollback() { transaction_->Rollback(); }
bool TQORIBXDatabase::InTransaction() { return transaction_->Active(); }

void TQORIBXDatabase::SetCharSet(const std::string& charSet) {
  if (database_->Connected()) database_->Close();
  // An attach in the caller's set: the attachment itself converts texts,
  // statement texts included.
  TQORCustomConnection* c = Connection();
  if (c && !charSet.empty()) SetDatabaseParams(*c, charSet);
  database_->Open();
}

// --------------------------------------------------------------- TQORIBXQuery

TQORIBXQuery::TQORIBXQuery() : query_(std::make_unique<T_IBQuery>()) {
  query_->Unidirectional = true;
}

void TQORIBXQuery::SetDatabase(TQORDatabase* database) {
  TQORQuery::SetDatabase(database);
  auto* ibx = dynamic_cast<TQORIBXDatabase*>(database);
  query_->SetDatabase(ibx ? ibx->IBDatabase() : nullptr);
  query_->SetTransaction(ibx ? ibx->IBTransaction() : nullptr);
}

}  // namespace qor
