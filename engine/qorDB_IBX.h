// The database and query objects of the InterBase-client binding, over the
// InterBase components of platform/ibx.
//
// Connecting attaches once, in NONE, reads the server and database facts
// into the connection's IBServerOptions, and takes the database's own
// character set and dialect: the engine hands every text column and text
// blob over in that set (a text blob whose character that set lacks comes
// as stored, and is listed), and takes text parameters in it. Where the
// options name a ScriptCharSet, texts come and go in that set instead (a
// NONE database's texts stay its bytes whatever is asked). A statement
// text past ASCII is refused on such a connection (NONE would turn its
// bytes into '?'); SetCharSet attaches in a set of the caller's for that.
// Every catalog query of one connection runs in the one transaction that
// connecting starts; disconnecting commits it.
#pragma once

#include "engine/qorDBEngine.h"
#include "platform/ibx/qorIBX.h"

#include <memory>
#include <string>

namespace qor {

// A TIBQuery whose parameter list follows its SQL text through the
// engine's parameter parser, keeping the values of same-named parameters.
class T_IBQuery : public TIBQuery {
 public:
  const char* ClassName() const override { return "T_IBQuery"; }

 protected:
  void SQLChanged() override;
  std::string StatementText() override;
};

// Raises EQorError when the options ask for a protocol that does not exist
// on this platform (SPX, named pipes): its path form would otherwise reach
// the client library as the name of a local file.
void CheckIBProtocol(const TConnectionOptions& options);

class TQORIBXDatabase : public TQORDatabase {
 public:
  TQORIBXDatabase();
  ~TQORIBXDatabase() override;
  const char* ClassName() const override { return "TQORIBXDatabase"; }

  bool GetConnected() override;
  void SetConnected(bool value) override;
  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() override;
  void SetCharSet(const std::string& charSet) override;
  bool StoredTextsAreUtf8() override { return database_->StoredTextsAreUtf8(); }
  std::vector<std::string> TakeTextsReadAsStored() override {
    return database_->TakeTextsReadAsStored();
  }
  std::vector<std::string> TakeTextsHoldingNul() override {
    return database_->TakeTextsHoldingNul();
  }

  // Seconds a server over the network has for each request before the
  // attachment is given up (TIBDatabase::ResponseTimeout); the embedded
  // engine has no limit.
  int ResponseTimeout = kIBResponseTimeout;

  TIBDatabase* IBDatabase() const { return database_; }
  TIBTransaction* IBTransaction() const { return transaction_; }
  TIBDatabaseInfo* IBDatabaseInfo() const { return info_; }
  TIBServerProperties* IBServerProperties() const { return server_; }

 private:
  struct TCharSet {
    std::string Name;  // "" when the database has none
    int Id = -1;
  };
  // Attaches in `charSet`, starts the transaction, reads the facts; returns
  // the database's default character set.
  TCharSet Connect(TQORCustomConnection& c, const std::string& charSet);
  void ReadFacts(TQORCustomConnection& c);
  // The set of that name, the database's default for none (Name "" when
  // it has none); Id -1 for a set the database does not know.
  TCharSet ReadCharSet(const std::string& name);
  void SetDatabaseParams(TQORCustomConnection& c, const std::string& charSet);
  void Disconnect();
  // After a failed connect: closes and forgets the database's facts.
  void Abandon(TIBEngineOptions& s);

  TIBDatabase* database_;
  TIBDatabaseInfo* info_;
  TIBServerProperties* server_;
  TIBTransaction* transaction_;
};

class TQORIBXQuery : public TQORQuery {
 public:
  TQORIBXQuery();
  const char* ClassName() const override { return "TQORIBXQuery"; }

  TStrings* GetSQL() override { return &query_->SQL(); }
  bool Eof() const override { return query_->Eof(); }
  void SetParamCheck(bool value) override { query_->ParamCheck = value; }
  bool GetParamCheck() override { return query_->ParamCheck; }
  TParams* GetParams() override { return &query_->Params(); }
  // The inner query's state: True while a result set is open.
  bool GetActive() const override { return query_->Active(); }
  TFields* GetFields() override { return query_->GetFields(); }
  void SetDatabase(TQORDatabase* database) override;
  void Prepare() override { query_->Prepare(); }
  void First() override { query_->First(); }
  void Last() override { query_->Last(); }
  void Next() override { query_->Next(); }
  TField* FieldByName(std::string_view name) override { return query_->FieldByName(name); }
  TParam* ParamByName(std::string_view name) override { return query_->Params().ParamByName(name); }
  void Open() override { query_->Open(); }
  void Close() override { query_->Close(); }
  void ExecSQL() override { query_->ExecSQL(); }

  T_IBQuery* IBQuery() const { return query_.get(); }

 private:
  std::unique_ptr<T_IBQuery> query_;
};

}  // namespace qor
