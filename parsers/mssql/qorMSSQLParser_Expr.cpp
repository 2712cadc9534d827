// T-SQL expressions, search conditions and queries. They build nothing;
// what they leave is the dependencies of the object whose body is read: a
// function call links it to the routine, a named FROM, JOIN or USING source
// to the table, view or table-valued function. Every loop here consumes a
// token per round or stops, and every recursion passes a nesting guard.
#include "parsers/mssql/qorMSSQLParser.h"

#include "base/qorMSSQLVersions.h"
#include "model/qorClasses.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

namespace qor {

// ------------------------------------------------------------------ links

TDbObjectSet TMSSQLParser::TableSourceKinds() {
  // The set is handed to LinkUse for a named FROM, JOIN or APPLY source. The name is looked up as
  // a table, then a view, then a procedure-kind object, so a table-valued function is found
  // through the procedure lookup.
  TDbObjectSet s;
  s.Include(TDbObject::dboTable);
  s.Include(TDbObject::dboView);
  s.Include(TDbObject::dboProcedure);
  return s;
}

TDbObjectSet TMSSQLParser::RoutineKinds() {
  // Only the procedure lookup is tried for a call. A name followed by "(" is therefore never
  // linked to a table or view, even when one of that name exists.
  TDbObjectSet s;
  s.Include(TDbObject::dboProcedure);
  return s;
}

// The name comes from the parts last stored in NameServer, NameDatabase, NameOwner and NameObject.
// It is linked to context only when it resolves inside this connection's own database.
void TMSSQLParser::LinkUse(TDbObj* context, TDbObjectSet kinds) {
  TObjs* objs = Objs();
  // Nothing is linked when there is no using object, no object collection, or no object name.
  if (!context || !objs || NameObject.empty()) return;
  // Temporary tables and variables are no schema objects.
  if (NameObject[0] == '#' || NameObject[0] == '@' || NameOwner.empty() || NameOwner[0] == '@')
    return;
  // Another server's or database's objects are not in this collection.
  if (!NameServer.empty()) return;
  // An empty database part means the current one. A written part must equal the connection's
  // database name, compared without case, or the name is skipped.
  if (!NameDatabase.empty() && !SameText(NameDatabase, ConnectionOptions.DatabaseName)) return;
  // An unqualified name equal to a CTE name or alias in localTables_ refers to that local source,
  // not to a schema object. Once an owner is written, the local list is not consulted.
  if (!ownerWritten_) {
    for (const std::string& local : localTables_)
      if (SameText(local, NameObject)) return;
  }
  // Each allowed kind is tried in order: table, view, procedure. The first hit wins, so a table
  // and a view under the same key resolve to the table.
  auto find = [&](const std::string& key) -> TDbObj* {
    TDbObj* found = nullptr;
    if (kinds.Contains(TDbObject::dboTable)) found = objs->FindTable(key);
    if (!found && kinds.Contains(TDbObject::dboView)) found = objs->FindView(key);
    if (!found && kinds.Contains(TDbObject::dboProcedure)) found = objs->FindProcedure(key);
    return found;
  };
  TDbObj* target = nullptr;
  // An unqualified name is looked for in the schema of the object that
  // uses it first, then under dbo.
  if (!ownerWritten_ && !context->GetParentName().empty() &&
      !SameText(context->GetParentName(), NameOwner))
    target = find(context->GetParentName() + "." + NameObject);
  // Example: the context's parent is "sales" and NameOwner is "dbo". Then "sales.Orders" is tried
  // first and "dbo.Orders" second. With an owner written, only NameOwner.NameObject is tried.
  if (!target) target = find(NameOwner + "." + NameObject);
  // A name that resolves to the object being read, such as a recursive call, is not linked. A name
  // that resolves to nothing is dropped without a message.
  if (!target || target == context) return;
  LinkDependency(context, target, {});
}

// The caller builds the guard first and returns at once on false. The message is noted only the
// first time tooDeep_ is set. The rest of the batch is then skipped, so every enclosing parse
// finds the batch end and unwinds.
bool TMSSQLParser::Deeper(const TNestingGuard& guard) {
  if (guard.Ok()) return true;
  if (!tooDeep_) NoteMsg("Nested too deeply: the rest of the batch is passed over");
  tooDeep_ = true;
  SkipToBatchEnd();
  return false;
}

// ------------------------------------------------------------ expressions

bool TMSSQLParser::IsExpressionStart() const {
  // The check is on the current token only, with no lookahead. LEFT, RIGHT, UPDATE, CURSOR and
  // CURRENT are listed because each can open a factor. ParseTerm uses this test to tell a product
  // from a lone star.
  switch (scan_.Kind) {
    case tk::Ident:
    case tk::Integer:
    case tk::Float:
    case tk::String:
    case tk::LParen:
    case tk::Minus:
    case tk::Plus:
    case tk::Colon:
    case msk::Default:
    case msk::Coalesce:
    case msk::Not:
    case msk::Null:
    case msk::Update:
    case msk::SystemUser:
    case msk::SessionUser:
    case msk::CurrentUser:
    case msk::User:
    case msk::Left:
    case msk::Right:
    case msk::Convert:
    case msk::Case:
    case msk::Nullif:
    case msk::Tilde:
    case msk::Exists:
    case msk::CurrentDate:
    case msk::CurrentTime:
    case msk::CurrentTimestamp:
    case msk::Identitycol:
    case msk::Identity:
    case msk::LBrace:
    case msk::Rowguidcol:
    case msk::Cursor:
    case msk::Current:
    case msk::Contains:
    case msk::Freetext: return true;
    default: return false;
  }
}

bool TMSSQLParser::IsAssignOperator() const {
  // A plain "=" always counts. The compound forms count only when the server version's
  // capabilities allow compound assignment. Without an object collection, none of them count.
  if (scan_.Kind == tk::Equal) return true;
  const TObjs* objs = Objs();
  if (!objs || !MSSQLCaps(objs->MSSQLServerOptions.SQLServerVersion).compoundAssignment)
    return false;
  switch (scan_.Kind) {
    // StarEqual is also a comparison in IsComparison, the old "*=" outer join. Whichever caller
    // looks first takes it.
    case msk::StarEqual:
    case msk::PlusAssign:
    case msk::MinusAssign:
    case msk::StarAssign:
    case msk::SlashAssign:
    case msk::PercentAssign:
    case msk::CaretAssign:
    case msk::AmpAssign:
    case msk::PipeAssign: return true;
    default: return false;
  }
}

// Besides the usual operators, this accepts the double equal sign, "!<" and "!>", and the old "*="
// and "=*" outer-join forms.
bool TMSSQLParser::IsComparison() const {
  switch (scan_.Kind) {
    case tk::Equal:
    case tk::NotEqual:
    case tk::Less:
    case tk::Greater:
    case tk::LessEqual:
    case tk::GreaterEqual:
    case tk::DoubleEqual:
    case msk::NotLess:
    case msk::NotGreater:
    case msk::EqualStar:
    case msk::StarEqual: return true;
    default: return false;
  }
}

// The result is the source text from the first token's start to the current position. When the
// current token cannot start an expression, the result is empty and nothing is consumed.
std::string TMSSQLParser::ReadExpression(TDbObj* context) {
  const std::size_t start = TokenStart();
  if (!IsExpressionStart()) return {};
  ParseCondition(context);
  return TextFrom(start);
}

// Conditions are read flat: an optional NOT, then predicates joined by AND or OR with no
// precedence. Nothing is built, so grouping does not matter, only that every token is passed.
void TMSSQLParser::ParseCondition(TDbObj* context) {
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  if (scan_.Kind == msk::Not) NextToken();
  ParsePredicate(context);
  // Each round consumes the AND or OR before the next predicate, so the loop always advances.
  while (scan_.Kind == msk::And || scan_.Kind == msk::Or) {
    NextToken();
    ParsePredicate(context);
  }
}

void TMSSQLParser::ParsePredicate(TDbObj* context) {
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  switch (scan_.Kind) {
    // NOT before a predicate recurses. "NOT NOT x" takes one guard level per NOT.
    case msk::Not:
      NextToken();
      ParsePredicate(context);
      return;
    // At the start of a predicate, these words take a parenthesised query or a list. The same
    // choice as the IN tail decides between the two.
    case msk::Exists:
    case msk::In:
    case msk::Any:
    case msk::Some:
      NextToken();
      if (ExpectAndNext(tk::LParen)) {
        if (scan_.Kind == msk::Select || scan_.Kind == msk::With || AtParenthesisedQueryTerm())
          ParseQuery(context);
        else ParseConditionList(context);
        ExpectAndNext(tk::RParen);
      }
      return;
    default: break;
  }
  // These unquoted words, checked by IsPlainWord, are taken as a whole predicate of one token.
  if (IsPlainWord("INSERTING") || IsPlainWord("UPDATING") || IsPlainWord("DELETING")) {
    NextToken();
    return;
  }
  ParseExpression(context);
  // Tails chain, as in "a = b = c" or "x LIKE y ESCAPE z". Each tail that returns true has
  // consumed at least one token, so the loop ends.
  while (ParsePredicateTail(context)) {
  }
}

// Returns true after reading one tail of a predicate. Returns false with the position unchanged
// when no tail starts here.
bool TMSSQLParser::ParsePredicateTail(TDbObj* context) {
  if (IsComparison()) {
    NextToken();
    // A quantified comparison, "x > ALL (SELECT ...)", always takes a full query inside the
    // parentheses.
    if (scan_.Kind == msk::All || scan_.Kind == msk::Any || scan_.Kind == msk::Some) {
      NextToken();
      if (ExpectAndNext(tk::LParen)) {
        ParseQuery(context);
        ExpectAndNext(tk::RParen);
      }
      return true;
    }
    ParseExpression(context);
    return true;
  }
  bool negated = false;
  if (scan_.Kind == msk::Not) {
    // NOT here belongs to IN, LIKE or BETWEEN; otherwise (DEFAULT 0 NOT
    // NULL) it is the next clause's.
    TParseContext saved(this);
    // The NOT is consumed only on trial. If IN, LIKE or BETWEEN does not follow, the snapshot
    // rewinds to the NOT and the caller sees it again.
    NextToken();
    if (scan_.Kind != msk::In && scan_.Kind != msk::Like && scan_.Kind != msk::Between) {
      TParseContext::Restore(*this, saved);
      return false;
    }
    negated = true;
  }
  switch (scan_.Kind) {
    // IS [NOT] NULL or IS [NOT] DISTINCT FROM expr. Anything else is reported, but true is still
    // returned because IS was consumed.
    case msk::Is:
      NextToken();
      if (scan_.Kind == msk::Not) NextToken();
      if (scan_.Kind == msk::Null) {
        NextToken();
      } else if (scan_.Kind == msk::Distinct) {
        NextToken();
        ExpectAndNext(msk::From);
        ParseExpression(context);
      } else {
        Error("Must be: NULL/DISTINCT FROM.");
      }
      return true;
    case msk::In:
      NextToken();
      if (ExpectAndNext(tk::LParen)) {
        if (scan_.Kind == msk::Select || scan_.Kind == msk::With || AtParenthesisedQueryTerm())
          ParseQuery(context);
        else ParseConditionList(context);
        ExpectAndNext(tk::RParen);
      }
      return true;
    // The pattern and the optional ESCAPE character are each read as an additive expression.
    case msk::Like:
      NextToken();
      ParseExpression(context);
      if (scan_.Kind == msk::Escape) {
        NextToken();
        ParseExpression(context);
      }
      return true;
    // Both bounds are read with ParseExpression, not ParseCondition. Otherwise the AND between
    // them would be taken as a logical AND and the second bound lost.
    case msk::Between:
      NextToken();
      ParseExpression(context);
      ExpectAndNext(msk::And);
      ParseExpression(context);
      return true;
    default: break;
  }
  if (negated) return true;  // not reached: NOT was restored above
  // STARTING [WITH] and CONTAINING are accepted only as unquoted plain words.
  if (IsPlainWord("STARTING")) {
    NextToken();
    if (scan_.Kind == msk::With) NextToken();
    ParseExpression(context);
    return true;
  }
  if (IsPlainWord("CONTAINING")) {
    NextToken();
    ParseExpression(context);
    return true;
  }
  return false;
}

// This is the additive level: terms joined by plus, minus or concatenation. Each operator is
// consumed before the next term.
void TMSSQLParser::ParseExpression(TDbObj* context) {
  ParseTerm(context);
  while (scan_.Kind == tk::Plus || scan_.Kind == tk::Minus || scan_.Kind == tk::Concat) {
    NextToken();
    ParseTerm(context);
  }
}

// This is the multiplicative and bitwise level. Each operator is consumed before the next factor
// is read.
void TMSSQLParser::ParseTerm(TDbObj* context) {
  ParseFactor(context);
  for (;;) {
    switch (scan_.Kind) {
      case tk::Star: {
        // A star that no operand follows is no product: "t.*" and "(*)".
        TParseContext saved(this);
        // Example: in "a * FROM" the token after the star cannot start an expression. The star is
        // rewound and left for the caller.
        NextToken();
        if (!IsExpressionStart()) {
          TParseContext::Restore(*this, saved);
          return;
        }
        break;
      }
      case tk::Slash:
      case tk::Percent:
      case tk::Ampersand:
      case msk::Pipe:
      case msk::Caret: NextToken(); break;
      default: return;
    }
    ParseFactor(context);
  }
}

// Each item of the comma list is a full condition, so an item may itself hold AND, OR or a
// subquery.
void TMSSQLParser::ParseConditionList(TDbObj* context) {
  ParseCommaList([&] { ParseCondition(context); });
}

// One operand plus its postfix parts. Each branch either consumes a token or reports and stops at
// the statement end.
void TMSSQLParser::ParseFactor(TDbObj* context) {
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  // A single leading colon is passed over, and the factor after it is read as usual.
  if (scan_.Kind == tk::Colon) NextToken();
  switch (scan_.Kind) {
    case tk::Integer:
    case tk::Float:
    case tk::String:
    case msk::Default:
    case msk::Null:
    case msk::Rowguidcol:
    case msk::User:
    case msk::SystemUser:
    case msk::SessionUser:
    case msk::CurrentDate:
    case msk::CurrentTime:
    case msk::CurrentTimestamp:
    case msk::CurrentUser:
    // These are literals and keywords that stand alone as a value, one token each.
    case msk::Identitycol: NextToken(); break;
    // Unary signs recurse and then return, so "-x.y" gets its postfix parts from the inner call.
    case tk::Minus:
    case tk::Plus:
    case msk::Tilde:
      NextToken();
      ParseFactor(context);
      return;
    // NOT and EXISTS go back to the predicate level, so "CASE WHEN NOT EXISTS (...)" is read
    // whole.
    case msk::Not:
    case msk::Exists:
      // A predicate in an expression's place (CASE WHEN NOT EXISTS ...).
      ParsePredicate(context);
      return;
    case tk::LParen:
      NextToken();
      // A leading SELECT or WITH, or a group whose inner query is followed by a set operator or
      // ORDER BY, makes a subquery. Anything else is a parenthesised condition.
      if (scan_.Kind == msk::Select || scan_.Kind == msk::With || AtParenthesisedQueryTerm())
        ParseQuery(context);
      else ParseCondition(context);
      // A row of values: (a, b).
      while (scan_.Kind == tk::Comma) {
        // Each comma adds one more condition to a row value, such as "(a, b) IN (...)".
        NextToken();
        ParseCondition(context);
      }
      ExpectAndNext(tk::RParen);
      break;
    case msk::LBrace:
      // After an unquoted FN, the function call itself is read as the factor. A short unquoted
      // word directly before a string, as in "{d '...'}", is skipped as a literal marker.
      // Otherwise the word is rewound and read as the factor.
      NextToken();
      // {fn f(x)}, {d '2020-01-01'}
      if (IsPlainWord("FN")) NextToken();
      else if (scan_.Kind == tk::Ident && !identQuoted_ && IdentText().size() <= 2) {
        TParseContext saved(this);
        NextToken();
        if (scan_.Kind != tk::String) TParseContext::Restore(*this, saved);
      }
      ParseFactor(context);
      ExpectAndNext(msk::RBrace);
      break;
    case msk::Convert:
      NextToken();
      if (ExpectAndNext(tk::LParen)) {
        // CONVERT(type, value[, style]). The data type goes into a scratch column with add false
        // and computed columns refused.
        ParseDataType(ScratchColumn(), /*add=*/false, /*allowComputed=*/false);
        ExpectAndNext(tk::Comma);
        ParseCondition(context);
        if (scan_.Kind == tk::Comma) {
          NextToken();
          ParseCondition(context);
        }
        ExpectAndNext(tk::RParen);
      }
      break;
    // IDENTITY(type[, seed, increment]) inside a query. The type is read as in CONVERT, and each
    // later argument is a condition.
    case msk::Identity:
      NextToken();
      if (ExpectAndNext(tk::LParen)) {
        ParseDataType(ScratchColumn(), /*add=*/false, /*allowComputed=*/false);
        while (scan_.Kind == tk::Comma) {
          NextToken();
          ParseCondition(context);
        }
        ExpectAndNext(tk::RParen);
      }
      break;
    // A simple CASE has an input value before the first WHEN, while a searched CASE starts with
    // WHEN. If no WHEN comes after the input either, it is reported. Each WHEN pair is read in
    // turn, then an optional ELSE and the END.
    case msk::Case:
      NextToken();
      if (scan_.Kind != msk::When) ParseCondition(context);
      if (scan_.Kind != msk::When) Expect(msk::When);
      while (scan_.Kind == msk::When) {
        NextToken();
        ParseCondition(context);
        ExpectAndNext(msk::Then);
        ParseCondition(context);
      }
      if (scan_.Kind == msk::Else) {
        NextToken();
        ParseCondition(context);
      }
      ExpectAndNext(msk::End);
      break;
    // These are keyword tokens that serve as functions here. LEFT and RIGHT are also join words,
    // and AtJoin sees them only at the FROM level.
    case msk::Left:
    case msk::Right:
    case msk::Nullif:
    case msk::Coalesce:
    case msk::Contains:
    case msk::Freetext:
      NextToken();
      if (ExpectAndNext(tk::LParen)) {
        ParseConditionList(context);
        ExpectAndNext(tk::RParen);
      }
      break;
    // A cursor definition ends the factor; no postfix parts are read after it.
    case msk::Cursor: ParseCursorDefinition(context); return;
    // CURRENT OF [GLOBAL] cursor_name, as used in "WHERE CURRENT OF".
    case msk::Current:
      NextToken();
      ExpectAndNext(msk::Of);
      if (IsPlainWord("GLOBAL")) NextToken();
      ExpectAndNext(tk::Ident);
      return;
    // "UPDATE(" is the trigger test of a column. Any other UPDATE is read as a whole UPDATE
    // statement.
    case msk::Update:
      NextToken();
      if (scan_.Kind == tk::LParen) {
        // UPDATE(column) in a trigger.
        NextToken();
        ParseCondition(context);
        ExpectAndNext(tk::RParen);
      } else {
        ParseUpdate(context);
      }
      break;
    case tk::Ident: ParseNameFactor(context); break;
    // At the end of input or a terminator, the error is reported but the token is not consumed, so
    // the caller still sees the statement end.
    case tk::EOFKind:
    case tk::Terminator:
      Error("Unknown/Invalid factor in expression (" + CurTokenName() + ")");
      return;
    default:
      // Any other token that cannot start a factor is reported and consumed, so a surrounding loop
      // always makes progress.
      Error("Unknown/Invalid factor in expression (" + CurTokenName() + ")");
      NextToken();
      return;
  }
  // Postfix parts, any number of times.
  for (;;) {
    // Each postfix part consumes at least its first token and loops. This allows chains such as
    // "x.value(...).exist(...) COLLATE c".
    if (scan_.Kind == tk::Dot) {
      // A method of the value: (SELECT ... FOR XML PATH(''), TYPE).value('.',
      // 'nvarchar(max)'), CAST(x AS xml).query('...').
      NextToken();
      ExpectAndNext(tk::Ident);
      if (scan_.Kind == tk::LParen) ParseFunctionArgs(context);
      continue;
    }
    if (scan_.Kind == msk::Collate) {
      NextToken();
      ExpectAndNext(tk::Ident);
      continue;
    }
    // AT is kept only when TIME follows. Otherwise it is rewound and the factor ends, so the AT
    // stays for the caller.
    if (IsPlainWord("AT")) {
      TParseContext saved(this);
      NextToken();
      if (!IsPlainWord("TIME")) {
        TParseContext::Restore(*this, saved);
        return;
      }
      NextToken();
      WordAndNext("ZONE");
      ParseFactor(context);
      continue;
    }
    return;
  }
}

void TMSSQLParser::ParseNameFactor(TDbObj* context) {
  // A quoted name gives an empty word. "[CAST]" therefore matches none of the special forms below
  // and is read as an ordinary name.
  const std::string word = identQuoted_ ? std::string() : UpperAscii(IdentText());
  // CAST and TRY_CAST take a data type after AS. PARSE and TRY_PARSE take one identifier and an
  // optional USING culture. Without a following "(", the word is rewound and read as a plain name.
  if (word == "CAST" || word == "TRY_CAST" || word == "PARSE" || word == "TRY_PARSE") {
    TParseContext saved(this);
    NextToken();
    if (scan_.Kind == tk::LParen) {
      NextToken();
      ParseCondition(context);
      if (ExpectAndNext(msk::As)) {
        if (word == "CAST" || word == "TRY_CAST")
          ParseDataType(ScratchColumn(), /*add=*/false, /*allowComputed=*/false);
        else ExpectAndNext(tk::Ident);
      }
      if (IsPlainWord("USING")) {
        NextToken();
        ParseExpression(context);
      }
      ExpectAndNext(tk::RParen);
      return;
    }
    TParseContext::Restore(*this, saved);
  }
  // Ranking functions take optional arguments and an optional OVER clause. They are never looked
  // up as routines.
  if (word == "ROW_NUMBER" || word == "RANK" || word == "DENSE_RANK" || word == "NTILE") {
    NextToken();
    if (scan_.Kind == tk::LParen) {
      NextToken();
      if (scan_.Kind != tk::RParen) ParseConditionList(context);
      ExpectAndNext(tk::RParen);
    }
    if (scan_.Kind == msk::Over) ParseOverClause(context);
    return;
  }
  // NEXT VALUE FOR reads a sequence name as a generator and does not link it. A NEXT without VALUE
  // is rewound and read as a name.
  if (word == "NEXT") {
    TParseContext saved(this);
    NextToken();
    if (IsPlainWord("VALUE")) {
      NextToken();
      ExpectAndNext(msk::For);
      ParseObjectName(TDbObject::dboGenerator, /*defaultOwner=*/true);
      if (scan_.Kind == msk::Over) ParseOverClause(context);
      return;
    }
    TParseContext::Restore(*this, saved);
  }
  // Without "::" or "(" after it, the name is a column or variable and is neither linked nor
  // looked up.
  ParseObjectName(TDbObject::dboUnknown, /*defaultOwner=*/true);
  // type::Method(...) calls a method of a CLR type. Its arguments are parsed with no context, so
  // names inside them are not linked.
  if (scan_.Kind == msk::ColonColon) {
    // type::Method(...) of a CLR type.
    NextToken();
    ExpectAndNext(tk::Ident);
    if (scan_.Kind == tk::LParen) ParseFunctionArgs(nullptr);
    return;
  }
  if (scan_.Kind != tk::LParen) return;
  // LinkUse reads the Name* fields, so it runs right after ParseObjectName and before the
  // arguments. Names inside the arguments are read through this same path.
  LinkUse(context, RoutineKinds());
  ParseFunctionArgs(context);
  // Methods of the value: x.value('...', 'int').exist(...)
  while (scan_.Kind == tk::Dot) {
    NextToken();
    ExpectAndNext(tk::Ident);
    if (scan_.Kind == tk::LParen) ParseFunctionArgs(context);
  }
  // WITHIN GROUP (ORDER BY ...) after an aggregate. GROUP is required once WITHIN is seen.
  if (IsPlainWord("WITHIN")) {
    // STRING_AGG(...) WITHIN GROUP (ORDER BY ...)
    NextToken();
    ExpectAndNext(msk::Group);
    if (ExpectAndNext(tk::LParen)) {
      ParseOrderBy(context);
      ExpectAndNext(tk::RParen);
    }
  }
  if (scan_.Kind == msk::Over) ParseOverClause(context);
}

// Call this with the current token on "(". A leading DISTINCT or ALL, as in "COUNT(DISTINCT x)",
// is passed over, and empty parentheses are allowed.
void TMSSQLParser::ParseFunctionArgs(TDbObj* context) {
  NextToken();  // (
  if (scan_.Kind == msk::Distinct || scan_.Kind == msk::All) NextToken();
  if (scan_.Kind != tk::RParen) {
    ParseCommaList([&] {
      // A lone star is an argument, as in COUNT(*).
      if (scan_.Kind == tk::Star) NextToken();
      else ParseCondition(context);
      // TRIM(' ' FROM x), data types as arguments: DATEADD(day, ...).
      if (scan_.Kind == msk::From || scan_.Kind == msk::As) {
        // After AS comes a data type, as in CAST-like forms. After FROM comes another condition,
        // as in TRIM(' ' FROM x).
        const bool as = scan_.Kind == msk::As;
        NextToken();
        if (as) ParseDataType(ScratchColumn(), /*add=*/false, /*allowComputed=*/false);
        else ParseCondition(context);
      }
    });
  }
  ExpectAndNext(tk::RParen);
}

// Call this with the current token on OVER. It is followed either by a bare window name or by a
// parenthesised specification.
void TMSSQLParser::ParseOverClause(TDbObj* context) {
  NextToken();  // OVER
  if (scan_.Kind == tk::Ident) {
    // OVER window_name
    NextToken();
    return;
  }
  if (!ExpectAndNext(tk::LParen)) return;
  // PARTITION BY takes a list of conditions, and ORDER BY is read by ParseOrderBy.
  if (IsPlainWord("PARTITION")) {
    NextToken();
    ExpectAndNext(msk::By);
    ParseConditionList(context);
  }
  if (scan_.Kind == msk::Order) ParseOrderBy(context);
  if (IsPlainWord("ROWS") || IsPlainWord("RANGE")) {
    // The frame: words and numbers up to the closing parenthesis.
    while (scan_.Kind != tk::RParen && !AtStatementEnd()) NextToken();
  }
  ExpectAndNext(tk::RParen);
}

// Call this with the current token on ORDER. Each item is a condition with an optional COLLATE
// name and ASC or DESC.
void TMSSQLParser::ParseOrderBy(TDbObj* context) {
  NextToken();  // ORDER
  ExpectAndNext(msk::By);
  ParseCommaList([&] {
    ParseCondition(context);
    if (scan_.Kind == msk::Collate) {
      NextToken();
      ExpectAndNext(tk::Ident);
    }
    if (scan_.Kind == msk::Asc || scan_.Kind == msk::Desc) NextToken();
  });
  // OFFSET n ROWS, optionally followed by FETCH FIRST or NEXT n ROWS ONLY. ROW and ROWS are both
  // accepted.
  if (IsPlainWord("OFFSET")) {
    // OFFSET n ROWS [FETCH FIRST/NEXT n ROWS ONLY]
    NextToken();
    ParseExpression(context);
    if (IsPlainWord("ROWS") || IsPlainWord("ROW")) NextToken();
    if (scan_.Kind == msk::Fetch) {
      NextToken();
      if (IsPlainWord("FIRST") || IsPlainWord("NEXT")) NextToken();
      ParseExpression(context);
      if (IsPlainWord("ROWS") || IsPlainWord("ROW")) NextToken();
      // ExpectWord reports a missing ONLY. The word is consumed only when it is present.
      ExpectWord("ONLY");
      if (IsPlainWord("ONLY")) NextToken();
    }
  }
}

// ---------------------------------------------------------------- queries

void TMSSQLParser::ParseQuery(TDbObj* context) {
  // A query nests one guard level. Its derived tables and subqueries add more through
  // ParseTableSource and ParseFactor.
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  // Example: the outer query holds one local name and this query records "x" and "y". The list
  // grows to three and is cut back to one on return.
  const std::size_t locals = localTables_.size();
  if (scan_.Kind == msk::With) ParseWithList(context);
  ParseQueryTerm(context);
  // Each round consumes UNION [ALL], EXCEPT or INTERSECT and then reads another query term.
  for (;;) {
    if (scan_.Kind == msk::Union) {
      NextToken();
      if (scan_.Kind == msk::All) NextToken();
    } else if (scan_.Kind == msk::Except || scan_.Kind == msk::Intersect) {
      NextToken();
    } else {
      break;
    }
    ParseQueryTerm(context);
  }
  if (scan_.Kind == msk::Order) ParseOrderBy(context);
  while (scan_.Kind == msk::Compute) ParseCompute(context);
  // FOR is handed to ParseForClause, which rewinds FOR READ and FOR UPDATE for a cursor
  // declaration.
  if (scan_.Kind == msk::For) ParseForClause();
  if (scan_.Kind == msk::Option) ParseQueryHints(context);
  // The names of a nested query's FROM items are its own.
  if (localTables_.size() > locals) localTables_.resize(locals);
}

// A term is a SELECT, or a parenthesised query that may carry its own set operators and ORDER BY.
void TMSSQLParser::ParseQueryTerm(TDbObj* context) {
  if (scan_.Kind == tk::LParen) {
    NextToken();
    ParseQuery(context);
    ExpectAndNext(tk::RParen);
    return;
  }
  if (scan_.Kind == msk::Select) {
    ParseSelect(context);
    return;
  }
  // When the term is neither "(" nor SELECT, it is reported and nothing is consumed.
  Expect(msk::Select);
}

// Call this with the current token on WITH. Each CTE name is recorded in localTables_, so a later
// unqualified use of it in the same query is not linked.
void TMSSQLParser::ParseWithList(TDbObj* context) {
  NextToken();  // WITH
  // XMLNAMESPACES ('uri' AS p, ...)
  if (IsPlainWord("XMLNAMESPACES")) {
    NextToken();
    if (scan_.Kind == tk::LParen) SkipBalanced();
    // When no comma follows the namespace list, there are no CTEs and the query comes next.
    if (scan_.Kind != tk::Comma) return;
    NextToken();
  }
  ParseCommaList([&] {
    if (scan_.Kind != tk::Ident) {
      Expect(tk::Ident);
      return false;
    }
    // The name is recorded before its body is read, so a recursive CTE's use of its own name is
    // treated as local.
    localTables_.push_back(IdentText());
    NextToken();
    // The optional column list of the CTE is passed over without being read.
    if (scan_.Kind == tk::LParen) SkipBalanced();
    if (!ExpectAndNext(msk::As)) return false;
    if (ExpectAndNext(tk::LParen)) {
      ParseQuery(context);
      ExpectAndNext(tk::RParen);
    }
    return true;
  });
}

// Call this with the current token on SELECT. The clauses are read in the fixed order TOP, list,
// INTO, FROM, WHERE, GROUP BY, HAVING.
void TMSSQLParser::ParseSelect(TDbObj* context) {
  NextToken();  // SELECT
  if (scan_.Kind == msk::All || scan_.Kind == msk::Distinct) NextToken();
  if (scan_.Kind == msk::Top) {
    NextToken();
    // TOP takes a single factor, so both "TOP 10" and "TOP (@n)" work.
    ParseFactor(context);
    if (scan_.Kind == msk::Percent) NextToken();
    if (scan_.Kind == msk::With) {
      NextToken();
      ExpectWord("TIES");
      if (IsPlainWord("TIES")) NextToken();
    }
  }
  ParseSelectList(context);
  if (scan_.Kind == msk::Into) {
    // SELECT ... INTO a new table: its name is made here, not used.
    NextToken();
    // Because the INTO table is being created, it is read as a table name but not passed to
    // LinkUse.
    ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/true);
  }
  if (scan_.Kind == msk::From) {
    NextToken();
    ParseFromList(context);
  }
  if (scan_.Kind == msk::Where) {
    NextToken();
    ParseCondition(context);
  }
  if (scan_.Kind == msk::Group) ParseGroupBy(context);
  if (scan_.Kind == msk::Having) {
    NextToken();
    ParseCondition(context);
  }
}

