// The SQL scanner additions (comments, terminator, "||"), name resolution
// against the target collection and the dependency linking after parsing.
#include "parsers/qorSQLParser.h"

#include "model/qorClasses.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Rol.h"
#include "model/qorComp_Rul.h"
#include "model/qorComp_Def.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Udf.h"
#include "model/qorComp_Viw.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Exc.h"
#include "model/qorComp_Gnr.h"
#include "model/qorComp_Trg.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

#include <functional>
#include <map>

namespace qor {

namespace {

// Kinds outside 0..255 count as absent, so the set is only tested with an index inside that range.
bool InKinds(const TKindSet& kinds, TTokenKind k) {
  return k >= 0 && k < 256 && kinds.test(static_cast<std::size_t>(k));
}

// Column lists compare as their texts: the names in order.
bool SameColumnList(const TFieldList& a, const TFieldList& b) {
  // The count check comes first, and the loop then compares position by position, so order
  // matters: (A,B) against (B,A) is false, and (A,B) against (A,B,C) stops at the counts.
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a.Name(i) != b.Name(i)) return false;
  return true;
}

}  // namespace

TCustomSQLParser::TCustomSQLParser(TExtractorHost* owner, TDatabaseType serverType)
    : TCustomParser(owner, serverType) {
  // "--" and "/*" comments.
  WhiteStarts.Include('-').Include('/');
}

TCustomSQLParser::~TCustomSQLParser() = default;

// Replacing scratch_ destroys the previous column, so a reference returned earlier is only good
// until a call made under a different collection.
TFldData& TCustomSQLParser::ScratchColumn() {
  // Re-made when the target collection changed, so that the type parsed
  // into it reads the options of the collection being filled.
  if (!scratch_ || scratch_->Owner() != Objs())
    scratch_ = std::make_unique<TFldData>(Objs(), nullptr);
  return *scratch_;
}

// The nested parser reports into this one and shares its error, line-log and warning callbacks, so
// its messages reach the same handlers. Progress is switched off for it.
void TCustomSQLParser::PrepareNested(TCustomSQLParser& nested) {
  nested.ReportInto(this);
  nested.OnErrorMessage = OnErrorMessage;
  nested.OnLogNextLine = OnLogNextLine;
  nested.OnWarning = OnWarning;
  nested.ShowProgress = false;
}

// ---- Scanning

bool TCustomSQLParser::ScanToken() {
  // Recorded before any branch, so TextFrom can treat the start of the following token as the end
  // of a span.
  scan_.TokenStart = CurIndex();
  // The terminator comes first, so that "^" or "GO" is never read as
  // punctuation or a name.
  if (CheckTerminator()) return true;
  // Both characters are consumed as one concatenation token. A single "|" falls through to the
  // base scanner.
  if (scan_.Cur == '|' && PeekChar() == '|') {
    NextChar();
    NextChar();
    scan_.Kind = tk::Concat;
    return true;
  }
  return TCustomParser::ScanToken();
}

bool TCustomSQLParser::SkipWhite() {
  if (!AtEnd() &&
      ((scan_.Cur == '-' && PeekChar() == '-') || (scan_.Cur == '/' && PeekChar() == '*')))
    return SkipComment();
  return TCustomParser::SkipWhite();
}

bool TCustomSQLParser::SkipComment() {
  // Cleared first, so after a false return it is empty. Otherwise it holds the comment body
  // without its delimiters.
  LastCommentText.clear();
  if (AtEnd()) return false;
  const std::string& src = Source();
  const std::size_t at = CurIndex();
  if (scan_.Cur == '/' && PeekChar() == '*') {
    // Taken before advancing, so the error names where the comment opened, not where the source
    // ended.
    const std::int32_t line = GetLine(), col = GetColumn();
    const std::size_t start = at + 2;
    const std::size_t close = src.find("*/", start);
    // Assigned, not replaced, so the buffer is kept from comment to comment.
    if (close == std::string::npos) {
      // An unterminated comment takes all the remaining text and moves the scanner to the end. The
      // error is then reported, yet the method still returns true.
      LastCommentText.assign(src, start);
      AdvanceTo(src.size());
      ScanError("Unterminated comment (opened at line " + IntToStr(line) + ", column " +
                IntToStr(col) + ").");
    } else {
      LastCommentText.assign(src, start, close - start);
      AdvanceTo(close + 2);
    }
  } else if (scan_.Cur == '-' && PeekChar() == '-') {
    const std::size_t start = at + 2;
    // The newline itself is left in place for the ordinary whitespace skip. A "--" comment on the
    // last line runs to the end of the source.
    std::size_t lf = src.find('\n', start);
    if (lf == std::string::npos) lf = src.size();
    LastCommentText.assign(src, start, lf - start);
    AdvanceTo(lf);
  } else {
    // Reached only when the current characters start no comment; SkipWhite never calls it in that
    // case.
    return false;
  }
  if (Trace.Contains(TParserTrace::trComments)) DoLog("Comment: " + LastCommentText);
  return true;
}

