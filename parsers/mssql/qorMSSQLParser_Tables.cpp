// CREATE TABLE, ALTER TABLE and CREATE [XML | FULLTEXT] INDEX: columns and
// their types, column options, constraints, index options and filegroups.
// Temporary tables and tables inside bodies are read the same way, but
// nothing of them reaches the collection.
#include "parsers/mssql/qorMSSQLParser.h"

#include "base/qorMSSQLVersions.h"
#include "model/qorClasses.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

#include <array>
#include <string_view>

namespace qor {

namespace {

// A type word and the type-name text it stands for.
struct TTypeWord {
  std::string_view Word;
  std::string_view TypeName;
  bool Since2016;
};

// clang-format off
constexpr std::array<TTypeWord, 35> kTypeWords = {{
    {"INT", "INTEGER", false},          {"INTEGER", "INTEGER", false},
    {"BIGINT", "BIGINT", false},        {"SMALLINT", "SMALLINT", false},
    {"TINYINT", "TINYINT", false},      {"BIT", "BIT", false},
    {"DECIMAL", "DECIMAL", false},      {"DEC", "DECIMAL", false},
    {"NUMERIC", "NUMERIC", false},      {"MONEY", "MONEY", false},
    {"SMALLMONEY", "SMALLMONEY", false}, {"FLOAT", "FLOAT", false},
    {"REAL", "REAL", false},            {"DATE", "DATE", false},
    {"DATETIME", "DATETIME", false},    {"TIME", "TIME", false},
    {"CHAR", "CHAR", false},            {"CHARACTER", "CHAR", false},
    {"VARCHAR", "VARCHAR", false},      {"TEXT", "TEXT", false},
    {"NCHAR", "NCHAR", false},          {"NCHARACTER", "NCHAR", false},
    {"NVARCHAR", "NVARCHAR", false},    {"NTEXT", "NTEXT", false},
    {"BINARY", "BINARY", false},        {"VARBINARY", "VARBINARY", false},
    {"IMAGE", "IMAGE", false},          {"TIMESTAMP", "TIMESTAMP", false},
    {"UNIQUEIDENTIFIER", "UNIQUEIDENTIFIER", false}, {"SYSNAME", "SYSNAME", false},
    {"SQL_VARIANT", "SQL_VARIANT", false}, {"XML", "XML", false},
    {"SMALLDATETIME", "SMALLDATETIME", true}, {"DATETIME2", "DATETIME2", true},
    {"DATETIMEOFFSET", "DATETIMEOFFSET", true},
}};
// clang-format on

std::uint8_t TypeIndex(std::string_view typeName) {
  for (int i = 1; i < dt::Count; ++i)
    if (DataTypeName(i) == typeName) return static_cast<std::uint8_t>(i);
  return dt::Unknown;
}

constexpr std::uint8_t kCursor = 82;  // "CURSOR" in the type-name table

// The index options: how each is written and where the model keeps it.
// `Stored`: the option changes the index as the server keeps it (the
// others only steer how it is built), so losing it is worth a note.
enum class TOptionValue : std::uint8_t { OnOff, Int, Word };
struct TIndexOption {
  std::string_view Name;
  TOptionValue Value;
  bool TIndexOptions::*Flag;
  std::int32_t TIndexOptions::*Int;
  bool Stored;
};

// clang-format off
constexpr std::array<TIndexOption, 19> kIndexOptions = {{
    {"FILLFACTOR", TOptionValue::Int, nullptr, &TIndexOptions::FillFactor, false},
    {"PAD_INDEX", TOptionValue::OnOff, nullptr, &TIndexOptions::PadIndex, false},
    {"IGNORE_DUP_KEY", TOptionValue::OnOff, &TIndexOptions::IgnoreDupKey, nullptr, false},
    {"SORT_IN_TEMPDB", TOptionValue::OnOff, &TIndexOptions::SortInTempDb, nullptr, false},
    {"DROP_EXISTING", TOptionValue::OnOff, &TIndexOptions::DropExisting, nullptr, false},
    {"ONLINE", TOptionValue::OnOff, &TIndexOptions::Online, nullptr, false},
    {"ALLOW_ROW_LOCKS", TOptionValue::OnOff, &TIndexOptions::AllowRowLocks, nullptr, false},
    {"ALLOW_PAGE_LOCKS", TOptionValue::OnOff, &TIndexOptions::AllowPageLocks, nullptr, false},
    {"STATISTICS_NORECOMPUTE", TOptionValue::OnOff, &TIndexOptions::StatisticsNoRecompute, nullptr,
     false},
    {"STATISTICS_INCREMENTAL", TOptionValue::OnOff, nullptr, nullptr, true},
    {"OPTIMIZE_FOR_SEQUENTIAL_KEY", TOptionValue::OnOff, nullptr, nullptr, true},
    {"DATA_COMPRESSION", TOptionValue::Word, nullptr, nullptr, true},
    {"XML_COMPRESSION", TOptionValue::OnOff, nullptr, nullptr, true},
    {"COMPRESSION_DELAY", TOptionValue::Int, nullptr, nullptr, true},
    {"RESUMABLE", TOptionValue::OnOff, nullptr, nullptr, false},
    {"MAXDOP", TOptionValue::Int, nullptr, nullptr, false},
    {"MAX_DURATION", TOptionValue::Int, nullptr, nullptr, false},
    {"WAIT_AT_LOW_PRIORITY", TOptionValue::Word, nullptr, nullptr, false},
    {"BUCKET_COUNT", TOptionValue::Int, nullptr, nullptr, true},
}};
// clang-format on

const TIndexOption* FindIndexOption(std::string_view word) {
  for (const TIndexOption& o : kIndexOptions)
    if (SameText(o.Name, word)) return &o;
  return nullptr;
}

bool IsTextType(std::uint8_t t) {
  return t == dt::CHAR || t == dt::VARCHAR || t == dt::NCHAR || t == dt::NVARCHAR;
}

}  // namespace

std::uint8_t TMSSQLParser::TypeCode(TTokenKind kind, std::string_view ident) const {
  if (kind == msk::Double) return dt::DOUBLE;
  if (kind == msk::Cursor) return kCursor;
  if (kind == msk::Table) return dt::TABLE;
  if (kind != tk::Ident) return dt::Unknown;
  // A bracketed system type name is that type, as the server reads it;
  // qualified by a schema it names a user type.
  if (identQuoted_ && NextCharIs('.')) return dt::Unknown;
  const TObjs* objs = Objs();
  const bool since2016 = objs && MSSQLCaps(objs->MSSQLServerOptions.SQLServerVersion).dateTypeWords;
  // With its precision written a newer date type is no user type (a user
  // type takes none), whichever server the collection is set to.
  for (const TTypeWord& w : kTypeWords)
    if (SameText(w.Word, ident) && (!w.Since2016 || since2016 || NextCharIs('(')))
      return TypeIndex(w.TypeName);
  return dt::Unknown;
}

bool TMSSQLParser::IsDropKind() const {
  // clang-format off
  switch (scan_.Kind) {
    case msk::Table: case msk::View: case msk::Proc: case msk::Function: case msk::Trigger:
    case msk::Index: case msk::Default: case msk::Rule: case msk::Database: case msk::User:
    case msk::Schema: case msk::Statistics:
      return true;
    default:
      return IsPlainWord("SYNONYM") || IsPlainWord("TYPE") || IsPlainWord("SEQUENCE") ||
             IsPlainWord("LOGIN") || IsPlainWord("ROLE");
  }
  // clang-format on
}

bool TMSSQLParser::IsScratch(std::string_view name, TDbObj* context) const {
  if (context) return true;
  return name.size() >= 1 && name[0] == '#' && !(name.size() >= 2 && name[1] == '#');
}

bool TMSSQLParser::MayBeUnnamed(const TDbObj& obj) {
  switch (obj.GetKind()) {
    case TDbObject::dboConstraint: return true;
    case TDbObject::dboIndex: return static_cast<const TIdxData&>(obj).FullText;
    default: return false;
  }
}

std::int32_t TMSSQLParser::SignedInt() {
  // Expect joined a sign to the token text; the value is as scanned.
  std::int32_t v = 0;
  if (!Int32Value(v)) return 0;
  return StartsWith(TokenText(), "-") ? -v : v;
}

// ------------------------------------------------------------ CREATE TABLE

TTblData* TMSSQLParser::ParseCreateTable(TTblData* table, TDbObj* context) {
  if (scan_.Kind == msk::Table) NextToken();
  std::unique_ptr<TTblData> owned;
  TTblData* t = table;
  if (!t) {
    owned = std::make_unique<TTblData>(Objs());
    t = owned.get();
  }
  if (!(table && scan_.Kind == tk::LParen)) {
    ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/true);
    t->SetParentName(NameOwner);
    t->SetName(NameObject);
  }
  // Temporary tables, tables inside bodies and table types of routines
  // are read for their shape only.
  bool add = owned && !IsScratch(t->GetName(), context);
  // A second CREATE TABLE is refused by the server (or guarded, and not
  // run): the first table stays, and what this one declares is read only.
  if (add && AlreadyDefined(*t, false)) add = false;
  // A graph edge table may have no columns.
  if (!(scan_.Kind == msk::As && !table) && ExpectAndNext(tk::LParen)) {
    ParseTableElements(*t, add);
    ExpectAndNext(tk::RParen);
  }
  if (scan_.Kind == msk::As && !table) {
    // AS NODE / AS EDGE: the model has no graph tables; the table is kept
    // with the columns written.
    const std::size_t start = TokenStart();
    NextToken();
    if (IsPlainWord("NODE") || IsPlainWord("EDGE")) NextToken();
    else Error("Must be: NODE / EDGE");
    NoteMsg("Graph table clause not read: " + TextFrom(start));
  }
  if (IsPlainWord("LOCK")) {
    NextToken();
    if (IsPlainWord("DATAROWS") || IsPlainWord("DATAPAGES") || IsPlainWord("ALLPAGES")) NextToken();
    else Error("Must be: DATAROWS / DATAPAGES / ALLPAGES");
    if (scan_.Kind == msk::On) {
      NextToken();
      if (scan_.Kind == tk::String) NextToken();
    }
  }
  // The table's filegroup has no place in the model: read and dropped.
  std::string fileGroup;
  ParseFileGroup(fileGroup);
  if (IsPlainWord("TEXTIMAGE_ON") || IsPlainWord("FILESTREAM_ON")) {
    NextToken();
    if (scan_.Kind == tk::Ident || scan_.Kind == tk::String || scan_.Kind == msk::Default ||
        scan_.Kind == msk::Primary)
      NextToken();
  }
  if (scan_.Kind == msk::With && !table) {
    const std::size_t start = TokenStart();
    NextToken();
    if (scan_.Kind == tk::LParen) SkipBalanced();
    NoteMsg("Table options not read: " + TextFrom(start));
  }
  SetStatement(TDbObject::dboTable, t->GetName(), kActionCreate);
  if (!owned) return t;
  DoLog("Table: " + t->GetName());
  if (!add) return nullptr;
  return HandOver(std::move(owned));
}

