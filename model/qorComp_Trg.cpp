// Triggers: the link to the table or view, the CREATE header of each
// dialect with the body appended, ALTER, DROP, the empty-body variant that
// breaks dependencies, and the trigger's part of the drop walk.
#include "model/qorComp_Trg.h"

#include "base/qorDialectTraits.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Viw.h"
#include "model/qorScriptWriter.h"
#include "platform/qorStrings.h"

namespace qor {

namespace {

using DB = TDatabaseType;
using SD = TScriptDialect;

// "INSERT", "UPDATE", "DELETE" as set, in that order.
std::vector<std::string> EventWords(std::uint8_t events) {
  // The order is always INSERT, UPDATE, DELETE; no bit set gives an empty list.
  std::vector<std::string> out;
  if (events & teInsert) out.emplace_back("INSERT");
  if (events & teUpdate) out.emplace_back("UPDATE");
  if (events & teDelete) out.emplace_back("DELETE");
  return out;
}

}  // namespace

// Clearing the kind mask and bit 0, which holds the timing, leaves the event bits. The full set is
// written as ANY DDL STATEMENT, and any other set as its names joined by " OR " in table order; no
// event bit gives an empty string as well.
std::string IBDDLEventText(std::int64_t type) {
  const std::int64_t events = type & ~(kIBTriggerKindMask | 1);
  if (events == kIBAnyDDLEvents) return "ANY DDL STATEMENT";
  std::string s;
  std::int64_t named = 0;
  for (const TIBDDLEvent& e : kIBDDLEvents) {
    const std::int64_t bit = std::int64_t{1} << e.Bit;
    if (!(events & bit)) continue;
    named |= bit;
    if (!s.empty()) s += " OR ";
    s += e.Name;
  }
  // An event this table does not know would be lost from the header.
  return named == events ? s : std::string();
}

// Names match exactly; a name not in the table yields 0, no bit.
std::int64_t IBDDLEventBit(std::string_view name) {
  for (const TIBDDLEvent& e : kIBDDLEvents)
    if (name == e.Name) return std::int64_t{1} << e.Bit;
  return 0;
}

TTrgData::TTrgData(TCustomObjs* owner) : TDbObj(owner) { ObjType = TDbObject::dboTrigger; }

TTrgData::~TTrgData() = default;

// With owner-qualified keys the lookup key is "owner.table", otherwise the bare table name.
std::string TTrgData::TableKey() const {
  return DialectTraits(GetServerType()).ownerQualified ? OwnerQualifier + "." + tableName_
                                                       : tableName_;
}

// These two literal scope names mark a database- or server-level trigger instead of one on a
// table.
bool TTrgData::OnDatabase() const { return tableName_ == "DATABASE" || tableName_ == "ALL SERVER"; }

// Tables are searched before views unless viewsOnly is set; the schema-keyed lookup is tried
// first, and TableKey is the fallback.
TDbObj* TTrgData::FindTableIn(const TCustomObjs& objs, bool viewsOnly) const {
  auto find = [&](const std::string& key) -> TDbObj* {
    if (!viewsOnly)
      if (TTblData* t = objs.Tables.FindObject(key)) return t;
    return objs.Views.FindObject(key);
  };
  // Those key by schema, and a trigger is in the schema of its table.
  if (DialectTraits(GetServerType()).tableKeysBySchema && !GetParentName().empty())
    if (TDbObj* o = find(GetParentName() + "." + tableName_)) return o;
  return find(TableKey());
}

void TTrgData::SetTableName(std::string_view name) {
  // The same name with a resolved link keeps the link; a new name, or one that resolved to nothing
  // before, is looked up again.
  if (name == tableName_ && tableObj_) return;
  tableName_ = std::string(name);
  tableObj_ = nullptr;
  // Without an owner the link stays null.
  if (TCustomObjs* owner = Owner()) tableObj_ = FindTableIn(*owner, /*viewsOnly=*/false);
}

void TTrgData::SetBodyEmptied(bool value) {
  // The flag is copied to the counterpart only when it is a trigger.
  BodyEmptied = value;
  if (auto* other = dynamic_cast<TTrgData*>(Counterpart)) other->BodyEmptied = value;
}

void TTrgData::GetSubObjects(std::vector<TDbObj*>& out) { AppendFields(Columns, out); }

void TTrgData::ClearLinksTo(const TDbObj* gone) {
  // The link is cleared before the base clears its own, so no pointer to the removed object is
  // left.
  if (tableObj_ == gone) tableObj_ = nullptr;
  TDbObj::ClearLinksTo(gone);
}

// ------------------------------------------------------------ CREATE texts

std::string TTrgData::InterBaseText(const std::string& body) {
  std::string s = "CREATE TRIGGER " + QuoteName(GetName());
  const bool ddl = IsIBDDLTrigger();
  const std::string ddlEvents = ddl ? IBDDLEventText(TriggerType) : std::string();
  // A code with an event the model does not know has no header to write.
  if (ddl && ddlEvents.empty()) return {};
  // DDL and DATABASE triggers have no FOR table clause; the first line of the header ends after
  // the name.
  const bool database = ddl || tableName_ == "DATABASE";
  s += database ? std::string(CRLF) : " FOR " + QuoteName(tableName_) + std::string(CRLF);
  s += Active ? "ACTIVE " : "INACTIVE ";
  if (ddl) {
    // For DDL triggers, bit 0 of the type code is the timing: set means AFTER.
    s += (TriggerType & 1) ? "AFTER " : "BEFORE ";
    s += ddlEvents;
  } else if (database) {
    // A database trigger takes its event text as stored.
    s += "ON " + EventText + std::string(CRLF);
  } else {
    // The type code plus one carries the timing in bit 0 and up to three
    // events in the two-bit groups above it.
    const std::int64_t c = TriggerType + 1;
    // Type 1 gives c = 2: bit 0 is clear, so BEFORE; the group at bit 1 is 1, so INSERT; the other
    // groups are 0, giving "BEFORE INSERT". Type 18 gives c = 19: AFTER, with groups 1 and 2,
    // giving "AFTER INSERT OR UPDATE".
    s += (c & 1) ? "AFTER " : "BEFORE ";
    static constexpr const char* kNames[4] = {nullptr, "INSERT", "UPDATE", "DELETE"};
    bool first = true;
    for (int shift : {1, 3, 5}) {
      // A group value of 0 is an empty slot and is skipped.
      const char* name = kNames[(c >> shift) & 3];
      if (!name) continue;
      if (!first) s += " OR ";
      s += name;
      first = false;
    }
  }
  // POSITION is always written, followed by CR LF and then the body.
  s += " POSITION " + IntToStr(Position) + " " + std::string(CRLF);
  return s + body;
}

std::string TTrgData::MySQLText(const std::string& body) {
  std::string s = "CREATE TRIGGER " + QuoteName(GetName()) + " ";
  // Only BEFORE and AFTER are written; any other timing leaves no word.
  if (Timing == ttBefore) s += "BEFORE ";
  else if (Timing == ttAfter) s += "AFTER ";
  // MySQL has one event per trigger: the highest one set.
  if (Events & teDelete) s += "DELETE";
  else if (Events & teUpdate) s += "UPDATE";
  else if (Events & teInsert) s += "INSERT";
  // Every MySQL trigger here is written as a row trigger.
  s += " ON " + QuoteName(tableName_) + std::string(CRLF) + "     FOR EACH ROW" + std::string(CRLF);
  return s + body;
}

// The alter flag turns the same header into ALTER TRIGGER, which GetAlterSQL uses.
std::string TTrgData::MSSQLText(const std::string& body, bool alter) {
  if (body.empty()) {
    // Nothing was read but the server's own definition text.
    return alter ? CreateToAlter(ObjectSource) : ObjectSource;
  }
  std::string s = std::string(alter ? "ALTER " : "CREATE ") + "TRIGGER ";
  std::string events;
  // A database- or server-scoped trigger takes the scope word unquoted and its stored EventText
  // instead of the event bits.
  if (OnDatabase()) {
    s += QuoteName(GetName()) + " ON " + tableName_;
    events = EventText;
  } else {
    // A table trigger gets its qualified name, and the table gets the trigger's schema as a prefix
    // when there is one.
    s += GetQualifiedName() + " ON ";
    if (!GetParentName().empty()) s += QuoteName(GetParentName()) + ".";
    s += QuoteName(tableName_);
    events = JoinLines(EventWords(Events), ", ");
  }
  switch (Timing) {
    case ttAfter: s += std::string(CRLF) + " AFTER "; break;
    case ttFor: s += std::string(CRLF) + " FOR "; break;
    case ttInsteadOf: s += std::string(CRLF) + " INSTEAD OF "; break;
    // No timing word for other codes, but the events must not run into
    // the table name.
    default: s += std::string(CRLF) + " "; break;
  }
  s += events + std::string(CRLF);
  // The optional clauses each go on their own line, before AS and the body.
  if (WithAppend) s += " WITH APPEND" + std::string(CRLF);
  if (NotForReplication) s += " NOT FOR REPLICATION" + std::string(CRLF);
  s += " AS" + std::string(CRLF);
  return s + body;
}

// SyntaxMode 1 writes the "ON table FOR events AS" form; any other mode writes the timing form
// with UPDATE OF columns, ORDER, REFERENCING and FOR EACH clauses.
std::string TTrgData::ASAText(const std::string& body) {
  const std::string crlf(CRLF);
  std::string s = "CREATE TRIGGER " + crlf + QuoteName(GetName()) + " ";
  // Both forms share the owner prefix; an empty owner leaves the table bare.
  const std::string owner = OwnerQualifier.empty() ? std::string() : OwnerQualifier + ".";
  if (SyntaxMode == 1) {
    s += "ON " + owner + QuoteName(tableName_) + crlf + "  FOR " +
         JoinLines(EventWords(Events), ", ") + crlf + "  AS" + crlf;
    return s + body;
  }
  if (Timing == ttBefore) s += "BEFORE ";
  else if (Timing == ttAfter) s += "AFTER ";
  std::vector<std::string> events = EventWords(Events);
  for (auto& e : events) {
    // An UPDATE OF with no column would not parse.
    if (e != "UPDATE" || Columns.Empty()) continue;
    e += " OF";
    for (int i = 0; i < Columns.Count(); ++i) {
      if (i) e += ",";
      e += " " + QuoteName(Columns.Name(i));
    }
  }
  s += JoinLines(events, ", ");
  // ORDER is written only for a nonzero Position.
  if (Position != 0) s += " ORDER " + IntToStr(Position);
  s += " ON" + crlf + owner + QuoteName(tableName_) + crlf;
  // REFERENCING is written once, followed by each alias that is set, all on one line.
  if (!OldAlias.empty() || !NewAlias.empty() || !RemoteAlias.empty()) {
    s += "REFERENCING";
    if (!OldAlias.empty()) s += " OLD AS " + QuoteName(OldAlias);
    if (!NewAlias.empty()) s += " NEW AS " + QuoteName(NewAlias);
    if (!RemoteAlias.empty()) s += " REMOTE AS " + QuoteName(RemoteAlias);
    s += crlf;
  }
  if (ForEachRow) s += "FOR EACH ROW" + crlf;
  // Both FOR EACH lines are written when both flags are set.
  if (ForEachStatement) s += "FOR EACH STATEMENT" + crlf;
  return s + body;
}

std::string TTrgData::OracleText(const std::string& body) {
  const std::string crlf(CRLF);
  const std::string parent =
      GetParentName().empty() ? std::string() : QuoteName(GetParentName()) + ".";
  // The schema prefix names both the trigger and its table; CREATE OR REPLACE lets the statement
  // overwrite a trigger of the same name.
  std::string s = "CREATE OR REPLACE TRIGGER " + parent + QuoteName(GetName()) + crlf;
  if (Timing == ttBefore) s += "  BEFORE ";
  else if (Timing == ttAfter) s += "  AFTER ";
  else if (Timing == ttInsteadOf) s += "  INSTEAD OF ";
  std::vector<std::string> events = EventWords(Events);
  for (auto& e : events) {
    if (e != "UPDATE" || Columns.Empty()) continue;
    std::vector<std::string> cols;
    for (int i = 0; i < Columns.Count(); ++i) cols.push_back(QuoteName(Columns.Name(i)));
    // Only UPDATE takes the column list; for columns a and b it reads "UPDATE  OF a, b", with the
    // names quoted.
    e += "  OF " + JoinLines(cols, ", ");
  }
  s += JoinLines(events, " OR ");
  s += " ON " + parent + QuoteName(tableName_) + crlf;
  if (!NewAlias.empty() || !OldAlias.empty() || !ParentAlias.empty()) {
    s += "  REFERENCING";
    if (!NewAlias.empty()) s += " NEW AS " + QuoteName(NewAlias);
    if (!OldAlias.empty()) s += " OLD AS " + QuoteName(OldAlias);
    if (!ParentAlias.empty()) s += " PARENT AS " + QuoteName(ParentAlias);
    s += crlf;
  }
  if (ForEachRow) s += "  FOR EACH ROW" + crlf;
  if (ForEachStatement) s += "  FOR EACH STATEMENT" + crlf;
  // The WHEN condition goes in as stored, with nothing added around it.
  if (!WhenCondition.empty()) s += "  WHEN " + WhenCondition + crlf;
  return s + body;
}

std::string TTrgData::PGText(const std::string& body) {
  const std::string crlf(CRLF);
  std::string s = "CREATE TRIGGER " + QuoteName(GetName()) + crlf;
  // Any timing but ttBefore is written as AFTER.
  s += Timing == ttBefore ? "  BEFORE" : "  AFTER";
  s += " " + JoinLines(EventWords(Events), " OR ") + crlf;
  s += "  ON ";
  if (!GetParentName().empty()) s += QuoteName(GetParentName()) + ".";
  s += QuoteName(tableName_) + crlf;
  if (ForEachRow) s += "  FOR EACH ROW" + crlf;
  if (ForEachStatement) s += "  FOR EACH STATEMENT" + crlf;
  return s + body;
}

std::string TTrgData::DB2Text(const std::string& body) {
  const std::string crlf(CRLF);
  // In the schema of its table, which is named with it: bare, both would
  // be looked for in the connection's current schema.
  const std::string parent =
      GetParentName().empty() ? std::string() : QuoteName(GetParentName()) + ".";
  std::string s = "CREATE TRIGGER " + parent + QuoteName(GetName()) + crlf;
  // BEFORE is written as NO CASCADE BEFORE; any other timing is written as AFTER.
  s += Timing == ttBefore ? "  NO CASCADE BEFORE" : "  AFTER";
  s += " " + JoinLines(EventWords(Events), " OR ");
  // The column list follows all the events, with the names as stored.
  if (!Columns.Empty()) {
    std::vector<std::string> cols;
    for (int i = 0; i < Columns.Count(); ++i) cols.push_back(Columns.Name(i));
    s += " OF " + JoinLines(cols, ", ");
  }
  s += " ON " + parent + QuoteName(tableName_) + crlf;
  if (!NewAlias.empty() || !OldAlias.empty() || !NewTableAlias.empty() || !OldTableAlias.empty()) {
    s += "  REFERENCING" + crlf;
    if (!NewAlias.empty()) s += "  NEW AS " + NewAlias + crlf;
    if (!OldAlias.empty()) s += "  OLD AS " + OldAlias + crlf;
    if (!NewTableAlias.empty()) s += "  NEW_TABLE AS " + NewTableAlias + crlf;
    if (!OldTableAlias.empty()) s += "  OLD_TABLE AS " + OldTableAlias + crlf;
  }
  // FOR EACH ROW wins when both flags are set; with neither, MODE follows the ON line directly.
  if (ForEachRow) s += "  FOR EACH ROW";
  else if (ForEachStatement) s += "  FOR EACH STATEMENT";
  // MODE with no value would not parse; the line break stays.
  if (!Mode.empty()) s += " MODE " + Mode;
  s += crlf;
  if (!WhenCondition.empty()) s += "  WHEN " + WhenCondition + crlf;
  return s + body;
}

// Dispatch by dialect: ASE shares the MS SQL form, and Generic, InterBase and any value outside
// the switch get the InterBase form.
std::string TTrgData::CreateText(const std::string& body) {
  const SD dialect = ScriptDialect(GetServerType());
  // Only Firebird has DDL triggers and its kind of database triggers (the
  // kinds without DDL of their own write the InterBase form); the script
  // names what it leaves out.
  if ((IsIBDDLTrigger() || IsIBDatabaseTrigger()) && !DialectTraits(dialect).firebirdTriggerKinds)
    return {};
  switch (dialect) {
    case SD::sdMSSQL:
    case SD::sdASE: return MSSQLText(body, /*alter=*/false);
    case SD::sdOracle: return OracleText(body);
    case SD::sdASA: return ASAText(body);
    case SD::sdPostgreSQL: return PGText(body);
    case SD::sdDB2: return DB2Text(body);
    case SD::sdMySQL: return MySQLText(body);
    case SD::sdGeneric:
    case SD::sdInterBase: return InterBaseText(body);
  }
  return InterBaseText(body);
}

// Uses the current body, which is the empty one after ReplaceWithEmptyBody.
std::string TTrgData::GetCreateSQL() { return CreateText(GetText()); }

std::string TTrgData::GetSourceSQL() {
  // SourceText is captured on the first call, and ReplaceWithEmptyBody captures it before
  // emptying, so this statement keeps the body as read.
  if (SourceText.empty()) SourceText = GetText();
  return CreateText(SourceText);
}

// MS SQL rebuilds the full header with ALTER; every other dialect gets "ALTER TRIGGER name" and
// then the body on the next line.
std::string TTrgData::GetAlterSQL() {
  switch (ScriptDialect(GetServerType())) {
    case SD::sdMSSQL: return MSSQLText(GetText(), /*alter=*/true);
    case SD::sdGeneric:
    case SD::sdInterBase:
    case SD::sdASA:
    case SD::sdMySQL:
    case SD::sdOracle:
    case SD::sdPostgreSQL:
    case SD::sdDB2:
    case SD::sdASE: break;
  }
  return "ALTER TRIGGER " + QuoteName(GetName()) + std::string(CRLF) + GetText();
}

// Qualification differs by dialect: ASA names owner, table and trigger; PostgreSQL needs ON table;
// MS SQL uses the schema, or the scope word for a database trigger; Oracle and DB2 use the schema;
// the rest use the bare name.
std::string TTrgData::GetDropSQL() {
  const DB st = GetServerType();
  const std::string name = QuoteName(GetName());
  // An empty schema adds no prefix, rather than a lone ".".
  auto qualified = [this](const std::string& schema) {
    return schema.empty() ? std::string() : QuoteName(schema) + ".";
  };
  switch (ScriptDialect(st)) {
    case SD::sdASA:
      return "DROP TRIGGER " + qualified(OwnerQualifier) + QuoteName(tableName_) + "." + name;
    case SD::sdPostgreSQL:
      return "DROP TRIGGER " + name + " ON " + qualified(GetParentName()) + QuoteName(tableName_);
    case SD::sdMSSQL:
      if (OnDatabase()) return "DROP TRIGGER " + name + " ON " + tableName_;
      return "DROP TRIGGER " + qualified(GetParentName()) + name;
    case SD::sdOracle:
    case SD::sdDB2: return "DROP TRIGGER " + qualified(GetParentName()) + name;
    case SD::sdGeneric:
    case SD::sdInterBase:
    case SD::sdMySQL:
    case SD::sdASE: return "DROP TRIGGER " + name;
  }
  return "DROP TRIGGER " + name;
}

// ------------------------------------------------------------- Empty body

std::string TTrgData::GetEmptyBody() const {
  // Each body does nothing: MS SQL declares and sets a variable, MySQL has an empty block, and all
  // the others get an InterBase-style block that sets a local variable.
  switch (ScriptDialect(GetServerType())) {
    case SD::sdMSSQL: return " declare @i integer;\r\nbegin set @i = 0; end";
    case SD::sdMySQL: return " BEGIN END";
    case SD::sdGeneric:
    case SD::sdInterBase:
    case SD::sdASA:
    case SD::sdOracle:
    case SD::sdPostgreSQL:
    case SD::sdDB2:
    case SD::sdASE: break;
  }
  return " AS Declare variable I integer;\r\nBEGIN I = 0; END";
}

std::string TTrgData::GetEmptyCreateSQL() {
  // Built from the empty body directly: the trigger's own body is never
  // touched, so nothing needs restoring.
  return CreateText(GetEmptyBody());
}

// Keeps the body as read, puts in the empty body, flags the trigger of the same key name in the
// source objects as emptied, and records an ALTER only when this trigger is selected and a writer
// exists.
void TTrgData::ReplaceWithEmptyBody() {
  // The body as read stays the source text.
  if (SourceText.empty()) SourceText = GetText();
  SetText(GetEmptyBody());
  if (TCustomObjs* owner = Owner())
    if (TCustomObjs* src = owner->GetSourceObjs())
      if (TTrgData* same = src->Triggers.FindObject(GetKeyName())) same->SetBodyEmptied(true);
  if (!GetSelected()) return;
  if (TScriptWriter* w = GetScriptWriter())
    w->AddStatement(GetAlterSQL(), kStmtTrigger, GetName(), ObjType, kActionEmptyBody, {}, 0);
}

TWalk TTrgData::DoBeforeDropWalk() {
  // The other triggers on the same view lose their bodies, which may read
  // what this one is dropped for.
  TCustomObjs* dst = WalkTargetObjs(*this);
  // viewsOnly limits the search to views, which the static_cast relies on; a trigger on a table
  // finds nothing and skips the loop.
  auto* view = dst ? static_cast<TViwData*>(FindTableIn(*dst, /*viewsOnly=*/true)) : nullptr;
  if (view) {
    for (int i = 0; i < view->UsedBy().Count(); ++i) {
      TDependObj* e = view->UsedBy().Object(i);
      auto* other = e ? dynamic_cast<TTrgData*>(e->Target) : nullptr;
      // Skipped are this trigger, any trigger of the same name, unselected ones and those already
      // emptied.
      if (!other || !e->Active || other == this || other->GetName() == GetName()) continue;
      if (!other->GetSelected() || other->HasEmptyBody()) continue;
      other->ReplaceWithEmptyBody();
      e->Active = false;
    }
  }
  co_await TDbObj::DoBeforeDropWalk();
}

// The stored text is compared with the empty body trimmed by TrimCtl, since every empty body
// starts with a space.
bool TTrgData::HasEmptyBody() const { return GetText() == TrimCtl(GetEmptyBody()); }

// ------------------------------------------------- Description statements

void TTrgData::MSSQLPropertyLevels(TPropertyLevel (&levels)[3]) {
  if (GetParentName().empty()) {
    levels[0].Assign("TRIGGER", GetName());
    return;
  }
  levels[0].Assign("SCHEMA", GetParentName());
  TDbObj* on = tableObj_;
  // With no link, a fresh lookup decides whether the trigger's object is a view.
  if (!on && Owner()) on = FindTableIn(*Owner(), /*viewsOnly=*/false);
  levels[1].Assign(dynamic_cast<TViwData*>(on) ? "VIEW" : "TABLE", tableName_);
  levels[2].Assign("TRIGGER", GetName());
}

bool TTrgData::PGCommentTarget(std::string& word, std::string& target) {
  word = "TRIGGER";
  // The schema of the linked table is preferred over the trigger's own; the method always reports
  // success.
  const std::string schema = tableObj_ ? tableObj_->GetParentName() : GetParentName();
  target = QuoteName(GetName()) + " ON " + SchemaPrefix(schema) + QuoteName(tableName_);
  return true;
}

}  // namespace qor