void TCustomSQLParser::SkipTo(const TKindSet& kinds) {
  // If the current token is already in the set, nothing moves. Otherwise at least one token is
  // read, and the loop also stops at end of file, so callers must check which case ended it.
  if (InKinds(kinds, TokenKind())) return;
  do {
    NextToken();
  } while (TokenKind() != tk::EOFKind && !InKinds(kinds, TokenKind()));
}

std::string TCustomSQLParser::TextFrom(std::size_t start) {
  const std::size_t end = TokenStart();
  // The span runs from start up to the beginning of the current token and is passed through
  // TrimCtl. An empty string is returned when that token begins at or before start.
  return end > start ? TrimCtl(GetText(start, end - start)) : std::string();
}

// The current character is appended first, then the source is checked at ReadPos for the start of
// any stop. The stops are compared against the upper-cased source, so they must be given in upper
// case. A stop is detected but not consumed: for stop "END" in "a end", the text is "a " and the
// scanner sits on the "e". Without a match, everything to the end is collected and false is
// returned.
bool TCustomSQLParser::ReadUntil(std::string& text, std::span<const std::string_view> stops) {
  text.clear();
  const std::string& src = Source();
  while (!AtEnd()) {
    text += scan_.Cur;
    const std::size_t m = ReadPos();
    bool matched = false;
    for (std::string_view stop : stops) {
      // Empty stops, and stops that would run past the end of the source, are never matched.
      if (stop.empty() || m + stop.size() > src.size()) continue;
      // The quick rejection applies only when both characters are ASCII; anything else goes to the
      // full locale comparison.
      const char first = src[m];
      // Cheap test of the first character before the locale upper-casing.
      if (static_cast<unsigned char>(stop[0]) < 128 && static_cast<unsigned char>(first) < 128 &&
          UpperAsciiChar(first) != stop[0])
        continue;
      if (UpperLocale(std::string_view(src).substr(m, stop.size())) != stop) continue;
      // CR LF "/" followed by "*" is a comment that begins a line.
      if (stop == "\r\n/" && m + 3 < src.size() && src[m + 3] == '*') continue;
      matched = true;
      break;
    }
    NextChar();
    if (matched) return true;
  }
  return false;
}

// ---- Names

std::string TCustomSQLParser::QualifyName(std::string_view name, std::string_view owner,
                                          bool useDefault) const {
  // A given owner always wins, and the dialect default is applied only when the owner is empty and
  // useDefault is set. For example, "T" with no owner gives "dbo.T" for MSSQL and plain "T" for
  // Oracle.
  std::string o(owner);
  if (o.empty() && useDefault) {
    using SD = TScriptDialect;
    switch (ScriptDialect(GetServerType())) {
      case SD::sdMSSQL:
      case SD::sdASE: o = "dbo"; break;
      case SD::sdASA: o = "DBA"; break;
      case SD::sdPostgreSQL: o = "public"; break;
      case SD::sdGeneric:
      case SD::sdInterBase:
      case SD::sdMySQL:
      case SD::sdOracle:
      case SD::sdDB2: break;
    }
  }
  return o.empty() ? std::string(name) : o + "." + std::string(name);
}

std::string TCustomSQLParser::FormatName(std::string_view name) { return std::string(name); }

// ---- Dependencies