// Call this with the current token on GROUP. This handles GROUP BY [ALL], GROUPING SETS, and a
// trailing WITH CUBE or ROLLUP.
void TMSSQLParser::ParseGroupBy(TDbObj* context) {
  NextToken();  // GROUP
  ExpectAndNext(msk::By);
  if (scan_.Kind == msk::All) NextToken();
  ParseCommaList([&] {
    if (IsPlainWord("GROUPING")) {
      // GROUPING SETS ((a), (b, c))
      TParseContext saved(this);
      // GROUPING without SETS is rewound and read as a condition, such as the GROUPING(col)
      // function.
      NextToken();
      if (IsPlainWord("SETS")) {
        NextToken();
        if (ExpectAndNext(tk::LParen)) {
          ParseConditionList(context);
          ExpectAndNext(tk::RParen);
        }
      } else {
        TParseContext::Restore(*this, saved);
        ParseCondition(context);
      }
    } else {
      ParseCondition(context);
    }
  });
  if (scan_.Kind == msk::With) {
    NextToken();
    if (IsPlainWord("CUBE") || IsPlainWord("ROLLUP")) NextToken();
    else Error("Must be: CUBE / ROLLUP");
  }
}

// Each item is a star, or a condition with an optional assignment and alias.
void TMSSQLParser::ParseSelectList(TDbObj* context) {
  ParseCommaList([&] {
    if (scan_.Kind == tk::Star) {
      NextToken();
    } else {
      ParseCondition(context);
      // @v += x, col = x (the comparison took the plain "=").
      if (IsAssignOperator()) {
        NextToken();
        ParseCondition(context);
      }
      if (scan_.Kind == msk::As) {
        NextToken();
        if (scan_.Kind == tk::Ident || scan_.Kind == tk::String) NextToken();
        else Expect(tk::Ident);
      } else if ((scan_.Kind == tk::Ident && IsAliasWord()) || scan_.Kind == tk::String) {
        // A bare alias is an identifier that is not a clause word per IsAliasWord, or a string
        // literal.
        NextToken();
      }
    }
    if (scan_.Kind == msk::Asc || scan_.Kind == msk::Desc) NextToken();
  });
}

