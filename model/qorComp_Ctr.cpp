// Constraints: construction, the type and its kind code, the table names
// and the list key, the constraint clause of every dialect, ALTER TABLE ADD
// and the drop statements, and the walk overrides.
#include "model/qorComp_Ctr.h"

#include "base/qorDialectTraits.h"
#include "base/qorIBVersions.h"
#include "model/qorComp_Tbl.h"
#include "platform/qorScopedValue.h"
#include "platform/qorStrings.h"

namespace qor {

namespace {

using DB = TDatabaseType;
using SD = TScriptDialect;

// The referential action words; a value outside them has none. InterBase,
// Firebird and MS SQL know no RESTRICT: their NO ACTION is the same rule.
const char* ActionWord(std::uint8_t rule, const TDialectTraits& dt) {
  // Rule 1 takes its word from the dialect traits instead of a literal, so each dialect writes its
  // own form; rule 0 and values above 4 return null, and the caller then writes no ON clause.
  switch (rule) {
    case 1: return dt.restrictAction;
    case 2: return "CASCADE";
    case 3: return "SET DEFAULT";
    case 4: return "SET NULL";
    default: return nullptr;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A signed decimal number, with an exponent or without.
bool IsNumber(std::string_view s) {
  // Digits before and after the point count together, so '5', '.5' and '5.' pass while '-' or '.'
  // alone fail; '-1.5e+3' reads the sign, 1, the point, 5, then e, + and 3, and ends exactly at
  // the size. A leading '+' is not accepted.
  std::size_t i = 0, digits = 0;
  if (i < s.size() && s[i] == '-') ++i;
  for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // An exponent letter needs at least one digit after its optional sign, so '1e' and '1e+' are
    // rejected.
    if (i == s.size() || !IsDigit(s[i])) return false;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  return i == s.size();
}

// One string literal, '' inside it doubled, and nothing after it.
bool IsStringLiteral(std::string_view s) {
  // The scan starts after the opening quote and skips each doubled quote as a pair; the first
  // single quote must be the last character. 'it''s' passes, 'a'b fails at the quote before b, and
  // an unterminated 'abc runs off the end and returns false.
  if (s.size() < 2 || s.front() != '\'') return false;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] != '\'') continue;
    if (i + 1 < s.size() && s[i + 1] == '\'') ++i;
    else return i + 1 == s.size();
  }
  return false;
}

}  // namespace

TCtrData::TCtrData(TCustomObjs* owner) : TDbObj(owner) {
  // ForeignKey is not Default, so HeldBy is not consulted here; constraintType_ ends as ForeignKey
  // while the next line resets the kind.
  SetConstraintType(ct::ForeignKey);
  ObjType = TDbObject::dboConstraint;  // generic until the type is set again
}

TCtrData::~TCtrData() = default;

void TCtrData::SetConstraintType(std::uint8_t value) {
  // The holder is told only when the type becomes Default from another value. It is told before
  // the field changes, and it is not told when the type leaves Default or is set to Default again.
  if (value == ct::Default && constraintType_ != value)
    if (TCustomObjs* held = HeldBy()) held->ConstraintTypeChanged();
  constraintType_ = value;
  switch (value) {
    case ct::PrimaryKey: ObjType = TDbObject::dboPKey; break;
    case ct::Unique: ObjType = TDbObject::dboUnique; break;
    case ct::ForeignKey: ObjType = TDbObject::dboFKey; break;
    case ct::Check: ObjType = TDbObject::dboCheck; break;
    case ct::Default: ObjType = TDbObject::dboDefault; break;
    case ct::References: ObjType = TDbObject::dboReferences; break;
    default: break;  // 4, 6 and others keep the kind
  }
}

std::string TCtrData::CaseFolded(std::string_view value) const {
  // Upper-casing needs three things: traits that ask for it, an owner, and MS SQL compare options
  // that do not mark identifiers case sensitive. Without an owner the value is kept exactly as
  // given.
  const bool fold = DialectTraits(GetServerType()).upperCaseNames && Owner() &&
                    !Owner()->MSSQLServerOptions.MSSQLCompareOptions.CaseSensitiveIdentifiers;
  return fold ? UpperLocale(value) : std::string(value);
}