std::size_t TCustomSQLParser::TLinkKeyHash::operator()(const TLinkKey& k) const {
  // From, To and Column are combined with a factor of 31 at each step, so two keys differing only
  // in column still hash apart in most cases.
  const std::size_t h = std::hash<const void*>()(k.From) * 31 + std::hash<const void*>()(k.To);
  return h * 31 + std::hash<std::string>()(k.Column);
}

// The three sets start empty for each memory session. From here until EndLinkMemory,
// LinkDependency drops exact repeats through said_.
void TCustomSQLParser::BeginLinkMemory() {
  said_.clear();
  edges_.clear();
  seeded_.clear();
  linkMemory_ = true;
}

void TCustomSQLParser::EndLinkMemory() {
  said_.clear();
  edges_.clear();
  seeded_.clear();
  linkMemory_ = false;
}

// Returning false sends LinkDependency to its plain scan; that happens only for a column reference
// into an object that is not a table, view or procedure. A table or view column that does not
// exist leaves to null, so no pair is added, but true is still returned.
bool TCustomSQLParser::LinkRemembered(TDbObj* dependent, TDbObj* target, std::string_view column) {
  // The edge in the model's own terms: a column of a table or view is an
  // edge to the column object (none when there is no such column), an
  // output column of a procedure is an edge to the procedure.
  TDbObj* to = target;
  if (!column.empty()) {
    switch (target->GetKind()) {
      case TDbObject::dboTable: to = static_cast<TTblData*>(target)->FindField(column); break;
      case TDbObject::dboView: to = static_cast<TViwData*>(target)->FindField(column); break;
      case TDbObject::dboProcedure: break;
      default: return false;  // the model's own rules
    }
  }
  // Only on the first visit of a dependent are its existing DependsOn edges loaded into edges_, so
  // links made before the session are not added again.
  if (seeded_.insert(dependent).second)
    for (const auto& e : dependent->DependsOn())
      if (e.Value) edges_.insert({dependent, e.Value->Target, e.Value->FieldName});
  // AddDependencyPair runs only when the edge is new to edges_.
  if (to && edges_.insert({dependent, to, {}}).second)
    Objs()->AddDependencyPair(dependent, to, GetLine(), GetColumn());
  return true;
}

void TCustomSQLParser::LinkDependency(TDbObj* dependent, TDbObj* target, std::string_view column) {
  TObjs* objs = Objs();
  // Null arguments make this a no-op, which lets callers pass lookup results straight in, as
  // LinkGrants and LinkUsers do.
  if (!dependent || !target || !objs) return;
  bool done = false;
  if (linkMemory_) {
    // An exact repeat returns at once, which also skips the domain walk below for that repeat.
    if (!said_.insert({dependent, target, std::string(column)}).second) return;
    done = LinkRemembered(dependent, target, column);
  }
  if (!done) {
    // Without link memory, or when LinkRemembered declines, a linear scan of the existing edges
    // stops duplicates of the same target and column.
    bool known = false;
    for (const auto& e : dependent->DependsOn())
      if (e.Value && e.Value->Target == target && e.Value->FieldName == column) {
        known = true;
        break;
      }
    if (!known) objs->AddDependency(dependent, target, GetLine(), GetColumn(), std::string(column));
  }

  // A view reading a table column depends on the domains of the table's
  // domain-typed columns.
  if (column.empty()) return;
  // Only a view reading a column of a table pulls in the table's domains.
  if (dependent->GetKind() != TDbObject::dboView || target->GetKind() != TDbObject::dboTable)
    return;
  auto* table = static_cast<TTblData*>(target);
  // Once per view and table while a body is read.
  if (linkMemory_ && !said_.insert({dependent, target, "\x01domains"}).second) return;
  for (int i = 0; i < table->Fields.Count(); ++i) {
    TFldData* f = table->Fields.Object(i);
    if (!f || f->DomainName.empty()) continue;
    // The recursive call passes an empty column, so it returns before reaching this loop again;
    // the recursion is one level deep.
    if (TDmnData* d = objs->FindDomain(f->DomainName)) LinkDependency(dependent, d, {});
  }
}