void TMSSQLParser::ParseTableElements(TTblData& table, bool add) {
  for (;;) {
    TNestingGuard guard(*this);
    if (!guard.Ok()) return;
    switch (scan_.Kind) {
      case tk::Ident:
        if (AtPeriodClause()) {
          ParsePeriod(/*add=*/true, /*note=*/add);
          break;
        }
        ParseColumn(table, add);
        break;
      case msk::Constraint:
        ParseNamedConstraint(add, nullptr, false, false, nullptr, &table);
        break;
      // clang-format off
      case msk::Primary: case msk::Unique: case msk::Foreign: case msk::Check: {
        // clang-format on
        const std::uint8_t type = scan_.Kind == msk::Primary   ? ct::PrimaryKey
                                  : scan_.Kind == msk::Unique  ? ct::Unique
                                  : scan_.Kind == msk::Foreign ? ct::ForeignKey
                                                               : ct::Check;
        ParseConstraint(add, NewConstraint(type, &table, nullptr), &table);
        break;
      }
      case msk::Index: ParseInlineIndex(table, nullptr, add); break;
      default: Expect(tk::Ident); return;
    }
    if (scan_.Kind != tk::Comma) return;
    NextToken();
    // The server takes a "," before the closing parenthesis.
    if (scan_.Kind == tk::RParen) return;
  }
}

TFldData* TMSSQLParser::ParseColumn(TTblData& into, bool add) {
  // The server refuses an empty name ([]): the column is read, not kept.
  const bool unnamed = identQuoted_ && IdentText().empty();
  std::unique_ptr<TTblData> shadow;
  if (unnamed) {
    Error("A column name may not be empty: []");
    shadow = std::make_unique<TTblData>(Objs());
    shadow->SetName(into.GetName());
    add = false;
  }
  TTblData& table = shadow ? *shadow : into;
  auto col = std::make_unique<TFldData>(Objs(), &table);
  col->TableName = table.GetName();
  col->SetName(IdentText());
  // A column named TIMESTAMP without a type is a TIMESTAMP column.
  if (!IsPlainWord("TIMESTAMP")) NextToken();
  TFldData* raw = col.get();
  table.Fields.Add(raw->GetName(), std::move(col));
  if (scan_.Kind == msk::As) {
    ParseComputed(*raw, add);
    ParseColumnOptions(*raw, add);
  } else {
    ParseDataType(*raw, add, /*allowComputed=*/true);
  }
  return unnamed ? nullptr : raw;
}

void TMSSQLParser::ParseComputed(TFldData& column, bool add) {
  NextToken();  // AS
  // A table's computed column uses the functions it calls.
  column.SetText(ReadExpression(add ? column.OwnerObj : nullptr));
  if (column.GetText().empty()) Error("Missing: computed column expression");
  if (IsPlainWord("PERSISTED")) {
    column.Persisted = true;
    NextToken();
  }
}