// A quoted identifier is always an alias. An unquoted one is an alias unless it is one of the
// listed clause or statement words.
bool TMSSQLParser::IsAliasWord() const {
  if (scan_.Kind != tk::Ident) return false;
  if (identQuoted_) return true;
  // Words that start a clause or a statement after a table or select item.
  for (const char* w : {"PIVOT", "UNPIVOT", "TABLESAMPLE", "APPLY", "MERGE", "THROW", "SEND",
                        "RECEIVE", "ENABLE", "DISABLE", "REVERT", "OFFSET", "WINDOW"})
    if (SameText(IdentText(), w)) return false;
  return true;
}

// The alias is recorded in localTables_ so that an unqualified name equal to it is not linked.
// ParseQuery cuts it away when the query ends. columnList allows "AS d(a, b)" after a derived
// table.
void TMSSQLParser::ParseAlias(bool columnList) {
  if (scan_.Kind == msk::As) {
    NextToken();
    if (scan_.Kind != tk::Ident) {
      Expect(tk::Ident);
      return;
    }
  } else if (!IsAliasWord()) {
    return;
  }
  localTables_.push_back(IdentText());
  NextToken();
  if (columnList && scan_.Kind == tk::LParen) SkipBalanced();
}

void TMSSQLParser::ParseFromList(TDbObj* context) {
  // Each comma item is one table source followed by any joins chained onto it.
  ParseCommaList([&] {
    ParseTableSource(context);
    ParseJoins(context);
  });
}

