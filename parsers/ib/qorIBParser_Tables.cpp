// The InterBase/Firebird statements of tables, columns, data types,
// constraints, indices and domains.
#include "parsers/ib/qorIBParser.h"

#include "base/qorDBOptions.h"
#include "base/qorIBVersions.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Tbl.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

#include <limits>

namespace qor {

namespace {

// The first four characters are compared without regard to case; a name shorter than four yields a
// shorter string and never matches.
bool StartsWithIBE(std::string_view name) { return UpperAscii(name.substr(0, 4)) == "IBE$"; }

// The type of `from` into an existing column: what ALTER ... TYPE changes.
void CopyType(const TFldData& from, TFldData& to) {
  // Only the type is copied: name, nullability, default, check and collation stay those of the
  // target column.
  to.DataType = from.DataType;
  to.Length = from.Length;
  to.Precision = from.Precision;
  to.Scale = from.Scale;
  to.SubType = from.SubType;
  to.SegmentSize = from.SegmentSize;
  to.CharSet = from.CharSet;
  to.DomainName = from.DomainName;
  to.TypeOf = from.TypeOf;
  to.TypeOfTable = from.TypeOfTable;
  to.TypeOfColumn = from.TypeOfColumn;
  to.ArrayBounds = from.ArrayBounds;
  to.WithTimeZone = from.WithTimeZone;
}

}  // namespace

// ---- Small rules

// A signed integer in 32 bits: Expect joins the sign to the text only.
static bool SignedValue(TIbParser& p, std::int64_t& v) {
  // IntValue gives the number without its sign, so a leading "-" in the text negates it: "-5"
  // gives 5 and then -5. The result is always true.
  v = p.IntValue();
  if (!p.TokenText().empty() && p.TokenText()[0] == '-') v = -v;
  return true;
}

// Called on "["; reads the dimensions and the closing "]".
bool TIbParser::ParseArrayBounds(TFldData& column) {
  // [u] is 1:u; [l:u]; several dimensions separated by ",".
  NextToken();
  // Example: [1:10, 5] adds (1, 10) and then (1, 5), one pair per dimension.
  const bool read = ParseCommaList([&] {
    if (!Expect(tk::Integer)) return false;
    std::int64_t a = 0, b = 0;
    SignedValue(*this, a);
    NextToken();
    std::int64_t lower = 1, upper = a;
    if (TokenKind() == tk::Colon) {
      NextToken();
      if (!Expect(tk::Integer)) return false;
      SignedValue(*this, b);
      lower = a;
      upper = b;
      NextToken();
    }
    // The bounds are held in 64 bits so that values outside the 32-bit range are caught before the
    // cast. lower > upper is rejected, so [5:3] is an error while [3:3] is one element.
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    if (lower < lo || lower > hi || upper < lo || upper > hi || lower > upper) {
      Error("Invalid array bounds: " + std::to_string(lower) + ":" + std::to_string(upper));
      return false;
    }
    column.ArrayBounds.emplace_back(static_cast<std::int32_t>(lower),
                                    static_cast<std::int32_t>(upper));
    return true;
  });
  if (!read) return false;
  // The list must be closed by "]".
  return ExpectAndNext(tk::RBracket);
}

bool TIbParser::IsDataTypeStart() {
  // Any identifier or quoted string counts because either may name a domain, so true does not mean
  // a built-in type.
  return IsKw(ibk::Integer) || IsKw(ibk::Smallint) || IsKw(ibk::Bigint) || IsKw(ibk::Boolean) ||
         IsKw(ibk::Float) || IsKw(ibk::Real) || IsKw(ibk::Double) || IsKw(ibk::Numeric) ||
         IsKw(ibk::Decimal) || IsKw(ibk::Date) || IsKw(ibk::Time) || IsKw(ibk::Timestamp) ||
         IsKw(ibk::Char) || IsKw(ibk::Varchar) || IsKw(ibk::Nchar) || IsKw(ibk::National) ||
         IsKw(ibk::Cstring) || IsKw(ibk::Binary) || IsKw(ibk::Varbinary) || IsKw(ibk::Blob) ||
         IsKw(ibk::Type) || IsWord("DECFLOAT") || IsWord("INT128") || TokenKind() == tk::Ident ||
         TokenKind() == tk::String;
}

bool TIbParser::ParseDataType(TFldData& f) {
  bool ok = true;
  // Each helper returns whether it recognized the start of its kind of type and reports a failure
  // inside it through ok. The first helper to claim the token settles it, so a broken NUMERIC is
  // never retried as a domain name; the suffix is read only after a good type.
  if (ParseNumberType(f, ok) || ParseDateTimeType(f, ok) || ParseCharacterType(f, ok) ||
      ParseBlobType(f, ok) || ParseTypeOfOrDomain(f, ok)) {
    return ok && ParseTypeSuffix(f);
  }
  // No helper claimed the token; Expect is called for its error message about the missing type.
  Expect(tk::Ident);
  return false;
}

// False means the token starts no numeric type; true with ok cleared means it did but the rest
// failed.
bool TIbParser::ParseNumberType(TFldData& f, bool& ok) {
  if (IsKw(ibk::Integer)) {
    f.DataType = dt::INTEGER;
    NextToken();
  } else if (IsKw(ibk::Smallint)) {
    f.DataType = dt::SMALLINT;
    NextToken();
  } else if (IsKw(ibk::Bigint)) {
    f.DataType = dt::BIGINT;
    NextToken();
  } else if (IsKw(ibk::Boolean)) {
    f.DataType = dt::BOOLEAN;
    NextToken();
  } else if (IsKw(ibk::Float) || IsKw(ibk::Real)) {
    f.DataType = dt::FLOAT;
    NextToken();
    // FLOAT takes an optional precision in parentheses.
    if (TokenKind() == tk::LParen) ok = ParseTypeSize(f);
  } else if (IsKw(ibk::Double)) {
    NextToken();
    if (!ExpectKw(ibk::Precision)) {
      ok = false;
      // DOUBLE without PRECISION is claimed as a number type but reported as failed.
      return true;
    }
    f.DataType = dt::DOUBLE_PRECISION;
    NextToken();
  } else if (IsWord("DECFLOAT") && IBCaps(ServerVersion()).decfloatInt128) {
    f.DataType = dt::DECFLOAT;
    // 34 digits apply when no precision follows.
    f.Length = 34;
    f.Precision = 34;
    NextToken();
    // Only a given precision replaces the 34 digits.
    if (TokenKind() == tk::LParen) ParseLengthScale(f);
  } else if (IsWord("INT128") && IBCaps(ServerVersion()).decfloatInt128) {
    // The model has no 128-bit integer; NUMERIC(38, 0) is the engine's own
    // type with the same range and storage.
    f.DataType = dt::NUMERIC;
    f.Precision = 38;
    f.Scale = 0;
    NextToken();
  } else if (IsKw(ibk::Numeric) || IsKw(ibk::Decimal)) {
    f.DataType = IsKw(ibk::Numeric) ? dt::NUMERIC : dt::DECIMAL;
    NextToken();
    ParseLengthScale(f);
  } else {
    return false;
  }
  return true;
}

bool TIbParser::ParseDateTimeType(TFldData& f, bool& ok) {
  if (IsKw(ibk::Date)) {
    f.DataType = dt::DATE;
    NextToken();
    return true;
  }
  if (!IsKw(ibk::Time) && !IsKw(ibk::Timestamp)) return false;
  // The kind is decided before NextToken moves past the keyword.
  f.DataType = IsKw(ibk::Time) ? dt::TIME : dt::TIMESTAMP;
  NextToken();
  if (IsKw(ibk::With) || IsWord("WITHOUT")) {
    // WITHOUT TIME ZONE is read the same way and sets WithTimeZone to false.
    const bool with = IsKw(ibk::With);
    NextToken();
    if (!ExpectKw(ibk::Time)) {
      ok = false;
      return true;
    }
    NextToken();
    if (!ExpectWord("ZONE")) {
      ok = false;
      return true;
    }
    NextToken();
    f.WithTimeZone = with;
  }
  return true;
}

bool TIbParser::ParseTypeSize(TFldData& f) {
  // The defaults are set before the parenthesis is checked, so CHAR alone has length 1;
  // VARCHAR(40) sets both Length and Precision to 40.
  f.Length = 1;
  f.Precision = 1;
  if (TokenKind() != tk::LParen) return true;
  std::int32_t n = 0;
  if (!NextAndExpect(tk::Integer) || !Int32Value(n)) return false;
  f.Length = n;
  f.Precision = n;
  NextToken();
  return ExpectAndNext(tk::RParen);
}

bool TIbParser::ParseCharacterType(TFldData& f, bool& ok) {
  // The type word, then VARYING makes the fixed type its varying one.
  auto varying = [&](std::uint8_t fixed, std::uint8_t var) {
    NextToken();
    f.DataType = fixed;
    if (IsKw(ibk::Varying)) {
      f.DataType = var;
      NextToken();
    }
  };
  if (IsKw(ibk::Char)) {
    varying(dt::CHAR, dt::VARCHAR);
  } else if (IsKw(ibk::Varchar)) {
    f.DataType = dt::VARCHAR;
    NextToken();
  } else if (IsKw(ibk::Nchar) || IsKw(ibk::National)) {
    if (IsKw(ibk::National)) {
      NextToken();
      if (!ExpectKw(ibk::Char)) {
        ok = false;
        return true;
      }
    }
    varying(dt::CHAR, dt::VARCHAR);
    // NCHAR and NATIONAL CHAR take ISO8859_1; a CHARACTER SET in the suffix read later overwrites
    // it.
    f.CharSet = "ISO8859_1";
  } else if (IsKw(ibk::Cstring)) {
    f.DataType = dt::CSTRING;
    NextToken();
  } else if (IsKw(ibk::Binary)) {
    varying(dt::BINARY, dt::VARBINARY);
  } else if (IsKw(ibk::Varbinary)) {
    f.DataType = dt::VARBINARY;
    NextToken();
  } else {
    return false;
  }
  // Every character type reads its size here, so a failing "(n)" fails the whole type.
  ok = ParseTypeSize(f);
  return true;
}

bool TIbParser::ParseBlobType(TFldData& f, bool& ok) {
  if (!IsKw(ibk::Blob)) return false;
  // ok starts cleared, so each early return below reports a failure; only leaving the clause loop
  // sets it.
  ok = false;
  f.DataType = dt::BLOB;
  f.SegmentSize = 80;
  NextToken();
  // Example: BLOB(1024, 1) gives segment size 1024 and sub-type 1; without parentheses the segment
  // size stays 80.
  if (TokenKind() == tk::LParen) {  // the older BLOB (segment [, sub-type])
    std::int32_t n = 0;
    if (!NextAndExpect(tk::Integer) || !Int32Value(n)) return true;
    f.SegmentSize = n;
    NextToken();
    if (TokenKind() == tk::Comma) {
      NextToken();
      if (!Expect(tk::Integer)) return true;
      std::int64_t v = 0;
      SignedValue(*this, v);
      f.SubType = static_cast<std::int32_t>(v);
      NextToken();
    }
    if (!ExpectAndNext(tk::RParen)) return true;
  }
  for (;;) {
    // SUB_TYPE and SEGMENT SIZE may follow in any order and be repeated; the last value wins.
    if (IsKw(ibk::SubType)) {
      NextToken();
      // A leading minus may come as its own token; Expect joins it to the number and SignedValue
      // applies it.
      if (TokenKind() == tk::Integer || TokenKind() == tk::Minus) {
        if (!Expect(tk::Integer)) return true;
        std::int64_t v = 0;
        SignedValue(*this, v);
        // Numeric sub-types must fit in a signed 16-bit value.
        if (v < -32768 || v > 32767) {
          Error("Unknown blob-subtype.");
          return true;
        }
        f.SubType = static_cast<std::int32_t>(v);
      } else if (IsKw(ibk::Binary)) {
        // The names map to their numbers: BINARY 0, TEXT 1, BLR 2.
        f.SubType = 0;
      } else if (IsWord("TEXT")) {
        f.SubType = 1;
      } else if (IsWord("BLR")) {
        f.SubType = 2;
      } else {
        Error("Unknown blob-subtype.");
        return true;
      }
      NextToken();
    } else if (IsKw(ibk::Segment)) {
      std::int32_t n = 0;
      // SEGMENT must be followed by SIZE and an integer.
      if (!NextAndExpectKw(ibk::Size)) return true;
      if (!NextAndExpect(tk::Integer) || !Int32Value(n)) return true;
      f.SegmentSize = n;
      NextToken();
    } else {
      ok = true;
      return true;
    }
  }
}

bool TIbParser::ParseTypeOfOrDomain(TFldData& f, bool& ok) {
  if (IsKw(ibk::Type) && TokenKind() != tk::String) {
    // TYPE OF [COLUMN] table.column | TYPE OF domain; else a domain named TYPE.
    TParseContext saved(this);
    NextToken();
    if (!IsKw(ibk::Of)) {
      TParseContext::Restore(*this, saved);
      f.DataType = dt::UserType;
      // An empty identifier text falls back to the word TYPE itself.
      f.DomainName = IdentText().empty() ? "TYPE" : UpperAscii(IdentText());
      NextToken();
      return true;
    }
    NextToken();
    f.TypeOf = true;
    f.DataType = dt::UserType;
    if (IsKw(ibk::Column)) {
      NextToken();
      if (!ParseQualifiedName()) {
        ok = false;
        return true;
      }
      // A single name leaves Qualifier empty, but TYPE OF COLUMN needs both table and column.
      if (Qualifier.empty()) {
        Error("Must be: TYPE OF COLUMN table.column");
        ok = false;
        return true;
      }
      f.TypeOfTable = Qualifier;
      f.TypeOfColumn = QName;
    } else {
      std::string name;
      if (!ReadName(name)) {
        ok = false;
        return true;
      }
      f.DomainName = name;
      NextToken();
    }
    return true;
  }
  // Any other identifier or quoted string is taken as a domain name.
  if (TokenKind() != tk::Ident && TokenKind() != tk::String) return false;
  // Dialect 1 has no delimited names: a domain in double quotes is taken
  // only as the plain name that our script can write back.
  if (TokenKind() == tk::String && IbNameNeedsQuotes(TokenText(), ServerVersion())) {
    Error("A domain name in double quotes needs SQL dialect 3: " + TokenText());
    ok = false;
    return true;
  }
  f.DataType = dt::UserType;
  f.DomainName = TokenKind() == tk::Ident ? IdentText() : TokenText();
  NextToken();
  return true;
}

bool TIbParser::ParseTypeSuffix(TFldData& f) {
  // Array bounds and CHARACTER SET may follow the type in any order and be repeated; a later
  // character set replaces an earlier one.
  for (;;) {
    if (TokenKind() == tk::LBracket) {
      if (!ParseArrayBounds(f)) return false;
    } else if (IsKw(ibk::Char)) {
      NextToken();
      if (!ExpectKw(ibk::Set)) return false;
      NextToken();
      std::string cs;
      if (!ReadName(cs)) return false;
      f.CharSet = cs;
      NextToken();
    } else {
      return true;
    }
  }
}

// ---- Columns

std::unique_ptr<TFldData> TIbParser::ParseColumn(TTblData* table, const std::string& tableName,
                                                 bool& ok) {
  // ok stays false unless the options are read. Null is returned only when no name can be read;
  // otherwise the column comes back even after a failure, so callers can still keep it.
  ok = false;
  std::string name;
  if (!ReadName(name)) return nullptr;
  auto f = std::make_unique<TFldData>(Objs(), table);
  f->SetName(name);
  f->TableName = tableName;
  // Holds the column being read; ParseCreateTable and ParseAlterTable clear it.
  CurrentColumn = name;
  NextToken();
  // A computed column may leave its type to the expression.
  if (!IsKw(ibk::Computed) && !ParseDataType(*f)) return f;
  ok = ParseColumnOptions(*f, nullptr, table, tableName);
  return f;
}

bool TIbParser::ParseColumnOptions(TFldData& f, TDmnData* domain, TTblData* table,
                                   const std::string& tableName) {
  // Clauses are read in any order until a token none of them knows, which ends the column with
  // success. With a domain, CHECK and CONSTRAINT go into the field itself; for a table column they
  // become constraint objects.
  for (;;) {
    if (IsWord("GENERATED")) {
      NextToken();
      if (!ExpectKw(ibk::By)) return false;
      NextToken();
      if (!IsWord("ALWAYS") && !ExpectKw(ibk::Default)) return false;
      // ALWAYS is stored as 'A' and BY DEFAULT as 'D'; the word is looked at before NextToken
      // passes it.
      f.GeneratedKind = IsWord("ALWAYS") ? 'A' : 'D';
      NextToken();
      if (!ExpectKw(ibk::As)) return false;
      NextToken();
      if (!ExpectWord("IDENTITY")) return false;
      f.Identity = true;
      // The engine stores every identity column NOT NULL, written or not.
      f.Nullable = false;
      NextToken();
      if (TokenKind() == tk::LParen) {
        NextToken();
        // Example: (START WITH 100 INCREMENT BY 5) sets seed 100 and increment 5; a number after
        // any other word is read and kept nowhere.
        while (TokenKind() != tk::RParen && TokenKind() != tk::EOFKind &&
               TokenKind() != tk::Terminator) {
          const bool start = IsWord("START");
          const bool inc = IsWord("INCREMENT");
          NextToken();
          if (IsKw(ibk::With) || IsKw(ibk::By)) NextToken();
          if (!Expect(tk::Integer)) return false;
          std::int64_t v = 0;
          SignedValue(*this, v);
          // 64-bit: a BIGINT identity starts past 2^31.
          if (start) f.IdentitySeed = v;
          if (inc) f.IdentityIncrement = v;
          NextToken();
        }
        if (!ExpectAndNext(tk::RParen)) return false;
      }
    } else if (IsKw(ibk::Default) || TokenKind() == tk::Equal) {
      // DEFAULT and "=" lead into the same clause.
      if (!ReadDefaultClause(f)) return false;
    } else if (IsKw(ibk::Not)) {
      if (!ReadNullClause(f, /*nullable=*/false)) return false;
    } else if (IsKw(ibk::Null)) {
      // An external function's argument passes a NULL as a null pointer.
      if (f.IsUdfArgument()) f.PassNull = true;
      // For any other column a lone NULL is passed over and Nullable stays as it is.
      NextToken();
    } else if (IsKw(ibk::Collate)) {
      NextToken();
      std::string name;
      if (!ReadName(name)) return false;
      f.Collation = name;
      // OwnCollation marks a collation written on this column.
      f.OwnCollation = true;
      NextToken();
    } else if (IsKw(ibk::Computed)) {
      // COMPUTED [BY] (expression): the text keeps its parentheses.
      TParseContext saved(this);
      NextToken();
      // BY is optional; without it the saved position is restored so the parenthesis is read next.
      if (!IsKw(ibk::By)) TParseContext::Restore(*this, saved);
      std::string text;
      if (!ReadParenText(text)) return false;
      f.SetText(text);
    } else if (IsKw(ibk::By)) {
      NextToken();
      // The passing mechanism of an external function's argument; any other word after BY is an
      // error.
      if (IsKw(ibk::Descriptor)) f.ByDescriptor = true;
      else if (IsKw(ibk::Values) || IsWord("VALUE") || IsKw(ibk::Value)) f.ByValue = true;
      else if (IsWord("SCALAR_ARRAY")) f.ByScalarArray = true;
      else {
        Error("Must be: BY DESCRIPTOR / BY VALUE / BY SCALAR_ARRAY");
        return false;
      }
      NextToken();
    } else if (domain && (IsKw(ibk::Check) || IsKw(ibk::Constraint))) {
      // CONSTRAINT name must be followed by CHECK; the name goes to CheckName and the text to
      // CheckText.
      if (IsKw(ibk::Constraint)) {
        NextToken();
        std::string name;
        if (!ReadName(name)) return false;
        f.CheckName = name;
        NextToken();
        if (!ExpectKw(ibk::Check)) return false;
      }
      std::string text;
      if (!ReadParenText(text)) return false;
      f.CheckText = text;
    } else if (!domain && (IsKw(ibk::Check) || IsKw(ibk::Constraint) || IsKw(ibk::Primary) ||
                           IsKw(ibk::Unique) || IsKw(ibk::References) || IsKw(ibk::Foreign))) {
      // The constraint is created with this column as its own.
      if (!ParseTableConstraint(&f, tableName, table)) return false;
    } else {
      return true;
    }
  }
}

// ---- Constraints

bool TIbParser::ParseIndexClause(TCtrData& ctr) {
  // Called on USING; an optional ASC or DESC comes before INDEX and the index name.
  NextToken();
  if (IsKw(ibk::Asc)) NextToken();
  else if (IsKw(ibk::Desc)) {
    ctr.DescIndex = true;
    NextToken();
  }
  if (!ExpectKw(ibk::Index)) return false;
  NextToken();
  std::string name;
  if (!ReadName(name)) return false;
  ctr.IndexName = name;
  NextToken();
  return true;
}

bool TIbParser::ParseReferentialAction(std::uint8_t& rule) {
  if (IsKw(ibk::No)) {
    NextToken();
    if (!IsKw(ibk::Action)) {
      Error("Must be: ACTION");
      return false;
    }
    // Said, it is kept: the engine stores it apart from no rule at all.
    rule = 1;
  } else if (IsKw(ibk::Cascade)) {
    rule = 2;
  } else if (IsKw(ibk::Set)) {
    NextToken();
    if (IsKw(ibk::Default)) rule = 3;
    else if (IsKw(ibk::Null)) rule = 4;
    else {
      Error("Missing: DEFAULT/NULL");
      return false;
    }
  } else {
    Error("Unknown action into UPDATE/DELETE rule.");
    return false;
  }
  NextToken();
  return true;
}

bool TIbParser::ParseForeignKey(TCtrData& ctr, bool columnLevel) {
  ctr.SetConstraintType(ct::ForeignKey);
  // At column level REFERENCES may come directly and the column was already added by the caller;
  // at table level FOREIGN [KEY] and a column list are required.
  if (!columnLevel || IsKw(ibk::Foreign)) {
    if (!ExpectKw(ibk::Foreign)) return false;
    NextToken();
    if (IsKw(ibk::Key)) NextToken();
    if (!columnLevel && !ParseColumnList(ctr.Columns, &ctr)) return false;
  }
  if (!ExpectKw(ibk::References)) return false;
  NextToken();
  std::string ref;
  if (!ReadName(ref)) return false;
  ctr.SetRefTableName(ref);
  NextToken();
  // The referenced columns are optional.
  if (TokenKind() == tk::LParen && !ParseColumnList(ctr.RefColumns, &ctr)) return false;
  // ON UPDATE and ON DELETE may come in either order; the word chooses which rule the action is
  // written to.
  while (IsKw(ibk::On)) {
    NextToken();
    const bool update = IsKw(ibk::Update);
    if (!update && !IsKw(ibk::Delete)) {
      Error("Missing: UPDATE/DELETE");
      return false;
    }
    NextToken();
    if (!ParseReferentialAction(update ? ctr.UpdateRule : ctr.DeleteRule)) return false;
  }
  if (IsKw(ibk::Using) && !ParseIndexClause(ctr)) return false;
  DoLog("Foreign key 1: " + ctr.GetConstraintText(false));
  return true;
}

bool TIbParser::ParseTableConstraint(TFldData* column, const std::string& tableName,
                                     TTblData* table) {
  auto ctr = std::make_unique<TCtrData>(Objs());
  // The table name is set first so that a column-level NOT NULL returning early still leaves a
  // complete object behind.
  ctr->SetTableName(tableName);
  if (IsKw(ibk::Constraint)) {
    NextToken();
    std::string name;
    if (!ReadName(name)) return false;
    ctr->SetName(name);
    NextToken();
    // A column's named NOT NULL is no constraint of the model: the column
    // keeps the name.
    if (column && IsKw(ibk::Not)) {
      if (!ReadNullClause(*column, /*nullable=*/false)) return false;
      column->NotNullName = name;
      return true;
    }
  }
  // Adds a new field named after the column to the constraint's columns; the name is set on the
  // entry just added.
  auto ownColumn = [&] {
    if (column) ctr->Columns.Add(column->GetName(), std::make_unique<TFldData>(Objs(), ctr.get()));
    if (column) ctr->Columns.Object(ctr->Columns.Count() - 1)->SetName(column->GetName());
  };
  if (IsKw(ibk::Check)) {
    ctr->SetConstraintType(ct::Check);
    std::string text;
    if (!ReadParenText(text)) return false;
    ctr->SetText(text);
    DoLog("Check: " + text);
    NotifyObject(kActionCreate, TDbObject::dboCheck, ctr->GetName());
  } else if (IsKw(ibk::Primary) || IsKw(ibk::Unique)) {
    const bool primary = IsKw(ibk::Primary);
    ctr->SetConstraintType(primary ? ct::PrimaryKey : ct::Unique);
    NextToken();
    if (primary) {
      if (!ExpectKw(ibk::Key)) return false;
      NextToken();
    }
    if (column) ownColumn();
    else if (!ParseColumnList(ctr->Columns, ctr.get())) return false;
    if (IsKw(ibk::Using) && !ParseIndexClause(*ctr)) return false;
    NotifyObject(kActionCreate, primary ? TDbObject::dboPKey : TDbObject::dboUnique,
                 ctr->GetName());
  } else if (IsKw(ibk::Foreign) || (column && IsKw(ibk::References))) {
    if (column) ownColumn();
    if (!ParseForeignKey(*ctr, column != nullptr)) return false;
    NotifyObject(kActionCreate, TDbObject::dboFKey, ctr->GetName());
  } else {
    Error("Missing: PRIMARY... or UNIQUE...");
    return false;
  }
  // AddConstraint may drop the constraint instead of keeping it.
  AddConstraint(ctr, table);
  return true;
}

void TIbParser::AddConstraint(std::unique_ptr<TCtrData>& ctr, TTblData* /*table*/) {
  TObjs* objs = Objs();
  const TIBServerOptions* o = GetServerOptions();
  // With the option set, a constraint whose name or table starts with IBE$ is freed and not added.
  if (o && o->IBCompareOptions.IgnoreIBEObjects &&
      (StartsWithIBE(ctr->GetName()) || StartsWithIBE(ctr->GetTableName()))) {
    ctr.reset();
    return;
  }
  // A second primary key for the same table is noted and kept as a unique constraint instead.
  if (ctr->GetConstraintType() == ct::PrimaryKey) {
    if (TCtrData* other = PrimaryKeyOf(ctr->GetTableName())) {
      Note("Duplicate Primary Key, Table: " + FormatName(ctr->GetTableName()) +
           " (convert to Unique)");
      Note(other->GetCreateSQL());
      Note(ctr->GetCreateSQL());
      ctr->SetConstraintType(ct::Unique);
      Note(ctr->GetCreateSQL());
      Note("");
    }
  }
  // A duplicate foreign key is only noted; it is still added.
  if (objs && ctr->GetConstraintType() == ct::ForeignKey &&
      objs->FindConstraint(ctr->GetKeyName())) {
    Note("Duplicate Foreign Key:");
    Note(ctr->GetCreateSQL());
    Note("");
  }
  switch (ctr->GetConstraintType()) {
    case ct::PrimaryKey: DoLog("Primary key: " + ctr->GetCreateSQL()); break;
    case ct::Unique: DoLog("Unique: " + ctr->GetCreateSQL()); break;
    case ct::ForeignKey: DoLog("Foreign key 2: " + ctr->GetCreateSQL()); break;
    default: break;
  }
  // The values are taken before the move, since ctr is empty after it; the map is updated only
  // when AddObject accepts the key.
  const bool primary = ctr->GetConstraintType() == ct::PrimaryKey;
  const std::string table = ctr->GetTableName();
  const std::string key = ctr->GetKeyName();
  std::unique_ptr<TDbObj> obj = std::move(ctr);
  if (AddObject(obj, /*freeIfRejected=*/true) && primary) primaryKeys_[table] = key;
}

TCtrData* TIbParser::PrimaryKeyOf(const std::string& table) {
  TObjs* objs = Objs();
  if (!objs) return nullptr;
  // The cache is built once from the collection; emplace keeps the first primary key found for a
  // table.
  if (!primaryKeysBuilt_) {
    primaryKeys_.clear();
    for (int i = 0; i < objs->Constraints.Count(); ++i) {
      TCtrData* c = objs->Constraints.Object(i);
      if (c && c->GetConstraintType() == ct::PrimaryKey)
        primaryKeys_.emplace(c->GetTableName(), c->GetKeyName());
    }
    primaryKeysBuilt_ = true;
  }
  const auto it = primaryKeys_.find(table);
  if (it == primaryKeys_.end()) return nullptr;
  // The collection decides: the key may have gone since it was noted.
  TCtrData* c = objs->FindConstraint(it->second);
  if (c && c->GetConstraintType() == ct::PrimaryKey && c->GetTableName() == table) return c;
  primaryKeys_.erase(it);
  return nullptr;
}

// ---- Tables

bool TIbParser::ParseCreateTable(bool globalTemporary) {
  NextToken();
  std::string name;
  if (!ReadName(name)) return false;
  DoLog("Table: " + name);
  auto table = std::make_unique<TTblData>(Objs());
  table->SetName(name);
  table->GlobalTemporary = globalTemporary;
  // The table stays named here while its columns and constraints are read.
  CurrentTable = name;
  // The table goes to the collection with what was read, also after an
  // error further on: its name was read.
  auto finish = [&](bool ok) {
    CurrentColumn.clear();
    NotifyObject(kActionCreate, TDbObject::dboTable, name);
    StoreObject(std::move(table));
    return ok;
  };
  NextToken();
  // EXTERNAL [FILE] 'path' comes before the column list.
  if (IsKw(ibk::External)) {
    NextToken();
    if (IsKw(ibk::File)) NextToken();
    if (!Expect(tk::String)) return finish(false);
    table->ExternalFile = TokenText();
    NextToken();
  }
  if (!ExpectAndNext(tk::LParen)) return finish(false);
  // Each element is a constraint or a column. A column that fails is still added to Fields, and
  // the false result then ends the list.
  const bool read = ParseCommaList([&] {
    if (IsKw(ibk::Constraint) || IsKw(ibk::Primary) || IsKw(ibk::Unique) || IsKw(ibk::Foreign) ||
        IsKw(ibk::Check)) {
      return ParseTableConstraint(nullptr, name, table.get());
    }
    bool ok = false;
    std::unique_ptr<TFldData> col = ParseColumn(table.get(), name, ok);
    if (!col) return false;
    TFldData* raw = col.get();
    table->Fields.Add(raw->GetName(), std::move(col));
    // A column typed by a known domain is linked to it as a dependency.
    if (raw->DataType == dt::UserType && Objs())
      if (TDmnData* d = Objs()->FindDomain(raw->DomainName)) LinkDependency(raw, d, {});
    return ok;
  });
  if (!read) return finish(false);
  CurrentColumn.clear();
  if (!ExpectAndNext(tk::RParen)) return finish(false);
  // ON COMMIT DELETE ROWS stores 1, PRESERVE ROWS stores 2.
  if (IsKw(ibk::On)) {
    NextToken();
    if (!ExpectKw(ibk::Commit)) return finish(false);
    NextToken();
    if (IsKw(ibk::Delete)) table->OnCommit = 1;
    else if (IsKw(ibk::Preserve)) table->OnCommit = 2;
    else {
      Error("Must be: DELETE ROWS / PRESERVE ROWS.");
      return finish(false);
    }
    NextToken();
    if (!ExpectKw(ibk::Rows)) return finish(false);
    NextToken();
  }
  // SQL SECURITY may follow the column list.
  if (AtSqlSecurity() && !ParseSqlSecurity(name, /*drop=*/false)) return finish(false);
  return finish(true);
}

bool TIbParser::ParseAlterTable() {
  NextToken();
  std::string name;
  if (!ReadName(name)) return false;
  // The table may be unknown; its actions are then read and reported but applied to nothing.
  TTblData* table = Objs() ? Objs()->FindTable(name) : nullptr;
  CurrentTable = name;
  NextToken();
  // ALTER TABLE t ADD a ..., ADD b ...: every action, not just the first.
  for (;;) {
    if (IsKw(ibk::Add)) {
      NextToken();
      if (IsKw(ibk::Constraint) || IsKw(ibk::Primary) || IsKw(ibk::Unique) || IsKw(ibk::Foreign) ||
          IsKw(ibk::Check)) {
        if (!ParseTableConstraint(nullptr, name, table)) return false;
      } else {
        bool ok = false;
        std::unique_ptr<TFldData> col = ParseColumn(table, name, ok);
        if (!col) return false;
        const std::string colName = col->GetName();
        TFldData* raw = col.get();
        if (table) {
          // Only a known table keeps the column; otherwise it is freed at the end of the branch.
          table->Fields.Add(colName, std::move(col));
          if (raw->DataType == dt::UserType && Objs())
            if (TDmnData* d = Objs()->FindDomain(raw->DomainName)) LinkDependency(raw, d, {});
        }
        // Reported before ok is checked, so a column whose options failed is still announced.
        NotifyObject(kActionCreate, TDbObject::dboField, colName, name);
        if (!ok) return false;
      }
    } else if (IsKw(ibk::Alter)) {
      NextToken();
      // ALTER SQL SECURITY is one of the actions; a comma after it continues with the next one.
      if (AtSqlSecurity()) {
        if (!ParseSqlSecurity(name, /*drop=*/false)) return false;
        if (TokenKind() != tk::Comma) return true;
        NextToken();
        continue;
      }
      if (IsKw(ibk::Column)) NextToken();
      std::string col;
      if (!ReadName(col)) return false;
      CurrentColumn = col;
      TFldData* f = table ? table->FindField(col) : nullptr;
      NextToken();
      if (IsKw(ibk::Type)) {
        // ALTER c TYPE [type] [COMPUTED BY (...)]: how isql writes every
        // computed column once the columns it reads exist.
        NextToken();
        // The type is read into a scratch column first and copied only when the column exists.
        TFldData scratch(Objs(), table);
        const bool typed = !IsKw(ibk::Computed);
        if (typed && !ParseDataType(scratch)) return false;
        if (IsKw(ibk::Computed) && !ParseColumnOptions(scratch, nullptr, nullptr, name))
          return false;
        if (f) {
          if (typed) CopyType(scratch, *f);
          // Only a computed column has its expression text carried over.
          if (scratch.IsComputed()) f->SetText(scratch.GetText());
        }
      } else if (IsKw(ibk::To)) {
        NextToken();
        std::string to;
        if (!ReadName(to)) return false;
        if (f && table) {
          // The index is looked up before the rename, and Fields.Rename keeps the list's key in
          // step with the new name.
          const int i = table->Fields.IndexOfObject(f);
          f->SetName(to);
          if (i >= 0) table->Fields.Rename(i, to);
        }
        NextToken();
      } else if (IsKw(ibk::Position)) {
        // POSITION n is read but the order of Fields is not changed.
        NextToken();
        if (!Expect(tk::Integer)) return false;
        NextToken();
      } else if (IsKw(ibk::Set)) {
        NextToken();
        // An unknown column's clause is read into a scratch column.
        TFldData scratch(Objs(), table);
        if (IsKw(ibk::Default)) {
          if (!ReadDefaultClause(scratch)) return false;
          // Only the default value is copied to a known column.
          if (f) f->DefaultValue = scratch.DefaultValue;
        } else if (IsKw(ibk::Not)) {
          // For an unknown column the clause is read into the scratch column.
          if (!ReadNullClause(f ? *f : scratch, /*nullable=*/false)) return false;
        } else {
          Error("Missing: DEFAULT/NULL");
          return false;
        }
      } else if (IsKw(ibk::Drop)) {
        NextToken();
        if (IsKw(ibk::Default)) {
          if (f) f->DefaultValue.clear();
          NextToken();
        } else if (IsKw(ibk::Not)) {
          TFldData scratch(Objs(), table);
          // DROP NOT NULL makes the column nullable again.
          if (!ReadNullClause(f ? *f : scratch, /*nullable=*/true)) return false;
        } else {
          Error("Missing: DEFAULT/NULL");
          return false;
        }
      } else {
        Error("Unknown symbol");
        return false;
      }
      CurrentColumn.clear();
      NotifyObject(kActionAlter, TDbObject::dboField, col, name);
    } else if (IsKw(ibk::Drop)) {
      NextToken();
      std::string what;
      if (AtSqlSecurity()) {
        ParseSqlSecurity(name, /*drop=*/true);
      } else if (IsKw(ibk::Constraint)) {
        NextToken();
        if (!ReadName(what)) return false;
        NotifyObject(kActionDrop, TDbObject::dboConstraint, what, name);
        NextToken();
      } else {
        if (!ReadName(what)) {
          Error("Unknown ALTER TABLE " + name + " DROP statement");
          return false;
        }
        NotifyObject(kActionDrop, TDbObject::dboField, what, name);
        NextToken();
      }
    } else {
      Error("Unknown symbol");
      return false;
    }
    // A comma continues with the next action; anything else ends the statement.
    if (TokenKind() != tk::Comma) return true;
    NextToken();
  }
}

// ---- Column clauses shared by CREATE and ALTER

bool TIbParser::ReadDefaultClause(TFldData& f) {
  NextToken();  // DEFAULT or "="
  std::string text;
  // ParseDefault writes the text read, which is then kept as the default value.
  if (!ParseDefault(f, text)) return false;
  f.DefaultValue = text;
  return true;
}

bool TIbParser::ReadNullClause(TFldData& f, bool nullable) {
  NextToken();  // NOT
  if (!ExpectKw(ibk::Null)) return false;
  // One routine serves both directions: false for NOT NULL and SET NOT NULL, true for DROP NOT
  // NULL.
  f.Nullable = nullable;
  NextToken();
  return true;
}

// ---- Indices

bool TIbParser::ParseCreateIndex() {
  auto idx = std::make_unique<TIdxData>(Objs());
  // UNIQUE, ASC and DESC may come in any order before INDEX.
  for (;;) {
    if (IsKw(ibk::Unique)) idx->Unique = true;
    else if (IsKw(ibk::Desc)) idx->Descending = true;
    else if (!IsKw(ibk::Asc)) break;
    NextToken();
  }
  if (!ExpectKw(ibk::Index)) return false;
  NextToken();
  std::string name, table;
  if (!ReadName(name)) return false;
  idx->SetName(name);
  NextToken();
  if (!ExpectKw(ibk::On)) return false;
  NextToken();
  if (!ReadName(table)) return false;
  idx->TableName = table;
  NextToken();
  // COMPUTED [BY] (expression) replaces the column list; BY is optional.
  if (IsKw(ibk::Computed)) {
    TParseContext saved(this);
    NextToken();
    if (!IsKw(ibk::By)) TParseContext::Restore(*this, saved);
    std::string text;
    if (!ReadParenText(text)) return false;
    idx->SetText(text);
  } else if (!ParseColumnList(idx->Columns, idx.get())) {
    return false;
  }
  DoLog("Index: " + idx->GetCreateSQL());
  NotifyObject(kActionCreate, TDbObject::dboIndex, name);
  StoreObject(std::move(idx));
  return true;
}

bool TIbParser::ParseAlterIndex() {
  NextToken();
  std::string name;
  if (!ReadName(name)) return false;
  NextToken();
  const bool active = IsKw(ibk::Active);
  // Only ACTIVE or INACTIVE may follow the name.
  if (!active && !IsKw(ibk::Inactive)) {
    Error("Must be: ACTIVE/INACTIVE (ALTER INDEX... declaration)");
    return false;
  }
  if (TObjs* objs = Objs())
    if (TIdxData* idx = objs->FindIndex(name)) idx->Active = active;
  DoLog("Alter index: " + name);
  NextToken();
  NotifyObject(kActionAlter, TDbObject::dboIndex, name);
  return true;
}

// ---- Domains

bool TIbParser::ParseCreateDomain() {
  NextToken();
  std::string name;
  if (!ReadName(name)) return false;
  auto dom = std::make_unique<TDmnData>(Objs());
  dom->SetName(name);
  NextToken();
  // AS before the type is optional.
  if (IsKw(ibk::As)) NextToken();
  // The domain is stored even when its type or options fail; the result only reports the failure.
  bool ok = ParseDataType(*dom->TypeHolder) &&
            ParseColumnOptions(*dom->TypeHolder, dom.get(), nullptr, {});
  DoLog("Domain: " + name);
  NotifyObject(kActionCreate, TDbObject::dboDomain, name);
  StoreObject(std::move(dom));
  return ok;
}

bool TIbParser::ParseAlterDomain() {
  NextToken();
  std::string name;
  if (!ReadName(name)) return false;
  TDmnData* dom = Objs() ? Objs()->FindDomain(name) : nullptr;
  TFldData scratch(Objs(), nullptr);
  // An unknown domain's actions are read into a scratch field so the syntax is still checked.
  TFldData& f = dom ? *dom->TypeHolder : scratch;
  NextToken();
  // The actions follow one another without a separator.
  for (;;) {
    if (IsKw(ibk::Add)) {
      // ADD [CONSTRAINT] CHECK (...): how isql writes every domain check.
      NextToken();
      if (IsKw(ibk::Constraint)) NextToken();
      if (!ExpectKw(ibk::Check)) return false;
      std::string text;
      if (!ReadParenText(text)) return false;
      f.CheckText = text;
    } else if (IsKw(ibk::Drop)) {
      NextToken();
      // DROP CONSTRAINT clears the whole check text.
      if (IsKw(ibk::Constraint)) f.CheckText.clear();
      else if (IsKw(ibk::Default)) f.DefaultValue.clear();
      else if (IsKw(ibk::Not)) {
        NextToken();
        if (!ExpectKw(ibk::Null)) return false;
        f.Nullable = true;
      } else {
        Error("Missing: CONSTRAINT/DEFAULT/NOT NULL");
        return false;
      }
      NextToken();
    } else if (IsKw(ibk::Set)) {
      NextToken();
      if (IsKw(ibk::Default)) {
        if (!ReadDefaultClause(f)) return false;
      } else if (IsKw(ibk::Not)) {
        if (!ReadNullClause(f, /*nullable=*/false)) return false;
      } else {
        Error("Missing: DEFAULT/NOT NULL");
        return false;
      }
    } else if (IsKw(ibk::Type)) {
      NextToken();
      TFldData t(Objs(), nullptr);
      if (!ParseDataType(t)) return false;
      // Only the type changes; default, check and nullability stay as they were.
      CopyType(t, f);
    } else if (IsKw(ibk::To)) {
      // A rename changes the key; the renamed domain is left to the
      // statements that follow.
      NextToken();
      std::string to;
      if (!ReadName(to)) return false;
      // The rename is noted and not applied, so the domain keeps its old name in the collection.
      Note("ALTER DOMAIN " + name + " TO " + to + ": the rename is not applied");
      NextToken();
    } else {
      break;
    }
  }
  NotifyObject(kActionAlter, TDbObject::dboDomain, name);
  // An unknown domain is reported as altered and then noted as missing.
  if (!dom) Note("ALTER DOMAIN " + name + ": no such domain");
  return true;
}

}  // namespace qor
