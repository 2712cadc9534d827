// The schema object base: names, keys, quoting, the base drop and
// description texts, the dependency edges and the dependency-ordered walk.
#include "model/qorClasses.h"

#include "base/qorDialectTraits.h"
#include "base/qorIBVersions.h"
#include "base/qorMSSQLVersions.h"
#include "model/qorComp_Fld.h"
#include "model/qorScriptWriter.h"
#include "keywords/qorQuoteIdentifier.h"
#include "platform/qorBlockPool.h"
#include "platform/qorScopedValue.h"
#include "platform/qorStrings.h"

#include <algorithm>

namespace qor {

namespace {

using DB = TDatabaseType;
using SD = TScriptDialect;

// The null test lets callers pass a pointer that may be empty; null never matches a kind.
bool IsKind(const TDbObj* obj, TDbObject kind) { return obj && obj->GetKind() == kind; }

}  // namespace

std::string BlockCommentText(std::string_view text) {
  // "/*" is broken up as well: some dialects nest block comments.
  return ReplaceAll(ReplaceAll(text, "*/", "* /"), "/*", "/ *");
}

// --------------------------------------------------- TMySQLCreateSettings

bool TMySQLCreateSettings::ModeHas(std::string_view flag) const {
  // With no SQL mode set, no flag is in it.
  if (!SqlMode) return false;
  // Both the wanted flag and the mode are upper-cased, so the comparison ignores case.
  const std::string wanted = UpperAscii(flag);
  // The combination modes that set ANSI_QUOTES, as the server expands them.
  static constexpr std::string_view kQuoting[] = {"ANSI",  "ORACLE", "POSTGRESQL",
                                                  "MSSQL", "DB2",    "MAXDB"};
  const std::string mode = UpperAscii(*SqlMode);
  // The bound "<=" lets the loop handle an empty mode or an empty item after a trailing comma.
  // Example: "ansi_quotes, STRICT_TRANS_TABLES" yields the items "ANSI_QUOTES" and
  // "STRICT_TRANS_TABLES".
  for (std::size_t b = 0; b <= mode.size();) {
    std::size_t e = mode.find(',', b);
    if (e == std::string::npos) e = mode.size();
    const std::string word = TrimCtl(std::string_view(mode).substr(b, e - b));
    if (word == wanted) return true;
    // A question about ANSI_QUOTES is also answered by a combination mode. Example: the mode
    // "oracle" makes ModeHas("ANSI_QUOTES") true even though ANSI_QUOTES is never written.
    if (wanted == "ANSI_QUOTES" &&
        std::find(std::begin(kQuoting), std::end(kQuoting), word) != std::end(kQuoting))
      return true;
    // The next item starts after the comma. After the last item b becomes size+1, which ends the
    // loop.
    b = e + 1;
  }
  return false;
}

// ---------------------------------------------------------------- TDbObj

TDbObj::TDbObj(TCustomObjs* owner) : owner_(owner) {}

TDbObj::~TDbObj() {
  // Each edge has its half at the other end; take those halves away so that
  // no object keeps an edge to this one once it is gone.
  DropHalvesElsewhere();
}

// One shared empty list serves every object that has no edges, so reading the edges never
// allocates.
const TDependList& TDbObj::NoEdges() {
  static const TDependList none;
  return none;
}

// The edge pair is allocated on first use. Objects that never get an edge keep edges_ null, and
// the readers below test for that.
TDependList& TDbObj::EdgesOf(bool usedBy) {
  if (!edges_) edges_ = std::make_unique<TEdges>();
  return usedBy ? edges_->usedBy : edges_->dependsOn;
}

// The loop runs backwards so that Delete(i) does not shift entries not yet visited. Both
// directions are searched, because the target may sit in either list.
void TDbObj::DropEdgesTo(const TDbObj* target) {
  if (!edges_) return;
  for (TDependList* list : {&edges_->dependsOn, &edges_->usedBy})
    for (int i = list->Count() - 1; i >= 0; --i)
      if (list->Object(i) && list->Object(i)->Target == target) list->Delete(i);
}

// Edges to this object itself are skipped, since this object's own lists go away with it. Each
// other endpoint is collected from both lists.
void TDbObj::DropHalvesElsewhere() {
  if (!edges_) return;
  std::vector<TDbObj*> others;
  for (const TDependList* list : {&edges_->dependsOn, &edges_->usedBy})
    for (const auto& e : *list)
      if (e.Value && e.Value->Target && e.Value->Target != this) others.push_back(e.Value->Target);
  // An object used by thousands is read once, not once per edge.
  std::sort(others.begin(), others.end());
  others.erase(std::unique(others.begin(), others.end()), others.end());
  // Each other object then removes every edge it holds to this one, in both of its lists.
  for (TDbObj* o : others) o->DropEdgesTo(this);
}

// Edges are removed on both sides between this object and target. A self-edge is already removed
// by the first call, so the second call is skipped.
void TDbObj::RemoveEdgesTo(const TDbObj* target) {
  if (!target) return;
  DropEdgesTo(target);
  if (target == this) return;
  // The target is mutated through const_cast: its own lists lose their edges to this object.
  const_cast<TDbObj*>(target)->DropEdgesTo(this);
}

bool TDbObj::GetSelected() { return selected_; }

// The flag is written straight into Counterpart rather than through its SetSelected, so the
// mirroring does not bounce back and forth between the pair.
void TDbObj::SetSelected(bool value) {
  selected_ = value;
  if (Counterpart) Counterpart->selected_ = value;
}

std::int32_t TDbObj::GetId() { return Id; }

// An object without an owner reports dbAbstract. When the owner asks for the linked set's type and
// has a linked set, that set's type wins.
TDatabaseType TDbObj::GetServerType() const {
  if (!owner_) return DB::dbAbstract;
  if (owner_->UseLinkedServerType && owner_->LinkedObjs) return owner_->LinkedObjs->GetServerType();
  return owner_->GetServerType();
}

// The choice matches GetServerType, so the type and the options always come from the same object
// set. Without an owner this returns null.
TIBServerOptions* TDbObj::GetServerOptions() const {
  if (!owner_) return nullptr;
  if (owner_->UseLinkedServerType && owner_->LinkedObjs)
    return &owner_->LinkedObjs->IBServerOptions;
  return &owner_->IBServerOptions;
}

// Without an owner the filter lets every kind through.
TCmpObjSetType TDbObj::GetObjFilter() const {
  return owner_ ? owner_->ObjFilter : TCmpObjSetType::All();
}

TScriptWriter* TDbObj::GetScriptWriter() const { return owner_ ? owner_->ScriptWriter : nullptr; }

// Only dialects whose traits carry InterBase options read the configured mode; every other dialect
// gets udDescribe.
TUpdateDescriptionType TDbObj::GetUpdateDescriptionMode() const {
  if (DialectTraits(GetServerType()).ibOptions && GetServerOptions())
    return GetServerOptions()->IBCompareOptions.UpdateDescriptionMode;
  return TUpdateDescriptionType::udDescribe;
}

namespace {
// Names are folded only when the dialect traits ask for upper-case names and the owner's MS SQL
// compare options are not case-sensitive. Example: "Orders" is then stored as "ORDERS", so keys
// match whatever the case of the source.
bool FoldsMSSQLNames(const TDbObj& obj) {
  return DialectTraits(obj.GetServerType()).upperCaseNames && obj.Owner() &&
         !obj.Owner()->MSSQLServerOptions.MSSQLCompareOptions.CaseSensitiveIdentifiers;
}
}  // namespace

void TDbObj::SetName(std::string_view value) {
  name_ = FoldsMSSQLNames(*this) ? UpperLocale(value) : std::string(value);
}

void TDbObj::SetParentName(std::string_view value) {
  parentName_ = FoldsMSSQLNames(*this) ? UpperLocale(value) : std::string(value);
}

// This static empty string serves getters when texts_ has never been allocated.
const std::string& TDbObj::NoText() {
  static const std::string none;
  return none;
}

// texts_ is allocated lazily. An empty value on an object without texts keeps texts_ null, but
// once texts_ exists an empty value overwrites the stored one.
void TDbObj::SetDescription(std::string_view value) {
  std::string s = TrimCtl(NormalizeLineBreaks(value));
  if (s.empty() && !texts_) return;
  if (!texts_) texts_ = std::make_unique<TTexts>();
  texts_->description = std::move(s);
}

// Unlike SetDescription, the value is kept byte for byte: no line-break normalising and no
// trimming.
void TDbObj::SetDescriptionAsStored(std::string_view value) {
  if (value.empty() && !texts_) return;
  if (!texts_) texts_ = std::make_unique<TTexts>();
  texts_->description = std::string(value);
}

// The same lazy rule as SetDescription applies, for the object's text.
void TDbObj::SetText(std::string_view value) {
  std::string s = TrimCtl(NormalizeLineBreaks(value));
  if (s.empty() && !texts_) return;
  if (!texts_) texts_ = std::make_unique<TTexts>();
  texts_->text = std::move(s);
}

// The text is stored exactly as given, with no normalising or trimming.
void TDbObj::SetTextAsStored(std::string_view value) {
  if (value.empty() && !texts_) return;
  if (!texts_) texts_ = std::make_unique<TTexts>();
  texts_->text = std::string(value);
}

std::string TDbObj::GetNamePrefix() const {
  return owner_ ? owner_->GetStructureNamePrefix() : std::string();
}

// The prefix is removed only when the name starts with it. An empty prefix or a name without it
// returns the name unchanged.
std::string TDbObj::StripNamePrefix() const {
  const std::string prefix = GetNamePrefix();
  if (!prefix.empty() && StartsWith(name_, prefix)) return name_.substr(prefix.size());
  return name_;
}

// The prefix is swapped for the linked set's prefix. Example: own prefix "A_", name "A_T1" and
// linked prefix "B_" give "B_T1"; without a linked set the result is "T1".
std::string TDbObj::GetTargetName() const {
  std::string prefix;
  if (owner_ && owner_->LinkedObjs) prefix = owner_->LinkedObjs->GetStructureNamePrefix();
  return prefix + StripNamePrefix();
}

// Schema- or owner-qualified dialects key by parent and name, so equal names in two schemas stay
// distinct. Other dialects key by the unprefixed name.
std::string TDbObj::GetKeyName() {
  const TDialectTraits& dt = DialectTraits(GetServerType());
  if (dt.schemaQualified || dt.ownerQualified) return QualifyName(parentName_, name_);
  return StripNamePrefix();
}

// An unnamed object shows its SystemName, or its create SQL when that is empty too.
std::string TDbObj::GetDisplayName() {
  const std::string n = StripNamePrefix();
  if (n.empty()) return SystemName.empty() ? GetCreateSQL() : SystemName;
  const TDialectTraits& dt = DialectTraits(GetServerType());
  if (dt.ownerQualified) return OwnerQualifier.empty() ? n : OwnerQualifier + "." + n;
  // Fields keep their bare name here, even where other objects show qualified names.
  if (dt.qualifiedDisplayNames)
    return GetKind() == TDbObject::dboField ? name_ : GetQualifiedName();
  return n;
}

// With owner qualification, only tables, procedures and views are qualified. An empty
// OwnerQualifier falls back to "DBA.", so the name T gives "DBA." plus the quoted T.
std::string TDbObj::GetQualifiedName() {
  const TDialectTraits& dt = DialectTraits(GetServerType());
  if (dt.ownerQualified) {
    const TDbObject kind = GetKind();
    if (kind != TDbObject::dboTable && kind != TDbObject::dboProcedure &&
        kind != TDbObject::dboView)
      return QuoteName(name_);
    if (OwnerQualifier.empty()) return "DBA." + QuoteName(name_);
    return QuoteName(OwnerQualifier) + "." + QuoteName(name_);
  }
  // In schema-qualified dialects, fields and objects with no parent name get the quoted name
  // alone.
  if (dt.schemaQualified) {
    if (!parentName_.empty() && GetKind() != TDbObject::dboField)
      return QuoteName(parentName_) + "." + QuoteName(name_);
  }
  return QuoteName(name_);
}

// Without an owner there is no server type, so the name comes back as given.
std::string TDbObj::QuoteName(std::string_view name) {
  if (!owner_) return std::string(name);
  const DB st = GetServerType();
  if (st == DB::dbCustomOLEDB) {
    // The closing character is doubled inside, or a name holding it would
    // end the quoted identifier early.
    switch (owner_->QuoteStyle) {
      case 2: return QuotedStr(name, '\'');
      case 3: return QuotedStr(name, '"');
      case 4: return BracketedStr(name);
      default: return std::string(name);
    }
  }
  // owner_ is known to be set here, so GetServerOptions does not return null.
  const TIBServerOptions* ib = GetServerOptions();
  return QuoteIdentifier(name, st, ib->SQLServerVersion, ib->SQLDialect);
}

std::string TDbObj::GetCreateSQL() { return {}; }

// Views in dialects that reformat view text are compared without their layout. Each CRLF becomes a
// space, and double spaces collapse until none remain. Example: four spaces become two after one
// pass and one after the next.
std::string TDbObj::GetCreateSQLNormalized() {
  std::string s = GetCreateSQL();
  if (GetKind() != TDbObject::dboView || !DialectTraits(GetServerType()).viewTextReformatted)
    return s;
  s = ReplaceAll(NormalizeLineBreaks(s), "\r\n", " ");
  while (s.find("  ") != std::string::npos) s = ReplaceAll(s, "  ", " ");
  return s;
}

// The writer's current schema is set before the suppression test, so it follows suppressed objects
// as well. A suppressed object itself yields no text.
std::string TDbObj::GetScriptSQL() {
  if (TScriptWriter* w = GetScriptWriter()) w->SetCurrentSchema(parentName_);
  if (Suppressed) return {};
  return GetCreateSQL();
}

std::string TDbObj::DropComment() {
  return "/* Drop: " + BlockCommentText(name_) + " (" + ClassName() + ")" + " */" +
         std::string(CRLF);
}

// This switches on the ObjType field rather than GetKind(). A field is dropped through ALTER TABLE
// on its holder table's quoted name.
std::string TDbObj::GetDropSQL() {
  std::string s = DropComment();
  switch (ObjType) {
    case TDbObject::dboFunction: return s + "DROP EXTERNAL FUNCTION " + QuoteName(name_);
    case TDbObject::dboException: return s + "DROP EXCEPTION " + QuoteName(name_);
    case TDbObject::dboIndex: return s + "DROP INDEX " + QuoteName(name_);
    case TDbObject::dboDomain: return s + "DROP DOMAIN " + QuoteName(name_);
    case TDbObject::dboField:
      return s + "ALTER TABLE " + QuoteName(HolderTableName()) + " DROP " + QuoteName(name_);
    case TDbObject::dboCollation: return s + "DROP COLLATION " + QuoteName(name_);
    case TDbObject::dboRule: return s + "DROP RULE " + QuoteName(name_);
    case TDbObject::dboDefault: return s + "DROP DEFAULT " + QuoteName(name_);
    default: return s;  // the other kinds write the comment only
  }
}

std::string TDbObj::GetAlterSQL() { return "/* Alter <...> */"; }

std::string TDbObj::GetSourceSQL() { return SourceSQL.empty() ? GetCreateSQL() : SourceSQL; }

// Dialects without percent comments get one block comment. With percent comments, empty text still
// yields a single "% " line.
std::string TDbObj::MakeComment(std::string_view text) {
  if (!DialectTraits(GetServerType()).percentComments)
    return "/* " + BlockCommentText(text) + " */";
  // A line comment covers one line only: every line gets the prefix.
  std::vector<std::string> lines = SplitLines(text);
  if (lines.empty()) lines.emplace_back();
  for (auto& l : lines) l = "% " + l;
  return JoinLines(lines);
}

// Only active edges to another object count; self-edges and inactive edges are ignored. The result
// is true as soon as one target is deselected.
bool TDbObj::HasDeselectedDependency() {
  for (const auto& e : DependsOn()) {
    const TDependObj* d = e.Value.get();
    if (d && d->Active && d->Target && d->Target != this && !d->Target->GetSelected()) return true;
  }
  return false;
}

void TDbObj::GetSubObjects(std::vector<TDbObj*>&) {}

// The base class clears only Counterpart, and only when it is the object going away.
void TDbObj::ClearLinksTo(const TDbObj* gone) {
  if (Counterpart == gone) Counterpart = nullptr;
}

// ------------------------------------------------------------ Kind words

namespace {

struct TKindWords {
  TDbObject kind;
  std::array<const char*, kKindWordUseCount> words;  // by TKindWordUse; null: none
};

// This one-letter null keeps the empty cells of the table below narrow and aligned.
constexpr const char* o = nullptr;

// One row per kind that has a word anywhere, columns in TKindWordUse order.
// clang-format off
constexpr TKindWords kKindWords[] = {
  //                             file         IB DESCRIBE  IB COMMENT ON        IB 2020              IB catalog table   IB name column         ASA          Oracle       MS SQL level 1  PG COMMENT   PG OWNER
  {TDbObject::dboDomain,        {"domain",    "DOMAIN",    "DOMAIN",            "DOMAIN",            "RDB$FIELDS",      "RDB$FIELD_NAME",      "DOMAIN",    "TYPE",      "TYPE",         "DOMAIN",    "DOMAIN"}},
  {TDbObject::dboTable,         {"table",     "TABLE",     "TABLE",             "TABLE",             "RDB$RELATIONS",   "RDB$RELATION_NAME",   "TABLE",     "TABLE",     "TABLE",        "TABLE",     "TABLE"}},
  {TDbObject::dboView,          {"view",      "VIEW",      "VIEW",              "VIEW",              "RDB$RELATIONS",   "RDB$RELATION_NAME",   "VIEW",      "VIEW",      "VIEW",         "VIEW",      "VIEW"}},
  {TDbObject::dboProcedure,     {"procedure", "PROCEDURE", "PROCEDURE",         "PROCEDURE",         "RDB$PROCEDURES",  "RDB$PROCEDURE_NAME",  "PROCEDURE", "PROCEDURE", "PROCEDURE",    "PROCEDURE", "PROCEDURE"}},
  {TDbObject::dboTrigger,       {"trigger",   "TRIGGER",   "TRIGGER",           "TRIGGER",           "RDB$TRIGGERS",    "RDB$TRIGGER_NAME",    "TRIGGER",   "TRIGGER",   o,              o,           o}},
  {TDbObject::dboException,     {"exception", "EXCEPTION", "EXCEPTION",         "EXCEPTION",         "RDB$EXCEPTIONS",  "RDB$EXCEPTION_NAME",  o,           o,           o,              o,           o}},
  {TDbObject::dboIndex,         {"index",     "INDEX",     "INDEX",             "INDEX",             "RDB$INDICES",     "RDB$INDEX_NAME",      "INDEX",     "INDEX",     o,              "INDEX",     o}},
  {TDbObject::dboFunction,      {"udf",       "FUNCTION",  "EXTERNAL FUNCTION", "EXTERNAL FUNCTION", "RDB$FUNCTIONS",   "RDB$FUNCTION_NAME",   o,           o,           o,              o,           o}},
  {TDbObject::dboGenerator,     {"generator", "GENERATOR", "GENERATOR",         "GENERATOR",         "RDB$GENERATORS",  "RDB$GENERATOR_NAME",  "SEQUENCE",  "SEQUENCE",  o,              "SEQUENCE",  o}},
  {TDbObject::dboRole,          {"role",      "ROLE",      "ROLE",              "ROLE",              "RDB$ROLES",       "RDB$ROLE_NAME",       "ROLE",      "ROLE",      o,              o,           o}},
  {TDbObject::dboCollation,     {"collation", o,           "COLLATION",         "COLLATION",         o,                 o,                     o,           o,           o,              o,           o}},
  {TDbObject::dboPackage,       {o,           o,           "PACKAGE",           o,                   "RDB$PACKAGES",    "RDB$PACKAGE_NAME",    "PACKAGE",   "PACKAGE",   o,              o,           o}},
  {TDbObject::dboEvent,         {"event",     o,           o,                   o,                   o,                 o,                     o,           o,           o,              o,           o}},
  {TDbObject::dboGrant,         {"grant",     o,           o,                   o,                   o,                 o,                     o,           o,           o,              o,           o}},
  {TDbObject::dboConstraint,    {"constraint", o,          o,                   o,                   o,                 o,                     o,           o,           o,              o,           o}},
  {TDbObject::dboSchema,        {o,           o,           o,                   o,                   o,                 o,                     o,           o,           o,              "SCHEMA",    "SCHEMA"}},
  {TDbObject::dboOperator,      {o,           o,           o,                   o,                   o,                 o,                     o,           o,           o,              o,           "OPERATOR"}},
  {TDbObject::dboOperatorClass, {o,           o,           o,                   o,                   o,                 o,                     o,           o,           o,              o,           "OPERATOR CLASS"}},
};
// clang-format on

}  // namespace

// The table is scanned linearly. A kind without a row, or with a null cell, returns nullptr, which
// the description writers take as "no statement for this kind".
const char* TDbObj::KindWord(TKindWordUse use) const {
  const TDbObject kind = GetKind();
  for (const TKindWords& row : kKindWords)
    if (row.kind == kind) return row.words[static_cast<std::size_t>(use)];
  return nullptr;
}

// ------------------------------------------------- Description statements

std::string TDbObj::InterBaseDescriptionSQL() {
  const std::string& desc = GetDescription();
  const std::string qsDesc = QuotedStr(desc);
  const std::string crlf(CRLF);
  using U = TKindWordUse;
  const TIBServerOptions* ib = GetServerOptions();
  // The 2020 form names procedures PROCEDURE, functions included.
  const char* alterWord = KindWord(U::kwIBAlterDescription);
  // When the server version supports ALTER DESCRIPTION and the kind has a word for it, that form
  // is used whatever the update mode says.
  if (ib && IBCaps(ib->SQLServerVersion).alterDescription && alterWord)
    return std::string("ALTER DESCRIPTION FOR ") + alterWord + " " + QuoteName(name_) + " SET" +
           crlf + qsDesc;
  switch (GetUpdateDescriptionMode()) {
    // Example for a table named T: UPDATE RDB$RELATIONS SET RDB$DESCRIPTION = '...' WHERE
    // RDB$RELATION_NAME = 'T'. The name is quoted as a string literal here, not as an identifier,
    // because it is compared as a column value. A kind with no catalog table gets a comment
    // instead.
    case TUpdateDescriptionType::udSysTables: {
      const char* sysTable = KindWord(U::kwIBSysTable);
      if (!sysTable) return MakeComment(desc);
      return std::string("UPDATE ") + sysTable + " SET RDB$DESCRIPTION = \r\n" + qsDesc + crlf +
             "WHERE " + KindWord(U::kwIBSysKey) + " = " + QuotedStr(name_);
    }
    case TUpdateDescriptionType::udDescribe: {
      const char* word = KindWord(U::kwIBDescribe);
      // A kind with no DESCRIBE word writes nothing.
      if (!word) return {};
      return std::string("DESCRIBE ") + word + " " + QuoteName(name_) + crlf + qsDesc;
    }
    case TUpdateDescriptionType::udComment: {
      const char* word = KindWord(U::kwIBComment);
      // A kind with no COMMENT ON word writes nothing.
      if (!word) return {};
      return std::string("COMMENT ON ") + word + " " + QuoteName(name_) + " IS" + crlf + qsDesc;
    }
  }
  // This is reached only for a mode value outside the three cases.
  return {};
}

std::string TDbObj::ASADescriptionSQL() {
  const char* word = KindWord(TKindWordUse::kwASAComment);
  if (!word) return {};
  return std::string("COMMENT ON ") + word + " " + QuoteName(name_) + " IS" + std::string(CRLF) +
         QuotedStr(GetDescription());
}

std::string TDbObj::MySQLDescriptionSQL() {
  if (GetKind() != TDbObject::dboTable) return {};
  // Only tables get a MySQL comment. The literal is quoted by QuoteStringLiteral according to the
  // server type.
  return "ALTER TABLE " + QuoteName(name_) +
         " COMMENT = " + QuoteStringLiteral(GetDescription(), GetServerType());
}

std::string TDbObj::OracleDescriptionSQL() {
  // Oracle stores comments on tables, views (named as tables) and columns;
  // COMMENT ON INDEX, SEQUENCE, PROCEDURE, TRIGGER ... would be refused.
  if (!IsKind(this, TDbObject::dboTable) && !IsKind(this, TDbObject::dboView)) return {};
  // GetQualifiedName adds the schema when the dialect traits call for it. Views are named as
  // tables here.
  return "COMMENT ON TABLE " + GetQualifiedName() + " IS" + std::string(CRLF) +
         QuotedStr(GetDescription());
}

// A schema is its own level 0. Other kinds with a level-1 word sit under their parent schema.
// Example: table T in schema dbo gives level 0 SCHEMA dbo and level 1 TABLE T. Kinds with neither
// leave every level unset.
void TDbObj::MSSQLPropertyLevels(TPropertyLevel (&levels)[3]) {
  if (GetKind() == TDbObject::dboSchema) {
    levels[0].Assign("SCHEMA", name_);
  } else if (const char* word = KindWord(TKindWordUse::kwMSSQLLevel1)) {
    levels[0].Assign("SCHEMA", parentName_);
    levels[1].Assign(word, name_);
  }
}

std::string TDbObj::MSSQLDescriptionSQL() {
  if (!owner_) return {};
  const TMSSQLServerOptions& ms = owner_->MSSQLServerOptions;
  // Server versions without description support write nothing.
  if (!MSSQLCaps(ms.SQLServerVersion).descriptions) return {};
  TPropertyLevel l[3];
  MSSQLPropertyLevels(l);
  // An unset level 0 means this kind has no extended property.
  if (!l[0].Set) return {};

  // Compatibility levels 1 to 90 call the dbo procedure, any other level the sys one. Example: 80
  // gives dbo, while 100 or 0 give sys.
  const std::int32_t level = ms.MSSQLDatabaseOptions.CompatibilityLevel;
  std::string s = (level >= 1 && level <= 90) ? "exec dbo.sp_addextendedproperty "
                                              : "exec sys.sp_addextendedproperty ";
  // The N prefix makes each argument a Unicode literal; levels 1 and 2 are appended only when set.
  s += "@name=N" + QuotedStr("MS_Description") + ", @value=N" + QuotedStr(GetDescription()) +
       ", @level0type=N" + QuotedStr(l[0].Type) + ", @level0name=N" + QuotedStr(l[0].Name);
  if (l[1].Set)
    s += ", @level1type=N" + QuotedStr(l[1].Type) + ", @level1name=N" + QuotedStr(l[1].Name);
  if (l[2].Set)
    s += ", @level2type=N" + QuotedStr(l[2].Type) + ", @level2name=N" + QuotedStr(l[2].Name);
  return s;
}

// An empty schema gives no prefix at all, so no leading dot is written.
std::string TDbObj::SchemaPrefix(const std::string& schema) {
  return schema.empty() ? std::string() : QuoteName(schema) + ".";
}

// word and target are filled only when the kind has a PostgreSQL COMMENT word. The signature text
// is appended to the qualified name.
bool TDbObj::PGCommentTarget(std::string& word, std::string& target) {
  const char* kind = KindWord(TKindWordUse::kwPGComment);
  if (!kind) return false;
  word = kind;
  target = GetQualifiedName() + GetSignatureText();
  return true;
}

std::string TDbObj::PGDescriptionSQL() {
  std::string word, target;
  if (!PGCommentTarget(word, target)) return {};
  return "COMMENT ON " + word + " " + target + " IS " +
         QuoteStringLiteral(GetDescription(), GetServerType());
}

std::string TDbObj::GetDescriptionSQL() {
  // Suppressed objects, and filters without descriptions, write nothing; the rest dispatch by
  // script dialect.
  if (Suppressed || !GetObjFilter().Contains(TCmpObjType::coDescription)) return {};
  switch (ScriptDialect(GetServerType())) {
    case SD::sdInterBase: return InterBaseDescriptionSQL();
    case SD::sdASA: return ASADescriptionSQL();
    case SD::sdMySQL: return MySQLDescriptionSQL();
    case SD::sdOracle: return OracleDescriptionSQL();
    case SD::sdMSSQL: return MSSQLDescriptionSQL();
    case SD::sdPostgreSQL: return PGDescriptionSQL();
    case SD::sdGeneric:
    case SD::sdDB2:
    case SD::sdASE: return {};
  }
  return {};
}

// --------------------------------------------------- Dependency-ordered walk

void TDbObj::Select() { SetSelected(true); }

void TDbObj::Deselect() { SetSelected(false); }

// Every selected user is dropped before this object. With activeOnly set, users reached through
// inactive edges are skipped.
TWalk TDbObj::DropPresentUsers(bool activeOnly) {
  // The list is re-read on every step: a user's own walk may change edges
  // of this object.
  for (int i = 0; i < UsedBy().Count(); ++i) {
    TDependObj* e = UsedBy().Object(i);
    if (!e || !e->Target || e->Target == this || !e->Target->GetSelected()) continue;
    if (activeOnly && !e->Active) continue;
    // The user's walk may recurse back to this object. Its walking_ guard stops the loop there.
    co_await e->Target->WriteDropWalk();
  }
}

// The synchronous forms run the matching coroutine walk to its end through RunWalk.
void TDbObj::WriteCreate() { RunWalk(WriteCreateWalk()); }

void TDbObj::WriteDrop() { RunWalk(WriteDropWalk()); }

void TDbObj::DoBeforeCreate() { RunWalk(DoBeforeCreateWalk()); }

void TDbObj::DoBeforeDrop() { RunWalk(DoBeforeDropWalk()); }

// Before a drop, all selected users are dropped, inactive edges included.
TWalk TDbObj::DoBeforeDropWalk() { co_await DropPresentUsers(/*activeOnly=*/false); }

TWalk TDbObj::WriteDropWalk() {
  // Unselected objects, and one already on the walk, return at once; the walking_ test is what
  // ends dependency cycles.
  if (!GetSelected() || walking_) co_return;
  // The guard resets walking_ on every exit, co_return included.
  TScopedValue<bool> guard(walking_, true);
  const bool isTable = GetKind() == TDbObject::dboTable;
  // A table or generator stays when the comparison's source set holds an object with the same key
  // name.
  if (isTable || ObjType == TDbObject::dboGenerator) {
    // Left alone when the source of the comparison holds it as well.
    TCustomObjs* src = owner_ ? owner_->GetSourceObjs() : nullptr;
    if (src) {
      const bool held = isTable ? src->Tables.FindObject(GetKeyName()) != nullptr
                                : src->Generators.FindObject(GetKeyName()) != nullptr;
      if (held) co_return;
    }
  }
  co_await DoBeforeDropWalk();
  // Selection is checked again after the users' drops, and only a still-selected object writes its
  // drop statement.
  if (GetSelected()) {
    DeselectColumns();
    std::string name = name_;
    // An unnamed constraint uses its SystemName as the statement name.
    if (name.empty() && GetKind() == TDbObject::dboConstraint) name = SystemName;
    if (TScriptWriter* w = GetScriptWriter())
      w->AddStatement(GetDropSQL(), kStmtObject, name, ObjType, kActionDrop, HolderTableName(), 0);
    SetSelected(false);
  }
  Deselect();
}

TWalk TDbObj::DoBeforeCreateWalk() {
  // Edges to this object's own holder are disabled first, so creating it never descends into the
  // object that holds it.
  if (TDbObj* holder = HolderObj())
    for (auto& e : DependsOn())
      if (e.Value && e.Value->Target == holder) e.Value->Active = false;

  // Count() is read again on each step, because a descent may change these edges.
  for (int i = 0; i < DependsOn().Count(); ++i) {
    TDependObj* e = DependsOn().Object(i);
    // Only active edges to other unselected objects are followed; a selected target counts as
    // already written.
    if (!e || !e->Active || !e->Target || e->Target == this || e->Target->GetSelected()) continue;
    TDbObj* target = e->Target;
    // Served before descending, so that a cycle of edges ends.
    e->Active = false;
    if (TDbObj* holder = target->HolderObj()) {
      // A table's own column.
      if (holder == this && GetKind() == TDbObject::dboTable) continue;
      // A column comes with its table.
      if (holder->GetKind() == TDbObject::dboTable && !holder->GetSelected()) target = holder;
    } else if (target->ServesUserWithStub(*this)) {
      // A stub body is enough to let this object be created; the target's
      // own body comes later.
      if (TScriptWriter* w = GetScriptWriter())
        w->AddStatement(target->GetStubSQL(), target->StatementKind(), target->GetName(),
                        target->GetKind(), kActionEmptyBody, {}, 0);
      target->SetBodyEmptied(true);
      target->SetSelected(true);
      continue;
    }
    // Any other target is created first, recursively, before this object.
    co_await target->WriteCreateWalk();
  }
}

TWalk TDbObj::WriteCreateWalk() {
  // A re-entered object returns at once; here the dependency cycle ends.
  if (walking_) co_return;
  TScopedValue<bool> guard(walking_, true);
  co_await DoBeforeCreateWalk();
  TScriptWriter* w = GetScriptWriter();
  // Writers that track the schema get this object's schema before its statement.
  if (w && DialectTraits(GetServerType()).writerTracksSchema) w->SetCurrentSchema(parentName_);
  // A routine or trigger that went out with a stub body (to break a cycle,
  // or emptied for a drop) still owes its own body: it comes now, as ALTER.
  if (!GetSelected() || BodyOwed()) {
    const bool present = GetSelected();
    const int kind = StatementKind();
    // A trigger disables the edges of its users, so they are not walked through it again.
    if (kind == kStmtTrigger)
      for (auto& e : UsedBy())
        if (e.Value) e.Value->Active = false;
    // Object statements carry the qualified name; other kinds carry the plain name.
    const std::string name = kind != kStmtObject ? name_ : GetQualifiedName();
    std::string text;
    // An unselected object writes its full create script. A selected one writes its ALTER text, or
    // nothing when suppressed.
    if (!present) text = GetScriptSQL();
    else if (!Suppressed) text = GetAlterSQL();
    if (w)
      w->AddStatement(text, kind, name, ObjType, present ? kActionAlter : kActionCreate,
                      HolderTableName(), 0);
    // The object now counts as present and no longer owes a body.
    SetSelected(true);
    SetBodyEmptied(false);
    // Descriptions go with the statement they describe, only when the
    // object is written here.
    if (w && GetObjFilter().Contains(TCmpObjType::coDescription)) {
      if (!GetDescription().empty()) w->AddDescription(*this);
      std::vector<TDbObj*> params;
      GetDescribedParams(params);
      for (TDbObj* p : params)
        if (!p->GetDescription().empty()) w->AddDescription(*p);
    }
  }
  // The object is selected even when nothing was written, so later walks treat it as present.
  Select();
}

// -------------------------------------------------------------- TDependObj

TDependObj::TDependObj(TCustomObjs* owner) : TDbObj(owner) { ObjType = TDbObject::dboDepend; }

// ------------------------------------------------ the pooled classes' blocks

namespace {
// Constant-initialised: no constructor runs before main, and the pools are
// there for objects freed at any time.
constinit TBlockPool edgePool(sizeof(TDependObj));
// Edges and field data come from fixed-size block pools, each sized for its class.
constinit TBlockPool fieldPool(sizeof(TFldData));
}  // namespace

// The sized delete passes the size back, so the block returns to the pool it came from.
void* TDependObj::operator new(std::size_t size) { return edgePool.Allocate(size); }
void TDependObj::operator delete(void* p, std::size_t size) noexcept { edgePool.Free(p, size); }
void* TFldData::operator new(std::size_t size) { return fieldPool.Allocate(size); }
void TFldData::operator delete(void* p, std::size_t size) noexcept { fieldPool.Free(p, size); }

// The field name is shown first if set, then the "(+/-)" mark of a changed edge, then the target's
// display name, and finally the edge's own name.
std::string TDependObj::GetDisplayName() {
  if (!FieldName.empty()) return GetName() + " (field: " + FieldName + ")";
  if (Changed) return "(+/-) " + GetName();
  return Target ? Target->GetDisplayName() : GetName();
}

}  // namespace qor
