// The extractor base: link, accept chain, reporting and the run frame.
#include "extract/qorCustomExtract.h"

#include "base/qorDBOptions.h"
#include "engine/qorDBEngine.h"
#include "model/qorClasses.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

#include <exception>
#include <utility>

namespace qor {

namespace {

// Each line is trimmed with TrimCtl and lines left empty are dropped, so a list of blank lines
// leaves an empty pattern list, which IsIncluded reads as no include filter.
std::vector<std::string> PatternLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    std::string t = TrimCtl(l);
    if (!t.empty()) out.push_back(std::move(t));
  }
  return out;
}

// An empty pattern list matches nothing, so an empty exclude list excludes no name.
bool AnyMatch(const std::vector<std::string>& patterns, std::string_view name) {
  for (const std::string& p : patterns)
    if (MatchNamePattern(name, p)) return true;
  return false;
}

// Kinds whose names carry the structure's NamePrefix.
bool CarriesNamePrefix(TDbObject kind) {
  using K = TDbObject;
  // Built once, on the first call; kinds not listed here are never checked against NamePrefix.
  static const TDbObjectSet kinds{K::dboTable,  K::dboProcedure, K::dboFunction,  K::dboException,
                                  K::dboDomain, K::dboView,      K::dboGenerator, K::dboEvent};
  return kinds.Contains(kind);
}

}  // namespace

// A pattern matches only when it holds exactly one wildcard ('*' and '%' count alike) at its start
// or its end; a pattern with no wildcard, two wildcards or one in the middle matches no name.
bool MatchNamePattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return false;
  std::string p(pattern);
  for (char& c : p)
    if (c == '*') c = '%';
  const auto first = p.find('%');
  if (first == std::string::npos || p.find('%', first + 1) != std::string::npos) return false;
  // A lone "*" or "%" matches nothing.
  if (p.size() == 1) return false;
  // "EMP*" becomes "EMP%", first is 3, the last index, so any name starting with "EMP" matches.
  if (first == p.size() - 1) return StartsWith(name, std::string_view(p).substr(0, first));
  if (first == 0) {
    // The first occurrence of the rest must end the name.
    const std::string_view rest = std::string_view(p).substr(1);
    // For "%_LOG" and "A_LOG_LOG", find gives 1 and 1 + 4 is not 9, so the name does not match,
    // though it ends in "_LOG".
    const auto at = name.find(rest);
    return at != std::string_view::npos && at + rest.size() == name.size();
  }
  return false;
}

// ----------------------------------------------------------------- TCustomExtract

TCustomExtract::TCustomExtract() : msgs_(std::make_unique<TMsgManager>()) {}

TCustomExtract::~TCustomExtract() {
  // The query goes first; the two setters then take this extractor off the structure and
  // connection and drop their free notifications.
  query_.reset();
  SetDBStructure(nullptr);
  SetQORConnection(nullptr);
}

void TCustomExtract::SetQORConnection(TQORCustomConnection* value) {
  // Returning on the same value keeps the free notification from being registered twice.
  if (connection_ == value) return;
  if (connection_) connection_->RemoveFreeNotification(this);
  connection_ = value;
  if (connection_) connection_->FreeNotification(this);
}

void TCustomExtract::SetDBStructure(TCustomDBStructure* value) {
  // The hooks are undone only while the old structure still names this extractor, so one that took
  // the structure over keeps its own.
  if (structure_ && structure_ != value && structure_->Extractor() == this) {
    structure_->SetExtractor(nullptr);
    if (structure_->Objs()) structure_->Objs()->AcceptCallback = nullptr;
  }
  if (structure_ && structure_ != value) structure_->RemoveFreeNotification(this);
  structure_ = value;
  if (!structure_) return;
  structure_->FreeNotification(this);
  structure_->SetExtractor(this);
  if (structure_->Objs())
    structure_->Objs()->AcceptCallback = [this](TObject* sender, TDbObj* obj, bool& accept) {
      AcceptObjCallback(sender, obj, accept);
    };
}

TObjs* TCustomExtract::Collection() const {
  // Null when no structure is set or its collection is not a TObjs.
  return structure_ ? dynamic_cast<TObjs*>(structure_->Objs()) : nullptr;
}

void TCustomExtract::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != TOperation::opRemove || !component) return;
  // Clears the pointer to a component being destroyed so no later call reaches it.
  if (component == structure_) structure_ = nullptr;
  if (component == connection_) connection_ = nullptr;
}