void TCtrData::SetTableName(std::string_view value) { tableName_ = CaseFolded(value); }

void TCtrData::SetRefTableName(std::string_view value) { refTableName_ = CaseFolded(value); }

void TCtrData::SetRefSchemaName(std::string_view value) { refSchema_ = CaseFolded(value); }

std::string TCtrData::GetDisplayName() {
  // The display name falls back from the user name to the system name, and then to the full ALTER
  // TABLE text.
  if (!GetName().empty()) return GetName();
  if (!SystemName.empty()) return SystemName;
  return GetAddSQL();
}

std::string TCtrData::GetKeyName() {
  // MySQL constraint names, like index names, are unique per table only
  // (the server names every unnamed check CONSTRAINT_1 ...).
  const TDialectTraits& dt = DialectTraits(GetServerType());
  // With per-table names the table is prefixed, so two tables that each have a check named C1 get
  // different keys.
  if (!GetName().empty() && dt.namesPerTable) return tableName_ + "." + TDbObj::GetKeyName();
  if (!GetName().empty()) return TDbObj::GetKeyName();
  // The key of a constraint without name is its own text, which does not
  // change with the table it is written with.
  if (dt.namesPerTable && Repeat > 0) return GetAddSQL() + " #" + IntToStr(Repeat + 1);
  if (!dt.ibOptions) return GetAddSQL();
  // Dialect 1 writes names unquoted, so equal constraints share a key.
  TIBServerOptions* ib = GetServerOptions();
  // The scoped value is aimed at the options' SQL dialect with 1 while the add text is built; with
  // no server options a null target is passed.
  TScopedValue<TIBSQLDialectType> dialect(ib ? &ib->SQLDialect : nullptr, 1);
  return GetAddSQL();
}

void TCtrData::GetSubObjects(std::vector<TDbObj*>& out) {
  // The constraint's own columns come before the referenced ones.
  AppendFields(Columns, out);
  AppendFields(RefColumns, out);
}

std::string TCtrData::ListText(const TFieldList& list) {
  std::string s;
  for (int i = 0; i < list.Count(); ++i) {
    // A separator goes only between names, so an empty list gives an empty string.
    if (i) s += ", ";
    s += QuoteName(list.Name(i));
  }
  return s;
}

std::string TCtrData::GetFieldsText() {
  // MS SQL and MySQL keys keep a descending column's order, MySQL's its
  // prefix length too (before the order); the other dialects take neither
  // in a constraint.
  const TDialectTraits& dt = DialectTraits(GetServerType());
  // Foreign keys, checks and every other type get the plain quoted list, as do all keys in
  // dialects without key column order.
  if (!dt.keyColumnOrder || (constraintType_ != ct::PrimaryKey && constraintType_ != ct::Unique))
    return ListText(Columns);
  std::string s;
  for (int i = 0; i < Columns.Count(); ++i) {
    if (i) s += ", ";
    s += QuoteName(Columns.Name(i));
    const TFldData* f = Columns.Object(i);
    // A column with no field object keeps only its quoted name.
    if (!f) continue;
    // A length of 1 or more is written as a prefix before any DESC, so column A of length 10
    // becomes A(10) DESC; zero or negative lengths add nothing.
    if (dt.prefixLengths && f->Length >= 1) s += "(" + IntToStr(f->Length) + ")";
    // Only SortOrder 2 writes DESC; any other value leaves the default order.
    if (f->SortOrder == 2) s += " DESC";
    if (f->WithoutOverlaps) s += " WITHOUT OVERLAPS";
  }
  return s;
}

std::string TCtrData::MySQLKeyTypeText() const {
  // The leading space lets the clause follow the closing parenthesis of the column list directly.
  if (!DialectTraits(GetServerType()).indexTypeClause || MySQLIndexType.empty() ||
      (constraintType_ != ct::PrimaryKey && constraintType_ != ct::Unique))
    return {};
  return " USING " + MySQLIndexType;
}

std::string TCtrData::GetRefFieldsText() { return ListText(RefColumns); }