void TMSSQLParser::ParseDataType(TFldData& column, bool add, bool allowComputed) {
  // "TIMESTAMP TIMESTAMP ..." reads the type again for every word.
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  const std::uint8_t code = TypeCode(scan_.Kind, IdentText());
  if (code == dt::Unknown) {
    if (scan_.Kind == tk::Ident) {
      column.DataType = dt::UserType;
      column.DomainName = FoldName(IdentText());
      NextToken();
      if (scan_.Kind == tk::Dot) {
        NextToken();
        column.DomainSchema = column.DomainName;
        column.DomainName = scan_.Kind == tk::Ident ? FoldName(IdentText()) : std::string();
        Expect(tk::Ident);
        NextToken();
      }
      if (scan_.Kind == tk::LParen) {
        // A user type takes no size; read on past it.
        Error("Unknown data-length: a user type has none (" + column.DomainName + ")");
        SkipBalanced();
      }
    } else if (allowComputed && scan_.Kind == msk::As) {
      ParseComputed(column, add);
    } else {
      Error("Unknown DataType: " + CurTokenName());
      return;
    }
    ParseColumnOptions(column, add);
    return;
  }
  NextToken();
  if (code == dt::TIMESTAMP && scan_.Kind == tk::Ident && !identQuoted_) {
    // "TIMESTAMP <type>": a column named TIMESTAMP.
    column.SetName("TIMESTAMP");
    ParseDataType(column, add, allowComputed);
    return;
  }
  if (allowComputed && scan_.Kind == msk::As) {
    ParseComputed(column, add);
    ParseColumnOptions(column, add);
    return;
  }
  column.DataType = code;
  if (scan_.Kind == msk::Varying) {
    if (code == dt::CHAR) column.DataType = dt::VARCHAR;
    else if (code == dt::NCHAR) column.DataType = dt::NVARCHAR;
    else if (code == kCursor) column.DataType = static_cast<std::uint8_t>(kCursor + 1);
    NextToken();
  }
  if (code == dt::DOUBLE && IsPlainWord("PRECISION")) NextToken();
  const std::uint8_t t = column.DataType;
  if (t == dt::FLOAT) column.Precision = 53;
  if (t == dt::TIME || t == dt::DATETIME2 || t == dt::DATETIMEOFFSET) column.Precision = 7;
  auto readInt = [&](std::int32_t& v) {
    if (Expect(tk::Integer)) Int32Value(v);
    NextToken();
  };
  if ((t == dt::FLOAT || t == dt::TIME || t == dt::DATETIME2 || t == dt::DATETIMEOFFSET ||
       t == dt::NUMERIC || t == dt::DECIMAL) &&
      scan_.Kind == tk::LParen) {
    NextToken();
    readInt(column.Precision);
    if (scan_.Kind == tk::Comma) {
      NextToken();
      readInt(column.Scale);
    }
    ExpectAndNext(tk::RParen);
  }
  if (t == dt::DOUBLE) {
    column.DataType = dt::FLOAT;
    column.Precision = 53;
    column.Scale = 0;
  }
  if (column.DataType == dt::FLOAT) {
    if (column.Precision >= 1 && column.Precision <= 24) {
      column.DataType = TypeIndex("REAL");
      column.Precision = 0;
    } else if (column.Precision >= 25 && column.Precision <= 52) {
      column.Precision = 53;
    }
  }
  if (IsTextType(t) || t == dt::BINARY || t == dt::VARBINARY) {
    if (IsTextType(t)) column.Length = 1;
    if (scan_.Kind == tk::LParen) {
      NextToken();
      if (scan_.Kind == tk::Integer) {
        Int32Value(column.Length);
        NextToken();
      } else if (IsPlainWord("MAX")) {
        column.Length = -1;
        NextToken();
      } else {
        Error("Unknown data-length");
        while (scan_.Kind != tk::RParen && !AtStatementEnd()) NextToken();
      }
      ExpectAndNext(tk::RParen);
    }
  }
  if (t == dt::XML && scan_.Kind == tk::LParen) {
    NextToken();
    std::string text = "(";
    if (IsPlainWord("CONTENT") || IsPlainWord("DOCUMENT")) {
      text += UpperAscii(IdentText()) + " ";
      NextToken();
    }
    ParseObjectName(TDbObject::dboDomain, /*defaultOwner=*/false);
    if (!NameOwner.empty()) text += FormatName(NameOwner) + ".";
    text += FormatName(NameObject) + ")";
    column.XmlSchema = text;
    ExpectAndNext(tk::RParen);
  }
  if (t == dt::TABLE && scan_.Kind == tk::LParen) {
    // A table type (a routine's table result): its columns, not added.
    column.TableType = std::make_unique<TTblData>(Objs());
    column.TableType->SetName(column.GetName());
    NextToken();
    ParseTableElements(*column.TableType, /*add=*/false);
    ExpectAndNext(tk::RParen);
  }
  ParseColumnOptions(column, add);
}

void TMSSQLParser::ParseColumnOptions(TFldData& column, bool add) {
  TDbObj* owner = column.OwnerObj;
  auto* table =
      owner && owner->GetKind() == TDbObject::dboTable ? static_cast<TTblData*>(owner) : nullptr;
  for (;;) {
    TNestingGuard guard(*this);
    if (!guard.Ok()) return;
    switch (scan_.Kind) {
      case msk::Null:
        column.Nullable = true;
        NextToken();
        continue;
      case msk::Not:
        NextToken();
        if (scan_.Kind == msk::Null) {
          column.Nullable = false;
          NextToken();
        } else if (scan_.Kind == msk::For) {
          // NOT FOR REPLICATION of an identity column.
          NextToken();
          ExpectAndNext(msk::Replication);
          if (column.Identity) column.IdentityNotForReplication = true;
          else NoteMsg("NOT FOR REPLICATION of a column without IDENTITY: not kept");
        } else {
          Expect(msk::Null);
        }
        continue;
      case msk::Default: {
        NextToken();
        const std::string text = StripOuterParens(ReadExpression());
        if (text.empty()) {
          Error("Missing: default expression (" + CurTokenName() + ")");
          continue;
        }
        if (!table) {
          // A parameter's default or a type's own.
          column.DefaultValue = text;
          continue;
        }
        auto ctr = NewConstraint(ct::Default, table, &column);
        ctr->SetText(text.front() == '(' ? text : "(" + text + ")");
        if (add) Objs()->AddObject(ctr, /*freeOnFail=*/true);
        column.DefaultValue.clear();
        continue;
      }
      case msk::Constraint:
        ParseNamedConstraint(add, nullptr, false, false, &column, table);
        continue;
      // clang-format off
      case msk::Primary: case msk::Foreign: case msk::Unique: case msk::Check:
      case msk::References: {
        // clang-format on
        const std::uint8_t type = scan_.Kind == msk::Primary  ? ct::PrimaryKey
                                  : scan_.Kind == msk::Unique ? ct::Unique
                                  : scan_.Kind == msk::Check  ? ct::Check
                                                              : ct::ForeignKey;
        ParseConstraint(add, NewConstraint(type, table, &column), table);
        continue;
      }
      case msk::Identity: {
        NextToken();
        column.Identity = true;
        column.Nullable = false;
        column.IdentitySeed = 1;
        column.IdentityIncrement = 1;
        if (scan_.Kind == tk::LParen) {
          NextToken();
          // A BIGINT identity may start beyond 32 bits; the sign Expect
          // joined to the token text.
          auto signedValue = [this] {
            return StartsWith(TokenText(), "-") ? -IntValue() : IntValue();
          };
          std::int64_t seed = 1, inc = 1;
          if (Expect(tk::Integer)) seed = signedValue();
          NextToken();
          if (ExpectAndNext(tk::Comma) && Expect(tk::Integer)) inc = signedValue();
          NextToken();
          ExpectAndNext(tk::RParen);
          if (seed == 0 && inc == 0) seed = inc = 1;
          column.IdentitySeed = seed;
          column.IdentityIncrement = inc;
        }
        continue;
      }
      case msk::Rowguidcol:
        column.RowGuidCol = true;
        NextToken();
        continue;
      case msk::Index:
        // A column's own index: INDEX name [options].
        if (!table) return;
        ParseInlineIndex(*table, &column, add);
        continue;
      case msk::Collate: {
        NextToken();
        std::string name = UpperLocale(scan_.Kind == tk::Ident ? IdentText() : std::string());
        ExpectAndNext(tk::Ident);
        const TObjs* objs = Objs();
        if (objs && SameText(name, objs->MSSQLServerOptions.Collation)) name.clear();
        column.Collation = name;
        continue;
      }
      case tk::Ident:
        if (IsPlainWord("SPARSE") || IsPlainWord("FILESTREAM")) {
          NoteMsg("Column option not read: " + IdentText());
          NextToken();
          continue;
        }
        if (IsPlainWord("GENERATED")) {
          // GENERATED ALWAYS AS ROW START / END [HIDDEN]: the model has no
          // period columns; the column keeps the rest of its options.
          const std::size_t start = TokenStart();
          NextToken();
          if (IsPlainWord("ALWAYS")) NextToken();
          ExpectAndNext(msk::As);
          if (IsPlainWord("ROW") || IsPlainWord("TRANSACTION_ID") || IsPlainWord("SEQUENCE_NUMBER"))
            NextToken();
          else Expect(tk::Ident);
          if (IsPlainWord("START") || scan_.Kind == msk::End) NextToken();
          else ExpectWord("START");
          if (IsPlainWord("HIDDEN")) NextToken();
          NoteMsg("Column option not read: " + TextFrom(start));
          continue;
        }
        if (IsPlainWord("HIDDEN")) {
          NoteMsg("Column option not read: HIDDEN");
          NextToken();
          continue;
        }
        if (IsPlainWord("MASKED") || IsPlainWord("ENCRYPTED")) {
          // MASKED WITH (...), ENCRYPTED WITH (...): the options after it
          // (NULL, NOT NULL ...) are the column's own.
          const std::size_t start = TokenStart();
          NextToken();
          if (ExpectAndNext(msk::With) && Expect(tk::LParen)) SkipBalanced();
          NoteMsg("Column option not read: " + TextFrom(start));
          continue;
        }
        return;
      default: return;
    }
  }
}