void TCustomExtract::SetIncludeObjsNames(std::string_view text) {
  includeNames_ = PatternLines(SplitLines(text));
}
void TCustomExtract::SetIncludeObjsNames(const std::vector<std::string>& lines) {
  includeNames_ = PatternLines(lines);
}
void TCustomExtract::SetExcludeObjsNames(std::string_view text) {
  excludeNames_ = PatternLines(SplitLines(text));
}
void TCustomExtract::SetExcludeObjsNames(const std::vector<std::string>& lines) {
  excludeNames_ = PatternLines(lines);
}

bool TCustomExtract::ExtractDatabase() {
  // Only clears the messages; RunExtraction calls it by qualified name to start each run with
  // none.
  msgs_->Clear();
  return false;
}

// ---------------------------------------------------------------- Reporting

void TCustomExtract::DoProgressUpdate(int value, int maxValue) {
  if (OnProgressUpdate) OnProgressUpdate(this, value, maxValue);
}

void TCustomExtract::DoProgressStep(int mode, const std::string& caption, int position,
                                    int maxValue) {
  if (OnProgressStep) OnProgressStep(this, mode, caption, position, maxValue);
}

void TCustomExtract::DoInfoMessage(const std::string& text) {
  if (OnInfoMessage) OnInfoMessage(this, text);
}

void TCustomExtract::DoLogNextLine(const std::string& text) {
  if (OnLogNextLine) OnLogNextLine(this, text);
}

void TCustomExtract::LogServerVersion() {
  if (!structure_ || !structure_->Objs()) return;
  const std::string text = structure_->Objs()->GetServerVersionText();
  if (!text.empty()) DoLogNextLine(text);
}

void TCustomExtract::DoErrorMessage(const std::string& text) {
  // The error goes to the handler or, without one, to ShowMsg, and is recorded in msgs_ either
  // way.
  if (OnErrorMessage) OnErrorMessage(this, text);
  else ShowMsg(text);
  msgs_->Add(text, kMsgError);
}

void TCustomExtract::LogNextLine(TObject* sender, const std::string& text) {
  // Unlike DoLogNextLine, this passes the caller's sender through unchanged.
  if (OnLogNextLine) OnLogNextLine(sender, text);
}

void TCustomExtract::ProgressUpdate(TObject* sender, int value, int maxValue) {
  if (OnProgressUpdate) OnProgressUpdate(sender, value, maxValue);
}

// ------------------------------------------------------------ Accept chain

bool TCustomExtract::IsExcluded(std::string_view name) const {
  return AnyMatch(excludeNames_, name);
}

bool TCustomExtract::IsIncluded(std::string_view name) const {
  return includeNames_.empty() || AnyMatch(includeNames_, name);
}

bool TCustomExtract::AcceptObjName(const std::string& name, TDbObject kind) {
  // Exclusion wins over inclusion: with exclude "TMP*", "TMP_A" is refused even if an include
  // pattern also matches it.
  bool accept = !IsExcluded(name) && IsIncluded(name);
  if (accept && structure_ && !structure_->NamePrefix.empty() && CarriesNamePrefix(kind))
    accept = StartsWith(name, structure_->NamePrefix);
  // The handler sees the verdict so far and may overturn it.
  if (OnAcceptObj) OnAcceptObj(this, name, kind, accept);
  return accept;
}

bool TCustomExtract::AcceptObj(TDbObj* obj) {
  if (!obj) return false;
  // When assigned, this handler replaces the name chain; it starts from true.
  if (OnAccept_Obj) {
    bool accept = true;
    OnAccept_Obj(this, obj, accept);
    return accept;
  }
  const TDbObject kind = obj->FilterKind();
  // Objects of unknown filter kind are accepted without any name test.
  return kind == TDbObject::dboUnknown || AcceptObjName(obj->FilterName(), kind);
}

TDbObj* TCustomExtract::AddObjIfAccepted(TDbObj* obj) {
  if (!obj) return nullptr;
  TCustomObjs* objs = structure_ ? structure_->Objs() : nullptr;
  // A refused object, or one with no collection to go to, is detached and deleted here, so the
  // caller must not use it after a null result.
  if (!objs || !AcceptObjName(obj->GetName(), obj->ObjType)) {
    if (objs) objs->DetachObject(obj);
    delete obj;
    return nullptr;
  }
  return objs->AddObject(obj, true) ? obj : nullptr;
}