void TCustomSQLParser::LinkDepend(TDbObj* dependent, std::string_view name, TDbObjectSet kinds) {
  TObjs* objs = Objs();
  if (!objs || !dependent) return;
  // On InterBase, names whose first four characters upper-case to "RDB$" are never linked.
  if (GetServerType() == TDatabaseType::dbInterBase && name.size() >= 4 &&
      UpperAscii(name.substr(0, 4)) == "RDB$")
    return;
  // An object never resolves a reference to itself; a procedure named like
  // a table still links to the table.
  if (kinds.Contains(dependent->GetObjType()) && dependent->GetName() == name)
    kinds.Exclude(dependent->GetObjType());

  TDbObj* found = nullptr;
  // The lookups run in the order written, and the first hit stops the rest. With kinds {table,
  // view} and both a table and a view named T, the table is linked.
  auto tryKind = [&](TDbObject kind, auto find) {
    if (!found && kinds.Contains(kind)) found = find();
  };
  tryKind(TDbObject::dboTable, [&]() -> TDbObj* { return objs->FindTable(name); });
  tryKind(TDbObject::dboView, [&]() -> TDbObj* { return objs->FindView(name); });
  tryKind(TDbObject::dboProcedure, [&]() -> TDbObj* { return objs->FindProcedure(name); });
  tryKind(TDbObject::dboTrigger, [&]() -> TDbObj* { return objs->FindTrigger(name); });
  tryKind(TDbObject::dboGenerator, [&]() -> TDbObj* { return objs->FindGenerator(name); });
  tryKind(TDbObject::dboIndex, [&]() -> TDbObj* { return objs->FindIndex(name); });
  tryKind(TDbObject::dboException, [&]() -> TDbObj* { return objs->FindException(name); });
  tryKind(TDbObject::dboDomain, [&]() -> TDbObj* { return objs->FindDomain(name); });
  tryKind(TDbObject::dboFunction, [&]() -> TDbObj* { return objs->FindUdf(name); });
  // A rule or default of the name wins over an earlier hit.
  if (kinds.Contains(TDbObject::dboRule))
    if (TRulData* r = objs->Rules.FindObject(name)) found = r;
  if (kinds.Contains(TDbObject::dboDefault))
    if (TDefData* d = objs->Defaults.FindObject(name)) found = d;
  if (found) LinkDependency(dependent, found, {});
}

// Tables are looked up before views, and views before procedures.
TDbObj* TCustomSQLParser::FindRelation(std::string_view name) const {
  TObjs* objs = Objs();
  if (!objs) return nullptr;
  if (TDbObj* t = objs->FindTable(name)) return t;
  if (TDbObj* v = objs->FindView(name)) return v;
  return objs->FindProcedure(name);
}

// Scopes are searched from the innermost outward. Within each scope, aliases are tried before bare
// relation names. Aliases[i] is taken to name Relations[i], so the two lists must stay
// index-aligned.
TDbObj* TCustomSQLParser::ResolveAlias(std::string_view relation) const {
  auto* self = const_cast<TCustomSQLParser*>(this);
  for (int level = self->ScopeCount() - 1; level >= 0; --level) {
    const TParseContext& sc = self->Scope(level);
    for (std::size_t i = 0; i < sc.Aliases.size(); ++i)
      if (!sc.Aliases[i].empty() && SameText(sc.Aliases[i], relation))
        return FindRelation(sc.Relations[i]);
    for (const std::string& r : sc.Relations)
      if (SameText(r, relation)) return FindRelation(r);
  }
  return nullptr;
}

bool TCustomSQLParser::RelationHasColumn(TDbObj* relation, std::string_view column) {
  if (!relation) return false;
  switch (relation->GetKind()) {
    case TDbObject::dboTable: return static_cast<TTblData*>(relation)->FindField(column) != nullptr;
    case TDbObject::dboView: return static_cast<TViwData*>(relation)->FindField(column) != nullptr;
    case TDbObject::dboProcedure:
      // For a procedure, the column is looked for among its output parameters.
      return static_cast<TPrcData*>(relation)->OutParams.FindObject(column) != nullptr;
    default: return false;
  }
}