// ------------------------------------------------------------- constraints

std::unique_ptr<TCtrData> TMSSQLParser::NewConstraint(std::uint8_t type, TTblData* table,
                                                      TFldData* column) {
  auto ctr = std::make_unique<TCtrData>(Objs());
  ctr->SetConstraintType(type);
  if (table) {
    ctr->SetTableName(table->GetName());
    ctr->SetParentName(table->GetParentName());
  } else if (column) {
    ctr->SetTableName(column->GetTableName());
  }
  if (column) ctr->Columns.Add(column->GetName(), nullptr);
  return ctr;
}

void TMSSQLParser::ParseNamedConstraint(bool add, std::unique_ptr<TCtrData> ctr, bool withNoCheck,
                                        bool withCheck, TFldData* column, TTblData* table) {
  if (!ExpectAndNext(msk::Constraint)) return;
  if (!ctr) ctr = NewConstraint(ct::ForeignKey, table, column);
  // WITH CHECK / NOCHECK has no field in the model.
  (void)withNoCheck;
  (void)withCheck;
  ParseObjectName(TDbObject::dboConstraint, false);
  ctr->SetName(NameObject);
  ParseConstraint(add, std::move(ctr), table);
}

void TMSSQLParser::ParseColumnList(TFieldList* target) {
  if (!ExpectAndNext(tk::LParen)) return;
  ParseCommaList([&] {
    if (scan_.Kind != tk::Ident) {
      Expect(tk::Ident);
      return false;
    }
    const std::string name = FoldName(IdentText());
    NextToken();
    std::int32_t order = 0;
    if (scan_.Kind == msk::Asc) {
      order = 1;
      NextToken();
    } else if (scan_.Kind == msk::Desc) {
      order = 2;
      NextToken();
    }
    if (target) {
      auto f = std::make_unique<TFldData>(Objs(), nullptr);
      f->SetName(name);
      f->SortOrder = order;
      target->Add(name, std::move(f));
    }
    return true;
  });
  while (scan_.Kind != tk::RParen && !AtStatementEnd()) NextToken();
  ExpectAndNext(tk::RParen);
}

std::uint8_t TMSSQLParser::ParseFKAction() {
  switch (scan_.Kind) {
    case msk::Cascade: NextToken(); return 2;
    case msk::Set:
      NextToken();
      if (scan_.Kind == msk::Null) {
        NextToken();
        return 4;
      }
      if (scan_.Kind == msk::Default) {
        NextToken();
        return 3;
      }
      Error("Unknown action for FK (? SET NULL/DEFAULT)");
      return 0;
    default:
      if (IsPlainWord("NO")) {
        NextToken();
        ExpectWord("ACTION");
        if (IsPlainWord("ACTION")) NextToken();
        return 0;
      }
      Error("Unknown action for FK");
      NextToken();
      return 0;
  }
}

