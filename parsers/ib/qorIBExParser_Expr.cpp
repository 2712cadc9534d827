// The body parser's expressions: conditions, predicates, values, the
// built-in functions of each server version with their argument forms,
// context variables and NEW./OLD. columns. Literals, operators and
// built-in functions record nothing; column references, external and PSQL
// functions called by name and generators do.
#include "parsers/ib/qorIBExParser.h"

#include "base/qorIBVersions.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Pkg.h"
#include "model/qorComp_Trg.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

namespace qor {

namespace {

// True for the seven comparison token kinds that ParseComparison accepts between two boolean
// primaries; DoubleEqual is accepted alongside Equal.
bool IsComparisonOperator(TTokenKind k) {
  return k == tk::Equal || k == tk::Less || k == tk::Greater || k == tk::LessEqual ||
         k == tk::GreaterEqual || k == tk::NotEqual || k == tk::DoubleEqual;
}

}  // namespace

// ---- Levels

void TIbExParser::ParseExpression() {
  // The guard counts one nesting level. When Deeper refuses it, the rest of the body is passed
  // over, so a deeply nested condition stops here instead of recursing further.
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  // A leading NOT is consumed. AND and OR are then taken left to right with no precedence between
  // them, because each operand is just another comparison to scan for references.
  if (IsKw(ibk::Not)) NextToken();
  ParseComparison();
  while (IsKw(ibk::And) || IsKw(ibk::Or)) {
    NextToken();
    ParseComparison();
  }
}

void TIbExParser::ParseComparison() {
  ParseBooleanPrimary();
  for (;;) {
    // The kind is taken before anything is consumed, so the comparison-operator test below looks
    // at the token that follows the operand just read.
    const TTokenKind k = TokenKind();
    const bool predicate = IsKw(ibk::Between) || IsKw(ibk::Containing) || IsKw(ibk::In) ||
                           IsKw(ibk::Is) || IsKw(ibk::Like) || IsKw(ibk::Similar) ||
                           IsKw(ibk::Starting) || IsKw(ibk::Starts);
    // After NOT, a predicate word continues the predicate form (NOT LIKE, NOT IN, NOT BETWEEN), so
    // "a NOT BETWEEN 1 AND 2" reaches ParsePredicate at BETWEEN. Any other word is read as a
    // further boolean primary.
    if (IsKw(ibk::Not)) {
      NextToken();
      if (IsKw(ibk::Between) || IsKw(ibk::Containing) || IsKw(ibk::In) || IsKw(ibk::Is) ||
          IsKw(ibk::Like) || IsKw(ibk::Similar) || IsKw(ibk::Starting) || IsKw(ibk::Starts))
        ParsePredicate();
      else ParseBooleanPrimary();
    } else if (predicate) {
      ParsePredicate();
    } else if (IsComparisonOperator(k)) {
      NextToken();
      ParseBooleanPrimary();
    } else {
      return;  // EXISTS or SINGULAR after an operand has no tail form
    }
  }
}

void TIbExParser::ParseBooleanPrimary() {
  // The trigger context words INSERTING, UPDATING and DELETING stand alone and name nothing, so
  // the word is consumed without reading an operand.
  if (W("INSERTING") || W("UPDATING") || W("DELETING")) {
    NextToken();
    return;
  }
  // NOT here negates a whole expression. ParseExpression reads it, so its AND/OR operands belong
  // to the negation.
  if (IsKw(ibk::Not)) {
    NextToken();
    ParseExpression();
    return;
  }
  // The quantified and subquery forms take a parenthesised query or value list. A query goes
  // through ParseWithSelect, which pushes its own scope level, so its columns resolve against its
  // own FROM list.
  if (IsKw(ibk::All) || IsKw(ibk::Any) || IsKw(ibk::Exists) || IsKw(ibk::In) ||
      IsKw(ibk::Singular) || IsKw(ibk::Some)) {
    NextToken();
    if (!ExpectAndNext(tk::LParen)) return;
    if (IsKw(ibk::Select) || IsKw(ibk::With)) ParseWithSelect();
    else ParseValueList();
    ExpectAndNext(tk::RParen);
    return;
  }
  ParseSimpleExpression();
}

// Entered on the predicate word itself, since ParseComparison has already consumed a leading NOT.
// Each branch reads the right-hand operands of one form.
void TIbExParser::ParsePredicate() {
  if (IsKw(ibk::Is)) {
    NextToken();
    if (IsKw(ibk::Not)) NextToken();
    // IS [NOT] NULL/TRUE/FALSE/UNKNOWN takes no operand; only IS [NOT] DISTINCT FROM reads one.
    if (IsKw(ibk::Null) || W("TRUE") || W("FALSE") || W("UNKNOWN")) {
      NextToken();
    } else if (IsKw(ibk::Distinct)) {
      NextToken();
      if (ExpectKw(ibk::From)) NextToken();
      ParseSimpleExpression();
    } else {
      Error("Must be: NULL/DISTINCT FROM.");
    }
  } else if (IsKw(ibk::In)) {
    // IN reads a subquery or a value list between required parentheses, the same way as the IN of
    // ParseBooleanPrimary.
    NextToken();
    if (!ExpectAndNext(tk::LParen)) return;
    if (IsKw(ibk::Select) || IsKw(ibk::With)) ParseWithSelect();
    else ParseValueList();
    ExpectAndNext(tk::RParen);
  } else if (IsKw(ibk::Like)) {
    NextToken();
    ParseSimpleExpression();
    // ESCAPE is optional and its character is an ordinary simple expression.
    if (IsKw(ibk::Escape)) {
      NextToken();
      ParseSimpleExpression();
    }
  } else if (IsKw(ibk::Between)) {
    NextToken();
    ParseSimpleExpression();
    // The AND here belongs to BETWEEN. Both bounds are read as simple expressions, so the low
    // bound cannot swallow this AND the way ParseExpression would.
    if (ExpectKw(ibk::And)) NextToken();
    ParseSimpleExpression();
  } else if (IsKw(ibk::Starting) || IsKw(ibk::Starts)) {
    NextToken();
    // Both STARTING WITH and STARTS WITH are accepted, and WITH may be left out.
    if (IsKw(ibk::With)) NextToken();
    ParseSimpleExpression();
  } else if (IsKw(ibk::Containing)) {
    NextToken();
    ParseSimpleExpression();
  } else if (IsKw(ibk::Similar)) {
    NextToken();
    if (ExpectKw(ibk::To)) NextToken();
    ParseSimpleExpression();
    if (IsKw(ibk::Escape)) {
      NextToken();
      ParseSimpleExpression();
    }
  } else {
    Error("Must be: IS/IN/EXISTS/SINGULAR/LIKE/BETWEEN/STARTING/CONTAINING.");
    // One token is skipped so the caller's loop moves on. The end of text and the terminator are
    // never skipped, because the enclosing rules need them to stop.
    if (TokenKind() != tk::EOFKind && TokenKind() != tk::Terminator) NextToken();
  }
}

void TIbExParser::ParseSimpleExpression() {
  // A single sign before the first term is accepted. Later signs before a factor are handled in
  // ParseFactor.
  if (TokenKind() == tk::Plus || TokenKind() == tk::Minus) NextToken();
  ParseTerm();
  // Plus, minus and concatenation bind looser than * and /, which ParseTerm reads as one term.
  while (TokenKind() == tk::Plus || TokenKind() == tk::Minus || TokenKind() == tk::Concat) {
    NextToken();
    ParseTerm();
  }
}

void TIbExParser::ParseTerm() {
  ParseZonedFactor();
  while (TokenKind() == tk::Star || TokenKind() == tk::Slash) {
    NextToken();
    ParseZonedFactor();
  }
}

void TIbExParser::ParseZonedFactor() {
  ParseFactor();
  // value AT TIME ZONE zone | value AT LOCAL
  if (!IBBodyCaps(ServerVersion()).zoneExprs) return;
  while (IsKw(ibk::At)) {
    NextToken();
    if (W("LOCAL")) {
      NextToken();
      continue;
    }
    if (ExpectKw(ibk::Time)) NextToken();
    if (ExpectW("ZONE")) NextToken();
    ParseFactor();
  }
}

// ---- Factors

void TIbExParser::ParseFactor() {
  // A factor is the recursion point of every expression, so the nesting limit is checked here as
  // well as in ParseExpression.
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  const TIBBodyCaps& caps = IBBodyCaps(ServerVersion());
  bool variable = false;
  // A leading colon marks a PSQL variable or parameter. It is remembered so the word after it is
  // neither a column nor a function word.
  if (TokenKind() == tk::Colon) {
    NextToken();
    variable = true;
  }
  const TTokenKind k = TokenKind();
  // Reads "( expression )" with both parentheses required. Plain parenthesised factors, UPPER and
  // the precision of CURRENT_TIME/CURRENT_TIMESTAMP use it.
  auto parenExpression = [this] {
    if (!ExpectAndNext(tk::LParen)) return;
    ParseExpression();
    ExpectAndNext(tk::RParen);
  };
  // A word the version does not reserve is a name, unless it is one of the
  // function words and a "(" follows.
  const bool functionWord =
      k == tk::Ident && QuoteChar() == 0 && !variable &&
      (IsKw(ibk::GenId) || IsKw(ibk::Cast) || IsKw(ibk::Upper) || IsKw(ibk::Left) ||
       IsKw(ibk::Right) || IsKw(ibk::Position) || IsKw(ibk::Extract) || IsKw(ibk::Avg) ||
       IsKw(ibk::Count) || IsKw(ibk::Max) || IsKw(ibk::Min) || IsKw(ibk::Sum) ||
       IsKw(ibk::CurrentTime) || IsKw(ibk::CurrentTimestamp)) &&
      IsFunctionCallAhead();
  // Identifiers that are not function words go to ParseFunctionCall, which tells context
  // variables, built-ins, PSQL functions and columns apart. This includes the listed words when no
  // "(" follows, so a column named COUNT stays a column.
  if (k == tk::Ident && !functionWord) {
    // ":name" is a variable or parameter of the body, never a column.
    if (variable && !W("NEW") && !W("OLD")) {
      NextToken();
      if (TokenKind() == tk::LBracket) ParseArraySubscript();
    } else {
      ParseFunctionCall();
    }
  } else if (k == tk::LParen) {
    parenExpression();
  } else if (k == ibk::Value) {
    NextToken();
  } else if (IsKw(ibk::Cast)) {
    // CAST(expr AS type): the operand is an expression, while the target type is read by
    // ParseDeclaredType instead of as a value.
    NextToken();
    if (ExpectAndNext(tk::LParen)) {
      ParseExpression();
      if (ExpectKw(ibk::As)) {
        NextToken();
        ParseDeclaredType();
      }
      ExpectAndNext(tk::RParen);
    }
  } else if (IsKw(ibk::GenId)) {
    // In GEN_ID(gen, step) the first argument is linked as a generator dependency rather than read
    // as a column. The step is an ordinary expression.
    NextToken();
    if (ExpectAndNext(tk::LParen)) {
      if (Expect(tk::Ident)) {
        LinkDepend(obj_, IdentText(), {TDbObject::dboGenerator});
        NextToken();
      }
      if (TokenKind() == tk::Comma) {
        NextToken();
        ParseExpression();
      }
      ExpectAndNext(tk::RParen);
    }
  } else if (IsKw(ibk::Upper)) {
    NextToken();
    parenExpression();
  } else if (caps.leftRight && (IsKw(ibk::Left) || IsKw(ibk::Right))) {
    // LEFT(str, n) and RIGHT(str, n) take two comma-separated expressions.
    NextToken();
    if (ExpectAndNext(tk::LParen)) {
      ParseExpression();
      if (ExpectAndNext(tk::Comma)) ParseExpression();
      ExpectAndNext(tk::RParen);
    }
  } else if (caps.position && IsKw(ibk::Position)) {
    // Both POSITION(a IN b) and the comma form POSITION(a, b [, start]) are accepted. The
    // arguments are simple expressions, so IN is not taken as a predicate.
    NextToken();
    if (ExpectAndNext(tk::LParen)) {
      ParseSimpleExpression();
      if (IsKw(ibk::In)) {
        NextToken();
        ParseSimpleExpression();
      } else if (TokenKind() == tk::Comma) {
        NextToken();
        ParseSimpleExpression();
        if (TokenKind() == tk::Comma) {
          NextToken();
          ParseSimpleExpression();
        }
      }
      ExpectAndNext(tk::RParen);
    }
  } else if (IsKw(ibk::Case)) {
    // A simple CASE has an operand before the first WHEN, while a searched CASE starts at WHEN.
    // Both then read WHEN/THEN pairs, an optional ELSE and a required END.
    NextToken();
    if (!IsKw(ibk::When)) ParseExpression();
    while (IsKw(ibk::When)) {
      NextToken();
      ParseExpression();
      if (ExpectKw(ibk::Then)) NextToken();
      ParseExpression();
    }
    if (IsKw(ibk::Else)) {
      NextToken();
      ParseExpression();
    }
    if (ExpectKw(ibk::End)) NextToken();
  } else if (IsKw(ibk::Avg) || IsKw(ibk::Count) || IsKw(ibk::Max) || IsKw(ibk::Min) ||
             IsKw(ibk::Sum)) {
    // For aggregates, ALL or DISTINCT is optional and OVER adds a window. A star is consumed here,
    // so COUNT(*) never reaches the "*" branch below and records no column.
    NextToken();
    if (ExpectAndNext(tk::LParen)) {
      if (IsKw(ibk::All) || IsKw(ibk::Distinct)) NextToken();
      if (TokenKind() == tk::Star) NextToken();  // COUNT(*) reads no column
      else ParseExpression();
      ExpectAndNext(tk::RParen);
    }
    if (W("OVER")) ParseWindowClause();
  } else if (IsKw(ibk::Select)) {
    // A SELECT met as a factor, as in "(select max(x) from t)" reached through parenExpression, is
    // parsed as a query with its own scope level.
    ParseSelect();
  } else if (IsKw(ibk::With)) {
    ParseWithSelect();
  } else if (k == tk::Plus || k == tk::Minus) {
    // Reading the factor again allows stacked signs such as "- -x".
    NextToken();
    ParseFactor();
  } else if (k == tk::Star) {
    // A bare "*" of a select list is recorded as an unqualified all-columns reference.
    // AddColumnRef keeps it on the query's waiting level until the FROM list is read.
    AddColumnRef(obj_, {}, "*");
    NextToken();
  } else if (IsKw(ibk::Extract)) {
    NextToken();
    ParseExtract();
  } else if (IsKw(ibk::CurrentTime) || IsKw(ibk::CurrentTimestamp)) {
    NextToken();
    if (TokenKind() == tk::LParen) parenExpression();
  } else if (k == ibk::CharsetIntroducer || IsKw(ibk::Distinct)) {
    // A charset introducer before a literal, and DISTINCT inside an argument, are prefixes
    // consumed before the factor they apply to.
    NextToken();
    ParseFactor();
  } else if (IsKw(ibk::Date) || IsKw(ibk::Time) || IsKw(ibk::Timestamp)) {
    // In a typed literal such as DATE '…', the string after the word is required.
    NextToken();
    if (Expect(tk::String)) NextToken();
  } else if (k == tk::Float || k == tk::String || k == tk::Integer || IsKw(ibk::CurrentDate) ||
             IsKw(ibk::Gdscode) || IsKw(ibk::Null) || IsKw(ibk::RdbDbKey) || IsKw(ibk::Sqlcode) ||
             IsKw(ibk::User)) {
    NextToken();
  } else if (caps.defaultValue && IsKw(ibk::Default)) {
    NextToken();
  } else {
    Error("Invalid factor in expression (" + CurTokenName() + ")");
    // After the error, one token is skipped so reading moves forward. The end of text, the
    // terminator and ";" are never skipped, since they end the statement or the body.
    if (k != tk::EOFKind && k != tk::Terminator && k != tk::Semicolon) NextToken();
    return;
  }
  // COLLATE may follow any factor read above. The error path returns before reaching it.
  if (IsKw(ibk::Collate)) {
    NextToken();
    if (Expect(tk::Ident)) NextToken();
  }
}

// Looks ahead in the raw text from the scanner's current index. Only blanks are skipped, and true
// means the next character is "(". For "MAX (a)" the blank is passed over and "(" is found.
bool TIbExParser::IsFunctionCallAhead() {
  // Blanks between the name and "(" are passed at character level.
  std::size_t i = CurIndex();
  while (i < GetLength() && IsBlank(CharAt(i))) ++i;
  return CharAt(i) == '(';
}

void TIbExParser::ParseFunctionCall() {
  // The name is copied before any NextToken, because the token text changes as reading moves on.
  const std::string name = IdentText();
  const bool quoted = QuoteChar() != 0;
  const TIBBodyCaps& caps = IBBodyCaps(ServerVersion());
  // Quoted names, and names with no "(" after them, are not calls. They become NEW/OLD columns,
  // context words or column references.
  if (quoted || !IsFunctionCallAhead()) {
    if (!quoted && (name == "NEW" || name == "OLD") && ContextVariablesAllowed()) {
      // The scanner state is saved so that NEW or OLD without a following dot is restored and read
      // as an ordinary name. NEW.* and NEW.RDB$DB_KEY link no column.
      TParseContext saved(this);
      NextToken();
      if (TokenKind() == tk::Dot) {
        NextToken();
        if (TokenKind() == tk::Ident) LinkContextColumn(IdentText());
        else if (TokenKind() != tk::Star && !IsKw(ibk::RdbDbKey)) Expect(tk::Ident);
        if (TokenKind() == tk::Ident || TokenKind() == tk::Star || IsKw(ibk::RdbDbKey)) NextToken();
        if (TokenKind() == tk::LBracket) ParseArraySubscript();
        return;
      }
      TParseContext::Restore(*this, saved);
    }
    // clang-format off
    static constexpr std::string_view kContext[] = {
        "CURRENT_USER", "TRANSACTION_ID", "CONNECTION_ID", "CURRENT_DATE", "CURRENT_ROLE",
        "ROWS_AFFECTED", "CURRENT_CONNECTION", "CURRENT_TRANSACTION", "ROW_COUNT", "SQLSTATE",
        "LOCALTIME", "LOCALTIMESTAMP", "TRUE", "FALSE", "UNKNOWN", "RESETTING"};
    // clang-format on
    if (!quoted)
      for (std::string_view word : kContext)
        if (name == word) {
          NextToken();
          return;
        }
    NextToken();
    // Any other name is passed to ParseIdentifierFactor. It decides between a qualified column, an
    // array element, a sequence and a plain column.
    ParseIdentifierFactor(name);
    return;
  }
  // Exact match of the call's name against a list of built-in names.
  auto is = [&](std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
      if (name == w) return true;
    return false;
  };
  // Reads "( [values] )". Empty parentheses are allowed, and the arguments are comma-separated
  // expressions.
  auto valueList = [this] {
    if (!ExpectAndNext(tk::LParen)) return;
    if (TokenKind() != tk::RParen) ParseValueList();
    ExpectAndNext(tk::RParen);
  };
  auto oneExpression = [this] {
    if (!ExpectAndNext(tk::LParen)) return;
    ParseExpression();
    ExpectAndNext(tk::RParen);
  };
  auto emptyParens = [this] {
    if (ExpectAndNext(tk::LParen)) ExpectAndNext(tk::RParen);
  };
  // Built-ins with plain comma-separated arguments. Those not present in every server version are
  // gated on the version's caps, and ungated names fall through to the later branches.
  if (is({"COALESCE", "NULLIF", "IIF"}) ||
      (caps.mathFuncs && is({"LPAD", "RPAD", "MOD", "ROUND"})) ||
      (caps.contextFuncs && is({"RDB$GET_CONTEXT", "RDB$SET_CONTEXT"}))) {
    NextToken();
    valueList();
  } else if (caps.mathFuncs && is({"COT"})) {
    NextToken();
    oneExpression();
  } else if (caps.mathFuncs && is({"PI", "RAND"})) {
    NextToken();
    emptyParens();
  } else if (caps.windowFuncs && is({"ROW_NUMBER", "RANK", "DENSE_RANK"})) {
    NextToken();
    emptyParens();
    if (W("OVER")) ParseWindowClause();
  } else if (caps.windowFuncs && is({"LAG", "LEAD", "FIRST_VALUE", "LAST_VALUE", "NTH_VALUE"})) {
    NextToken();
    valueList();
    if (IsKw(ibk::From)) {  // NTH_VALUE (...) FROM FIRST | LAST
      NextToken();
      if (W("FIRST") || W("LAST")) NextToken();
    }
    if (W("OVER")) ParseWindowClause();
  } else if (caps.mathFuncs && is({"LIST"})) {
    NextToken();
    if (ExpectAndNext(tk::LParen)) {
      if (IsKw(ibk::All) || IsKw(ibk::Distinct)) NextToken();
      ParseValueList();
      ExpectAndNext(tk::RParen);
    }
  } else if (is({"SUBSTRING"})) {
    // SUBSTRING accepts both "FROM start FOR length" and "SIMILAR pattern ESCAPE char". Each part
    // is a simple expression, so FROM, FOR and ESCAPE end it.
    NextToken();
    if (ExpectAndNext(tk::LParen)) {
      ParseSimpleExpression();
      if (IsKw(ibk::From)) {
        NextToken();
        ParseSimpleExpression();
      } else if (IsKw(ibk::Similar)) {
        NextToken();
        ParseSimpleExpression();
      }
      if (IsKw(ibk::For) || IsKw(ibk::Escape)) {
        NextToken();
        ParseSimpleExpression();
      }
      ExpectAndNext(tk::RParen);
    }
  } else if (caps.firstLastDay && is({"FIRST_DAY", "LAST_DAY"})) {
    // FIRST_DAY(OF part FROM value): the part word is skipped as a single token and names nothing.
    NextToken();
    if (ExpectAndNext(tk::LParen)) {
      if (ExpectKw(ibk::Of)) NextToken();
      if (TokenKind() != tk::EOFKind) NextToken();  // the part word
      if (ExpectKw(ibk::From)) NextToken();
      ParseExpression();
      ExpectAndNext(tk::RParen);
    }
  } else if (caps.cryptFuncs &&
             is({"HASH", "CRYPT_HASH", "ENCRYPT", "DECRYPT", "RSA_ENCRYPT", "RSA_DECRYPT",
                 "RSA_SIGN_HASH", "RSA_VERIFY_HASH", "RSA_SIGN", "RSA_VERIFY"})) {
    // Keyword-separated arguments; the words naming an algorithm or mode
    // are no references.
    NextToken();
    if (ExpectAndNext(tk::LParen)) {
      ParseExpression();
      for (;;) {
        if (W("USING") || IsKw(ibk::Using) || W("MODE")) {
          NextToken();
          if (TokenKind() == tk::Ident) NextToken();
          else ParseExpression();
        } else if (W("CTR_BIG_ENDIAN") || W("CTR_LITTLE_ENDIAN")) {
          NextToken();
        } else if (IsKw(ibk::Key) || W("KEY") || W("IV") || W("CTR_LENGTH") || W("COUNTER") ||
                   W("LPARAM") || W("HASH") || W("SIGNATURE") || W("SALT_LENGTH")) {
          NextToken();
          if (TokenKind() == tk::Ident && (W("SHA256") || W("SHA512") || W("SHA1") || W("MD5")))
            NextToken();
          else ParseExpression();
        } else {
          break;
        }
      }
      ExpectAndNext(tk::RParen);
    }
  } else if (is({"EXTRACT"})) {
    // EXTRACT is reached here when it is read as a call name rather than caught as a function word
    // in ParseFactor.
    NextToken();
    ParseExtract();
  } else if (caps.trimFamily && is({"TRIM"})) {
    NextToken();
    ParseTrim();
  } else if (caps.trimFamily && is({"OVERLAY"})) {
    NextToken();
    ParseOverlay();
  } else if (caps.trimFamily && is({"DATEDIFF"})) {
    NextToken();
    ParseDateDiff();
  } else if (caps.trimFamily && is({"DATEADD"})) {
    NextToken();
    ParseDateAdd();
  } else if (caps.padFunction && is({"PAD"})) {
    NextToken();
    ParsePad();
  } else if (is({"CURRENT_TIME", "CURRENT_TIMESTAMP"})) {
    NextToken();
    oneExpression();
  } else {
    // Any other name followed by "(" goes to ParseIdentifierFactor, which links it as a PSQL or
    // external function.
    NextToken();
    ParseIdentifierFactor(name);
  }
}

void TIbExParser::ParseIdentifierFactor(const std::string& name) {
  // Entered with the name already consumed; the current token picks the form. "T.COL" records (T,
  // COL), "PKG.F(1)" links the package and reads the arguments, and a bare "X" becomes an
  // unqualified column.
  if (TokenKind() == tk::Dot) {
    NextToken();
    if (TokenKind() == tk::Ident) {
      const std::string column = IdentText();
      NextToken();
      if (TokenKind() == tk::LParen) {
        // A package's function: the package is what is used.
        if (TObjs* objs = Objs(); objs && obj_)
          if (TDbObj* pkg = objs->FindPackage(name); pkg && pkg != obj_)
            LinkDependency(obj_, pkg, {});
        NextToken();
        if (TokenKind() != tk::RParen) ParseValueList();
        ExpectAndNext(tk::RParen);
        return;
      }
      AddColumnRef(obj_, name, column);
      if (TokenKind() == tk::LBracket) ParseArraySubscript();
    } else if (TokenKind() == tk::Star) {
      // "T.*" is a qualified all-columns reference.
      AddColumnRef(obj_, name, "*");
      NextToken();
    } else if (IsKw(ibk::RdbDbKey)) {
      // T.RDB$DB_KEY names no column.
      NextToken();
    } else {
      Expect(tk::Ident);
    }
    return;
  }
  if (TokenKind() == tk::LBracket) {
    AddColumnRef(obj_, {}, name);  // an element of an array column
    ParseArraySubscript();
    return;
  }
  if (TokenKind() == tk::LParen) {
    // Built-ins were already handled in ParseFunctionCall, so a name called here is linked as a
    // PSQL or external function before its arguments are read.
    LinkFunction(name);
    NextToken();
    if (TokenKind() != tk::RParen) ParseValueList();
    ExpectAndNext(tk::RParen);
    return;
  }
  // NEXT VALUE FOR seq [STEP n]: the sequence is linked as a generator and the step is an ordinary
  // expression.
  if (name == "NEXT" && IsKw(ibk::Value)) {
    NextToken();
    if (ExpectKw(ibk::For)) NextToken();
    // The sequence is linked wherever the expression stands.
    if (Expect(tk::Ident)) {
      LinkDepend(obj_, IdentText(), {TDbObject::dboGenerator});
      NextToken();
    }
    if (W("STEP")) {
      NextToken();
      ParseExpression();
    }
    return;
  }
  // A bare name is an unqualified column reference. It is resolved against the scope levels, or
  // held until the query's FROM list is known.
  AddColumnRef(obj_, {}, name);
}

// ---- Special argument forms

void TIbExParser::ParseArraySubscript() {
  // Reads "[i]" or "[i, j]". Each dimension may be a slice "lo:hi".
  if (!ExpectAndNext(tk::LBracket)) return;
  ParseCommaList([&] {
    ParseExpression();
    if (TokenKind() == tk::Colon) {  // a slice
      NextToken();
      ParseExpression();
    }
  });
  ExpectAndNext(tk::RBracket);
}

void TIbExParser::SkipToCloseParen() {
  // The depth counts "(" seen since entry. Because the test compares before decrementing, "(x))"
  // goes 1 at "(", back to 0 at the first ")", and stops at the second ")" without consuming it.
  // The end of text and the terminator also stop the scan.
  int depth = 0;
  while (TokenKind() != tk::EOFKind && TokenKind() != tk::Terminator) {
    if (TokenKind() == tk::LParen) ++depth;
    else if (TokenKind() == tk::RParen && depth-- == 0) return;
    NextToken();
  }
}

void TIbExParser::ParseWindowClause() {
  // Entered on OVER. The PARTITION BY and ORDER BY lists are read as values, so their columns are
  // recorded.
  NextToken();  // past OVER
  if (!ExpectAndNext(tk::LParen)) return;
  if (W("PARTITION")) {
    NextToken();
    if (ExpectKw(ibk::By)) NextToken();
    ParseValueList();
  }
  if (IsKw(ibk::Order)) {
    NextToken();
    if (ExpectKw(ibk::By)) NextToken();
    ParseValueList();
  }
  SkipToCloseParen();  // a frame clause names nothing
  ExpectAndNext(tk::RParen);
}

bool TIbExParser::IsDatePart(bool extract) {
  // Checks the current token without consuming it. EXTRACT selects the wider set of parts. As a
  // keyword, YEAR is a part everywhere, while YEARDAY counts only for EXTRACT.
  const TIBSQLServerVersionType v = ServerVersion();
  const TIBBodyCaps& caps = IBBodyCaps(v);
  if (IsKw(ibk::Year) || IsKw(ibk::Yearday)) return extract || IsKw(ibk::Year);
  for (std::string_view w : {"SECOND", "MINUTE", "HOUR", "DAY", "MONTH", "YEAR", "WEEKDAY"})
    if (W(w)) return true;
  if (extract) {
    if (W("YEARDAY")) return true;
    if (caps.zoneExprs && (W("TIMEZONE_HOUR") || W("TIMEZONE_MINUTE"))) return true;
    return caps.mathFuncs && (W("WEEK") || W("MILLISECOND"));
  }
  // For DATEDIFF and DATEADD, WEEK and MILLISECOND count on every version, while EXTRACT accepts
  // them only with mathFuncs.
  return W("MILLISECOND") || W("WEEK");
}

void TIbExParser::ParseExtract() {
  if (!ExpectAndNext(tk::LParen)) return;
  // An invalid part is reported but reading continues. The part token is skipped unless it is
  // already FROM.
  if (!IsDatePart(/*extract=*/true)) Error("Invalid <part> in EXTRACT(part FROM value) function.");
  if (!IsKw(ibk::From) && TokenKind() != tk::EOFKind) NextToken();
  if (ExpectKw(ibk::From)) NextToken();
  ParseSimpleExpression();
  ExpectAndNext(tk::RParen);
}

void TIbExParser::ParseTrim() {
  if (!ExpectAndNext(tk::LParen)) return;
  if (W("LEADING") || W("TRAILING") || W("BOTH")) NextToken();
  // TRIM([LEADING|TRAILING|BOTH] [chars] FROM value) or TRIM(value): the first expression is read
  // only when FROM does not follow at once.
  if (!IsKw(ibk::From)) ParseSimpleExpression();
  if (IsKw(ibk::From)) {
    NextToken();
    ParseSimpleExpression();
  }
  ExpectAndNext(tk::RParen);
}

void TIbExParser::ParseOverlay() {
  if (!ExpectAndNext(tk::LParen)) return;
  ParseSimpleExpression();
  // OVERLAY(str PLACING repl FROM pos [FOR len]): the FROM is required once PLACING is seen.
  if (W("PLACING")) {
    NextToken();
    ParseSimpleExpression();
    if (ExpectKw(ibk::From)) NextToken();
    ParseSimpleExpression();
    if (IsKw(ibk::For)) {
      NextToken();
      ParseSimpleExpression();
    }
  }
  ExpectAndNext(tk::RParen);
}

void TIbExParser::ParseDateDiff() {
  if (!ExpectAndNext(tk::LParen)) return;
  if (!IsDatePart(/*extract=*/false)) {
    Error("Invalid timestamp part in DATEDIFF function.");
    return;
  }
  NextToken();
  // After the part, either "FROM a TO b" or ", a, b" follows.
  if (IsKw(ibk::From)) {
    NextToken();
    ParseSimpleExpression();
    if (ExpectKw(ibk::To)) NextToken();
    ParseSimpleExpression();
  } else if (ExpectAndNext(tk::Comma)) {
    ParseSimpleExpression();
    if (ExpectAndNext(tk::Comma)) ParseSimpleExpression();
  }
  ExpectAndNext(tk::RParen);
}

void TIbExParser::ParseDateAdd() {
  if (!ExpectAndNext(tk::LParen)) return;
  // DATEADD(part, n, value) is tried first from saved scanner state. When no comma follows the
  // part word, the state is restored and DATEADD(n part TO value) is read. For example, "DATEADD(1
  // DAY TO d)" starts with 1, which is no part, so it goes straight to the second form.
  if (IsDatePart(/*extract=*/false) && TokenKind() != tk::LParen) {
    TParseContext saved(this);
    NextToken();
    if (TokenKind() == tk::Comma) {
      NextToken();
      ParseSimpleExpression();
      if (ExpectAndNext(tk::Comma)) ParseSimpleExpression();
      ExpectAndNext(tk::RParen);
      return;
    }
    TParseContext::Restore(*this, saved);
  }
  ParseSimpleExpression();
  if (IsDatePart(/*extract=*/false)) NextToken();
  if (IsKw(ibk::To)) {
    NextToken();
    ParseSimpleExpression();
  }
  ExpectAndNext(tk::RParen);
}

void TIbExParser::ParsePad() {
  if (!ExpectAndNext(tk::LParen)) return;
  // PAD([LEADING|TRAILING|BOTH] value [FROM x] [FOR y]).
  if (W("LEADING") || W("TRAILING") || W("BOTH")) NextToken();
  ParseSimpleExpression();
  if (IsKw(ibk::From)) {
    NextToken();
    ParseSimpleExpression();
  }
  if (IsKw(ibk::For)) {
    NextToken();
    ParseSimpleExpression();
  }
  ExpectAndNext(tk::RParen);
}

}  // namespace qor