bool TMSSQLParser::IsTableHint() const {
  // This is checked right after "name(" to tell old-style hints, "t (NOLOCK)", from the arguments
  // of a table-valued function.
  if (scan_.Kind == msk::Holdlock || scan_.Kind == msk::Index) return true;
  if (scan_.Kind != tk::Ident || identQuoted_) return false;
  for (const char* w : {"NOEXPAND",
                        "FASTFIRSTROW",
                        "NOLOCK",
                        "NOWAIT",
                        "PAGLOCK",
                        "READCOMMITTED",
                        "READCOMMITTEDLOCK",
                        "READPAST",
                        "READUNCOMMITTED",
                        "REPEATABLEREAD",
                        "ROWLOCK",
                        "SERIALIZABLE",
                        "TABLOCK",
                        "TABLOCKX",
                        "UPDLOCK",
                        "XLOCK",
                        "FORCESEEK",
                        "FORCESCAN",
                        "SNAPSHOT",
                        "KEEPIDENTITY",
                        "KEEPDEFAULTS",
                        "IGNORE_CONSTRAINTS",
                        "IGNORE_TRIGGERS"})
    if (SameText(IdentText(), w)) return true;
  return false;
}

void TMSSQLParser::ParseTableHints() {
  // Inside the parentheses; each round consumes a token.
  while (scan_.Kind != tk::RParen && !AtStatementEnd()) {
    // INDEX may take a parenthesised list, "= name" or "= (list)". Each form consumes at least the
    // INDEX token.
    if (scan_.Kind == msk::Index) {
      NextToken();
      if (scan_.Kind == tk::LParen) {
        SkipBalanced();
      } else if (scan_.Kind == tk::Equal) {
        NextToken();
        if (scan_.Kind == tk::LParen) SkipBalanced();
        else NextToken();
      }
      continue;
    }
    if (scan_.Kind == tk::LParen) {
      SkipBalanced();
      continue;
    }
    NextToken();
  }
}