void TMSSQLParser::ParseConstraint(bool add, std::unique_ptr<TCtrData> ctr, TTblData* table) {
  if (IsPlainWord("CONNECTION")) {
    // An edge constraint of a graph table: the model has none.
    const std::size_t start = TokenStart();
    NextToken();
    if (scan_.Kind == tk::LParen) SkipBalanced();
    if (scan_.Kind == msk::On) {
      NextToken();
      if (scan_.Kind == msk::Delete) NextToken();
      ParseFKAction();
    }
    NoteMsg("Edge constraint not read: " + TextFrom(start));
    return;
  }
  // A key added under a name the script gave another is refused by the
  // server: read, and nothing of it changes the table.
  const bool refused = add && AlreadyDefined(*ctr, false);
  if (refused) add = false;
  switch (scan_.Kind) {
    case msk::References: ctr->SetConstraintType(ct::ForeignKey); break;
    case msk::Check: {
      ctr->SetConstraintType(ct::Check);
      NextToken();
      if (scan_.Kind == msk::Not) {
        NextToken();
        if (scan_.Kind == msk::For) NextToken();
        if (scan_.Kind == msk::Replication) NextToken();
        ctr->NotForReplication = true;
      }
      ctr->SetText(StripOuterParens(ReadParenthesised()));
      break;
    }
    case msk::Unique:
      ctr->SetConstraintType(ct::Unique);
      NextToken();
      break;
    case msk::Default: {
      ctr->SetConstraintType(ct::Default);
      NextToken();
      ctr->SetText(StripOuterParens(ReadExpression()));
      if (scan_.Kind == msk::For) {
        NextToken();
        if (scan_.Kind == tk::Ident) {
          const std::string col = FoldName(IdentText());
          ctr->Columns.Clear();
          ctr->Columns.Add(col, nullptr);
        }
        ExpectAndNext(tk::Ident);
      }
      if (scan_.Kind == msk::With && IsPlainWord("VALUES")) NextToken();
      if (scan_.Kind == msk::With) {
        NextToken();
        if (IsPlainWord("VALUES")) NextToken();
      }
      break;
    }
    case msk::Primary:
      ctr->SetConstraintType(ct::PrimaryKey);
      ctr->Clustered = true;
      NextToken();
      if (scan_.Kind == msk::Key) NextToken();
      break;
    case msk::Foreign:
      ctr->SetConstraintType(ct::ForeignKey);
      NextToken();
      if (scan_.Kind == msk::Key) NextToken();
      break;
    default: Error("Unknown constraint declaration (PRIMARY/FOREIGN/UNIQUE)."); return;
  }
  const std::uint8_t type = ctr->GetConstraintType();
  if (scan_.Kind == msk::Clustered || scan_.Kind == msk::Nonclustered) {
    ctr->Clustered = scan_.Kind == msk::Clustered;
    NextToken();
  }
  if (IsPlainWord("HASH") && (type == ct::PrimaryKey || type == ct::Unique)) {
    // A hash key of a memory-optimized table: the key is kept as a
    // nonclustered one.
    NoteMsg("Key option not kept: HASH");
    NextToken();
  }
  if (type == ct::Unique && scan_.Kind == msk::Index) {
    // CREATE UNIQUE [NON]CLUSTERED INDEX.
    ParseCreateIndex(true, ctr->Clustered, nullptr);
    return;
  }
  if (scan_.Kind == tk::LParen && type != ct::Check && type != ct::Default) {
    ctr->Columns.Clear();
    ParseColumnList(&ctr->Columns);
  } else if (type != ct::Check && type != ct::Default && ctr->Columns.Empty()) {
    // A key of no column: the script would write "()", which no server takes.
    Expect(tk::LParen);
    return;
  }
  // A primary key makes its columns NOT NULL; a unique constraint allows
  // NULL in SQL Server and leaves them as declared.
  if (type == ct::PrimaryKey && !refused) {
    for (int i = 0; i < ctr->Columns.Count(); ++i) {
      const std::string& name = ctr->Columns.Name(i);
      TFldData* f = table ? table->FindField(name) : nullptr;
      if (!f && Objs()) {
        const std::string key = ctr->GetParentName().empty()
                                    ? ctr->GetTableName()
                                    : ctr->GetParentName() + "." + ctr->GetTableName();
        f = Objs()->FindField(key, name);
      }
      if (f) f->Nullable = false;
    }
  }
  if (type == ct::ForeignKey) {
    if (ExpectAndNext(msk::References)) {
      ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/true);
      ctr->SetRefTableName(NameObject);
      ctr->SetRefSchemaName(NameOwner);
      if (scan_.Kind == tk::LParen) ParseColumnList(&ctr->RefColumns);
    }
    for (;;) {
      if (scan_.Kind == msk::On) {
        NextToken();
        if (scan_.Kind == msk::Update) {
          NextToken();
          ctr->UpdateRule = ParseFKAction();
        } else if (scan_.Kind == msk::Delete) {
          NextToken();
          ctr->DeleteRule = ParseFKAction();
        } else {
          Error("Must be: UPDATE / DELETE");
          break;
        }
        continue;
      }
      if (scan_.Kind == msk::Not) {
        NextToken();
        if (scan_.Kind == msk::For) NextToken();
        if (scan_.Kind == msk::Replication) NextToken();
        ctr->NotForReplication = true;
        continue;
      }
      break;
    }
  }
  ParseIndexWith(ctr->IndexOptions, nullptr);
  // The constraint's filegroup has no place in the model: read and dropped.
  std::string fileGroup;
  ParseFileGroup(fileGroup);
  ctr->CheckSystemConstraintName();
  if (LogWanted()) DoLog("Constraint: " + ctr->GetCreateSQL());
  if (add) HandOver(std::move(ctr));
}

// ------------------------------------------------------------------ indexes

bool TMSSQLParser::ParseIndexOptions(TIndexOptions& o, std::vector<std::string>* written) {
  bool whole = true;
  for (;;) {
    const TIndexOption* opt = nullptr;
    if (scan_.Kind == msk::Fillfactor) opt = &kIndexOptions[0];
    else if (scan_.Kind == tk::Ident && !identQuoted_) opt = FindIndexOption(IdentText());
    if (!opt) {
      Error("Unknown WITH-option for index-keys");
      // Skip the rest of the list so the statement stays in step.
      while (scan_.Kind != tk::RParen && !AtStatementEnd() && scan_.Kind != msk::On) NextToken();
      return whole;
    }
    const std::size_t start = TokenStart();
    NextToken();
    // The old form names a flag alone: it is on.
    bool on = true;
    bool stored = false;
    if (opt->Value == TOptionValue::Int) {
      ExpectAndNext(tk::Equal);
      std::int32_t v = 0;
      if (Expect(tk::Integer)) Int32Value(v);
      NextToken();
      if (opt->Int) o.*(opt->Int) = v;
      stored = opt->Stored && v != 0;
    } else if (scan_.Kind == tk::Equal) {
      NextToken();
      if (opt->Value == TOptionValue::OnOff) {
        on = scan_.Kind == msk::On;
        if (scan_.Kind == msk::On || scan_.Kind == msk::Off) NextToken();
        else Error("Must be: ON / OFF");
        stored = opt->Stored && on;
      } else {
        // A word such as NONE, ROW or PAGE.
        stored = opt->Stored && !IsPlainWord("NONE");
        if (scan_.Kind == tk::Ident || scan_.Kind == msk::On || scan_.Kind == msk::Off) NextToken();
        else Expect(tk::Ident);
      }
    }
    if (opt->Flag) o.*(opt->Flag) = on;
    if (opt->Int == &TIndexOptions::PadIndex && opt->Value == TOptionValue::OnOff)
      o.PadIndex = on ? 1 : 0;
    // ONLINE = ON (WAIT_AT_LOW_PRIORITY (...)), MAX_DURATION = n MINUTES,
    // DATA_COMPRESSION = PAGE ON PARTITIONS (...).
    if (scan_.Kind == tk::LParen) SkipBalanced();
    if (IsPlainWord("MINUTES")) NextToken();
    SkipOnPartitions();
    // The text of a CREATE INDEX keeps the options; a key constraint has
    // no place for these.
    if (stored && !written) NoteMsg("Index option not kept: " + TextFrom(start));
    // DROP_EXISTING only tells the server to replace an index it has: the
    // index the model keeps is created afresh, where it would be refused.
    if (written && opt->Flag == &TIndexOptions::DropExisting) whole = false;
    else if (written) written->push_back(TextFrom(start));
    if (scan_.Kind != tk::Comma) return whole;
    // Without parentheses a "," may end the options and start the next
    // element of a table.
    TParseContext saved(this);
    NextToken();
    if (scan_.Kind != msk::Fillfactor && scan_.Kind != tk::Ident) {
      TParseContext::Restore(*this, saved);
      return whole;
    }
  }
}

void TMSSQLParser::ParseIndexWith(TIndexOptions& options, std::string* text) {
  if (scan_.Kind != msk::With) return;
  const std::size_t start = TokenStart();
  NextToken();
  options.Clear();
  std::vector<std::string> written;
  const bool parens = scan_.Kind == tk::LParen;
  if (parens) NextToken();
  const bool whole = ParseIndexOptions(options, text ? &written : nullptr);
  if (parens) ExpectAndNext(tk::RParen);
  if (!text) return;
  if (whole) *text = TextFrom(start);
  else if (written.empty()) text->clear();
  else if (parens) *text = "WITH (" + JoinLines(written, ", ") + ")";
  else *text = "WITH " + JoinLines(written, ", ");
}