std::string TCtrData::TableText() {
  const TDialectTraits& dt = DialectTraits(GetServerType());
  const std::string table = QuoteName(tableName_);
  // An owner qualifier wins over the schema; when the dialect is owner-qualified but the qualifier
  // is empty, the schema check is still tried.
  if (dt.ownerQualified && !OwnerQualifier.empty()) return QuoteName(OwnerQualifier) + "." + table;
  if (dt.schemaQualified && !GetParentName().empty())
    return QuoteName(GetParentName()) + "." + table;
  return table;
}

std::string TCtrData::RefTableText() {
  const TDialectTraits& dt = DialectTraits(GetServerType());
  const std::string table = QuoteName(refTableName_);
  // In owner-qualified dialects the referenced table never takes a schema, only RefOwner when it
  // is set.
  if (dt.ownerQualified) return RefOwner.empty() ? table : QuoteName(RefOwner) + "." + table;
  if (!dt.schemaQualified) return table;
  // The referenced table lives in its own schema when one is given, else in
  // the constraint's.
  const std::string& schema = refSchema_.empty() ? GetParentName() : refSchema_;
  // With refSchema_ empty and parent schema S, table T is written as S.T, so the target is
  // qualified even without its own schema.
  return schema.empty() ? table : QuoteName(schema) + "." + table;
}

std::string TCtrData::IndexClause() {
  // Without an index name no dialect writes a clause.
  if (IndexName.empty()) return {};
  switch (ScriptDialect(GetServerType())) {
    case SD::sdInterBase:
      // InterBase puts the clause on a new line and adds DESC when DescIndex is set; MySQL writes
      // nothing here.
      return (DescIndex ? "\r\nUSING DESC INDEX " : "\r\nUSING INDEX ") + QuoteName(IndexName);
    case SD::sdMySQL: return {};
    case SD::sdGeneric:
    case SD::sdASA:
    case SD::sdOracle:
    case SD::sdMSSQL:
    case SD::sdPostgreSQL:
    case SD::sdDB2:
    // These dialects append the index name unquoted, after one space.
    case SD::sdASE: return " " + IndexName;
  }
  return {};
}

