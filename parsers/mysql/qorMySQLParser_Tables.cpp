// Tables: CREATE TABLE with its columns, keys, indices, foreign keys,
// checks and options, CREATE INDEX and ALTER TABLE.
#include "parsers/mysql/qorMySQLParser.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "base/qorMsgMngr.h"
#include "model/qorClasses.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "platform/qorScopedValue.h"
#include "platform/qorStrings.h"

namespace qor {

namespace {

// The type-name index of `name`; the first of equal names (TIME and
// TIMESTAMP come twice, the plain forms first).
std::uint8_t TypeIndex(std::string_view name) {
  // Index 0 is skipped, and a name that matches nothing returns dt::Unknown. The comparison is
  // exact, case included, so every name passed in must be spelt as DataTypeName spells it.
  for (int i = 1; i < dt::Count; ++i)
    if (DataTypeName(i) == name) return static_cast<std::uint8_t>(i);
  return dt::Unknown;
}

// The type words that are no keyword of the table.
struct TTypeWord {
  // The upper-cased word that ParseDataType compares with the current identifier.
  const char* Word;
  // Looked up through TypeIndex, which compares exactly, so this keeps the type table's spelling,
  // mixed case included.
  const char* TypeName;
};
// Type words that reach the parser as plain identifiers rather than as type keywords; each maps
// one word to one type-table name.
constexpr std::array<TTypeWord, 13> kTypeWords = {{
    {"TIMESTAMP", "TIMESTAMP"},
    {"GEOMETRY", "Geometry"},
    {"POINT", "Point"},
    {"CURVE", "Curve"},
    {"LINESTRING", "LineString"},
    {"SURFACE", "Surface"},
    {"POLYGON", "Polygon"},
    {"GEOMETRYCOLLECTION", "GeometryCollection"},
    {"MULTIPOINT", "MultiPoint"},
    {"MULTICURVE", "MultiCurve"},
    {"MULTILINESTRING", "MultiLineString"},
    {"MULTISURFACE", "MultiSurface"},
    {"MULTIPOLYGON", "MultiPolygon"},
}};

// Other spellings of the types.
constexpr std::array<TTypeWord, 8> kTypeSynonyms = {{
    {"INT1", "TINYINT"},
    {"INT2", "SMALLINT"},
    {"INT3", "MEDIUMINT"},
    {"MIDDLEINT", "MEDIUMINT"},
    {"INT4", "INTEGER"},
    {"INT8", "BIGINT"},
    {"FIXED", "DECIMAL"},
    {"FLOAT8", "DOUBLE"},
}};

// Types the type table has no entry for; a column keeps them by name.
constexpr std::array<std::string_view, 4> kNamedTypes = {"UUID", "INET4", "INET6", "JSON"};

// Gives the type-table name for a token that is a type keyword. nullptr sends ParseDataType on to
// its checks of plain words. INT maps to INTEGER, the table's name for it.
const char* KeywordTypeName(TTokenKind k) {
  switch (k) {
    case myk::Int: return "INTEGER";
    case myk::Tinyint: return "TINYINT";
    case myk::Smallint: return "SMALLINT";
    case myk::Mediumint: return "MEDIUMINT";
    case myk::Bigint: return "BIGINT";
    case myk::Real: return "REAL";
    case myk::Float: return "FLOAT";
    case myk::Double: return "DOUBLE";
    case myk::Decimal: return "DECIMAL";
    case myk::Numeric: return "NUMERIC";
    case myk::Char: return "CHAR";
    case myk::Varchar: return "VARCHAR";
    case myk::Binary: return "BINARY";
    case myk::Varbinary: return "VARBINARY";
    case myk::Date: return "DATE";
    case myk::Time: return "TIME";
    case myk::Datetime: return "DATETIME";
    case myk::Year: return "YEAR";
    case myk::Tinyblob: return "TINYBLOB";
    case myk::Blob: return "BLOB";
    case myk::Mediumblob: return "MEDIUMBLOB";
    case myk::Longblob: return "LONGBLOB";
    case myk::Tinytext: return "TINYTEXT";
    case myk::Text: return "TEXT";
    case myk::Mediumtext: return "MEDIUMTEXT";
    case myk::Longtext: return "LONGTEXT";
    case myk::Enum: return "ENUM";
    case myk::Set: return "SET";
    case myk::Bit: return "BIT";
    default: return nullptr;
  }
}

// Decides where the first number in parentheses goes: a length for these types, a precision for
// any other. So VARCHAR(20) sets Length 20, while DECIMAL(10,2) sets Precision 10 and Scale 2.
bool TakesLength(std::uint8_t t) {
  return t == dt::CHAR || t == dt::VARCHAR || t == dt::NATIONAL_CHAR || t == dt::BINARY ||
         t == dt::VARBINARY;
}

// The constraint is tied to its table by name only; the caller owns it until it hands it on or
// drops it.
std::unique_ptr<TCtrData> NewConstraint(TObjs* objs, TTblData& table, std::uint8_t type,
                                        const std::string& name) {
  auto c = std::make_unique<TCtrData>(objs);
  c->SetName(name);
  c->SetTableName(table.GetName());
  c->SetConstraintType(type);
  return c;
}

}  // namespace

// ------------------------------------------------------------------ tables

void TMySQLParser::ParseCreateTable(TTblData* given) {
  // Holds the table this statement makes when the caller gave none. Any return before finish
  // destroys it with the unique_ptr, so a refused statement leaves no table behind.
  std::unique_ptr<TTblData> owned;
  TTblData* table = given;
  // TEMPORARY comes before TABLE, and only KeepsCreateTable uses it.
  const bool temporary = TokenKind() == myk::Temporary;
  if (temporary) NextToken();
  if (!Expect(myk::Table)) {
    SkipStatement();
    return;
  }
  NextToken();
  // Read while the current token is still IF, before SkipIfExists is called.
  const bool ifNotExists = TokenKind() == myk::If;
  SkipIfExists(/*withNot=*/true);
  std::string name;
  if (!ReadName(name)) return;
  // A table given by the caller is filled in whatever the model holds. Only a table made here is
  // checked against existing tables and views.
  if (!given && !KeepsCreateTable(name, ifNotExists, temporary)) {
    SkipStatement();
    return;
  }
  if (!table) {
    owned = std::make_unique<TTblData>(Objs());
    table = owned.get();
  }
  table->SetName(name);
  // Runs on each path that keeps the table: it reports the table, moves an owned table into the
  // collection and logs it. A given table is reported but left to the caller.
  auto finish = [&]() {
    Notify(kStmtObject, name, kActionCreate, TDbObject::dboTable);
    if (owned) {
      // Straight into the collection: the table itself was never filtered.
      if (TObjs* objs = Objs()) objs->AddObject(owned, /*freeOnFail=*/true);
    }
    DoLog("Table: " + name);
  };
  // LIKE t / (LIKE t): a copy of another table's definition.
  const bool parenLike = TokenKind() == tk::LParen && NextWordIs("LIKE");
  if (IsWord("LIKE") || parenLike) {
    // For "(LIKE t)" the "(" is stepped over first; the second NextToken passes LIKE in both
    // forms.
    if (parenLike) NextToken();
    NextToken();
    std::string source;
    if (!ReadName(source)) return;
    // The closing ")" of the parenthesised form is consumed only when present; Expect reports it
    // when it is missing.
    if (parenLike && Expect(tk::RParen)) NextToken();
    // Without its source's columns the table could not be written.
    if (CopyTableDefinition(source, *table)) finish();
    return;
  }
  // A "(" that opens a query, as in CREATE TABLE t (SELECT 1), is left for the query check below
  // rather than read as columns.
  const bool columns = TokenKind() == tk::LParen && !SelectFollows();
  if (columns) {
    NextToken();
    ParseTableItems(*table);
    // Without its ")" (a text cut short) the table keeps what was read.
    if (!Expect(tk::RParen)) {
      finish();
      return;
    }
    NextToken();
  }
  // Options follow the closing ")" of the items, or follow the name directly when there are none.
  ParseTableOptions(*table);
  // [IGNORE | REPLACE] [AS] SELECT ...: the query is kept as text, the
  // columns it makes are the server's to derive.
  if (IsWord("IGNORE") || TokenKind() == myk::Replace) NextToken();
  if (TokenKind() == myk::As) NextToken();
  // A "(" here, after the columns or the options, opens a parenthesised query.
  if (TokenKind() == myk::Select || TokenKind() == tk::LParen || IsWord("WITH") ||
      IsWord("VALUES") || IsWord("TABLE")) {
    // The query is kept as text only; no column is derived from it, so Fields may stay empty.
    table->AsQuery = ReadQueryText();
  } else if (!columns && table->MySQLOptions.Clauses.empty()) {
    // Neither columns nor a query (nor clauses, which may end in one):
    // options alone make no table, and our script would write one the
    // server refuses.
    Expect(tk::LParen);
    // A "(" would have been taken as a query above, so Expect always reports the missing column
    // list here; the owned table is then dropped.
    SkipStatement();
    return;
  } else if (columns && table->Fields.Empty()) {
    // Items of no column (keys only, or passed over) and no query: the
    // server refuses the table, and so would our script of it.
    Error("Table " + name + " has no column");
    // After the Error the rest of the statement is skipped, and the owned table is dropped without
    // being reported.
    SkipStatement();
    return;
  }
  // Reached with columns, with a query, or with options that hold clauses.
  finish();
}

// Returns true to keep the statement. For example, with table t in the model, IF NOT EXISTS gives
// a note and false. OR REPLACE drops t and gives true. Over a view of that name, OR REPLACE gives
// an error and false.
bool TMySQLParser::KeepsCreateTable(const std::string& name, bool ifNotExists, bool temporary) {
  TObjs* objs = Objs();
  if (!objs) return true;
  TTblData* table = objs->FindTable(name);
  // A view is looked up only when no table has the name, and that lookup decides which word starts
  // the message.
  TDbObj* existing = table;
  if (!existing) existing = objs->FindView(name);
  if (!existing) return true;
  const std::string what = table ? "Table " : "View ";
  // OR REPLACE drops the table first; the server refuses it over a view.
  if (orReplace_ && table) {
    // The old table leaves the model before the new definition is read, so the name is free for
    // it.
    objs->DropTable(table->GetKeyName(), table->GetName());
    return true;
  }
  // The server skips it (IF NOT EXISTS) or refuses it: either way what it
  // holds of that name stays as it is, so what this statement declares
  // must not reach the model (its keys would land on the first table). A
  // temporary table would stand beside it for the session only.
  if (orReplace_ || (!ifNotExists && !temporary))
    Error(what + name + " exists already: the server refuses a second CREATE TABLE.");
  else if (ifNotExists)
    NoteHere(what + name + " exists already: CREATE TABLE IF NOT EXISTS passed over, as the " +
             "server does.");
  else NoteHere(what + name + " exists already: a temporary table of that name is not kept.");
  // Every refusing case ends here, whichever message it gave. A temporary table without IF NOT
  // EXISTS gets the note, not the error.
  return false;
}

bool TMySQLParser::NextWordIs(std::string_view word) {
  // Undo returns to the saved token, so a caller can test the word after the current one and still
  // stand on the current one.
  TLookahead saved(*this);
  NextToken();
  const bool is = IsWord(word);
  saved.Undo();
  return is;
}

bool TMySQLParser::SelectFollows() {
  // "(" SELECT, or "(" "(" SELECT ...: a query, not a column list.
  TLookahead saved(*this);
  while (TokenKind() == tk::LParen) NextToken();
  // Every leading "(" has been passed, so "((SELECT" counts as a query too.
  const bool query = TokenKind() == myk::Select || IsWord("WITH") || IsWord("VALUES");
  saved.Undo();
  return query;
}

void TMySQLParser::ParseTableItems(TTblData& table) {
  // Reads items until the list's ")" or the statement's end; each item is dispatched by its first
  // token.
  while (!AtStatementEnd() && TokenKind() != tk::RParen) {
    const std::size_t before = TokenStart();
    // Keys are tried first, so a word such as KEY, INDEX or PRIMARY starts a key, not a column.
    if (ParseKeyItem(table, "table " + table.GetName())) {
      // a key, an index or a check
    } else if (TokenKind() == myk::References) {
      ParseReferences(table);
    } else if (IsWord("PERIOD") && NextWordIs("FOR")) {
      // PERIOD counts only when FOR follows, so a column named period is still read as a column.
      ParsePeriod(table);
    } else if (IsNameToken()) {
      // Columns of the table itself: neither a routine parameter nor a result.
      std::unique_ptr<TFldData> column = ParseColumnDef(&table, false, false);
      // ParseColumnDef returns null for a column with an empty name, and such a column is not
      // added.
      if (column) {
        const std::string colName = column->GetName();
        table.Fields.Add(colName, std::move(column));
      }
    } else {
      SkipItem("table " + table.GetName());
    }
    // Whatever an item left unread before its "," or ")" is passed over and reported as a note.
    if (TokenKind() != tk::Comma && TokenKind() != tk::RParen && !AtStatementEnd())
      SkipItem("table " + table.GetName());
    if (TokenKind() == tk::Comma) NextToken();
    // A round that moved nowhere steps one token, so the loop cannot stall on a token that no
    // branch takes.
    if (TokenStart() == before && !AtStatementEnd()) NextToken();
  }
}

void TMySQLParser::ParsePeriod(TTblData& table) {
  // Both words were checked by the caller.
  NextToken();  // PERIOD
  NextToken();  // FOR
  TTblData::TPeriod period;
  // Tested before ReadName consumes the word.
  const bool systemTime = IsWord("SYSTEM_TIME");
  if (!ReadName(period.Name)) return;
  // The system-versioning period is stored as SYSTEM_TIME, not as ReadName returned it.
  if (systemTime) period.Name = "SYSTEM_TIME";
  // A missing part ends the item without a period, and the item loop deals with what remains.
  if (!Expect(tk::LParen)) return;
  NextToken();
  if (!ReadName(period.Start)) return;
  if (!Expect(tk::Comma)) return;
  NextToken();
  if (!ReadName(period.End)) return;
  if (!Expect(tk::RParen)) return;
  NextToken();
  // Added only once the name, start and end are all read.
  table.Periods.push_back(std::move(period));
}

// Returns false, with a note, when the source is unknown or has no columns in the model; the
// caller then keeps no table.
bool TMySQLParser::CopyTableDefinition(const std::string& sourceName, TTblData& table) {
  TObjs* objs = Objs();
  TTblData* source = objs ? objs->FindTable(sourceName) : nullptr;
  if (!source) {
    NoteHere("Table " + table.GetName() + ": LIKE " + sourceName +
             ", a table not in the model: not kept.");
    return false;
  }
  // One made by a query has the columns the server derived, which the
  // model does not hold: a copy of none would be written as no table.
  if (source->Fields.Empty()) {
    NoteHere("Table " + table.GetName() + ": LIKE " + sourceName +
             ", a table whose columns the model does not hold: not kept.");
    return false;
  }
  // Null entries in the source list are skipped. Each copy takes the source column's name and the
  // new table as its owner and table name.
  for (int i = 0; i < source->Fields.Count(); ++i) {
    const TFldData* from = source->Fields.Object(i);
    if (!from) continue;
    auto f = std::make_unique<TFldData>(objs, &table);
    f->SetName(from->GetName());
    f->TableName = table.GetName();
    f->OwnerObj = &table;
    CopyColumnDefinition(*from, *f);
    table.Fields.Add(from->GetName(), std::move(f));
  }
  // Options and periods are copied whole from the source.
  table.MySQLOptions.Assign(source->MySQLOptions);
  table.Periods = source->Periods;
  // Keys and indices; foreign keys stay with the table they were made on,
  // as the server does.
  std::vector<TCtrData*> keys;
  std::vector<TIdxData*> indices;
  // Only the source's primary, unique and check constraints are taken; foreign keys and bare
  // references are not copied.
  for (int i = 0; i < objs->Constraints.Count(); ++i) {
    TCtrData* c = objs->Constraints.Object(i);
    if (c && c->GetTableName() == source->GetName() &&
        (c->GetConstraintType() == ct::PrimaryKey || c->GetConstraintType() == ct::Unique ||
         c->GetConstraintType() == ct::Check))
      keys.push_back(c);
  }
  for (int i = 0; i < objs->Indices.Count(); ++i)
    if (TIdxData* x = objs->Indices.Object(i); x && x->TableName == source->GetName())
      indices.push_back(x);
  for (TCtrData* c : keys) {
    // Each copy keeps the source key's name, and its column entries belong to the copy.
    auto copy = NewConstraint(objs, table, c->GetConstraintType(), c->GetName());
    CopyKeyColumns(c->Columns, *copy, copy->Columns);
    copy->IndexName = c->IndexName;
    copy->MySQLIndexType = c->MySQLIndexType;
    copy->Repeat = c->Repeat;
    copy->SetText(c->GetText());
    HandOn(std::move(copy));
  }
  // Indices keep their names, kinds, options and description; their key parts are copied as for
  // keys.
  for (TIdxData* x : indices) {
    auto copy = std::make_unique<TIdxData>(objs);
    copy->SetName(x->GetName());
    copy->TableName = table.GetName();
    copy->Unique = x->Unique;
    copy->FullText = x->FullText;
    copy->Spatial = x->Spatial;
    copy->MySQLIndexOptions = x->MySQLIndexOptions;
    copy->SetDescription(x->GetDescription());
    CopyKeyColumns(x->Columns, *copy, copy->Columns);
    HandOn(std::move(copy));
  }
  return true;
}

// Copies a key's column list entry by entry, and each copied object is owned by holder. A name
// with no column object stays a name with no object. For example, a(10) DESC with its own object
// keeps Length and SortOrder, while a bare b stays only a name.
void TMySQLParser::CopyKeyColumns(const TFieldList& from, TDbObj& holder, TFieldList& to) {
  for (int j = 0; j < from.Count(); ++j) {
    std::unique_ptr<TFldData> col;
    if (const TFldData* f = from.Object(j)) {
      col = std::make_unique<TFldData>(Objs(), &holder);
      col->SetName(f->GetName());
      col->Length = f->Length;
      col->SortOrder = f->SortOrder;
      col->WithoutOverlaps = f->WithoutOverlaps;
    }
    to.Add(from.Name(j), std::move(col));
  }
}

// Copies what a column definition states, type through comment, but not its name, table or owner.
// MODIFY and the ALTER TABLE rollback use it to swap definitions on a column object that stays in
// place.
void TMySQLParser::CopyColumnDefinition(const TFldData& from, TFldData& to) {
  to.DataType = from.DataType;
  to.Length = from.Length;
  to.Precision = from.Precision;
  to.Scale = from.Scale;
  to.CharSet = from.CharSet;
  to.Collation = from.Collation;
  to.Unsigned = from.Unsigned;
  to.ZeroFill = from.ZeroFill;
  to.BinaryAttr = from.BinaryAttr;
  to.AutoIncrement = from.AutoIncrement;
  to.Persisted = from.Persisted;
  to.Nullable = from.Nullable;
  to.DefaultValue = from.DefaultValue;
  to.DomainName = from.DomainName;
  to.EnumValues = from.EnumValues;
  to.GeneratedKind = from.GeneratedKind;
  to.GeneratedExpr = from.GeneratedExpr;
  to.RowPeriod = from.RowPeriod;
  to.Invisible = from.Invisible;
  to.WithoutVersioning = from.WithoutVersioning;
  to.Compressed = from.Compressed;
  to.SetDescriptionAsStored(from.GetDescription());
}

// Returns false, having read nothing, when the current token starts no key item; the caller then
// tries the other kinds of item.
bool TMySQLParser::ParseKeyItem(TTblData& table, const std::string& where) {
  const TTokenKind k = TokenKind();
  if (k == myk::Primary) {
    ParsePrimaryKey(table, {});
  } else if (k == myk::Unique) {
    ParseUniqueKey(table, {});
  } else if (k == myk::Foreign) {
    ParseForeignKey(table, {});
  } else if (k == myk::Fulltext || k == myk::Spatial) {
    // FULLTEXT or SPATIAL is stepped over here, and ParseCreateIndex then passes an optional KEY
    // or INDEX.
    NextToken();
    ParseCreateIndex(&table, false, k == myk::Fulltext, k == myk::Spatial);
  } else if (k == myk::Key || k == myk::Index) {
    ParseIndexKey(table);
  } else if (k == myk::Constraint) {
    NextToken();
    std::string name;
    // A name is read only when the identifier is not CHECK, so CONSTRAINT CHECK (...) gives an
    // unnamed check.
    if (TokenKind() == tk::Ident && !IsWord("CHECK")) ReadName(name);
    // The constraint name goes to whichever kind follows. Anything else after CONSTRAINT is passed
    // over with a note, and the item still counts as read.
    if (TokenKind() == myk::Primary) ParsePrimaryKey(table, name);
    else if (TokenKind() == myk::Unique) ParseUniqueKey(table, name);
    else if (TokenKind() == myk::Foreign) ParseForeignKey(table, name);
    else if (IsWord("CHECK")) ParseCheck(table, name, {});
    else SkipItem(where);
  } else if (IsWord("CHECK") && NextCharIs('(')) {
    // CHECK is a key item only when "(" comes right after it, so a column named check followed by
    // its type is read as a column.
    ParseCheck(table, {}, {});
  } else {
    return false;
  }
  return true;
}

// Passes tokens up to the "," or ")" that ends the item at depth 0, then notes the passed text at
// the place where the item began.
void TMySQLParser::SkipItem(const std::string& where) {
  const std::size_t start = TokenStart();
  // The position is taken before skipping, so the note points at the item's first token.
  const std::int32_t line = tokenLine_, column = tokenColumn_;
  int depth = 0;
  while (!AtStatementEnd()) {
    const TTokenKind k = TokenKind();
    // Parentheses inside the item are counted, so DEFAULT (a, b) is passed whole rather than cut
    // at its inner comma.
    if (depth == 0 && (k == tk::Comma || k == tk::RParen)) break;
    if (k == tk::LParen) ++depth;
    else if (k == tk::RParen) --depth;
    NextToken();
  }
  // The passed text has control characters trimmed and line breaks turned into spaces, so the note
  // stays on one line.
  std::string text = ReplaceAll(NormalizeLineBreaks(TrimCtl(GetText(
                                    start, PrevTokenEnd() > start ? PrevTokenEnd() - start : 0))),
                                "\r\n", " ");
  // An item that consumed nothing gives no note.
  if (text.empty()) return;
  // Long text is cut to 57 characters plus "...", 60 in all.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  Messages().AddMsg("Not read in " + where + ": " + text, ScriptName, column, line, kMsgNote);
}

// ----------------------------------------------------------------- columns

std::unique_ptr<TFldData> TMySQLParser::ParseColumnDef(TDbObj* holder, bool param, bool result) {
  // A result's name is upper-cased. Otherwise an identifier token keeps its text, and a keyword
  // used as a name goes through FoldName.
  std::string name;
  if (result) name = UpperLocale(IdentText());
  else name = TokenKind() == tk::Ident ? IdentText() : FoldName(IdentText());
  // The server refuses an empty name (``): the column is read, not kept.
  const bool unnamed = name.empty();
  // The Error is given, but the column is still read to its end so the item loop resumes after it.
  if (unnamed) Error("A column name may not be empty: ``");
  auto owned = std::make_unique<TFldData>(Objs(), holder);
  TFldData* f = owned.get();
  f->SetName(name);
  // Nor are the keys it declares.
  auto* table = !unnamed && holder && holder->GetKind() == TDbObject::dboTable
                    ? static_cast<TTblData*>(holder)
                    : nullptr;
  // Only a named column owned by a table gets the table's name and owner; only then may its
  // attributes make keys and indices.
  if (table) {
    f->TableName = table->GetName();
    f->OwnerObj = table;
  }
  // Steps from the name to the type.
  NextToken();

  // When the type cannot be read no attribute is tried; a named column is kept with what it has.
  if (!ParseDataType(*f)) return unnamed ? nullptr : std::move(owned);
  // ParseDataType set serial_ for the SERIAL type; it is cleared at once so the next column starts
  // without it.
  if (serial_) {
    // SERIAL: BIGINT UNSIGNED NOT NULL AUTO_INCREMENT UNIQUE.
    serial_ = false;
    f->Unsigned = true;
    f->Nullable = false;
    f->AutoIncrement = true;
    // SERIAL's unique index is made only for a table's column.
    if (table) AddColumnUnique(*table, *f);
  }
  // Parameters and results take only the attributes of the type itself.
  ParseColumnAttributes(*f, table, param || result);
  // An unnamed column has been read in full, but its object is dropped here.
  if (unnamed) return nullptr;
  return owned;
}

// Reads the type into DataType and returns what ParseTypeArguments returns. It gives false only
// for an unknown type or a NATIONAL without CHAR. Each branch leaves the current token on the
// type's last word, which the shared NextToken below passes.
bool TMySQLParser::ParseDataType(TFldData& column) {
  TFldData* f = &column;
  const TTokenKind k = TokenKind();
  // Only an identifier token has a word to compare; keyword tokens are matched by kind.
  const std::string word = k == tk::Ident ? UpperLocale(IdentText()) : std::string();
  std::uint8_t type = dt::Unknown;
  // The character set the server gives a NATIONAL type.
  auto national = [&](std::uint8_t t) {
    type = t;
    // A NATIONAL CHAR keeps its own type and is given no character set here.
    if (t == dt::VARCHAR) f->CharSet = "utf8mb3";
  };
  if (k == myk::Char) {
    // CHAR VARYING, CHARACTER VARYING: VARCHAR.
    type = NextWordIs("VARYING") ? dt::VARCHAR : dt::CHAR;
    // CHAR is passed now, so the shared NextToken below consumes VARYING.
    if (type == dt::VARCHAR) NextToken();
  } else if (const char* tn = KeywordTypeName(k)) {
    // The keyword's table name gives the index; TINYINT also arrives when the text is BOOL.
    type = TypeIndex(tn);
    // BOOL shares TINYINT's keyword; it is TINYINT(1), as BOOLEAN is.
    if (k == myk::Tinyint && UpperAscii(IdentText()) == "BOOL") f->Precision = 1;
  } else if (k == myk::National || word == "NCHAR") {
    // NATIONAL CHAR [VARYING], NATIONAL VARCHAR, NCHAR [VARCHAR|VARYING].
    NextToken();
    // After NATIONAL or NCHAR the next token decides: VARCHAR or VARYING gives a national VARCHAR.
    if (TokenKind() == myk::Varchar || IsWord("VARYING")) {
      national(dt::VARCHAR);
    } else if (TokenKind() == myk::Char) {
      // After CHAR, VARYING gives VARCHAR and anything else gives NATIONAL_CHAR. VARCHAR needs its
      // CHAR passed here, as for plain CHAR VARYING.
      national(NextWordIs("VARYING") ? dt::VARCHAR : dt::NATIONAL_CHAR);
      if (type == dt::VARCHAR) NextToken();
    } else if (k == myk::National) {
      // NATIONAL must be followed by CHAR, VARCHAR or VARYING. Expect reports the missing CHAR,
      // and the column gets no type.
      Expect(myk::Char);
      return false;
    } else {
      // NCHAR alone: the current token is what follows the type.
      f->DataType = dt::NATIONAL_CHAR;
      // NCHAR was already passed above, so the shared NextToken is skipped and the arguments are
      // read at once, as in NCHAR(10).
      return ParseTypeArguments(*f);
    }
  } else if (word == "NVARCHAR") {
    national(dt::VARCHAR);
  } else if (word == "BOOLEAN") {
    // BOOLEAN is TINYINT with Precision 1, the same as BOOL above.
    type = TypeIndex("TINYINT");
    f->Precision = 1;
  } else if (word == "LONG") {
    // LONG, LONG VARCHAR: MEDIUMTEXT; LONG VARBINARY: MEDIUMBLOB.
    TLookahead saved(*this);
    // Looks at the word after LONG. For LONG VARBINARY the current token stays on VARBINARY.
    NextToken();
    if (TokenKind() == myk::Varbinary) {
      type = TypeIndex("MEDIUMBLOB");
    } else {
      type = TypeIndex("MEDIUMTEXT");
      // For LONG alone the position returns to LONG, and for LONG VARCHAR it stays on VARCHAR.
      // Either way the shared NextToken passes the type's last word.
      if (TokenKind() != myk::Varchar) saved.Undo();
    }
  } else if (word == "SERIAL") {
    // The rest of SERIAL's meaning is applied by ParseColumnDef through serial_.
    type = TypeIndex("BIGINT");
    serial_ = true;
  } else {
    // The three lists share no word, so at most one of them sets the type.
    for (const TTypeWord& w : kTypeWords)
      if (word == w.Word) type = TypeIndex(w.TypeName);
    for (const TTypeWord& w : kTypeSynonyms)
      if (word == w.Word) type = TypeIndex(w.TypeName);
    for (std::string_view n : kNamedTypes)
      if (word == n) {
        // Such a column keeps its type as the upper-cased word in DomainName.
        type = dt::UserType;
        f->DomainName = word;
      }
  }
  if (type == dt::Unknown) {
    // Reports the token kind and its text; ParseColumnDef then keeps a named column without
    // attributes.
    Error("Invalid field-type: " + CurTokenName() + " " + UpperLocale(IdentText()));
    return false;
  }
  f->DataType = type;
  NextToken();
  // For DOUBLE PRECISION the second word is passed and the type stays DOUBLE.
  if (type == TypeIndex("DOUBLE") && TokenKind() == myk::Precision) NextToken();
  return ParseTypeArguments(*f);
}

bool TMySQLParser::ParseTypeArguments(TFldData& column) {
  TFldData* f = &column;
  const std::uint8_t type = f->DataType;
  // ENUM and SET take a list of values that replaces any list read before; each value is decoded
  // by ReadEnumValue before it is quoted.
  if (type == dt::ENUM || type == dt::SET) {
    f->EnumValues.clear();
    if (Expect(tk::LParen)) {
      NextToken();
      ParseCommaList([&] {
        std::string value;
        if (!ReadEnumValue(value)) return false;
        // Written back as they stand, so quoted for MySQL now.
        f->EnumValues.push_back(QuoteStringLiteral(value, TDatabaseType::dbMySQL));
        return true;
      });
      if (Expect(tk::RParen)) NextToken();
    }
  } else if (TokenKind() == tk::LParen) {
    // For example, DECIMAL(10,2) sets Precision 10 and Scale 2, while VARCHAR(20) sets Length 20
    // and no scale.
    std::int32_t v = 0;
    NextToken();
    if (Expect(tk::Integer) && Int32Value(v)) {
      if (TakesLength(type)) f->Length = v;
      else f->Precision = v;
    }
    NextToken();
    if (TokenKind() == tk::Comma) {
      NextToken();
      if (Expect(tk::Integer) && Int32Value(v)) f->Scale = v;
      NextToken();
    }
    // A missing ")" is reported through Expect; the function still returns true.
    if (Expect(tk::RParen)) NextToken();
  }
  return true;
}

// Reads one ENUM or SET value into value as plain bytes; on false, value is left as it was.
bool TMySQLParser::ReadEnumValue(std::string& value) {
  // A character-set introducer before the literal is passed and not kept.
  if (TokenKind() == myk::CharsetIntroducer) NextToken();
  if (TokenKind() == tk::String) {
    value = TokenText();
    NextToken();
    return true;
  }
  // 0x61 and X'61' (a number or a word touching its digits), the bytes of
  // the value in hexadecimal.
  const std::size_t start = TokenStart();
  std::string hex;
  // The 0x form scans as the number 0 with the rest as a name right after it; a 0 followed by a
  // space is not taken as a prefix.
  if (TokenKind() == tk::Integer && TokenText() == "0" && CurChar() != ' ') {
    NextToken();
    // The name must touch the 0 and start with x or X. Its text after that letter, up to CurIndex,
    // is the digits.
    if (TokenKind() == tk::Ident && TokenStart() == PrevTokenEnd() &&
        (IdentText()[0] == 'x' || IdentText()[0] == 'X')) {
      hex = GetText(TokenStart() + 1, CurIndex() - TokenStart() - 1);
      NextToken();
    }
  } else if (TokenKind() == tk::Ident && UpperAscii(IdentText()) == "X" && CurChar() == '\'') {
    // In the X'..' form the X is passed, and the string token's text is the digits.
    NextToken();
    hex = TokenText();
    NextToken();
  }
  // Digits must come in pairs and be hexadecimal. When they do not, or when neither form matched,
  // no value is read.
  if (hex.empty() || hex.size() % 2 != 0 ||
      hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    // When nothing was consumed, the value is reported as a missing string; otherwise the consumed
    // text is quoted in the error.
    if (TokenStart() == start) Expect(tk::String);
    else Error("Invalid ENUM/SET value: " + GetText(start, PrevTokenEnd() - start));
    return false;
  }
  value.clear();
  // Each pair of digits becomes one byte, so four digits give a two-byte value.
  for (std::size_t i = 0; i < hex.size(); i += 2)
    value += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return true;
}

void TMySQLParser::AddColumnUnique(TTblData& table, TFldData& column) {
  // A column's UNIQUE is an index named after the column.
  auto idx = std::make_unique<TIdxData>(Objs());
  // The name follows the column as the table spells it, with _2, _3 ... added when another index
  // of the table has it.
  idx->SetName(UnusedIndexName(&table, table.GetName(), column.GetName()));
  idx->TableName = table.GetName();
  idx->Unique = true;
  // The key part's object belongs to the index, not to the table.
  auto col = std::make_unique<TFldData>(Objs(), idx.get());
  col->SetName(column.GetName());
  idx->Columns.Add(column.GetName(), std::move(col));
  LogObject("Index: ", *idx);
  HandOn(std::move(idx));
}

// Reads the attributes after a column's type, in any order, until a word that no branch knows.
// Keys, indices and checks they declare are made only when table is set.
void TMySQLParser::ParseColumnAttributes(TFldData& column, TTblData* table, bool routineItem) {
  TFldData* f = &column;
  // ---- attributes, in any order; each round reads one or stops
  f->Nullable = true;
  // ON UPDATE is kept after the default, whichever comes first.
  std::string onUpdate;
  for (;;) {
    const std::size_t before = TokenStart();
    const TTokenKind a = TokenKind();
    // CHARACTER SET arrives as the Char keyword and needs SET after it; CHARSET stands alone.
    if (a == myk::Char || IsWord("CHARSET")) {
      NextToken();
      if (a == myk::Char) {
        if (!Expect(myk::Set)) break;
        NextToken();
      }
      if (IsNameToken() || TokenKind() == tk::String) {
        // A quoted value keeps the string's text, and a name keeps its raw text.
        f->CharSet = TokenKind() == tk::String ? TokenText() : RawTokenText();
        NextToken();
      }
    } else if (a == myk::Collate) {
      NextToken();
      if (IsNameToken() || TokenKind() == tk::String) {
        f->Collation = TokenKind() == tk::String ? TokenText() : RawTokenText();
        NextToken();
      }
    } else if (a == myk::Unsigned) {
      f->Unsigned = true;
      NextToken();
    } else if (IsWord("SIGNED")) {
      // SIGNED is passed without setting anything.
      NextToken();
    } else if (a == myk::Zerofill) {
      f->ZeroFill = true;
      NextToken();
    } else if (a == myk::Binary) {
      f->BinaryAttr = true;
      NextToken();
    } else if (routineItem) {
      // Parameters and results stop at the first attribute not about the type, such as NOT NULL or
      // DEFAULT.
      break;
    } else if (a == myk::Not) {
      NextToken();
      if (Expect(myk::Null)) {
        f->Nullable = false;
        NextToken();
      }
    } else if (a == myk::Null) {
      f->Nullable = true;
      NextToken();
    } else if (a == myk::Default) {
      NextToken();
      f->DefaultValue = ParseDefaultValue();
      // DEFAULT NULL is stored as no default.
      if (f->DefaultValue == "NULL") f->DefaultValue.clear();
    } else if (a == myk::On) {
      NextToken();
      if (!Expect(myk::Update)) break;
      NextToken();
      // The expression is kept aside and joined to the default after the loop.
      onUpdate = ParseDefaultValue();
    } else if (IsWord("AUTO_INCREMENT")) {
      f->AutoIncrement = true;
      NextToken();
    } else if (a == myk::Primary || a == myk::Key) {
      // PRIMARY KEY and a lone KEY both make the column the primary key.
      if (a == myk::Primary) NextToken();
      if (TokenKind() == myk::Key) NextToken();
      if (table) {
        auto pk = NewConstraint(Objs(), *table, ct::PrimaryKey, {});
        // The key part is the column's name with no column object.
        pk->Columns.Add(f->GetName(), nullptr);
        LogObject("Primary Key: ", *pk);
        HandOn(std::move(pk));
      }
    } else if (a == myk::Unique) {
      NextToken();
      if (TokenKind() == myk::Key) NextToken();
      // UNIQUE and UNIQUE KEY both add an index on this column alone.
      if (table) AddColumnUnique(*table, *f);
    } else if (IsWord("COMMENT")) {
      NextToken();
      if (Expect(tk::String)) {
        f->SetDescriptionAsStored(TokenText());
        NextToken();
      }
    } else if (a == myk::Constraint || (IsWord("CHECK") && NextCharIs('('))) {
      std::string ctrName;
      if (a == myk::Constraint) {
        NextToken();
        // A name is read only when the identifier is not CHECK. CONSTRAINT must then be followed
        // by CHECK, or the attributes end with an error.
        if (TokenKind() == tk::Ident && !IsWord("CHECK")) ReadName(ctrName);
        if (!IsWord("CHECK")) {
          ExpectWord("CHECK");
          break;
        }
      }
      // Without a table the check's text is read and passed, so the column still ends where it
      // should.
      if (table) ParseCheck(*table, ctrName, f->GetName());
      else ReadParenthesised();
    } else if (a == myk::References) {
      NextToken();
      std::string ref;
      if (!ReadName(ref)) break;
      // Without a table no key is made; the referenced columns are still read, into a list that is
      // then dropped.
      auto fk = table ? NewConstraint(Objs(), *table, ct::ForeignKey, {}) : nullptr;
      if (fk) {
        fk->Columns.Add(f->GetName(), nullptr);
        fk->SetRefTableName(ref);
      }
      if (TokenKind() == tk::LParen) {
        TFieldList refs;
        ParseKeyColumns(fk ? fk->RefColumns : refs, false);
      }
      if (fk) {
        ParseReferentialActions(*fk);
        LogObject("Foreign Key: ", *fk);
        HandOn(std::move(fk));
      }
    } else if (IsWord("GENERATED")) {
      // GENERATED ALWAYS is passed, and the AS that follows is read in a later round.
      NextToken();
      ExpectWord("ALWAYS");
      NextToken();
    } else if (a == myk::As && NextCharIs('(')) {
      // 'A' marks a column computed from the expression kept in GeneratedExpr.
      f->GeneratedKind = 'A';
      f->GeneratedExpr = ReadParenthesised();
    } else if (a == myk::As && NextWordIs("ROW")) {
      // [GENERATED ALWAYS] AS ROW START | END: a system-versioning column.
      NextToken();
      NextToken();
      // AS and ROW have been passed; START marks 'S' and END marks 'E'.
      if (IsWord("START") || IsWord("END")) {
        f->RowPeriod = IsWord("START") ? 'S' : 'E';
        NextToken();
      } else {
        ExpectWord("START");
        break;
      }
    } else if (IsWord("VIRTUAL")) {
      // VIRTUAL leaves Persisted as it is.
      NextToken();
    } else if (IsWord("PERSISTENT") || IsWord("STORED")) {
      f->Persisted = true;
      NextToken();
    } else if (IsWord("INVISIBLE")) {
      f->Invisible = true;
      NextToken();
    } else if (IsWord("WITHOUT") && NextWordIs("SYSTEM")) {
      // WITHOUT and SYSTEM are passed, and VERSIONING must follow.
      NextToken();
      NextToken();
      if (!ExpectWord("VERSIONING")) break;
      f->WithoutVersioning = true;
      NextToken();
    } else if (IsWord("COMPRESSED")) {
      // COMPRESSED[=zlib]: zlib is the only method.
      f->Compressed = true;
      NextToken();
      // The method after "=" is passed and not kept.
      if (TokenKind() == tk::Equal) {
        NextToken();
        if (!AtStatementEnd()) NextToken();
      }
    } else if (IsWord("COLUMN_FORMAT") || IsWord("STORAGE")) {
      // The value of COLUMN_FORMAT or STORAGE is one token, passed and not kept.
      NextToken();
      if (!AtStatementEnd()) NextToken();
    } else if (IsWord("SERIAL")) {
      // SERIAL DEFAULT VALUE: NOT NULL AUTO_INCREMENT UNIQUE.
      NextToken();
      // DEFAULT and VALUE are each passed when present.
      if (TokenKind() == myk::Default) NextToken();
      if (IsWord("VALUE")) NextToken();
      f->Nullable = false;
      f->AutoIncrement = true;
    } else {
      break;
    }
    // A round that moved nowhere ends the attributes.
    if (TokenStart() == before) break;
  }
  // For example, DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP stores "CURRENT_TIMESTAMP
  // ON UPDATE CURRENT_TIMESTAMP". ON UPDATE with no default, or with DEFAULT NULL, stores "NULL ON
  // UPDATE CURRENT_TIMESTAMP".
  if (!onUpdate.empty())
    f->DefaultValue = (f->DefaultValue.empty() ? std::string("NULL") : f->DefaultValue) +
                      " ON UPDATE " + onUpdate;
}

// Returns the default as text to be written back; it is empty after an error.
std::string TMySQLParser::ParseDefaultValue() {
  // (expression): the parenthesised text as it stands.
  if (TokenKind() == tk::LParen) {
    const std::size_t start = TokenStart();
    int depth = 0;
    // Depth counts both kinds of parenthesis, so the loop ends after the ")" that closes the first
    // "(", or at the statement's end.
    do {
      if (TokenKind() == tk::LParen) ++depth;
      else if (TokenKind() == tk::RParen) --depth;
      NextToken();
    } while (depth > 0 && !AtStatementEnd());
    return TrimCtl(GetText(start, PrevTokenEnd() - start));
  }
  const TTokenKind k = TokenKind();
  // A sign must be followed by a number, or the default is an error.
  if (k == tk::Minus || k == tk::Plus) {
    const std::string sign = k == tk::Minus ? "-" : "+";
    NextToken();
    if (TokenKind() == tk::Integer || TokenKind() == tk::Float) {
      // A minus is kept and a plus dropped, so -5 gives "-5" and +5 gives "5".
      std::string v = (sign == "-" ? sign : std::string()) + TokenText();
      NextToken();
      return v;
    }
    Error("DEFAUT " + sign + CurTokenName() + " error...");
    return {};
  }
  if (k == myk::Null) {
    NextToken();
    // ParseColumnAttributes turns "NULL" into no default.
    return "NULL";
  }
  if (k == tk::Integer || k == tk::Float) {
    std::string v = TokenText();
    const std::size_t start = TokenStart();
    NextToken();
    // 0x41 and 0b101 scan as a number and a name that touch.
    if (TokenKind() == tk::Ident && TokenStart() == PrevTokenEnd()) {
      // The touching name is part of the same literal, so the whole text from the number's start
      // is returned.
      NextToken();
      v = GetText(start, PrevTokenEnd() - start);
    }
    return v;
  }
  // An introducer before a string is passed and not kept.
  if (k == myk::CharsetIntroducer) NextToken();
  if (TokenKind() == tk::String) {
    // The model keeps a string default as a literal with doubled quotes;
    // the writer quotes it anew for the dialect.
    std::string v = QuotedStr(TokenText());
    NextToken();
    return v;
  }
  if (TokenKind() == tk::Ident) {
    const std::size_t start = TokenStart();
    const std::string word = UpperLocale(IdentText());
    // b'101', x'41': the prefix touches the literal.
    if ((word == "B" || word == "X") && (CurChar() == '\'')) {
      NextToken();
      // The prefix and the quoted literal are both passed, and the text they span is returned as
      // written.
      NextToken();
      return GetText(start, PrevTokenEnd() - start);
    }
    // N'...' is kept as a plain quoted string, with its prefix dropped.
    if (word == "N" && CurChar() == '\'') {
      NextToken();
      std::string v = QuotedStr(TokenText());
      NextToken();
      return v;
    }
    // A call on the script's own database's sequence is rewritten; any other NEXTVAL falls through
    // to the general call below.
    if (word == "NEXTVAL" && CurChar() == '(') {
      if (std::string own = OwnSequenceCall(); !own.empty()) return own;
    }
    // A call keeps its name upper-cased, followed by the parenthesised text that ReadParenthesised
    // returns.
    if (CurChar() == '(') return word + ReadParenthesised();
    NextToken();
    // A bare word such as current_timestamp comes back upper-cased.
    return word;
  }
  // A function whose name is a keyword: DEFAULT char(65), DEFAULT left(a, 2).
  if (IsNameToken() && CurChar() == '(') {
    const std::string word = UpperLocale(IdentText());
    return word + ReadParenthesised();
  }
  Error("DEFAUT " + CurTokenName() + " error...");
  // One token is passed unless it ends the item, so the attribute loop can go on after the error.
  if (!AtStatementEnd() && TokenKind() != tk::Comma && TokenKind() != tk::RParen) NextToken();
  return {};
}

// NEXTVAL(db.s) where db is the script's own database: NEXTVAL(s), so that
// the script run in another database takes its own sequence (the server
// prints the database in it). Empty, and nothing read, for any other call.
std::string TMySQLParser::OwnSequenceCall() {
  // Without a database name nothing is rewritten.
  const std::string& database = ConnectionOptions.DatabaseName;
  if (database.empty()) return {};
  TLookahead saved(*this);
  // NEXTVAL and its "(" are passed.
  NextToken();
  NextToken();
  // The qualifier must equal the database name exactly, case included.
  const bool qualified = TokenKind() == tk::Ident && IdentText() == database;
  if (qualified) NextToken();
  if (qualified && TokenKind() == tk::Dot) {
    NextToken();
    if (IsNameToken()) {
      const std::string sequence = RawTokenText();
      NextToken();
      if (TokenKind() == tk::RParen) {
        NextToken();
        // With database db, NEXTVAL(db.s) returns "NEXTVAL(s)", with everything up to its ")"
        // consumed.
        return "NEXTVAL(" + sequence + ")";
      }
    }
  }
  // Any other shape returns to NEXTVAL, so the caller reads the call as written.
  saved.Undo();
  return {};
}

// ------------------------------------------------------- keys and indices

void TMySQLParser::ParseKeyColumns(TFieldList& list, bool withObjects) {
  // Without "(" Expect reports it, and no column is read.
  if (!Expect(tk::LParen)) return;
  NextToken();
  while (!AtStatementEnd() && TokenKind() != tk::RParen) {
    const std::size_t before = TokenStart();
    // An expression key part in parentheses is passed with a note and adds nothing to the list.
    if (TokenKind() == tk::LParen) {
      SkipItem("key columns");
      NoteHere("An expression key part is not kept.");
    } else {
      std::string name;
      if (!ReadName(name)) break;
      std::int32_t length = 0;
      if (TokenKind() == tk::LParen) {
        NextToken();
        // A prefix length that is no number is reported, and length stays 0.
        if (Expect(tk::Integer)) Int32Value(length);
        NextToken();
        if (Expect(tk::RParen)) NextToken();
      }
      // An application-time period: p WITHOUT OVERLAPS.
      const bool period = IsWord("WITHOUT");
      if (period) {
        NextToken();
        if (!ExpectWord("OVERLAPS")) break;
        NextToken();
      }
      bool desc = false;
      if (IsWord("ASC")) {
        NextToken();
      } else if (IsWord("DESC")) {
        desc = true;
        NextToken();
      }
      std::unique_ptr<TFldData> col;
      // A column object is made when asked for, or when the part has a length, DESC or WITHOUT
      // OVERLAPS; otherwise the list holds the name alone. For example, (a(10) DESC, b) without
      // objects gives an object for a, with Length 10 and SortOrder 2, and only the name b.
      if (withObjects || desc || length > 0 || period) {
        col = std::make_unique<TFldData>(Objs(), nullptr);
        col->SetName(name);
        col->Length = length;
        // SortOrder 2 marks DESC; ASC leaves the default.
        if (desc) col->SortOrder = 2;
        col->WithoutOverlaps = period;
      }
      list.Add(name, std::move(col));
    }
    // After a part only "," continues the list; anything but ")" ends it and is left for the
    // Expect below.
    if (TokenKind() == tk::Comma) NextToken();
    else if (TokenKind() != tk::RParen) break;
    if (TokenStart() == before) break;
  }
  // A ")" must close the list, and Expect reports it when missing.
  if (Expect(tk::RParen)) NextToken();
}

// Reads index options in any order until a word it does not know. Either target may be null, and
// the options are then read and not kept.
void TMySQLParser::ParseIndexOptions(TIdxData* index, std::string* keyType) {
  for (;;) {
    const std::size_t before = TokenStart();
    if (IsWord("USING")) {
      NextToken();
      const std::string type = UpperLocale(IdentText());
      // Only these three types are stored, upper-cased; any other word is an error.
      if (type == "BTREE" || type == "HASH" || type == "RTREE") {
        if (index) index->MySQLIndexOptions.IndexType = type;
        if (keyType) *keyType = type;
      } else {
        Error("Must be: BTREE/HASH");
      }
      // The type word is passed whether or not it was accepted.
      if (IsNameToken()) NextToken();
    } else if (IsWord("COMMENT")) {
      NextToken();
      if (Expect(tk::String)) {
        if (index) index->SetDescription(TokenText());
        NextToken();
      }
    } else if (IsWord("KEY_BLOCK_SIZE")) {
      // KEY_BLOCK_SIZE and its value are read but not kept here.
      NextToken();
      if (TokenKind() == tk::Equal) NextToken();
      if (!AtStatementEnd()) NextToken();
    } else if (IsWord("WITH")) {
      NextToken();
      // WITH must be followed by PARSER and a parser name, which are passed and not kept.
      ExpectWord("PARSER");
      NextToken();
      if (IsNameToken()) NextToken();
    } else if (IsWord("VISIBLE") || IsWord("INVISIBLE") || IsWord("IGNORED")) {
      // VISIBLE and INVISIBLE are read and not kept; only IGNORED sets a flag.
      if (index && IsWord("IGNORED")) index->MySQLIndexOptions.Ignored = true;
      NextToken();
    } else if (TokenKind() == myk::Not) {
      NextToken();
      ExpectWord("IGNORED");
      // NOT IGNORED clears the flag that an earlier IGNORED set.
      if (index) index->MySQLIndexOptions.Ignored = false;
      NextToken();
    } else if (IsWord("CLUSTERING")) {
      NextToken();
      if (TokenKind() == tk::Equal) NextToken();
      if (!AtStatementEnd()) NextToken();
    } else {
      return;
    }
    // Stops when a round consumed nothing.
    if (TokenStart() == before) return;
  }
}

// The current token is PRIMARY. It reads KEY [name] [options] (columns) [options] into a
// primary-key constraint.
void TMySQLParser::ParsePrimaryKey(TTblData& table, const std::string& name) {
  NextToken();
  if (!Expect(myk::Key)) return;
  NextToken();
  auto pk = NewConstraint(Objs(), table, ct::PrimaryKey, name);
  // PRIMARY KEY [name] [USING type] (a(10), ...) [USING type]: the server
  // names every primary key PRIMARY, so the name is read and not kept.
  if (IsNameToken() && !IsWord("USING")) {
    std::string ignored;
    ReadName(ignored);
  }
  // Options may stand before and after the column list; both rounds write the same index type, so
  // the later one wins.
  ParseIndexOptions(nullptr, &pk->MySQLIndexType);
  ParseKeyColumns(pk->Columns, false);
  ParseIndexOptions(nullptr, &pk->MySQLIndexType);
  // A key of no column would be written as one the server refuses.
  if (pk->Columns.Empty()) return;
  LogObject("Primary Key: ", *pk);
  HandOn(std::move(pk));
}

// The current token is UNIQUE. UNIQUE KEY or UNIQUE INDEX is read as a unique index object rather
// than as a unique constraint.
void TMySQLParser::ParseUniqueKey(TTblData& table, const std::string& name) {
  NextToken();
  if (TokenKind() == myk::Key || TokenKind() == myk::Index) {
    NextToken();
    ParseCreateIndex(&table, /*unique=*/true, false, false);
    return;
  }
  auto uq = NewConstraint(Objs(), table, ct::Unique, name);
  if (IsNameToken() && !IsWord("USING")) {
    std::string indexName;
    ReadName(indexName);
    // A name after UNIQUE names the key's index, kept apart from the constraint's own name.
    uq->IndexName = indexName;
  }
  ParseIndexOptions(nullptr, &uq->MySQLIndexType);
  ParseKeyColumns(uq->Columns, false);
  ParseIndexOptions(nullptr, &uq->MySQLIndexType);
  // A unique key with no column is dropped.
  if (uq->Columns.Empty()) return;
  // Without a name its index is named as the server names it: a second
  // UNIQUE (b) makes b_2, which a later unnamed index on b must not take.
  if (name.empty() && uq->IndexName.empty()) {
    const std::string& first = uq->Columns.Name(0);
    // The computed name is stored only when it differs from the first column, since an unnamed
    // key's index already counts as named after that column. The first UNIQUE (b) stores nothing;
    // the second stores b_2.
    if (std::string index = UnusedIndexName(&table, table.GetName(), first); index != first)
      uq->IndexName = std::move(index);
  }
  LogObject("Unique: ", *uq);
  // Unique keys, foreign keys and checks go through HandOnConstraint; primary keys, indices and
  // references go through HandOn.
  HandOnConstraint(std::move(uq));
}

std::string TMySQLParser::UnusedIndexName(const TTblData* owner, const std::string& table,
                                          const std::string& column) {
  // As the server names an unnamed index: after its first column, spelt as
  // the table spells it, with "_2", "_3" ... when another index of the
  // table has that name in any case.
  TObjs* objs = Objs();
  // Without a collection the column name is returned as given.
  if (!objs) return column;
  std::string base = column;
  // For example, column ID on a table whose field is spelt Id gives the base Id.
  if (owner)
    for (const auto& e : owner->Fields)
      if (e.Value && SameText(e.Value->GetName(), column)) {
        base = e.Value->GetName();
        break;
      }
  auto taken = [&](const std::string& name) {
    // PRIMARY counts as taken in any case.
    if (SameText(name, "PRIMARY")) return true;
    // Indices match by exact table name, and by index name in any case.
    for (const auto& e : objs->Indices)
      if (const TIdxData* x = e.Value.get();
          x && x->TableName == table && SameText(x->GetName(), name))
        return true;
    for (const auto& e : objs->Constraints) {
      const TCtrData* c = e.Value.get();
      if (!c || c->GetConstraintType() != ct::Unique || c->GetTableName() != table) continue;
      // An unnamed unique key's index is named after its first column.
      const std::string& own = !c->IndexName.empty()    ? c->IndexName
                               : !c->GetName().empty()  ? c->GetName()
                               : c->Columns.Count() > 0 ? c->Columns.Name(0)
                                                        : std::string();
      // A unique key's index name is its index name, else its constraint name, else its first
      // column.
      if (SameText(own, name)) return true;
    }
    return false;
  };
  // For example, with indices b and B_2 on the table, both b and b_2 are taken and b_3 is
  // returned.
  if (!taken(base)) return base;
  // Counting starts at 2, and the loop returns at the first free name.
  for (int n = 2;; ++n)
    if (const std::string name = base + "_" + IntToStr(n); !taken(name)) return name;
}

// A KEY or INDEX item in a table definition is a plain index.
void TMySQLParser::ParseIndexKey(TTblData& table) { ParseCreateIndex(&table, false, false, false); }

// Serves CREATE INDEX, where table is null and ON names the table, and also the index items inside
// a table's definition.
void TMySQLParser::ParseCreateIndex(TTblData* table, bool unique, bool fullText, bool spatial) {
  // KEY or INDEX is passed if it is still current; some callers have passed it already.
  if (TokenKind() == myk::Key || TokenKind() == myk::Index) NextToken();
  // IF NOT EXISTS is read only for the standalone statement.
  if (!table) SkipIfExists(/*withNot=*/true);
  auto idx = std::make_unique<TIdxData>(Objs());
  idx->Unique = unique;
  idx->FullText = fullText;
  idx->Spatial = spatial;
  std::string name;
  // ON and USING are not names, so INDEX USING BTREE (a) gives an unnamed index.
  if (IsNameToken() && TokenKind() != myk::On && !IsWord("USING")) ReadName(name);
  ParseIndexOptions(idx.get());
  if (table) {
    idx->TableName = table->GetName();
  } else {
    if (!Expect(myk::On)) return;
    NextToken();
    std::string tableName;
    if (!ReadName(tableName)) return;
    // The table's name takes the model's spelling when the table is known.
    if (TObjs* objs = Objs())
      if (TTblData* t = objs->FindTable(tableName)) tableName = t->GetName();
    idx->TableName = tableName;
  }
  // Options are read at three places: before ON, after the table name and after the columns.
  ParseIndexOptions(idx.get());
  ParseKeyColumns(idx->Columns, true);
  ParseIndexOptions(idx.get());
  // An unnamed index is named after its first key part; with no key part the name stays empty.
  if (name.empty() && idx->Columns.Count() > 0)
    name = UnusedIndexName(table    ? table
                           : Objs() ? Objs()->FindTable(idx->TableName)
                                    : nullptr,
                           idx->TableName, idx->Columns.Name(0));
  idx->SetName(name);
  LogObject("Index: ", *idx);
  HandOn(std::move(idx));
}

// The current token is FOREIGN, and KEY must follow.
void TMySQLParser::ParseForeignKey(TTblData& table, const std::string& name) {
  NextToken();
  if (!Expect(myk::Key)) return;
  NextToken();
  auto fk = NewConstraint(Objs(), table, ct::ForeignKey, name);
  // A name after FOREIGN KEY is the index name; the constraint name comes from CONSTRAINT.
  if (IsNameToken()) {
    std::string indexName;
    ReadName(indexName);
    fk->IndexName = indexName;
  }
  ParseKeyColumns(fk->Columns, false);
  // Without REFERENCES no key is made.
  if (!Expect(myk::References)) return;
  NextToken();
  std::string ref;
  if (!ReadName(ref)) return;
  fk->SetRefTableName(ref);
  // Without columns the referenced table's primary key is meant: filled
  // in after the script, as that table may come later.
  if (TokenKind() == tk::LParen) ParseKeyColumns(fk->RefColumns, false);
  // MATCH and then the ON DELETE and ON UPDATE rules.
  ParseReferentialActions(*fk);
  // Anything else before the item's end is a fault the server refuses
  // (REFERENCES parent id): no key.
  if (TokenKind() != tk::Comma && TokenKind() != tk::RParen && !AtStatementEnd()) {
    // With no referenced columns the error asks for "("; otherwise it asks for ",".
    Expect(fk->RefColumns.Empty() ? tk::LParen : tk::Comma);
    return;
  }
  LogObject("Foreign Key: ", *fk);
  HandOnConstraint(std::move(fk));
}

// Stores MATCH and the ON rules into fk. On an error it returns, keeping the rules read so far.
void TMySQLParser::ParseReferentialActions(TCtrData& fk) {
  if (IsWord("MATCH")) {
    NextToken();
    // MATCH FULL gives 1 and PARTIAL gives 2; any other match word leaves MatchType as it was.
    if (IsWord("FULL")) fk.MatchType = 1;
    else if (IsWord("PARTIAL")) fk.MatchType = 2;
    if (IsNameToken()) NextToken();
  }
  // Any number of ON clauses may follow; a second clause for the same rule overwrites the first.
  while (TokenKind() == myk::On) {
    NextToken();
    std::uint8_t* rule = nullptr;
    if (TokenKind() == myk::Update) rule = &fk.UpdateRule;
    else if (TokenKind() == myk::Delete) rule = &fk.DeleteRule;
    else {
      Error("Missing: UPDATE/DELETE");
      return;
    }
    NextToken();
    // RESTRICT is 1, CASCADE 2, SET DEFAULT 3 and SET NULL 4. NO ACTION writes nothing, so the
    // rule keeps its earlier value.
    if (TokenKind() == myk::Restrict) {
      *rule = 1;
    } else if (TokenKind() == myk::Cascade) {
      *rule = 2;
    } else if (TokenKind() == myk::Set) {
      NextToken();
      if (TokenKind() == myk::Default) *rule = 3;
      else if (TokenKind() == myk::Null) *rule = 4;
      else {
        Error("Missing: DEFAULT/NULL");
        return;
      }
    } else if (IsWord("NO")) {
      NextToken();
      if (!ExpectWord("ACTION")) return;
    } else {
      Error("Unknown action into UPDATE/DELETE rule.");
      return;
    }
    // Passes the action's last word before looking for another ON.
    NextToken();
  }
}

// A bare REFERENCES item in a table's list becomes a references constraint with no columns of its
// own.
void TMySQLParser::ParseReferences(TTblData& table) {
  NextToken();
  auto ref = NewConstraint(Objs(), table, ct::References, {});
  std::string refTable;
  if (!ReadName(refTable)) return;
  ref->SetRefTableName(refTable);
  // Referenced columns are optional.
  if (TokenKind() == tk::LParen) ParseKeyColumns(ref->RefColumns, false);
  LogObject("References: ", *ref);
  HandOn(std::move(ref));
}

// CHECK must be followed by "(". Otherwise CHECK is passed, the missing "(" is reported and no
// check is made.
void TMySQLParser::ParseCheck(TTblData& table, const std::string& name, const std::string& column) {
  if (!NextCharIs('(')) {
    NextToken();
    Expect(tk::LParen);
    return;
  }
  auto check = NewConstraint(Objs(), table, ct::Check, name);
  // A column-level check records its column; a table-level check has none.
  if (!column.empty()) check->Columns.Add(column, nullptr);
  // The condition is kept as its parenthesised text.
  check->SetText(ReadParenthesised());
  LogObject("Check: ", *check);
  HandOnConstraint(std::move(check));
}

// ------------------------------------------------------------ table options

std::string TMySQLParser::ReadOptionValue() {
  // An optional "=" before the value is passed.
  if (TokenKind() == tk::Equal) NextToken();
  // Returns empty, with nothing after the "=" consumed, when no value follows.
  std::string v;
  // A backquoted name keeps its unquoted text; other names keep their raw token text.
  if (TokenKind() == tk::String || TokenKind() == tk::Integer || TokenKind() == tk::Float)
    v = TokenText();
  else if (IsNameToken())
    v = TokenKind() == tk::Ident && QuoteChar() == '`' ? IdentText() : RawTokenText();
  else return v;
  NextToken();
  return v;
}

namespace {
// The engines' options the model keeps by name, as the server prints them.
constexpr std::string_view kEngineOptions[] = {
    "STATS_PERSISTENT", "STATS_AUTO_RECALC", "STATS_SAMPLE_PAGES",    "PAGE_CHECKSUM",
    "TRANSACTIONAL",    "PAGE_COMPRESSED",   "PAGE_COMPRESSION_LEVEL"};
}  // namespace

// Reads table options in any order until a word that is no option. ALTER TABLE's option items use
// it too.
void TMySQLParser::ParseTableOptions(TTblData& table) {
  TMySQLTableOptions& o = table.MySQLOptions;
  // A value that is no integer becomes 0.
  auto toInt = [](const std::string& v) {
    std::int32_t n = 0;
    return StrToIntOk(v, n) ? n : 0;
  };
  for (;;) {
    const std::size_t before = TokenStart();
    const TTokenKind k = TokenKind();
    const std::string word = k == tk::Ident ? UpperAscii(IdentText()) : std::string();
    // Commas between options, and DEFAULT before CHARSET or COLLATE, are passed as separators.
    if (k == tk::Comma || k == myk::Default) {
      NextToken();
    } else if (word == "ENGINE" || word == "TYPE") {
      NextToken();
      o.Engine = ReadOptionValue();
      // HEAP, in any case, is stored as MEMORY.
      if (UpperAscii(o.Engine) == "HEAP") o.Engine = "MEMORY";
    } else if (k == myk::Char || word == "CHARSET") {
      NextToken();
      if (k == myk::Char) {
        if (!Expect(myk::Set)) return;
        NextToken();
      }
      // CHARACTER SET arrives as the Char keyword followed by SET.
      o.SetDefaultCharset(ReadOptionValue());
    } else if (k == myk::Collate) {
      NextToken();
      o.DefaultCollate = ReadOptionValue();
    } else if (word == "COMMENT") {
      NextToken();
      // As written: blanks at either end and line breaks are the comment's.
      table.SetDescriptionAsStored(ReadOptionValue());
    } else if (word == "AUTO_INCREMENT") {
      NextToken();
      o.AutoIncrement = ReadOptionValue();
    } else if (word == "IGNORE") {
      // CREATE TABLE ... IGNORE SELECT
      return;
    } else if (word == "PACK_KEYS") {
      NextToken();
      o.PackKeys = ReadOptionValue();
    } else if (word == "ROW_FORMAT") {
      NextToken();
      o.RowFormat = ReadOptionValue();
    } else if (word == "AVG_ROW_LENGTH") {
      NextToken();
      o.AvgRowLength = toInt(ReadOptionValue());
    } else if (word == "CHECKSUM") {
      NextToken();
      o.Checksum = toInt(ReadOptionValue());
    } else if (word == "DELAY_KEY_WRITE") {
      NextToken();
      o.DelayKeyWrite = toInt(ReadOptionValue());
    } else if (word == "KEY_BLOCK_SIZE") {
      NextToken();
      o.KeyBlockSize = toInt(ReadOptionValue());
    } else if (word == "MAX_ROWS") {
      NextToken();
      o.MaxRows = toInt(ReadOptionValue());
    } else if (word == "MIN_ROWS") {
      NextToken();
      o.MinRows = toInt(ReadOptionValue());
    } else if (word == "CONNECTION") {
      NextToken();
      o.Connection = ReadOptionValue();
    } else if (word == "PASSWORD") {
      NextToken();
      o.Password = ReadOptionValue();
    } else if (word == "INSERT_METHOD") {
      NextToken();
      o.InsertMethod = ReadOptionValue();
    } else if ((word == "DATA" || k == myk::Index)) {
      // DATA DIRECTORY and INDEX DIRECTORY share this branch, and the first word picks the field.
      NextToken();
      if (!ExpectWord("DIRECTORY")) return;
      NextToken();
      (word == "DATA" ? o.DataDirectory : o.IndexDirectory) = ReadOptionValue();
    } else if (word == "PARTITION" || word == "WITH") {
      // Partitions and system versioning end the table's text: kept as
      // written, for the table to be made again as it stands.
      o.Clauses = ReadRawBody();
      return;
    } else if (word == "UNION") {
      // A MERGE table's tables: UNION [=] (t1, t2 ...), or () for none.
      NextToken();
      if (TokenKind() == tk::Equal) NextToken();
      if (!Expect(tk::LParen)) return;
      NextToken();
      // An earlier UNION list is replaced; "()" leaves it empty.
      o.Union.clear();
      // The loop ends at ")", or returns on a token that is not a name, or on a name not followed
      // by "," or ")".
      while (TokenKind() != tk::RParen) {
        std::string name;
        if (!ReadName(name)) return;
        o.Union.push_back(name);
        if (TokenKind() == tk::Comma) NextToken();
        else if (!Expect(tk::RParen)) return;
      }
      NextToken();
    } else if (std::find(std::begin(kEngineOptions), std::end(kEngineOptions), word) !=
               std::end(kEngineOptions)) {
      NextToken();
      // These options are stored under their upper-cased names with their values.
      o.SetEngineOption(word, ReadOptionValue());
    } else if (k == tk::Ident && !word.empty()) {
      // Options the model has no place for (ENCRYPTED=YES ...): said, not
      // lost silently.
      const std::string name = RawTokenText();
      const std::int32_t line = tokenLine_, column = tokenColumn_;
      NextToken();
      // Without "=" the word is taken as no option: a note is given and reading stops there.
      if (TokenKind() != tk::Equal) {
        Messages().AddMsg("Table " + table.GetName() + ": unknown option " + name + ".", ScriptName,
                          column, line, kMsgNote);
        return;
      }
      const std::string value = ReadOptionValue();
      Messages().AddMsg("Table " + table.GetName() + ": option not kept: " + name + "=" + value,
                        ScriptName, column, line, kMsgNote);
    } else {
      // Any other token, such as AS or SELECT, ends the options and is left for the caller.
      return;
    }
    if (TokenStart() == before) return;
  }
}

// --------------------------------------------------------------- ALTER TABLE

void TMySQLParser::ParseAlterTable() {
  // IGNORE before the table name is passed and not kept.
  if (IsWord("IGNORE")) NextToken();
  std::string name;
  if (!ReadName(name)) return;
  TObjs* objs = Objs();
  TTblData* table = objs ? objs->FindTable(name) : nullptr;
  // Owns a table made only for this statement; it is never added to the collection and is
  // destroyed at the return.
  std::unique_ptr<TTblData> scratch;
  if (!table) {
    // Keys of a table the collection lacks still name it.
    scratch = std::make_unique<TTblData>(objs);
    scratch->SetName(name);
    table = scratch.get();
  }
  // The server refuses a statement with a fault as a whole: what it handed
  // on, added or changed before the fault is undone.
  const int messagesBefore = Messages().Count();
  std::vector<TDbObj*> handed;
  std::vector<std::string> added;
  // Each column that MODIFY changed, paired with a copy of its definition from before.
  std::vector<std::pair<TFldData*, std::unique_ptr<TFldData>>> modified;
  TMySQLTableOptions options;
  // Options and description are copied now so that they can be put back.
  options.Assign(table->MySQLOptions);
  const std::string description = table->GetDescription();
  {
    TScopedValue<std::vector<TDbObj*>*> collect(handedOn_, &handed);
    // A true scratch flag tells the items to read added columns and drop them.
    ParseAlterItems(*table, name, scratch != nullptr, added, modified);
  }
  // With no error since the start, every change stands.
  if (!ErrorSince(messagesBefore)) return;
  // Objects are dropped from the collection in the reverse of the order they were handed on.
  for (auto it = handed.rbegin(); it != handed.rend(); ++it)
    if (objs) objs->DropStored((*it)->GetKind(), (*it)->GetKeyName());
  // Added columns are removed by name.
  for (const std::string& column : added)
    if (const int i = table->Fields.IndexOf(column); i >= 0) table->Fields.Delete(i);
  // Each modified column gets its saved definition back, in place.
  for (auto& [column, before] : modified) CopyColumnDefinition(*before, *column);
  table->MySQLOptions.Assign(options);
  table->SetDescriptionAsStored(description);
}

// Reads ALTER TABLE's items, listing added and modified columns for the caller's undo.
void TMySQLParser::ParseAlterItems(
    TTblData& alteredTable, const std::string& name, bool scratch, std::vector<std::string>& added,
    std::vector<std::pair<TFldData*, std::unique_ptr<TFldData>>>& modified) {
  TTblData* table = &alteredTable;
  const int messagesBefore = Messages().Count();
  while (!AtStatementEnd()) {
    // After a fault the rest of the statement is passed: one message.
    if (ErrorSince(messagesBefore)) {
      // Only the first error is reported; the rest of the statement is skipped.
      SkipStatement();
      return;
    }
    const std::size_t before = TokenStart();
    const TTokenKind k = TokenKind();
    const std::string word = k == tk::Ident ? UpperAscii(IdentText()) : std::string();
    if (k == tk::Comma) {
      NextToken();
    } else if (k == myk::Add) {
      NextToken();
      // ADD is followed by a key item, by COLUMN, or by an identifier taken as a column name.
      if (ParseKeyItem(*table, "ALTER TABLE " + name)) {
        // a key, an index or a check
      } else if (IsWord("COLUMN") || TokenKind() == tk::Ident) {
        if (IsWord("COLUMN")) NextToken();
        std::unique_ptr<TFldData> column = ParseColumnDef(table, false, false);
        // On a scratch table the column is read and dropped.
        if (column && !scratch) {
          const std::string colName = column->GetName();
          added.push_back(colName);
          table->Fields.Add(colName, std::move(column));
        }
      } else {
        Error("Unknown/Invalid symbol in ALTER: " + CurTokenName());
        SkipItem("ALTER TABLE " + name);
      }
    } else if (word == "MODIFY") {
      NextToken();
      if (IsWord("COLUMN")) NextToken();
      // The existing column is looked up before ParseColumnDef consumes its name.
      TFldData* existing = IsNameToken() ? table->FindField(IdentText()) : nullptr;
      // MODIFY gives the whole definition anew; the column object stays,
      // so what refers to it keeps its link. An unknown column is read and
      // dropped.
      std::unique_ptr<TFldData> fresh = ParseColumnDef(table, false, false);
      if (existing && fresh) {
        // The definition from before MODIFY is saved so that a later error can put it back.
        auto before = std::make_unique<TFldData>(Objs(), table);
        CopyColumnDefinition(*existing, *before);
        modified.emplace_back(existing, std::move(before));
        // Only the definition is copied; the name and the object stay.
        CopyColumnDefinition(*fresh, *existing);
      }
    } else if (word == "AUTO_INCREMENT") {
      NextToken();
      // AUTO_INCREMENT here sets the table option directly.
      table->MySQLOptions.AutoIncrement = ReadOptionValue();
    } else if (word == "ENGINE" || word == "TYPE" || word == "COMMENT" || word == "CHARSET" ||
               k == myk::Char || k == myk::Default || k == myk::Collate || word == "ROW_FORMAT" ||
               word == "PACK_KEYS") {
      // ParseTableOptions reads this option and any that follow it.
      ParseTableOptions(*table);
    } else {
      // Any other item is passed over with a note.
      SkipItem("ALTER TABLE " + name);
    }
    // A round that moved nowhere steps one token, so the loop cannot stall.
    if (TokenStart() == before && !AtStatementEnd()) NextToken();
  }
}

}  // namespace qor