void TMSSQLParser::ParseFileGroup(std::string& fileGroup, std::string* partitionColumn) {
  if (scan_.Kind != msk::On) return;
  NextToken();
  if (scan_.Kind == tk::Ident) {
    fileGroup = NameAsWritten();
    NextToken();
    // A partition scheme: ON scheme (column).
    if (scan_.Kind == tk::LParen) {
      TParseContext open(this);
      NextToken();
      if (partitionColumn && scan_.Kind == tk::Ident) *partitionColumn = FoldName(IdentText());
      TParseContext::Restore(*this, open);
      SkipBalanced();
    }
  } else if (scan_.Kind == tk::String) {
    fileGroup = TokenText();
    NextToken();
  } else if (scan_.Kind == msk::Default) {
    fileGroup.clear();
    NextToken();
  } else if (scan_.Kind == msk::Primary) {
    // [PRIMARY] unbracketed is the keyword.
    fileGroup = "PRIMARY";
    NextToken();
  } else {
    Error("Must be: FileGroup/DEFAULT.");
  }
  if (IsPlainWord("TEXTIMAGE_ON")) {
    NextToken();
    if (scan_.Kind == tk::Ident || scan_.Kind == msk::Default || scan_.Kind == tk::String ||
        scan_.Kind == msk::Primary)
      NextToken();
  }
  const TObjs* objs = Objs();
  if (objs && objs->MSSQLServerOptions.MSSQLCompareOptions.IgnoreFileGroup) {
    fileGroup.clear();
    if (partitionColumn) partitionColumn->clear();
  }
}

void TMSSQLParser::ParseIndexHead(TIdxData& idx, TDbObj* context) {
  ParseObjectName(TDbObject::dboIndex, false);
  idx.SetName(NameSubObject.empty() ? NameObject : NameSubObject);
  ExpectAndNext(msk::On);
  ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/true);
  LinkNamedTable(context);
  idx.TableName = NameObject;
  idx.SetParentName(NameOwner);
  ParseColumnList(&idx.Columns);
  if (IsPlainWord("INCLUDE")) {
    NextToken();
    ParseColumnList(&idx.IncludeColumns);
  }
}

void TMSSQLParser::ParseCreateIndex(bool unique, bool clustered, TDbObj* context) {
  if (scan_.Kind == msk::Index) NextToken();
  auto idx = std::make_unique<TIdxData>(Objs());
  idx->Unique = unique;
  idx->Clustered = clustered;
  ParseIndexHead(*idx, context);
  if (scan_.Kind == msk::Where) {
    NextToken();
    idx->FilterText = TrimCtl(ReadExpression());
  }
  ParseIndexWith(idx->IndexOptions, &idx->WithText);
  ParseFileGroup(idx->FileGroup, &idx->PartitionColumn);
  if (IsPlainWord("FILESTREAM_ON")) {
    NextToken();
    if (scan_.Kind == tk::Ident || scan_.Kind == msk::Default) NextToken();
  }
  if (LogWanted()) DoLog("Index: " + idx->GetCreateSQL());
  SetStatement(TDbObject::dboIndex, idx->GetName(), kActionCreate);
  if (IsScratch(idx->TableName, context)) return;
  // WITH (DROP_EXISTING = ON) builds the index anew in place of the old.
  if (AlreadyDefined(*idx, idx->IndexOptions.DropExisting)) return;
  HandOver(std::move(idx));
}

void TMSSQLParser::ParseCreateXmlIndex(bool primary, TDbObj* context) {
  auto idx = std::make_unique<TIdxData>(Objs());
  idx->Xml = true;
  idx->PrimaryXml = primary;
  if (IsPlainWord("XML")) NextToken();
  ExpectAndNext(msk::Index);
  ParseIndexHead(*idx, context);
  if (IsPlainWord("USING")) {
    NextToken();
    if (IsPlainWord("XML")) NextToken();
    ExpectAndNext(msk::Index);
    std::string text = "USING XML INDEX " + idx->QuoteName(IdentText());
    ExpectAndNext(tk::Ident);
    if (scan_.Kind == msk::For) {
      NextToken();
      text += " FOR " + UpperAscii(IdentText());
      NextToken();
    }
    idx->Parameters = text;
  }
  // The options inside and after USING fill one record.
  ParseIndexWith(idx->IndexOptions, &idx->WithText);
  ParseFileGroup(idx->FileGroup);
  if (LogWanted()) DoLog("Xml index: " + idx->GetCreateSQL());
  SetStatement(TDbObject::dboIndex, idx->GetName(), kActionCreate);
  if (IsScratch(idx->TableName, context) || !Objs() || idx->GetName().empty()) return;
  Objs()->AddObject(idx, /*freeOnFail=*/true);
}

void TMSSQLParser::ParseCreateFullTextIndex(TDbObj* context) {
  auto idx = std::make_unique<TIdxData>(Objs());
  idx->FullText = true;
  ExpectAndNext(msk::Index);
  ExpectAndNext(msk::On);
  ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/true);
  idx->TableName = NameObject;
  idx->SetParentName(NameOwner);
  if (scan_.Kind == tk::LParen) {
    // Column [TYPE COLUMN t] [LANGUAGE l] ...: the names only.
    NextToken();
    ParseCommaList([&] {
      if (AtStatementEnd()) return false;
      if (scan_.Kind == tk::Ident) {
        const std::string name = FoldName(IdentText());
        idx->Columns.Add(name, nullptr);
        NextToken();
        while (scan_.Kind != tk::Comma && scan_.Kind != tk::RParen && !AtStatementEnd())
          NextToken();
      }
      return true;
    });
    ExpectAndNext(tk::RParen);
  }
  if (ExpectAndNext(msk::Key)) {
    ExpectAndNext(msk::Index);
    // A table has one full-text index, which has no name of its own: it
    // is keyed by its table; the key index is kept beside it.
    idx->IndexTypeName = scan_.Kind == tk::Ident ? IdentText() : std::string();
    ExpectAndNext(tk::Ident);
  }
  if (scan_.Kind == msk::On) {
    NextToken();
    const bool parens = scan_.Kind == tk::LParen;
    if (parens) NextToken();
    for (int i = 0; i < 2; ++i) {
      if (IsPlainWord("FILEGROUP")) {
        NextToken();
        idx->FileGroup = IdentText();
        ExpectAndNext(tk::Ident);
      } else if (scan_.Kind == tk::Ident) {
        idx->TablespaceName = IdentText();  // the catalog
        NextToken();
      }
      if (scan_.Kind != tk::Comma) break;
      NextToken();
    }
    if (parens) ExpectAndNext(tk::RParen);
  }
  if (scan_.Kind == msk::With) {
    NextToken();
    ParseFullTextOptions(idx->FullTextOptions);
  }
  std::string cols;
  for (int i = 0; i < idx->Columns.Count(); ++i) cols += (i ? ", " : "") + idx->Columns.Name(i);
  SetStatement(TDbObject::dboIndex, "[" + idx->TableName + ": " + cols + "]", kActionCreate);
  if (IsScratch(idx->TableName, context)) return;
  HandOver(std::move(idx));
}

// -------------------------------------------------------------- ALTER TABLE

void TMSSQLParser::ParsePeriod(bool add, bool note) {
  // [ADD] PERIOD FOR SYSTEM_TIME (start, end) / DROP PERIOD FOR
  // SYSTEM_TIME: the model has no periods.
  const std::size_t start = TokenStart();
  NextToken();  // PERIOD
  ExpectAndNext(msk::For);
  if (IsPlainWord("SYSTEM_TIME")) NextToken();
  else Expect(tk::Ident);
  if (add) {
    if (Expect(tk::LParen)) SkipBalanced();
  }
  if (note) NoteMsg("Table element not read: " + TextFrom(start));
}