std::string TCtrData::GetConstraintText(bool forColumn) {
  const TDialectTraits& dt = DialectTraits(GetServerType());
  using KC = TKeyClustering;
  std::string s;
  // The prefix ends in a space so the type keyword follows it directly; an unnamed constraint
  // starts with its keyword.
  if (!GetName().empty()) s += "CONSTRAINT " + QuoteName(GetName()) + " ";
  switch (constraintType_) {
    case ct::ForeignKey: {
      s += "FOREIGN KEY ";
      if (dt.foreignKeyRoles && !RoleName.empty()) s += QuoteName(RoleName) + " ";
      s += "(" + GetFieldsText() + ")" + " REFERENCES " + RefTableText();
      // Without referenced columns no list is written after the table.
      if (!RefColumns.Empty()) s += " (" + GetRefFieldsText() + ")";
      if (dt.foreignKeyMatch) {
        // MatchType 1 writes FULL and 2 writes PARTIAL; any other value writes no MATCH clause.
        if (MatchType == 1) s += " MATCH FULL";
        else if (MatchType == 2) s += " MATCH PARTIAL";
      }
      // Databases of on-disk structure 8 and older have no referential actions.
      const std::int32_t ods = Owner() ? Owner()->GetTargetODSVersion() : 0;
      // An ods of 0, from a missing owner or one without a target version, still writes the
      // actions; only dialects with InterBase options at ods 1 through 8 skip them.
      if (!(dt.ibOptions && ods >= 1 && ods <= 8)) {
        if (const char* a = ActionWord(UpdateRule, dt)) s += std::string(" ON UPDATE ") + a;
        if (const char* a = ActionWord(DeleteRule, dt)) s += std::string(" ON DELETE ") + a;
      }
      if (NotForReplication) s += " NOT FOR REPLICATION";
      s += IndexClause();
      if (CheckOnCommit) s += " CHECK ON COMMIT";
      break;
    }
    case ct::Check:
      // NOT FOR REPLICATION sits between CHECK and the condition, so the text is appended directly
      // instead of through CheckClauseSQL.
      if (NotForReplication) s += "CHECK NOT FOR REPLICATION" + LineCommentClosed(GetText());
      else s += CheckClauseSQL(GetText());
      break;
    case ct::PrimaryKey:
      s += "PRIMARY KEY ";
      // Under PrimaryWhenClustered only a clustered primary key writes a word. Under Both, a
      // primary key writes NONCLUSTERED and a unique key writes CLUSTERED, each only when the flag
      // takes the value the other one writes nothing for.
      if (dt.keyClustering == KC::PrimaryWhenClustered && Clustered) s += "CLUSTERED ";
      if (dt.keyClustering == KC::Both && !Clustered) s += "NONCLUSTERED ";
      s += "(" + GetFieldsText() + ")" + MySQLKeyTypeText() + IndexClause();
      break;
    case ct::Unique:
      s += "UNIQUE ";
      if (dt.keyClustering == KC::Both && Clustered) s += "CLUSTERED ";
      if (dt.namedUniqueIndex && !IndexName.empty()) s += QuoteName(IndexName) + " ";
      s += "(" + GetFieldsText() + ")" + MySQLKeyTypeText() + IndexClause();
      break;
    case ct::References:
      // This column-level form quotes the bare table name, without the owner or schema that
      // RefTableText adds.
      s += "REFERENCES " + QuoteName(refTableName_);
      if (!RefColumns.Empty()) s += "(" + GetRefFieldsText() + ")";
      break;
    default: break;  // the other types have only the shared pieces
  }
  // DeferredAll is written for every type on its own line, ahead of the DEFAULT text and the
  // deferrable words.
  if (DeferredAll) s += "\r\nDEFERRABLE INITIALLY DEFERRED";
  if (constraintType_ == ct::Default && dt.defaultConstraints) {
    s += "DEFAULT " + LineCommentClosed(GetText());
    // For a Default the switch added nothing, so DEFAULT follows the optional CONSTRAINT name. FOR
    // is dropped only for a one-column definition, where the column is implied; a table-level
    // default, or one over several columns, names them.
    if (!Columns.Empty() && !(forColumn && Columns.Count() == 1)) s += " FOR " + GetFieldsText();
  }
  if (dt.deferrableKeys) {
    if (Deferrable) s += " DEFERRABLE";
    if (InitiallyDeferred) s += " INITIALLY DEFERRED";
  }
  // Storage options go on a new line after every other clause.
  if (const std::string storage = StorageOptions.GetStorageSQL(); !storage.empty())
    s += kCrlf + storage;
  return s;
}

std::string TCtrData::ColumnDefaultText() const {
  if (constraintType_ != ct::Default) return {};
  const TDialectTraits& dt = DialectTraits(GetServerType());
  // Stripping repeats while the text starts with '(' and OuterParensEncloseAll accepts it,
  // trimming control characters on each pass, so ((0)) can reduce to 0 in two passes.
  std::string t = TrimCtl(GetText());
  while (t.size() >= 2 && t.front() == '(' && OuterParensEncloseAll(t))
    t = TrimCtl(std::string_view(t).substr(1, t.size() - 2));
  if (t.empty()) return {};
  // Numbers and NULL, in any case, are returned as written.
  if (IsNumber(t) || SameText(t, "NULL")) return t;
  // The column's type decides the character set, in MS SQL as elsewhere.
  if ((t.front() == 'N' || t.front() == 'n') && IsStringLiteral(std::string_view(t).substr(1)))
    t.erase(0, 1);
  if (IsStringLiteral(t)) return t;
  const std::string lower = LowerAscii(t);
  // The three current-time spellings are compared in lower case and replaced by the dialect's own
  // word; any other expression gives an empty result.
  if (lower == "getdate()" || lower == "sysdatetime()" || lower == "current_timestamp") {
    // InterBase before 6 knows only the 'NOW' string.
    const TIBServerOptions* ib = GetServerOptions();
    // Server options older than SQL dialect 3 yield nothing, while missing options still get the
    // dialect's word.
    if (dt.ibOptions && ib && !IBCaps(ib->SQLServerVersion).sqlDialect3) return {};
    return dt.currentTimestamp.value;
  }
  return {};
}