// Call this with the current token on VALUES. Each row must be parenthesised and may be empty.
void TMSSQLParser::ParseValuesList(TDbObj* context) {
  NextToken();  // VALUES
  ParseCommaList([&] {
    if (!ExpectAndNext(tk::LParen)) return false;
    if (scan_.Kind != tk::RParen) ParseConditionList(context);
    ExpectAndNext(tk::RParen);
    return true;
  });
}

// One source of a FROM list. Only the named form reaches LinkUse; derived tables, VALUES and OPEN*
// forms do not.
void TMSSQLParser::ParseTableSource(TDbObj* context) {
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  switch (scan_.Kind) {
    case tk::LParen:
      NextToken();
      // A derived table, a VALUES list, a parenthesised set query or a nested join group is read
      // before the closing ")" and the alias.
      if (scan_.Kind == msk::Select || scan_.Kind == msk::With) {
        ParseQuery(context);
      } else if (scan_.Kind == msk::Values) {
        ParseValuesList(context);
      } else if (AtParenthesisedQueryTerm()) {
        // ((SELECT ...) UNION (...))
        ParseQuery(context);
      } else {
        // ((a JOIN b) ...), ((SELECT ...) a JOIN (SELECT ...) b ON ...)
        ParseTableSource(context);
        ParseJoins(context);
      }
      ExpectAndNext(tk::RParen);
      ParseAlias(/*columnList=*/true);
      return;
    // The arguments are passed over unread, then any ".part" suffixes. Nothing here is linked.
    case msk::Opendatasource:
    case msk::Openquery:
    case msk::Openrowset: {
      NextToken();
      if (scan_.Kind == tk::LParen) SkipBalanced();
      else Expect(tk::LParen);
      while (scan_.Kind == tk::Dot) {
        NextToken();
        ParseNamePart();
      }
      ParseAlias(/*columnList=*/true);
      return;
    }
    // OPENXML may be followed by a WITH schema, given either inline or as a table name. That table
    // name is read but not linked.
    case msk::Openxml:
      NextToken();
      if (scan_.Kind == tk::LParen) SkipBalanced();
      else Expect(tk::LParen);
      if (scan_.Kind == msk::With) {
        NextToken();
        if (scan_.Kind == tk::LParen) SkipBalanced();
        else ParseObjectName(TDbObject::dboTable, true);
      }
      ParseAlias(/*columnList=*/false);
      return;
    case msk::Containstable:
    case msk::Freetexttable:
      NextToken();
      if (scan_.Kind == tk::LParen) SkipBalanced();
      else Expect(tk::LParen);
      ParseAlias(/*columnList=*/false);
      return;
    // Falls through to the name path with the function's identifier as the current token.
    case msk::ColonColon:
      // ::fn_name(...): the old form of a system table-valued function.
      NextToken();
      if (!Expect(tk::Ident)) return;
      break;
    case tk::Ident: break;
    // An unknown source is reported and one token is consumed, unless at the statement end, so the
    // comma loop advances.
    default:
      Error("Unknown <table-source> in FROM-clause");
      if (!AtStatementEnd()) NextToken();
      return;
  }
  // An unquoted name beginning with SEMANTIC and followed by "(" has its arguments and alias
  // passed over, with no link. Otherwise it is rewound.
  if (!identQuoted_ && StartsWith(UpperAscii(IdentText()), "SEMANTIC")) {
    TParseContext saved(this);
    NextToken();
    if (scan_.Kind == tk::LParen) {
      SkipBalanced();
      ParseAlias(false);
      return;
    }
    TParseContext::Restore(*this, saved);
  }
  // The OPENJSON test is taken before ParseObjectName consumes the word.
  const bool openJson = !identQuoted_ && IsPlainWord("OPENJSON");
  ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/true);
  LinkUse(context, TableSourceKinds());
  // A template placeholder is passed over up to and including ">".
  if (scan_.Kind == tk::Less) {
    // <placeholder> lists of templates.
    while (scan_.Kind != tk::Greater && !AtStatementEnd()) NextToken();
    if (scan_.Kind == tk::Greater) NextToken();
  }
  if (scan_.Kind == tk::LParen) {
    // Old-style hints, or the arguments of a table-valued function.
    NextToken();
    if (IsTableHint()) {
      ParseTableHints();
    } else if (scan_.Kind != tk::RParen) {
      ParseConditionList(context);
    }
    ExpectAndNext(tk::RParen);
  }
  // Only a source whose name was OPENJSON takes a WITH "(" row shape here. Any other WITH reaches
  // the hint check after the alias.
  if (openJson && scan_.Kind == msk::With && NextCharIs('(')) {
    // OPENJSON(...) WITH (name type ['path'] [AS JSON], ...): the shape of
    // its rows.
    NextToken();
    SkipBalanced();
  }
  if (scan_.Kind == msk::For) {
    // FOR SYSTEM_TIME of a temporal table: AS OF t, FROM t TO t, BETWEEN t
    // AND t, CONTAINED IN (t, t), ALL.
    TParseContext saved(this);
    NextToken();
    if (IsPlainWord("SYSTEM_TIME")) {
      NextToken();
      if (scan_.Kind == msk::As) {
        NextToken();
        ExpectAndNext(msk::Of);
        ParseExpression(context);
      } else if (scan_.Kind == msk::From || scan_.Kind == msk::Between) {
        // FROM pairs with TO and BETWEEN pairs with AND. Both bounds are additive expressions.
        const TTokenKind second = scan_.Kind == msk::From ? msk::To : msk::And;
        NextToken();
        ParseExpression(context);
        ExpectAndNext(second);
        ParseExpression(context);
      } else if (IsPlainWord("CONTAINED")) {
        NextToken();
        ExpectAndNext(msk::In);
        if (ExpectAndNext(tk::LParen)) {
          ParseConditionList(context);
          ExpectAndNext(tk::RParen);
        }
      } else {
        ExpectAndNext(msk::All);
      }
    } else {
      TParseContext::Restore(*this, saved);
    }
  }
  // TABLESAMPLE [SYSTEM] (n) followed by ROWS or PERCENT.
  if (IsPlainWord("TABLESAMPLE")) {
    NextToken();
    if (IsPlainWord("SYSTEM")) NextToken();
    if (scan_.Kind == tk::LParen) SkipBalanced();
    if (IsPlainWord("ROWS") || scan_.Kind == msk::Percent) NextToken();
  }
  ParseAlias(/*columnList=*/true);
  // WITH followed by "(" holds table hints. Any other WITH is rewound, for example the start of a
  // CTE in the next statement.
  if (scan_.Kind == msk::With) {
    TParseContext saved(this);
    NextToken();
    if (scan_.Kind == tk::LParen) {
      NextToken();
      ParseTableHints();
      ExpectAndNext(tk::RParen);
    } else {
      TParseContext::Restore(*this, saved);
    }
  }
}