void TMSSQLParser::ParseInlineIndex(TTblData& table, TFldData* column, bool add) {
  const std::size_t start = TokenStart();
  NextToken();  // INDEX
  auto idx = std::make_unique<TIdxData>(Objs());
  idx->TableName = table.GetName();
  idx->SetParentName(table.GetParentName());
  if (scan_.Kind == tk::Ident) {
    idx->SetName(FoldName(IdentText()));
    NextToken();
  } else {
    Expect(tk::Ident);
  }
  if (scan_.Kind == msk::Unique) {
    idx->Unique = true;
    NextToken();
  }
  if (scan_.Kind == msk::Clustered || scan_.Kind == msk::Nonclustered) {
    idx->Clustered = scan_.Kind == msk::Clustered;
    NextToken();
  }
  // A hash index of a memory-optimized table is kept as a nonclustered
  // one; a columnstore has no place in the model.
  const bool hash = IsPlainWord("HASH");
  const bool columnStore = IsPlainWord("COLUMNSTORE");
  if (hash) NoteMsg("Index option not kept: HASH");
  if (hash || columnStore) NextToken();
  if (scan_.Kind == tk::LParen) {
    ParseColumnList(&idx->Columns);
  } else if (column) {
    auto f = std::make_unique<TFldData>(Objs(), nullptr);
    f->SetName(column->GetName());
    idx->Columns.Add(column->GetName(), std::move(f));
  }
  if (IsPlainWord("INCLUDE")) {
    NextToken();
    ParseColumnList(&idx->IncludeColumns);
  }
  if (scan_.Kind == msk::Where) {
    NextToken();
    idx->FilterText = TrimCtl(ReadExpression());
  }
  ParseIndexWith(idx->IndexOptions, hash || columnStore ? nullptr : &idx->WithText);
  ParseFileGroup(idx->FileGroup);
  if (columnStore || (idx->Columns.Empty() && !column)) {
    NoteMsg("Inline index not read: " + TextFrom(start));
    return;
  }
  if (!add || AlreadyDefined(*idx, false)) return;
  HandOver(std::move(idx));
}

bool TMSSQLParser::AtPeriodClause() {
  // PERIOD FOR ...: a column may be named PERIOD (no reserved word).
  if (identQuoted_ || !IsPlainWord("PERIOD")) return false;
  TParseContext saved(this);
  NextToken();
  const bool period = scan_.Kind == msk::For;
  TParseContext::Restore(*this, saved);
  return period;
}

bool TMSSQLParser::ParseAddedElement(TTblData& table, bool add) {
  if (scan_.Kind == tk::Ident) {
    if (!identQuoted_ && StartsWith(IdentText(), "<")) {
      while (scan_.Kind == tk::Ident && StartsWith(IdentText(), "<")) NextToken();
    } else if (AtPeriodClause()) {
      ParsePeriod(/*add=*/true, /*note=*/add);
    } else if (add && table.FindField(IdentText())) {
      // A guarded ADD of a column the table has: the server would
      // refuse it, so nothing changes.
      NoteMsg("Column " + IdentText() + " is in " + table.GetKeyName() +
              " already: ADD changes nothing");
      TTblData shadow(Objs());
      shadow.SetParentName(table.GetParentName());
      shadow.SetName(table.GetName());
      ParseColumn(shadow, /*add=*/false);
    } else {
      ParseColumn(table, add);
    }
  } else if (scan_.Kind == tk::Less) {
    ParseNamePart();  // a template placeholder
  } else if (scan_.Kind == msk::Constraint) {
    ParseNamedConstraint(add, nullptr, false, false, nullptr, &table);
  } else if (scan_.Kind == msk::Default || scan_.Kind == msk::Primary ||
             scan_.Kind == msk::Foreign || scan_.Kind == msk::Unique || scan_.Kind == msk::Check) {
    ParseConstraint(add, NewConstraint(ct::ForeignKey, &table, nullptr), &table);
  } else if (scan_.Kind == msk::Index) {
    // The table index of a memory-optimized table's ALTER TABLE ... ADD.
    ParseInlineIndex(table, nullptr, add);
  } else if (scan_.Kind == msk::Column) {
    // Other dialects write ADD COLUMN; the server refuses it.
    Error("ALTER TABLE ... ADD COLUMN is no T-SQL: the column is not added");
    SkipStatementRest();
    return false;
  } else {
    Error("Unknown ALTER TABLE ... ADD element: " + CurTokenName());
    SkipStatementRest();
    return false;
  }
  return true;
}

void TMSSQLParser::ParseAlterTable(TDbObj* context) {
  // Each action of the statement by its leading word; the first row that
  // matches wins, and a token no row takes ends the statement.
  static constexpr TAlterTableAction kActions[] = {
      {msk::Add, {}, &TMSSQLParser::AlterAdd},
      {msk::Alter, {}, &TMSSQLParser::AlterColumn},
      {msk::Drop, {}, &TMSSQLParser::AlterDrop},
      {msk::Set, {}, &TMSSQLParser::AlterSet},
      {tk::Ident, "ENABLE", &TMSSQLParser::AlterTriggers},
      {tk::Ident, "DISABLE", &TMSSQLParser::AlterTriggers},
      {msk::With, {}, &TMSSQLParser::AlterWithCheck},
      {msk::Check, {}, &TMSSQLParser::AlterCheckConstraints},
      {msk::Nocheck, {}, &TMSSQLParser::AlterCheckConstraints},
  };
  if (scan_.Kind == msk::Table) NextToken();
  const std::int32_t nameLine = tokenLine_, nameColumn = tokenColumn_;
  ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/true);
  LinkNamedTable(context);
  const std::string key = QualifiedName();
  TObjs* objs = Objs();
  TTblData* found = objs && !IsScratch(NameObject, context) ? objs->FindTable(key) : nullptr;
  // A table that is not in the collection is read into a scratch table.
  std::unique_ptr<TTblData> scratch;
  if (!found) {
    scratch = std::make_unique<TTblData>(objs);
    scratch->SetParentName(NameOwner);
    scratch->SetName(NameObject);
    const std::int32_t line = tokenLine_, column = tokenColumn_;
    tokenLine_ = nameLine;
    tokenColumn_ = nameColumn;
    if (!IsScratch(NameObject, context))
      NoteMsg("ALTER TABLE of a table that is not in the collection: " + key +
              " (read, not applied)");
    tokenLine_ = line;
    tokenColumn_ = column;
  }
  TAlteredTable altered{found ? *found : *scratch, found};
  SetStatement(TDbObject::dboTable, altered.Table.GetName(), kActionAlter);
  for (;;) {
    TNestingGuard guard(*this);
    if (!guard.Ok()) return;
    const TAlterTableAction* action = nullptr;
    for (const TAlterTableAction& a : kActions)
      if (a.Kind == scan_.Kind && (a.Word.empty() || IsPlainWord(a.Word))) {
        action = &a;
        break;
      }
    if (!action || (this->*action->Parse)(altered) != TAlterStep::Next) return;
  }
}

TMSSQLParser::TAlterStep TMSSQLParser::AlterAdd(TAlteredTable& altered) {
  NextToken();  // ADD
  const bool add = altered.Found != nullptr;
  return ParseCommaList([&] { return ParseAddedElement(altered.Table, add); }) ? TAlterStep::Next
                                                                               : TAlterStep::Failed;
}