std::string TCtrData::GetNotNullText() {
  // Only the first column is used; with no columns the ALTER TABLE text ends after the table name.
  if (Columns.Empty()) return {};
  std::string s = " MODIFY (" + QuoteName(Columns.Name(0));
  if (!GetName().empty()) s += " CONSTRAINT " + QuoteName(GetName());
  return s + " NOT NULL)";
}

std::string TCtrData::GetMySQLColumnCheckText() {
  // Only unnamed single-column checks in dialects that write column checks by MODIFY take this
  // path; every other case returns empty, and GetCreateSQL falls back to ADD.
  if (!DialectTraits(GetServerType()).columnChecksByModify || constraintType_ != ct::Check ||
      !GetName().empty() || Columns.Count() != 1)
    return {};
  TCustomObjs* objs = Owner();
  int at = -1;
  // The table is found by the stored, possibly upper-cased, name; a missing table or column gives
  // empty.
  if (!objs || !objs->Tables.Find(tableName_, at)) return {};
  TFldData* column = objs->Tables.Value(at)->FindField(Columns.Name(0));
  if (!column) return {};
  // MODIFY COLUMN restates the whole column, so its definition is repeated and its description is
  // written again as COMMENT.
  std::string s = " MODIFY COLUMN " + QuoteName(column->GetName()) + " " + column->GetColumnSQL() +
                  " CHECK" + LineCommentClosed(GetText());
  if (!column->GetDescription().empty())
    s += " COMMENT " + QuoteStringLiteral(column->GetDescription(), DB::dbMySQL);
  return s;
}

std::string TCtrData::GetAddSQL() {
  std::string s = "ALTER TABLE " + TableText();
  // NotNull constraints in these dialects become a MODIFY of the column instead of an ADD.
  if (DialectTraits(GetServerType()).notNullByModify && constraintType_ == ct::NotNull)
    return s + GetNotNullText();
  return s + " ADD " + GetConstraintText(/*forColumn=*/false);
}

std::string TCtrData::GetCreateSQL() {
  // The column-check form takes precedence whenever it yields text.
  if (std::string column = GetMySQLColumnCheckText(); !column.empty())
    return "ALTER TABLE " + TableText() + column;
  return GetAddSQL();
}

namespace {

// MySQL drops a key by its kind or its index, a foreign key by its name.
std::string MySQLDropSQL(TCtrData& c, const std::string& prefix) {
  const std::string& name = c.GetName();
  std::string what;
  switch (c.GetConstraintType()) {
    case ct::PrimaryKey: what = "PRIMARY KEY"; break;
    case ct::Unique:
      // A unique key falls back from its constraint name to its index name, and then to bare
      // UNIQUE.
      if (!name.empty()) what = "CONSTRAINT " + c.QuoteName(name);
      else if (!c.IndexName.empty()) what = "KEY " + c.QuoteName(c.IndexName);
      else what = "UNIQUE";
      break;
    case ct::ForeignKey: what = "FOREIGN KEY " + c.QuoteName(name); break;
    default: what = "CONSTRAINT " + c.QuoteName(name); break;
  }
  return prefix + " DROP " + what;
}

// ASA drops a constraint without name by its kind; empty for a kind it
// cannot name so.
std::string ASAUnnamedDropSQL(TCtrData& c, const std::string& prefix) {
  switch (c.GetConstraintType()) {
    case ct::PrimaryKey: return prefix + " DROP PRIMARY KEY";
    case ct::Unique: return prefix + " DROP UNIQUE(" + c.GetFieldsText() + ")";
    case ct::ForeignKey:
      return prefix + " DROP FOREIGN KEY" + " " +
             c.QuoteName(c.RoleName.empty() ? c.GetRefTableName() : c.RoleName);
    case ct::Check: return prefix + " DROP CHECK";
    default: return {};
  }
}

// Without a name the InterBase primary key goes from the catalog.
std::string IBUnnamedDropSQL(TCtrData& c) {
  // Only a primary key has a catalog form; other kinds return empty, and GetDropSQL then writes a
  // comment.
  if (c.GetConstraintType() != ct::PrimaryKey) return {};
  return "Delete from Rdb$Relation_Constraints\r\nwhere Rdb$Relation_Name = " +
         QuotedStr(c.GetTableName()) + "\r\nand Rdb$Constraint_Type = " + QuotedStr("PRIMARY KEY");
}

}  // namespace