// This is lookahead only: every path rewinds to the snapshot. Example: at "(SELECT a) UNION
// (SELECT b)", the balanced group is passed and UNION is seen, so the result is true. At "(SELECT
// a) + 1" the result is false.
bool TMSSQLParser::AtParenthesisedQueryTerm() {
  if (scan_.Kind != tk::LParen) return false;
  TParseContext saved(this);
  while (scan_.Kind == tk::LParen) NextToken();
  bool query = scan_.Kind == msk::Select || scan_.Kind == msk::With;
  if (query) {
    // What follows the group: a set operator or the ORDER BY of the query
    // it begins; anything else (an alias, a join, an operator) makes the
    // group a derived table or a subquery in an expression.
    TParseContext::Restore(*this, saved);
    // PassBalanced starts again from the first "(" and ends just after the group it opens, where
    // the following token is tested.
    PassBalanced();
    query = scan_.Kind == msk::Union || scan_.Kind == msk::Except || scan_.Kind == msk::Intersect ||
            scan_.Kind == msk::Order;
  }
  TParseContext::Restore(*this, saved);
  return query;
}

bool TMSSQLParser::AtJoin() const {
  switch (scan_.Kind) {
    case msk::Inner:
    case msk::Left:
    case msk::Right:
    case msk::Full:
    case msk::Join: return true;
    default: return false;
  }
}