TMSSQLParser::TAlterStep TMSSQLParser::AlterColumn(TAlteredTable& altered) {
  // ALTER without COLUMN begins the next statement.
  TParseContext saved(this);
  NextToken();
  if (scan_.Kind != msk::Column) {
    TParseContext::Restore(*this, saved);
    return TAlterStep::End;
  }
  NextToken();
  TFldData* target =
      altered.Found && scan_.Kind == tk::Ident ? altered.Table.FindField(IdentText()) : nullptr;
  NextToken();  // the column name
  if (scan_.Kind == msk::Add || scan_.Kind == msk::Drop) {
    // ADD / DROP ROWGUIDCOL, PERSISTED, NOT FOR REPLICATION, SPARSE ...
    const std::size_t start = TokenStart();
    const std::int32_t line = tokenLine_, column = tokenColumn_;
    const bool adds = scan_.Kind == msk::Add;
    NextToken();
    const bool masked = IsPlainWord("MASKED");
    bool replication = false;
    while (scan_.Kind == tk::Ident || scan_.Kind == msk::Rowguidcol || scan_.Kind == msk::Not ||
           scan_.Kind == msk::For || scan_.Kind == msk::Replication) {
      replication = replication || scan_.Kind == msk::Replication;
      NextToken();
    }
    // The identity's NOT FOR REPLICATION is kept.
    if (replication && target && target->Identity) target->IdentityNotForReplication = adds;
    // ADD MASKED WITH (FUNCTION = '...'): a mask, which the model has
    // no place for, as in CREATE TABLE.
    if (masked && scan_.Kind == msk::With && NextCharIs('(')) {
      NextToken();
      SkipBalanced();
    }
    if (masked && adds) {
      const std::int32_t endLine = tokenLine_, endColumn = tokenColumn_;
      tokenLine_ = line;
      tokenColumn_ = column;
      NoteMsg("Column option not read: " + TextFrom(start));
      tokenLine_ = endLine;
      tokenColumn_ = endColumn;
    }
    return TAlterStep::Next;
  }
  // The column takes the new type, collation and nullability; what the
  // statement leaves out is the server's default (NULL, the database's
  // collation).
  TFldData col(Objs(), nullptr);
  ParseDataType(col, /*add=*/false, /*allowComputed=*/false);
  if (target && col.DataType != dt::Unknown) {
    target->DataType = col.DataType;
    target->Length = col.Length;
    target->Precision = col.Precision;
    target->Scale = col.Scale;
    target->Nullable = col.Nullable && !target->Identity;
    target->DomainName = col.DomainName;
    target->DomainSchema = col.DomainSchema;
    target->Collation = col.Collation;
    target->XmlSchema = col.XmlSchema;
  }
  return TAlterStep::Next;
}

TMSSQLParser::TAlterStep TMSSQLParser::AlterDrop(TAlteredTable& altered) {
  TTblData& table = altered.Table;
  TObjs* objs = Objs();
  TParseContext saved(this);
  NextToken();
  if (IsDropKind()) {
    // DROP TABLE and its siblings begin the next statement.
    TParseContext::Restore(*this, saved);
    return TAlterStep::End;
  }
  // DROP [CONSTRAINT] [IF EXISTS] name, ... and DROP COLUMN [IF EXISTS]
  // name, ...; a list may switch between the two after a ",".
  if (AtPeriodClause()) {
    ParsePeriod(/*add=*/false, /*note=*/altered.Found != nullptr);
    return TAlterStep::Next;
  }
  bool column = false;
  for (;;) {
    if (scan_.Kind == msk::Column) {
      column = true;
      NextToken();
    } else if (scan_.Kind == msk::Constraint) {
      column = false;
      NextToken();
    }
    if (scan_.Kind == msk::If) {
      NextToken();
      ExpectAndNext(msk::Exists);
    }
    if (scan_.Kind != tk::Ident) {
      Error("Unknown ALTER TABLE ... DROP statement");
      SkipStatementRest();
      return TAlterStep::Failed;
    }
    const std::string name = IdentText();
    NextToken();
    // WITH (MOVE TO ...) / WITH (ONLINE = ON) of a dropped key.
    if (!column && scan_.Kind == msk::With && NextCharIs('(')) {
      NextToken();
      SkipBalanced();
    }
    if (altered.Found && column) {
      const int i = table.Fields.IndexOf(name);
      if (i >= 0) {
        if (TFldData* f = table.Fields.Object(i); objs && f) objs->DetachObject(f);
        table.Fields.Delete(i);
      }
    } else if (altered.Found) {
      const std::string ctrKey =
          table.GetParentName().empty() ? name : table.GetParentName() + "." + name;
      if (TDbObj* ctr = FindStored(TDbObject::dboConstraint, ctrKey)) DropObject(ctr, true);
    }
    if (scan_.Kind != tk::Comma) break;
    TParseContext next(this);
    NextToken();
    if (scan_.Kind != tk::Ident && scan_.Kind != msk::Column && scan_.Kind != msk::Constraint) {
      TParseContext::Restore(*this, next);
      break;
    }
  }
  return TAlterStep::Next;
}

TMSSQLParser::TAlterStep TMSSQLParser::AlterSet(TAlteredTable&) {
  // SET (LOCK_ESCALATION = ...): a table option; SET without "(" is the
  // next statement.
  TParseContext saved(this);
  const std::size_t start = TokenStart();
  NextToken();
  if (scan_.Kind != tk::LParen) {
    TParseContext::Restore(*this, saved);
    return TAlterStep::End;
  }
  SkipBalanced();
  NoteMsg("Table options not read: " + TextFrom(start));
  return TAlterStep::Next;
}

TMSSQLParser::TAlterStep TMSSQLParser::AlterTriggers(TAlteredTable&) {
  NextToken();  // ENABLE / DISABLE
  if (scan_.Kind == msk::Trigger) NextToken();
  if (scan_.Kind == msk::All || scan_.Kind == tk::Ident) NextToken();
  return TAlterStep::Next;
}

TMSSQLParser::TAlterStep TMSSQLParser::AlterWithCheck(TAlteredTable& altered) {
  NextToken();  // WITH
  if (scan_.Kind != msk::Check && scan_.Kind != msk::Nocheck) {
    Error("Must be: CHECK / NOCHECK.");
    SkipStatementRest();
    return TAlterStep::Failed;
  }
  NextToken();
  // WITH CHECK CHECK CONSTRAINT ... re-enables constraints; WITH NOCHECK
  // ADD takes what ADD takes (the model keeps no trust flag).
  if (scan_.Kind == msk::Check || scan_.Kind == msk::Nocheck) return TAlterStep::Next;
  if (scan_.Kind != msk::Add) {
    Expect(msk::Add);
    SkipStatementRest();
    return TAlterStep::Failed;
  }
  return AlterAdd(altered);
}

TMSSQLParser::TAlterStep TMSSQLParser::AlterCheckConstraints(TAlteredTable&) {
  NextToken();  // CHECK / NOCHECK
  ExpectAndNext(msk::Constraint);
  if (scan_.Kind == msk::All || scan_.Kind == tk::Ident) {
    NextToken();
    while (scan_.Kind == tk::Comma) {
      NextToken();
      ExpectAndNext(tk::Ident);
    }
  } else {
    Error("Must be: ALL / <Ident>");
  }
  return TAlterStep::Next;
}

}  // namespace qor
