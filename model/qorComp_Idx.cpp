// Indices: construction, ownership of the column lists, the list key, and
// CREATE INDEX and DROP INDEX of every dialect.
#include "model/qorComp_Idx.h"

#include "base/qorDialectTraits.h"
#include "platform/qorStrings.h"

namespace qor {

namespace {
using DB = TDatabaseType;
using SD = TScriptDialect;

// CREATE, the index's kind words and INDEX, then its name; MS SQL has words of
// its own between.
std::string IndexHead(const TIdxData& x, bool mssqlWords) {
  // Words come in a fixed order, with the MS SQL words only when `mssqlWords` is set: Unique and
  // Clustered under MS SQL give "CREATE UNIQUE CLUSTERED INDEX ", and the name goes right after.
  std::string s = "CREATE ";
  if (x.Unique) s += "UNIQUE ";
  if (x.Bitmap) s += "BITMAP ";
  if (mssqlWords) {
    if (x.Clustered) s += "CLUSTERED ";
    if (x.PrimaryXml) s += "PRIMARY ";
    if (x.Xml) s += "XML ";
  }
  if (x.FullText) s += "FULLTEXT ";
  if (x.Spatial) s += "SPATIAL ";
  if (x.Descending) s += "DESC ";
  return s + "INDEX ";
}

// The column list, or the expression of a computed index.
std::string IndexColumns(TIdxData& x) {
  // With no expression the list is parenthesized right after the table name; otherwise Text
  // follows " COMPUTED BY" with no blank added, so it is written exactly as stored.
  if (x.GetText().empty()) return "(" + x.GetFieldsText() + ")";
  return " COMPUTED BY" + x.GetText();
}

// INCLUDE and the storage clause; storage goes after the dialect's own
// clauses, which come between the two.
std::string IncludeText(TIdxData& x) {
  // Empty when there are no include columns, so dialects without INCLUDE get nothing.
  return x.IncludeColumns.Empty() ? std::string() : "\r\n  INCLUDE (" + x.GetIncludeText() + ")";
}
std::string StorageText(const TIdxData& x) {
  // The line break comes only with a storage clause, so an index without one ends on its last
  // clause.
  const std::string storage = x.StorageOptions.GetStorageSQL();
  return storage.empty() ? std::string() : kCrlf + storage;
}

std::string SchemaPrefixOf(TIdxData& x, const std::string& schema) {
  // An empty schema gives no prefix at all rather than a lone dot.
  return schema.empty() ? std::string() : x.QuoteName(schema) + ".";
}

// Named by the table's schema.
std::string SchemaIndexSQL(TIdxData& x, bool mssqlWords) {
  // Only the table is qualified: parent "dbo", table "T", index "IX" give "CREATE INDEX IX ON
  // dbo.T(...)", with each name quoted by QuoteName.
  return IndexHead(x, mssqlWords) + x.QuoteName(x.GetName()) + " ON " +
         SchemaPrefixOf(x, x.GetParentName()) + x.QuoteName(x.TableName) + IndexColumns(x) +
         IncludeText(x);
}

std::string MSSQLIndexSQL(TIdxData& x) {
  // Clauses follow in this order: filter, WITH options, file group, then the storage clause last.
  std::string s = SchemaIndexSQL(x, /*mssqlWords=*/true);
  if (!x.FilterText.empty()) s += "\r\nWHERE " + x.FilterText;
  if (!x.WithText.empty()) s += "\r\n   " + x.WithText;
  if (!x.FileGroup.empty()) {
    s += "\r\nON " + x.QuoteName(x.FileGroup);
    // The partition column is written only inside the file-group branch; without a FileGroup it is
    // left out.
    if (!x.PartitionColumn.empty()) s += "(" + x.QuoteName(x.PartitionColumn) + ")";
  }
  return s + StorageText(x);
}

// DB2 as Oracle: beside a table in a schema; bare, the index and its
// table would be looked for in the connection's current schema.
std::string BesideTableHead(TIdxData& x) {
  const std::string& parent = x.GetParentName();
  const std::string name = x.QuoteName(x.GetName());
  const std::string table = x.QuoteName(x.TableName);
  // The table's schema qualifies both the index and its table.
  if (parent.empty()) return IndexHead(x, false) + name + " ON " + table;
  const std::string schema = x.QuoteName(parent) + ".";
  return IndexHead(x, false) + schema + name + " ON " + schema + table;
}

std::string OracleIndexSQL(TIdxData& x) {
  std::string s = BesideTableHead(x);
  // Unlike IndexColumns, an expression is written as stored, without COMPUTED BY.
  s += x.GetText().empty() ? "(" + x.GetFieldsText() + ")" : x.GetText();
  s += IncludeText(x);
  if (!x.IndexTypeName.empty()) s += "\r\n   INDEXTYPE IS " + x.IndexTypeName;
  if (!x.Parameters.empty()) s += "\r\n   PARAMETERS " + x.Parameters;
  if (x.Compress) s += "\r\nCOMPRESS";
  if (x.NoCompress) s += "\r\nNOCOMPRESS";
  if (x.NoLogging) s += "\r\nNOLOGGING";
  if (!x.TablespaceName.empty()) s += "\r\nTABLESPACE " + x.TablespaceName;
  return s + StorageText(x);
}

std::string DB2IndexSQL(TIdxData& x) {
  // Storage comes before ALLOW REVERSE SCANS here, not last.
  std::string s = BesideTableHead(x) + IndexColumns(x) + IncludeText(x) + StorageText(x);
  if (x.AllowReverseScans) s += "\r\n  ALLOW REVERSE SCANS";
  return s;
}

std::string MySQLIndexSQL(TIdxData& x) {
  // USING with the index type goes between the name and ON.
  std::string s = IndexHead(x, false) + x.QuoteName(x.GetName());
  if (!x.MySQLIndexOptions.IndexType.empty()) s += " USING " + x.MySQLIndexOptions.IndexType;
  return s + " ON " + x.QuoteName(x.TableName) + IndexColumns(x) + x.MySQLCommentText() +
         IncludeText(x) + StorageText(x);
}

std::string ASAIndexSQL(TIdxData& x) {
  // ASA qualifies the table by OwnerQualifier, not by the parent name.
  return IndexHead(x, false) + x.QuoteName(x.GetName()) + " ON " +
         SchemaPrefixOf(x, x.OwnerQualifier) + x.QuoteName(x.TableName) + IndexColumns(x) +
         IncludeText(x) + StorageText(x);
}

std::string PlainIndexSQL(TIdxData& x) {
  return IndexHead(x, false) + x.QuoteName(x.GetName()) + " ON " + x.QuoteName(x.TableName) +
         IndexColumns(x) + IncludeText(x) + StorageText(x);
}

}  // namespace

TIdxData::TIdxData(TCustomObjs* owner) : TDbObj(owner) { ObjType = TDbObject::dboIndex; }

TIdxData::~TIdxData() = default;

// namesPerTable always gives "table.index", even with an empty TableName; tableKeysBySchema with a
// table gives "schema.table.index", or "table.index" without a schema; every other case keeps the
// base key.
std::string TIdxData::GetKeyName() {
  const TDialectTraits& dt = DialectTraits(GetServerType());
  if (dt.namesPerTable) return TableName + "." + GetName();
  // MS SQL and PostgreSQL name an index inside its table.
  if (dt.tableKeysBySchema && !TableName.empty()) {
    const std::string key = TableName + "." + GetName();
    return GetParentName().empty() ? key : GetParentName() + "." + key;
  }
  return TDbObj::GetKeyName();
}

void TIdxData::GetSubObjects(std::vector<TDbObj*>& out) {
  // Key columns first, then include columns, each adding only the entries that have a column
  // object.
  AppendFields(Columns, out);
  AppendFields(IncludeColumns, out);
}

void TIdxData::ClearFields() {
  Columns.Clear();
  IncludeColumns.Clear();
}

std::string TIdxData::GetFieldsText() {
  // Asked once for the whole list rather than per column.
  const bool prefixes = DialectTraits(GetServerType()).prefixLengths;
  std::string s;
  for (int i = 0; i < Columns.Count(); ++i) {
    if (i) s += ", ";
    s += QuoteName(Columns.Name(i));
    const TFldData* f = Columns.Object(i);
    // A name without a column object is written bare: no prefix length, order or WITHOUT OVERLAPS.
    if (!f) continue;
    // MySQL takes the prefix length before the order.
    if (prefixes && f->Length >= 1) s += "(" + IntToStr(f->Length) + ")";
    // Only SortOrder 2 writes DESC; any other value leaves the server's ascending order.
    if (f->SortOrder == 2) s += " DESC";
    if (f->WithoutOverlaps) s += " WITHOUT OVERLAPS";
  }
  return s;
}

std::string TIdxData::GetIncludeText() {
  std::string s;
  // Include columns carry names only, whatever their column objects hold.
  for (int i = 0; i < IncludeColumns.Count(); ++i) {
    if (i) s += ", ";
    s += QuoteName(IncludeColumns.Name(i));
  }
  return s;
}

std::string TIdxData::MySQLCommentText() {
  // Empty for every server type without index comments, so callers may append it unconditionally.
  if (!DialectTraits(GetServerType()).indexComments) return {};
  std::string s;
  // The comment is written only when there is a description and the object filter asks for
  // descriptions.
  if (!GetDescription().empty() && GetObjFilter().Contains(TCmpObjType::coDescription))
    s = " COMMENT " + QuoteStringLiteral(GetDescription(), DB::dbMySQL);
  // IGNORED can be written even when no comment is.
  if (MySQLIndexOptions.Ignored) s += " IGNORED";
  return s;
}

bool TIdxData::IsMSSQLFullText() const {
  // A full-text flag under another dialect falls through to that dialect's ordinary writer.
  return FullText && DialectTraits(GetServerType()).fullTextIndexes;
}

std::string TIdxData::MSSQLFullTextSQL() {
  const std::string& parent = GetParentName();
  std::string s = "CREATE FULLTEXT INDEX ON " + (parent.empty() ? "" : QuoteName(parent) + ".") +
                  QuoteName(TableName);
  // An empty column list writes no parentheses.
  if (!Columns.Empty()) s += "(" + GetFieldsText() + ")";
  // IndexTypeName serves here as the name of the key index.
  if (!IndexTypeName.empty()) s += "\r\n  KEY INDEX " + QuoteName(IndexTypeName);
  std::string where;
  if (!TablespaceName.empty()) where = QuoteName(TablespaceName);
  // TablespaceName stands first: "cat" and file group "fg" give " ON (cat, FILEGROUP fg)", each
  // name quoted.
  if (!FileGroup.empty())
    where += (where.empty() ? "" : ", ") + ("FILEGROUP " + QuoteName(FileGroup));
  if (!where.empty()) s += " ON (" + where + ")";
  const TFullTextIndexOptions& o = FullTextOptions;
  std::string with;
  auto option = [&with](const std::string& text) { with += (with.empty() ? "" : ", ") + text; };
  if (!o.ChangeTracking.empty()) option("CHANGE_TRACKING = " + o.ChangeTracking);
  // The stoplist choices exclude each other: OFF wins over SYSTEM, SYSTEM over a named list.
  if (o.StopListOff) option("STOPLIST = OFF");
  else if (o.SystemStopList) option("STOPLIST = SYSTEM");
  else if (!o.StopListName.empty()) option("STOPLIST = " + QuoteName(o.StopListName));
  if (!o.SearchPropertyList.empty())
    option("SEARCH PROPERTY LIST = " + QuoteName(o.SearchPropertyList));
  // WITH is written only when at least one option was added.
  if (!with.empty()) s += "\r\n  WITH (" + with + ")";
  return s;
}

std::string TIdxData::GetCreateSQL() {
  // Checked before the dialect switch, since a full-text index has a statement form of its own.
  if (IsMSSQLFullText()) return MSSQLFullTextSQL();
  switch (ScriptDialect(GetServerType())) {
    case SD::sdMSSQL: return MSSQLIndexSQL(*this);
    case SD::sdPostgreSQL: return SchemaIndexSQL(*this, /*mssqlWords=*/false) + StorageText(*this);
    case SD::sdASA: return ASAIndexSQL(*this);
    case SD::sdOracle: return OracleIndexSQL(*this);
    case SD::sdDB2: return DB2IndexSQL(*this);
    case SD::sdMySQL: return MySQLIndexSQL(*this);
    case SD::sdGeneric:
    case SD::sdInterBase:
    case SD::sdASE: return PlainIndexSQL(*this);
  }
  // Reached only by a dialect value outside the listed cases.
  return PlainIndexSQL(*this);
}

std::string TIdxData::GetDropSQL() {
  const std::string name = QuoteName(GetName());
  const std::string table = QuoteName(TableName);
  const std::string& parent = GetParentName();
  switch (ScriptDialect(GetServerType())) {
    case SD::sdMSSQL:
      // A table has one full-text index, which has no name of its own.
      if (FullText)
        return "DROP FULLTEXT INDEX ON " + (parent.empty() ? "" : QuoteName(parent) + ".") + table;
      // MS SQL names the index through its table: "DROP INDEX schema.table.index".
      return "DROP INDEX " + (parent.empty() ? "" : QuoteName(parent) + ".") + table + "." + name;
    case SD::sdASE: return "DROP INDEX " + table + "." + name;
    case SD::sdASA:
      return "DROP INDEX " + (OwnerQualifier.empty() ? "" : QuoteName(OwnerQualifier) + ".") +
             table + "." + name;
    // MySQL names the table after ON instead of qualifying the index.
    case SD::sdMySQL: return "DROP INDEX " + name + " ON " + table;
    // Without a schema the search path finds the index.
    case SD::sdPostgreSQL:
      return "DROP INDEX " + (parent.empty() ? "" : QuoteName(parent) + ".") + name;
    // In the schema it was created in.
    case SD::sdDB2:
      // With no schema known, DB2 takes the base drop text.
      if (parent.empty()) return TDbObj::GetDropSQL();
      // DropComment precedes the statement, as the base drop text would be preceded.
      return DropComment() + "DROP INDEX " + QuoteName(parent) + "." + name;
    case SD::sdGeneric:
    case SD::sdInterBase:
    case SD::sdOracle: return TDbObj::GetDropSQL();
  }
  return TDbObj::GetDropSQL();
}

void TIdxData::MSSQLPropertyLevels(TPropertyLevel (&levels)[3]) {
  levels[0].Assign("SCHEMA", GetParentName());
  // The holder counts as a view when the owner's views hold "schema.table"; with no owner or no
  // match it is a table.
  const bool onView =
      Owner() && Owner()->Views.FindObject(GetParentName() + "." + TableName) != nullptr;
  levels[1].Assign(onView ? "VIEW" : "TABLE", TableName);
  levels[2].Assign("INDEX", GetName());
}

}  // namespace qor
