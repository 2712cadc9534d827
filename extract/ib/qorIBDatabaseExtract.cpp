// The InterBase/Firebird extractor: the component, the run, the capability
// probe, the step driver, the body parsing and the text routines.
#include "extract/ib/qorIBDatabaseExtract.h"

#include "base/qorIBVersions.h"
#include "engine/qorDBEngine.h"
#include "extract/ib/qorIBCatalogQueries.h"
#include "extract/ib/qorIBExtractRead.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Pkg.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "parsers/ib/qorIBExParser.h"
#include "parsers/qorSQLParser.h"
#include "platform/qorStrings.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

namespace qor {

using namespace ibread;

namespace {

// ProbeCatalog takes Typ numbers up to this one; 1 is the head row's.
constexpr int kLastProbeTyp = 64;
// clang-format off
#define QOR_PROBE_COLUMN(n, flag, relation, column) static_assert(n > 1 && n <= kLastProbeTyp);
#define QOR_PROBE_RELATION(n, flag, relation) static_assert(n > 1 && n <= kLastProbeTyp);
#include "extract/ib/qorIBCatalogProbe.def"
// clang-format on

}  // namespace

// clang-format off
bool* TIBCatalogCaps::FlagOfRow(int typ) {
  switch (typ) {
#define QOR_PROBE_COLUMN(n, flag, relation, column) case n: return &flag;
#define QOR_PROBE_RELATION(n, flag, relation) case n: return &flag;
#include "extract/ib/qorIBCatalogProbe.def"
    default: return nullptr;
  }
}
// clang-format on

namespace {

constexpr std::uint8_t kCheckConstraint = 3;
// Holds every character a catalog text (UNICODE_FSS) can.
constexpr const char* kUnicodeCharSet = "UTF8";

}  // namespace

// ------------------------------------------------------------- TIBDBExtract

// clang-format off
const TExtractStep<TIBDBExtract> TIBDBExtract::kSteps[] = {
    {"Collations",     std::nullopt,               &TIBDBExtract::ReadCollations},
    {"Functions",      TCmpObjType::coFunction,    &TIBDBExtract::ReadFunctions},
    {"Domains",        TCmpObjType::coDomain,      &TIBDBExtract::ReadDomains},
    {"Tables",         TCmpObjType::coTable,       &TIBDBExtract::ReadTables},
    {"Views",          TCmpObjType::coView,        &TIBDBExtract::ReadViews},
    {"Generators",     TCmpObjType::coGenerator,   &TIBDBExtract::ReadGenerators},
    {"Procedures",     TCmpObjType::coProcedure,   &TIBDBExtract::ReadProcedures},
    {"Triggers",       TCmpObjType::coTrigger,     &TIBDBExtract::ReadTriggers},
    {"Indexes",        TCmpObjType::coIndex,       &TIBDBExtract::ReadIndices},
    {"Exceptions",     TCmpObjType::coException,   &TIBDBExtract::ReadExceptions},
    {"Unique's",       TCmpObjType::coUnique,      &TIBDBExtract::ReadUniqueConstraints},
    {"Primary keys",   TCmpObjType::coPrimaryKey,  &TIBDBExtract::ReadPrimaryKeys},
    {"Foreign keys",   TCmpObjType::coForeignKey,  &TIBDBExtract::ReadForeignKeys},
    {"Checks",         TCmpObjType::coCheck,       &TIBDBExtract::ReadCheckConstraints},
    {"Roles",          TCmpObjType::coRole,        &TIBDBExtract::ReadRoles},
    {"Grants",         TCmpObjType::coGrant,       &TIBDBExtract::ReadGrants},
    {"Parsing bodies", std::nullopt,               &TIBDBExtract::ParseBodies},
};
// clang-format on

TIBDBExtract::TIBDBExtract() : batched_(std::make_unique<ibread::TBatchedRows>()) {
  // The total counts the steps, so the last step ends the bar exactly.
  Max = kStepCount;
  Position = 0;
  SetDatabaseType(TDatabaseType::dbInterBase);
  BodyParserFactory = [](TIBDBExtract& x) -> std::unique_ptr<TCustomSQLParser> {
    return std::make_unique<TIbExParser>(&x);
  };
}

TIBDBExtract::~TIBDBExtract() = default;

const char* TIBDBExtract::StepCaption(int step) {
  static_assert(std::size(kSteps) == kStepCount);
  return step >= 0 && step < kStepCount ? kSteps[step].Caption : "";
}

void TIBDBExtract::LogLine(const std::string& text) {
  // A catalog text in a line (a check's statement, a row's name) may hold
  // a NUL, which would end the line where a person reads it.
  if (text.find('\0') == std::string::npos) return DoLogNextLine(text);
  std::string shown = text;
  std::replace(shown.begin(), shown.end(), '\0', '?');
  DoLogNextLine(shown);
}

std::unique_ptr<TQORQuery> TIBDBExtract::NewQuery() {
  TQORCustomConnection* c = RunConnection();
  std::unique_ptr<TQORQuery> q = c ? c->CreateQuery() : nullptr;
  if (!q) throw EQorError("TIBDBExtract: the connection makes no query objects.");
  return q;
}

bool TIBDBExtract::StopAfterRow() {
  ReportTextsReadAsStored();
  ProcessMessagesDue();
  return StopRequested;
}

void TIBDBExtract::ReportTextsReadAsStored() {
  TQORCustomConnection* c = RunConnection();
  TObjs* o = Collection();
  if (!c || !o) return;
  // A NUL ends a line for isql, and the rest of the script with it when the
  // line is inside a literal: the script writer puts "?" in its place.
  for (const std::string& t : c->TakeTextsHoldingNul())
    LogTextLineOnce("Text " + t +
                    " holds a NUL character, which a script line cannot carry: written with \"?\" "
                    "in its place.");
  const std::vector<std::string> texts = c->TakeTextsReadAsStored();
  if (texts.empty()) return;
  if (InDatabaseSet()) {
    for (const std::string& t : texts)
      NoteLackingText("Text " + t + " holds a character that " + o->IBServerOptions.GetDBCharSet() +
                      " lacks.");
    return;
  }
  // Not even in UTF8: bytes that are no text of the catalog's set.
  const std::string charSet = o->IBServerOptions.GetTextCharSet();
  for (const std::string& t : texts) {
    const std::string line = "Text " + t + " cannot be read in " + charSet +
                             ": read as stored, which a " + charSet + " script cannot hold.";
    LogLine(line);
    DoErrorMessage(line);
  }
  StepFailed = true;
}

bool TIBDBExtract::InDatabaseSet() const {
  const TObjs* o = Collection();
  return o && o->IBServerOptions.GetScriptCharSet().empty();
}

void TIBDBExtract::NoteLackingText(const std::string& line) {
  rereadDue_ = true;
  LogTextLineOnce(line);
}

void TIBDBExtract::LogTextLineOnce(const std::string& line) {
  if (std::find(textLines_.begin(), textLines_.end(), line) != textLines_.end()) return;
  textLines_.push_back(line);
  LogLine(line);
}

bool TIBDBExtract::NoteUnreadableRow(const std::exception& e) {
  if (!InDatabaseSet()) return false;
  const std::string_view what = e.what();
  if (what.find("Cannot transliterate character between character sets") == std::string_view::npos)
    return false;
  // The client layer's note says where: "(in the row after the one of T)".
  std::string where = "of a catalog row";
  if (const std::size_t open = what.rfind("(in "); open != std::string_view::npos)
    where = std::string(what.substr(open + 1, what.find(')', open) - open - 1));
  NoteLackingText("Text " + where + " holds a character that " +
                  Collection()->IBServerOptions.GetDBCharSet() + " lacks.");
  return true;
}

bool TIBDBExtract::ExtractDatabase() {
  Max = kStepCount;
  // Every run reads in the database's own set first.
  if (TObjs* o = Collection()) o->IBServerOptions.SetScriptCharSet("");
  return RunExtraction(connection_, "TIBDBExtract", /*stepEvents=*/true);
}

void TIBDBExtract::PrepareExtraction() {
  if (!Collection())
    throw EQorError("TIBDBExtract.ExtractDatabase(): DBStructure holds no collection.");
  SyncServerOptions();
  ApplyReportedVersion();
  unscriptedTriggers_.Clear();
  batched_ = std::make_unique<ibread::TBatchedRows>();
  unscriptedTriggers_.SetCaseSensitive(true);
}

void TIBDBExtract::SyncServerOptions() {
  TQORCustomConnection* c = RunConnection();
  TCustomObjs* o = DBStructure() ? DBStructure()->Objs() : nullptr;
  if (!c || !o) return;
  o->ConnectionOptions.Assign(c->ConnectionOptions);
  o->IBServerOptions.IBDatabaseOptions.Assign(c->IBServerOptions.IBDatabaseOptions);
  o->IBServerOptions.SetDBCharSet(c->IBServerOptions.GetDBCharSet());
  o->IBServerOptions.SetScriptCharSet(c->IBServerOptions.GetScriptCharSet());
  o->IBServerOptions.SQLDialect = c->IBServerOptions.SQLDialect;
}

namespace {

// The release number at the start of `text`: its first two numbers.
std::optional<std::pair<int, int>> ReleaseAt(std::string_view text) {
  auto number = [&text](std::size_t& i) {
    int n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      n = std::min(n * 10 + (text[i] - '0'), 9999);
    return n;
  };
  std::size_t i = 0;
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  const int major = number(i);
  int minor = 0;
  if (i + 1 < text.size() && text[i] == '.') minor = number(++i);
  return std::pair{major, minor};
}

}  // namespace

std::optional<TIBSQLServerVersionType> TIBDBExtract::VersionOfServer(std::string_view version) {
  using V = TIBSQLServerVersionType;
  const std::string upper = UpperAscii(version);
  if (upper.find("YAFFIL") != std::string::npos) return V::st_Yaffil_1x;
  // Firebird names its release after its name; the number after the
  // platform prefix is an InterBase-compatible one in some releases.
  if (const std::size_t at = upper.find("FIREBIRD "); at != std::string::npos) {
    const auto r = ReleaseAt(std::string_view(upper).substr(at + 9));
    if (!r || r->first < 1) return std::nullopt;
    const auto [major, minor] = *r;
    if (major == 1) return minor >= 5 ? V::st_FireBird_15 : V::st_FireBird_1x;
    if (major == 2)
      return minor == 0 ? V::st_Firebird_20 : minor == 1 ? V::st_Firebird_21 : V::st_Firebird_25;
    if (major == 3) return V::st_Firebird_30;
    return V::st_Firebird_40;
  }
  // InterBase: "WI-V7.5.1.80", a platform, a hyphen, a build letter.
  const std::size_t dash = upper.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const auto r = ReleaseAt(std::string_view(upper).substr(std::min(dash + 2, upper.size())));
  if (!r || r->first < 4) return std::nullopt;
  const auto [major, minor] = *r;
  switch (major) {
    case 4: return V::st_InterBase_4x;
    case 5: return V::st_InterBase_5x;
    case 6: return V::st_InterBase_6x;
    case 7: return minor >= 5 ? V::st_InterBase_75 : V::st_InterBase_7x;
    default: break;
  }
  // 2007 to 2017 (8 to 13) have no generation of their own: the newest
  // one below them writes nothing they lack.
  return major < 14 ? V::st_InterBase_75 : V::st_InterBase_2020;
}

bool TIBDBExtract::RaisesTo(TIBSQLServerVersionType configured, TIBSQLServerVersionType reported) {
  const TIBGeneration from = IBGeneration(configured);
  const TIBGeneration to = IBGeneration(reported);
  // A generation of another product line cannot be the server's: its
  // catalog and its script follow the server's line.
  if (from.line != to.line) return true;
  // A later one of the same line configured on purpose is the caller's
  // target and stays.
  return to.rank > from.rank;
}

void TIBDBExtract::ApplyReportedVersion() {
  TCustomObjs* o = DBStructure() ? DBStructure()->Objs() : nullptr;
  if (!o) return;
  TIBServerOptions& ib = o->IBServerOptions;
  const std::optional<TIBSQLServerVersionType> reported =
      VersionOfServer(ib.IBDatabaseOptions.Version);
  if (!reported || *reported == ib.SQLServerVersion) return;
  auto name = [](TIBSQLServerVersionType v) {
    return GetServerVersionName(TDatabaseType::dbInterBase, static_cast<int>(v));
  };
  const std::string line = "Server version reported by the server: " + name(*reported) +
                           " (configured: " + name(ib.SQLServerVersion);
  if (KeepServerVersion || !RaisesTo(ib.SQLServerVersion, *reported)) {
    LogLine(line + ", kept)");
    return;
  }
  ib.SQLServerVersion = *reported;
  LogLine(line + ")");
}

void TIBDBExtract::ProbeCatalog() {
  caps_ = TIBCatalogCaps{};
  TQORQuery& q = *CatalogQuery();
  q.Close();
  q.GetSQL()->SetText(ibq::kProbe);
  q.Open();
  TCustomObjs* o = DBStructure()->Objs();
  for (; !q.Eof(); q.Next()) {
    const std::int64_t typ = IntOr0(q, ibq::prTyp);
    if (typ == static_cast<int>(TIBProbeRow::DBCharSet)) {
      if (o->IBServerOptions.GetDBCharSet().empty())
        o->IBServerOptions.SetDBCharSet(Trimmed(q, ibq::prVal1));
      continue;
    }
    if (typ < 0 || typ > kLastProbeTyp) continue;
    if (bool* flag = caps_.FlagOfRow(static_cast<int>(typ))) *flag = true;
  }
  xread::Done(q);
}

void TIBDBExtract::ReadDatabaseDescription() {
  TQORQuery& q = *CatalogQuery();
  q.Close();
  q.GetSQL()->SetText(ibq::kDatabaseDescription);
  q.Open();
  DBStructure()->Objs()->IBServerOptions.IBDatabaseOptions.Description =
      q.Eof() ? std::string() : Str(q, ibq::ddDescription);
  xread::Done(q);
}

void TIBDBExtract::RunExtractSteps() {
  rereadDue_ = false;
  textLines_.clear();
  ReadCatalogPass();
  if (Stopped) return;
  if (!rereadDue_) return ScriptNoneTextsInUnicode();
  ReadAgainInUnicode();
  ReadCatalogPass();
}

void TIBDBExtract::ReadCatalogPass() {
  try {
    ProbeCatalog();
    ReadDatabaseDescription();
    ProcessMessages();
    // A stop asked for while probing ends the run before the first step.
    if (StopHonoured()) return;
    RunSteps(*this, kSteps);
    // Readers of child rows ask after their parent's row only.
    ReportTextsReadAsStored();
  } catch (const std::exception& e) {
    // A row the engine cannot hand over in the database's set ends this
    // pass: the next one reads it in UTF8.
    if (!NoteUnreadableRow(e)) throw;
  }
}

void TIBDBExtract::ReadAgainInUnicode() {
  TObjs* o = Collection();
  TQORCustomConnection* c = RunConnection();
  const std::string dbCharSet = o->IBServerOptions.GetDBCharSet();
  LogLine(std::string("Reading the catalog again with its texts in ") + kUnicodeCharSet +
          ", which holds them all: the script is written in " + kUnicodeCharSet + " (SET NAMES " +
          kUnicodeCharSet + ") and creates the database in " + dbCharSet + ".");
  TIBServerOptions options;
  options.Assign(o->IBServerOptions);
  options.SetScriptCharSet(kUnicodeCharSet);
  // Nothing of the first pass stays: every object is read again.
  o->Clear();
  o->IBServerOptions.Assign(options);
  GetMsgManager()->Clear();
  unscriptedTriggers_.Clear();
  batched_ = std::make_unique<ibread::TBatchedRows>();
  StepFailed = false;
  c->SetConnected(false);
  c->IBServerOptions.Assign(options);
  c->SetConnected(true);
  if (!c->GetConnected()) throw EQorError("Connect to database failed.");
  SyncServerOptions();
  Position = 0;
  DoProgressUpdate(0, Max);
}

void TIBDBExtract::ScriptNoneTextsInUnicode() {
  TObjs* o = Collection();
  TQORCustomConnection* c = RunConnection();
  if (!o || !c || !InDatabaseSet()) return;
  const std::string dbCharSet = o->IBServerOptions.GetDBCharSet();
  if ((!dbCharSet.empty() && dbCharSet != "NONE") || !c->StoredTextsAreUtf8()) return;
  // The catalog keeps its texts in UNICODE_FSS and a NONE attachment hands
  // them over as those bytes: UTF-8 where a client with a character set
  // stored them. Replayed in NONE, the engine would keep the names but
  // turn every such character of a source, default or comment into "?".
  LogLine(std::string("The texts of this NONE database are UTF-8: the script is written in ") +
          kUnicodeCharSet + " (SET NAMES " + kUnicodeCharSet +
          ") and creates the database in NONE.");
  o->IBServerOptions.SetScriptCharSet(kUnicodeCharSet);
  c->IBServerOptions.SetScriptCharSet(kUnicodeCharSet);
}

void TIBDBExtract::ParseBodies() {
  // The model of a pass that is read again is not kept.
  if (rereadDue_ && InDatabaseSet()) return;
  LogLine("Parsing bodies...");
  TObjs* o = Collection();
  if (o)
    for (auto& e : o->Procedures)
      if (e.Value && e.Value->IsFunction) {
        TPrcData& f = *e.Value;
        for (auto& p : f.InParams)
          if (p.Value) LinkParameterSource(f, *p.Value);
        for (auto& p : f.OutParams)
          if (p.Value) LinkParameterSource(f, *p.Value);
      }
  std::unique_ptr<TCustomSQLParser> parser = BodyParserFactory ? BodyParserFactory(*this) : nullptr;
  if (parser && o) {
    parser->OnErrorMessage = OnErrorMessage;
    parser->OnLogNextLine = OnLogNextLine;
    parser->ShowProgress = false;
    auto each = [&parser](auto& list) {
      for (int i = 0; i < list.Count(); ++i)
        if (list.Value(i)) parser->ParseObjectText(list.Value(i).get());
    };
    each(o->Domains);
    each(o->Procedures);
    each(o->Packages);
    each(o->Triggers);
    each(o->Views);
    each(o->Indices);
    for (int i = 0; i < o->Tables.Count(); ++i) {
      TTblData* t = o->Tables.Value(i).get();
      if (!t) continue;
      for (int j = 0; j < t->Fields.Count(); ++j) {
        TFldData* f = t->Fields.Value(j).get();
        if (f && !f->GetText().empty()) parser->ParseObjectText(f);
      }
    }
    for (int i = 0; i < o->Constraints.Count(); ++i) {
      TCtrData* c = o->Constraints.Value(i).get();
      if (c && c->GetConstraintType() == kCheckConstraint && !c->GetText().empty())
        parser->ParseObjectText(c);
    }
  }
  LogLine("Linking dependencies...");
  if (!parser) return;
  parser->AfterParse();
  // The parser's event carries its first error only; the others reach the
  // log here, each with its place, so that none of a run's is silent.
  const TMsgManager& m = parser->Messages();
  bool first = true;
  for (int i = 0; i < m.Count(); ++i) {
    if (m[i].Kind != kMsgError || std::exchange(first, false)) continue;
    DoErrorMessage(m[i].Text + "\r\nScript: " + m[i].ScriptName + " Line:" + IntToStr(m[i].Line) +
                   " Pos:" + IntToStr(m[i].Column) + "\r\n");
  }
  GetMsgManager()->AddFrom(&parser->Messages());
}

// ------------------------------------------------------------ Text routines

char SqlCharAt(std::string_view text, std::size_t index) {
  return index >= 1 && index <= text.size() ? text[index - 1] : '\0';
}

namespace {

// From the opening quote at `i`, the literal up to its closing quote, both
// quotes included; a doubled quote stays inside.
void CopyQuotedLiteral(std::string_view text, std::size_t& i, std::string& out) {
  const char quote = text[i];
  out += text[i++];
  while (i < text.size()) {
    const char c = text[i];
    out += c;
    ++i;
    if (c != quote) continue;
    if (i < text.size() && text[i] == quote) {
      out += text[i++];
      continue;
    }
    return;
  }
}

void SkipBlockComment(std::string_view text, std::size_t& i) {
  const auto end = text.find("*/", i + 2);
  i = end == std::string_view::npos ? text.size() : end + 2;
}

void SkipLineComment(std::string_view text, std::size_t& i) {
  while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
}

}  // namespace

std::string StripSqlComments(std::string_view text, bool dropLineComments) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '"' || c == '\'') {
      CopyQuotedLiteral(text, i, out);
    } else if (c == '/' && next == '*') {
      SkipBlockComment(text, i);
    } else if (c == '-' && next == '-' && dropLineComments) {
      SkipLineComment(text, i);
    } else if (c == '-' && next == '-') {
      out += "--";
      i += 2;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string StoredSource(std::string_view text) {
  return TrimCtl(text).empty() ? std::string() : std::string(text);
}

std::string CheckCondition(std::string_view source) {
  std::string s = TrimCtlLeft(source);
  if (StartsText(s, "CONSTRAINT")) s = TrimCtlLeft(std::string_view(s).substr(10));
  if (StartsText(s, "CHECK")) s.erase(0, 5);
  return s;
}

}  // namespace qor