// Each round reads one join, APPLY, PIVOT or UNPIVOT. The loop returns at the first token that
// starts none of them.
void TMSSQLParser::ParseJoins(TDbObj* context) {
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  for (;;) {
    bool apply = false;
    switch (scan_.Kind) {
      case msk::Inner: NextToken(); break;
      case msk::Left:
      case msk::Right:
      case msk::Full:
        NextToken();
        if (scan_.Kind == msk::Outer) NextToken();
        break;
      case msk::Cross:
        NextToken();
        // CROSS without APPLY leaves apply false, so JOIN must follow as in CROSS JOIN.
        if (IsPlainWord("APPLY")) {
          NextToken();
          apply = true;
        }
        break;
      case msk::Outer:
        NextToken();
        ExpectWord("APPLY");
        if (IsPlainWord("APPLY")) NextToken();
        apply = true;
        break;
      case msk::Join: break;
      case tk::Ident:
        // PIVOT (aggregate FOR col IN (...)) or UNPIVOT (value FOR col IN (...)), then an alias.
        if (IsPlainWord("PIVOT") || IsPlainWord("UNPIVOT")) {
          const bool pivot = IsPlainWord("PIVOT");
          NextToken();
          if (ExpectAndNext(tk::LParen)) {
            if (pivot) ParseCondition(context);
            else ExpectAndNext(tk::Ident);
            ExpectAndNext(msk::For);
            // The pivoted column, qualified by its source's alias or not.
            ExpectAndNext(tk::Ident);
            while (pivot && scan_.Kind == tk::Dot) {
              NextToken();
              ExpectAndNext(tk::Ident);
            }
            ExpectAndNext(msk::In);
            if (scan_.Kind == tk::LParen) SkipBalanced();
            else Expect(tk::LParen);
            ExpectAndNext(tk::RParen);
          }
          ParseAlias(/*columnList=*/false);
          continue;
        }
        // Any other identifier ends the join chain and is left for the caller.
        return;
      default: return;
    }
    if (!apply) {
      // Join hints: LOOP, HASH, MERGE, REMOTE.
      if (IsPlainWord("LOOP") || IsPlainWord("HASH") || IsPlainWord("MERGE") ||
          IsPlainWord("REMOTE"))
        NextToken();
      // A missing JOIN is reported and the chain stops.
      if (!ExpectAndNext(msk::Join)) return;
    }
    ParseTableSource(context);
    // a JOIN b JOIN c ON ... ON ...: the right side is itself joined, and
    // its ON comes first; so is a JOIN b CROSS APPLY f(b.x) ON ....
    if (!apply && (AtJoin() || scan_.Kind == msk::Cross || scan_.Kind == msk::Outer))
      ParseJoins(context);
    // APPLY takes no ON. A join whose ON was taken by the nested call above finds no ON here.
    if (!apply && scan_.Kind == msk::On) {
      NextToken();
      ParseCondition(context);
    }
  }
}