std::string TCtrData::GetDropSQL() {
  const std::string prefix = "ALTER TABLE " + TableText();
  const std::string& name = GetName();
  // A system name also counts as a name, so generated names are dropped with DROP CONSTRAINT like
  // user names.
  const bool named = !name.empty() || !SystemName.empty();
  std::string unnamed;
  switch (ScriptDialect(GetServerType())) {
    // MySQL returns its own form at once, named or not.
    case SD::sdMySQL: return MySQLDropSQL(*this, prefix);
    case SD::sdASA:
      if (!named) unnamed = ASAUnnamedDropSQL(*this, prefix);
      break;
    case SD::sdInterBase:
      if (!named) unnamed = IBUnnamedDropSQL(*this);
      break;
    case SD::sdGeneric:
    case SD::sdOracle:
    case SD::sdMSSQL:
    case SD::sdPostgreSQL:
    case SD::sdDB2:
    case SD::sdASE: break;
  }
  // The user name is preferred over the system name.
  if (named) return prefix + " DROP CONSTRAINT " + QuoteName(name.empty() ? SystemName : name);
  if (!unnamed.empty()) return unnamed;
  // When no form applies, the create text goes into a comment, so the script records the
  // constraint without running anything.
  return "/* drop constraint: " + BlockCommentText(GetCreateSQL()) + " */\r\n";
}

TWalk TCtrData::DoBeforeCreateWalk() {
  // Each dependency that is a table, or a field whose owner is a table, has its create walk
  // awaited first, so those tables are written before the constraint; null targets and the
  // constraint itself are skipped.
  for (int i = 0; i < DependsOn().Count(); ++i) {
    TDependObj* e = DependsOn().Object(i);
    TDbObj* t = e ? e->Target : nullptr;
    if (!t || t == this) continue;
    auto* f = dynamic_cast<TFldData*>(t);
    if (dynamic_cast<TTblData*>(t) || (f && dynamic_cast<TTblData*>(f->OwnerObj)))
      co_await t->WriteCreateWalk();
  }
}

TWalk TCtrData::DoBeforeDropWalk() {
  // Only primary and unique keys return anything here; each foreign key that uses them has its
  // drop walk awaited first, so referencing keys leave the script before this one.
  if (constraintType_ != ct::PrimaryKey && constraintType_ != ct::Unique) co_return;
  for (int i = 0; i < UsedBy().Count(); ++i) {
    TDependObj* e = UsedBy().Object(i);
    auto* fk = e ? dynamic_cast<TCtrData*>(e->Target) : nullptr;
    if (fk && fk != this && fk->GetConstraintType() == ct::ForeignKey) co_await fk->WriteDropWalk();
  }
}

bool TCtrData::CheckSystemConstraintName() {
  // The last ten characters must be two underscores followed by eight digits or uppercase A to F,
  // so PK__Orders__1A2B3C4D matches and a lowercase digit fails. On a match the name moves to
  // SystemName and the visible name is cleared.
  if (!DialectTraits(GetServerType()).generatedKeyNames) return false;
  const std::string& name = GetName();
  const char* prefix = nullptr;
  switch (GetConstraintType()) {
    case ct::PrimaryKey: prefix = "PK__"; break;
    case ct::Unique: prefix = "UQ__"; break;
    case ct::ForeignKey: prefix = "FK__"; break;
    case ct::Default: prefix = "DF__"; break;
    default: return false;
  }
  if (!StartsWith(name, prefix) || name.size() < 10) return false;
  const std::string_view tail = std::string_view(name).substr(name.size() - 10);
  if (tail.substr(0, 2) != "__") return false;
  for (char c : tail.substr(2))
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  SystemName = name;
  SetName("");
  return true;
}

bool TCtrData::PGCommentTarget(std::string& word, std::string& target) {
  // The target pairs the quoted name with its schema-prefixed table, and the method always returns
  // true.
  word = "CONSTRAINT";
  target = QuoteName(GetName()) + " ON " + SchemaPrefix(GetParentName()) + QuoteName(tableName_);
  return true;
}

}  // namespace qor