void TCustomSQLParser::AddColumnRef(TDbObj* dependent, std::string_view relation,
                                    std::string_view column) {
  if (!Objs()) return;
  TParseContext* top = TopScope();
  // With no scope, or an active scope that has no relations, the name can only be a generator
  // reference, unless it is a local name.
  if (!top || (top->Active && top->Relations.empty())) {
    if (LocalNames.IndexOf(column) < 0) LinkDepend(dependent, column, {TDbObject::dboGenerator});
    return;
  }
  // An inactive scope records nothing.
  if (!top->Active || column.empty()) return;
  if (column != "*") {
    if (!relation.empty()) {
      // A qualified column is linked to whatever the alias resolves to, without first checking
      // that the column exists.
      if (TDbObj* r = ResolveAlias(relation)) LinkDependency(dependent, r, column);
      return;
    }
    // An unqualified column goes to the first relation, innermost scope first, that actually has
    // the column; if none has it, nothing is linked.
    for (int level = ScopeCount() - 1; level >= 0; --level)
      for (const std::string& name : Scope(level).Relations) {
        TDbObj* r = FindRelation(name);
        if (r && RelationHasColumn(r, column)) {
          LinkDependency(dependent, r, column);
          return;
        }
      }
    return;
  }
  if (!relation.empty()) {
    if (TDbObj* r = ResolveAlias(relation)) LinkDependency(dependent, r, {});
    return;
  }
  // An unqualified "*" links every relation of the innermost scope, with no column.
  for (const std::string& name : top->Relations)
    if (TDbObj* r = FindRelation(name)) LinkDependency(dependent, r, {});
}

// ---- Scripts and linking after parsing

void TCustomSQLParser::ParseScript(const std::vector<std::string>& lines, TObjs* collection) {
  // Start from the collection's own values, so that what the script does
  // not set (no CONNECT, no CREATE DATABASE) is kept rather than reset.
  if (collection) ConnectionOptions.Assign(collection->ConnectionOptions);
  TCustomParser::ParseScript(lines, collection);
  // Copied back after parsing, so the collection ends with any options the script set.
  if (collection) collection->ConnectionOptions.Assign(ConnectionOptions);
}

std::string TCustomSQLParser::TableKey(std::string_view table, std::string_view schema,
                                       std::string_view ownerQualifier) const {
  using SD = TScriptDialect;
  // For example, ("EMP","HR","DBA") gives "HR.EMP" for Oracle, "DBA.EMP" for ASA and plain "EMP"
  // for MySQL.
  switch (ScriptDialect(GetServerType())) {
    case SD::sdOracle:
    case SD::sdMSSQL:
    case SD::sdPostgreSQL:
      if (!schema.empty()) return std::string(schema) + "." + std::string(table);
      break;
    case SD::sdASA:
      if (!ownerQualifier.empty()) return std::string(ownerQualifier) + "." + std::string(table);
      break;
    case SD::sdGeneric:
    case SD::sdInterBase:
    case SD::sdMySQL:
    case SD::sdDB2:
    case SD::sdASE: break;
  }
  return std::string(table);
}

void TCustomSQLParser::AfterParse() {
  TObjs* objs = Objs();
  // The Link* methods below use Objs() without checking it, so they rely on this guard.
  if (!objs) return;
  objs->RekeyGrants();
  TCustomParser::AfterParse();
  LinkIndices();
  LinkConstraints();
  LinkForeignKeyTargets();
  LinkGrants();
  LinkUsers();
}

// Each index is linked to its table, then once per listed column that the table has. Indices whose
// table is not found are skipped entirely.
void TCustomSQLParser::LinkIndices() {
  TObjs* objs = Objs();
  for (int i = 0; i < objs->Indices.Count(); ++i) {
    TIdxData* idx = objs->Indices.Object(i);
    TTblData* tbl =
        objs->FindTable(TableKey(idx->TableName, idx->GetParentName(), idx->OwnerQualifier));
    if (!tbl) continue;
    LinkDependency(idx, tbl, {});
    for (int c = 0; c < idx->Columns.Count(); ++c)
      if (tbl->FindField(idx->Columns.Name(c))) LinkDependency(idx, tbl, idx->Columns.Name(c));
  }
}