// Call this with the current token on COMPUTE. It reads aggregate(expr) items, then BY and a list,
// but only when every item was read.
void TMSSQLParser::ParseCompute(TDbObj* context) {
  NextToken();  // COMPUTE
  const bool read = ParseCommaList([&] {
    if (!IsPlainWord("AVG") && !IsPlainWord("COUNT") && !IsPlainWord("MIN") &&
        !IsPlainWord("MAX") && !IsPlainWord("SUM")) {
      Error("Unknown aggregate function in COMPUTE-clause");
      return false;
    }
    NextToken();
    if (ExpectAndNext(tk::LParen)) {
      ParseCondition(context);
      ExpectAndNext(tk::RParen);
    }
    return true;
  });
  if (!read) return;
  if (scan_.Kind == msk::By) {
    NextToken();
    ParseConditionList(context);
  }
}

// BROWSE ends the clause. XML or JSON takes a mode and options. READ or UPDATE rewinds to FOR so a
// cursor declaration can read it.
void TMSSQLParser::ParseForClause() {
  // FOR READ ONLY and FOR UPDATE belong to a cursor: left to it.
  TParseContext saved(this);
  NextToken();  // FOR
  if (scan_.Kind == msk::Browse) {
    NextToken();
    return;
  }
  const bool xml = IsPlainWord("XML");
  const bool json = IsPlainWord("JSON");
  if (!xml && !json) {
    if (scan_.Kind == msk::Read || scan_.Kind == msk::Update) {
      TParseContext::Restore(*this, saved);
      return;
    }
    Error("Must be: BROWSE / XML");
    return;
  }
  NextToken();
  // RAW and PATH may take a parenthesised string. AUTO and EXPLICIT take none. Any other mode is
  // reported and ends the clause.
  if (IsPlainWord("RAW") || IsPlainWord("PATH")) {
    NextToken();
    if (scan_.Kind == tk::LParen) {
      NextToken();
      ExpectAndNext(tk::String);
      ExpectAndNext(tk::RParen);
    }
  } else if (IsPlainWord("AUTO") || IsPlainWord("EXPLICIT")) {
    NextToken();
  } else {
    Error("Must be: RAW / AUTO / EXPLICIT / PATH");
    return;
  }
  if (scan_.Kind != tk::Comma) return;
  NextToken();
  // Options such as TYPE or ROOT follow a comma and are read by ParseOptions.
  ParseOptions(TOptionFamily::For);
}

}  // namespace qor