void TCustomExtract::AcceptObjCallback(TObject*, TDbObj* obj, bool& accept) {
  // The name filter has already spoken; the whole object may still be
  // refused by OnAccept_Obj.
  if (accept && OnAccept_Obj) accept = AcceptObj(obj);
}

// ------------------------------------------------------------------ Steps

bool TCustomExtract::StopHonoured() {
  if (!StopRequested) return false;
  // Turns a pending request into Stopped, which RunExtraction reads to end the run as stopped.
  Stopped = true;
  return true;
}

bool TCustomExtract::StepOpen(const std::optional<TCmpObjType>& gate) const {
  // A step without a gate always runs.
  return !gate || GetExtractObjects().Contains(*gate);
}

bool TCustomExtract::MoveOn(int advance) {
  // The end is reached in one report, however far it is.
  const int positions = advance == kStepToEnd ? 1 : advance;
  // From Position 2 with advance 3, the bar reports 3, 4 and 5, checking for a stop after each;
  // kStepToEnd reports Max once.
  for (int i = 0; i < positions; ++i) {
    Position = advance == kStepToEnd ? Max : Position + 1;
    DoProgressUpdate(Position, Max);
    if (StopHonoured()) return false;
  }
  return true;
}

void TCustomExtract::FinishSteps() {
  if (stepEvents_) DoProgressStep(0, "Finished", Position, Max);
}

// --------------------------------------------------------------- Run frame

bool TCustomExtract::RunExtraction(TQORCustomConnection* connection, const std::string& className,
                                   bool stepEvents) {
  // Messages from an earlier run are cleared first, before any early return.
  TCustomExtract::ExtractDatabase();
  stepEvents_ = stepEvents;
  // A stop asked for during an earlier run must not end this one.
  StopRequested = false;
  Stopped = false;
  StepFailed = false;
  Position = 0;
  DoProgressUpdate(0, Max);
  if (stepEvents) DoProgressStep(0, "Starting", 0, Max);

  // These early returns happen before the query is made or the connection touched.
  if (!connection) {
    DoErrorMessage(className + ".ExtractDatabase(): Connection property not assigned.");
    return false;
  }
  if (connection->ConnectionType() == TconnectionType::cnAbstract) {
    DoErrorMessage(className + ".ExtractDatabase(): ConnectionType in Connection not specified.");
    return false;
  }
  if (!structure_ || !structure_->Objs()) {
    DoErrorMessage(className + ".ExtractDatabase(): DBStructure not assigned.");
    return false;
  }

  TCustomObjs& objs = *structure_->Objs();
  // The structure is emptied before any catalog query, so a failed run leaves it empty or partly
  // filled.
  structure_->Clear();
  objs.SetServerType(databaseType_);
  objs.ConnectionOptions.Assign(connection->ConnectionOptions);
  // The query and the connection are held only for the run; both are reset at its end.
  query_ = connection->CreateQuery();
  runConnection_ = connection;

  bool ok = true;
  try {
    if (!query_)
      throw EQorError(className + ".ExtractDatabase(): the connection makes no query objects.");
    ProcessMessages();
    // Connected anew whatever the caller did, with these options, which are
    // the structure's, not the ones the caller may have connected with.
    connection->SetConnected(false);
    connection->IBServerOptions.Assign(objs.IBServerOptions);
    connection->SetConnected(true);
    // A failed connect has been reported by the connection already; the
    // run ends here instead of failing on the first catalog query.
    if (!connection->GetConnected()) throw EQorError("Connect to database failed.");
    LogServerVersion();
    PrepareExtraction();
    ProcessMessages();
    RunExtractSteps();
    // A stopped run returns false and leaves the bar where it stopped.
    if (Stopped) {
      ok = false;
      DoLogNextLine("Extraction stopped.");
    } else {
      // A failed step still lets the bar reach Max, but the run returns false.
      ok = !StepFailed;
      Position = Max;
      DoProgressUpdate(Max, Max);
    }
  } catch (const std::exception& e) {
    ok = false;
    // Any exception from a step ends the run here and is reported as an error.
    DoErrorMessage(e.what());
  }
  try {
    // Disconnecting in its own try lets the query still be reset when it throws; a failure there
    // also makes the run false.
    connection->SetConnected(false);
  } catch (const std::exception& e) {
    ok = false;
    DoErrorMessage(e.what());
  }
  query_.reset();
  runConnection_ = nullptr;
  return ok;
}

}  // namespace qor