void TCustomSQLParser::LinkConstraints() {
  TObjs* objs = Objs();
  for (int i = 0; i < objs->Constraints.Count(); ++i) {
    TCtrData* ctr = objs->Constraints.Object(i);
    if (TTblData* tbl = objs->FindTable(
            TableKey(ctr->GetTableName(), ctr->GetParentName(), ctr->OwnerQualifier))) {
      LinkDependency(ctr, tbl, {});
      for (int c = 0; c < ctr->Columns.Count(); ++c)
        if (tbl->FindField(ctr->Columns.Name(c))) LinkDependency(ctr, tbl, ctr->Columns.Name(c));
    }
    // The own-table lookup can fail without stopping the reference-side links below.
    const std::uint8_t type = ctr->GetConstraintType();
    if (type != ct::ForeignKey && type != ct::References) continue;
    // An empty reference schema or owner falls back to the constraint's own. For example, an
    // Oracle foreign key in schema HR referencing DEPT resolves through "HR.DEPT".
    const std::string& refSchema =
        ctr->GetRefSchema().empty() ? ctr->GetParentName() : ctr->GetRefSchema();
    const std::string& refOwner = ctr->RefOwner.empty() ? ctr->OwnerQualifier : ctr->RefOwner;
    TTblData* ref = objs->FindTable(TableKey(ctr->GetRefTableName(), refSchema, refOwner));
    if (!ref) continue;
    LinkDependency(ctr, ref, {});
    for (int c = 0; c < ctr->RefColumns.Count(); ++c)
      if (ref->FindField(ctr->RefColumns.Name(c)))
        LinkDependency(ctr, ref, ctr->RefColumns.Name(c));
  }
}

void TCustomSQLParser::LinkForeignKeyTargets() {
  TObjs* objs = Objs();
  // The primary and unique keys by table, in list order, so each foreign
  // key looks at its referenced table's keys only.
  std::map<std::string, std::vector<TCtrData*>> keys;
  // The map is keyed by the plain table name, so a foreign key only ever looks at keys whose table
  // name equals its reference table name.
  for (int j = 0; j < objs->Constraints.Count(); ++j) {
    TCtrData* key = objs->Constraints.Object(j);
    const std::uint8_t t = key->GetConstraintType();
    if (t == ct::PrimaryKey || t == ct::Unique) keys[key->GetTableName()].push_back(key);
  }
  for (int i = 0; i < objs->Constraints.Count(); ++i) {
    TCtrData* fk = objs->Constraints.Object(i);
    if (fk->GetConstraintType() != ct::ForeignKey) continue;
    // Only ct::ForeignKey constraints are matched here. For example, with a primary key on
    // DEPT(ID) and a unique key on DEPT(CODE), a foreign key referencing DEPT(ID) links to the
    // primary key alone.
    const auto it = keys.find(fk->GetRefTableName());
    if (it == keys.end()) continue;
    for (TCtrData* key : it->second)
      if (SameColumnList(key->Columns, fk->RefColumns)) LinkDependency(fk, key, {});
  }
}

void TCustomSQLParser::LinkGrants() {
  TObjs* objs = Objs();
  auto find = [objs](TDbObject kind, const std::string& name, bool tables) -> TDbObj* {
    switch (kind) {
      case TDbObject::dboRole: return objs->FindRole(name);
      case TDbObject::dboUser: return objs->FindUser(name);
      case TDbObject::dboView: return objs->FindView(name);
      case TDbObject::dboTable: return tables ? objs->FindTable(name) : nullptr;
      case TDbObject::dboProcedure: return objs->FindProcedure(name);
      case TDbObject::dboTrigger: return objs->FindTrigger(name);
      default: return nullptr;
    }
  };
  for (int i = 0; i < objs->Grants.Count(); ++i) {
    TGntData* g = objs->Grants.Object(i);
    // Both lookups may return null, which LinkDependency ignores.
    LinkDependency(g, find(g->ObjectKind, g->ObjectName, /*tables=*/true), {});
    // A table is never a grantee.
    LinkDependency(g, find(g->GranteeKind, g->Grantee, /*tables=*/false), {});
  }
}

void TCustomSQLParser::LinkUsers() {
  TObjs* objs = Objs();
  for (int i = 0; i < objs->Roles.Count(); ++i) {
    TRolData* r = objs->Roles.Object(i);
    // Only roles of user kind are linked, each to the login named by its LoginName. A missing
    // login leaves the role unlinked.
    if (r->RoleKind != rk::User) continue;
    LinkDependency(r, objs->FindLogin(r->LoginName), {});
  }
}

}  // namespace qor
