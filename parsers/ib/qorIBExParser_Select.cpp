// The body parser's queries (select lists, FROM and JOIN, PLAN, the
// clauses after them, common table expressions) and DML (INSERT, UPDATE,
// DELETE, MERGE), with the scope levels their column references resolve in.
#include "parsers/ib/qorIBExParser.h"

#include "base/qorIBVersions.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Pkg.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

namespace qor {

// ---- Queries

void TIbExParser::ParseSelect() {
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  // SELECT is consumed here because ParseWithSelect and ParseFactor both arrive with it still
  // current.
  if (IsKw(ibk::Select)) NextToken();
  const TIBBodyCaps& caps = IBBodyCaps(ServerVersion());
  if (IsKw(ibk::All) || IsKw(ibk::Distinct)) NextToken();
  // FIRST and then SKIP, in that order. Each takes a parenthesised expression or a single factor,
  // so in "FIRST 10 a" only 10 is read and a starts the select list.
  if (caps.firstSkip) {
    for (const char* word : {"FIRST", "SKIP"}) {
      if (!W(word)) continue;
      NextToken();
      if (TokenKind() == tk::LParen) {
        NextToken();
        ParseExpression();
        ExpectAndNext(tk::RParen);
      } else {
        ParseFactor();
      }
    }
  }
  // DISTINCT may also come after FIRST/SKIP.
  if (IsKw(ibk::All) || IsKw(ibk::Distinct)) NextToken();
  // The select list is read before its relations are known: its column
  // references wait on this level until the FROM list has been read.
  PushLevel(false);
  ParseValueList();
  // The INTO list of a PSQL singleton select stands between the select list and FROM.
  if (IsKw(ibk::Into)) ParseIntoList();
  if (ExpectKw(ibk::From)) {
    NextToken();
    ParseFromList();
  }
  // The FROM list has now added this level's relations, so the held select-list references are
  // resolved. Those still unmatched move to a lower waiting level. WHERE, GROUP BY and the clauses
  // after them resolve directly, because the level is now active.
  ResolvePending();
  if (IsKw(ibk::Where)) {
    NextToken();
    ParseExpression();
  }
  if (IsKw(ibk::Group)) {
    NextToken();
    if (ExpectKw(ibk::By)) NextToken();
    ParseValueList();
  }
  if (IsKw(ibk::Having)) {
    NextToken();
    ParseExpression();
  }
  if (IsKw(ibk::Plan)) ParsePlan();
  if (IsKw(ibk::Union)) {
    // The query after UNION is read by a nested ParseWithSelect, which pushes its own level above
    // this one.
    NextToken();
    if (IsKw(ibk::All) || IsKw(ibk::Distinct)) NextToken();
    ParseWithSelect();
  }
  if (IsKw(ibk::Order)) {
    NextToken();
    if (ExpectKw(ibk::By)) NextToken();
    ParseValueList();
  }
  // ROWS, OFFSET and FETCH limit the rows. Their values are expressions and name no relation.
  if (IsKw(ibk::Rows)) ParseRowsClause();
  if (W("OFFSET")) {
    NextToken();
    ParseSimpleExpression();
    if (W("ROW") || IsKw(ibk::Rows)) NextToken();
  }
  if (IsKw(ibk::Fetch)) {
    NextToken();
    if (W("FIRST") || W("NEXT")) NextToken();
    if (!W("ROW") && !IsKw(ibk::Rows)) ParseSimpleExpression();
    if (W("ROW") || IsKw(ibk::Rows)) NextToken();
    if (W("ONLY")) NextToken();
  }
  if (IsKw(ibk::For)) {
    // FOR UPDATE [OF ...]; a FOR that starts the next statement stays.
    TParseContext saved(this);
    NextToken();
    if (IsKw(ibk::Update)) {
      NextToken();
      if (IsKw(ibk::Of)) {
        NextToken();
        ParseValueList();
      }
    } else {
      TParseContext::Restore(*this, saved);
    }
  }
  if (IsKw(ibk::With)) {
    // WITH LOCK or WITH CHECK OPTION; any other word after WITH is an error.
    NextToken();
    if (W("LOCK")) {
      NextToken();
    } else if (IsKw(ibk::Check)) {
      NextToken();
      if (ExpectKw(ibk::Option)) NextToken();
    } else {
      Error("Must be: WITH LOCK / WITH CHECK OPTION");
    }
  }
  // Pairs with PushLevel(false) above. No return lies between them, so every path that pushed the
  // level also pops it.
  PopLevel();
}

void TIbExParser::ParseWithSelect() {
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  if (IsKw(ibk::With)) {
    // Each common table expression "name [(cols)] AS (query)" is read as a nested query with its
    // own levels. The name itself is not linked here.
    NextToken();
    if (W("RECURSIVE")) NextToken();
    const bool read = ParseCommaList([&] {
      if (!Expect(tk::Ident)) return false;
      NextToken();
      if (TokenKind() == tk::LParen) {  // the column names: no references
        NextToken();
        PassNames();
        ExpectAndNext(tk::RParen);
      }
      if (ExpectKw(ibk::As)) NextToken();
      if (ExpectAndNext(tk::LParen)) {
        ParseWithSelect();
        ExpectAndNext(tk::RParen);
      }
      return true;
    });
    // When the CTE list could not be read, the main SELECT is not attempted.
    if (!read) return;
  }
  // ExpectKw reports an error when anything other than SELECT follows.
  if (ExpectKw(ibk::Select)) ParseSelect();
}

void TIbExParser::PassNames() {
  // Stops at the first token that is not an identifier and records nothing.
  ParseCommaList([&] {
    if (TokenKind() != tk::Ident) return false;
    NextToken();
    return true;
  });
}

void TIbExParser::ParseValueList() {
  // Each item is an expression with an optional alias, ASC/DESC and NULLS FIRST/LAST, so one rule
  // serves select lists, GROUP BY, ORDER BY and argument lists.
  ParseCommaList([&] {
    ParseExpression();
    if (IsKw(ibk::As)) {
      // AS followed by CURSOR ends the list, leaving AS for ParseCursorName in "FOR SELECT … AS
      // CURSOR c".
      if (IsCursorAhead()) return false;
      NextToken();
    }
    // NULLS and OFFSET are not aliases, because they start the ORDER BY tail or the OFFSET clause.
    if (TokenKind() == tk::Ident && !W("NULLS") && !W("OFFSET")) NextToken();  // an alias
    if (IsKw(ibk::Asc) || IsKw(ibk::Desc)) NextToken();
    if (W("NULLS")) {
      NextToken();
      if (W("FIRST") || W("LAST")) NextToken();
      else Error("Must be: NULLS FIRST / NULLS LAST (order by clause).");
    }
    return true;
  });
}

void TIbExParser::ParseParenValues() {
  if (!ExpectAndNext(tk::LParen)) return;
  ParseValueList();
  ExpectAndNext(tk::RParen);
}

void TIbExParser::ParseOptionalParenValues() {
  if (TokenKind() == tk::LParen) ParseParenValues();
}

void TIbExParser::ParseFromList() {
  ParseCommaList([&] { ParseFromItem(); });
}

void TIbExParser::ParseFromItem() {
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  const TIBBodyCaps& caps = IBBodyCaps(ServerVersion());
  // A "(" starts either a derived table or a parenthesised FROM item or join.
  if (TokenKind() == tk::LParen) {
    NextToken();
    if (IsKw(ibk::Select) || IsKw(ibk::With)) {
      // A derived table: its relations are its own, not this level's.
      ParseWithSelect();
      ExpectAndNext(tk::RParen);
      if (IsKw(ibk::As)) NextToken();
      // The derived table's alias and its column list are passed over and not added to this level.
      if (TokenKind() == tk::Ident) NextToken();
      if (TokenKind() == tk::LParen) {
        NextToken();
        PassNames();
        ExpectAndNext(tk::RParen);
      }
    } else {
      ParseFromItem();
      ExpectAndNext(tk::RParen);
    }
  } else if (Expect(tk::Ident)) {
    std::string name = IdentText();
    NextToken();
    if (TokenKind() == tk::Dot) {  // a package's selectable procedure
      NextToken();
      if (Expect(tk::Ident)) NextToken();
      // The package is linked, and the name is cleared so the package is not added as a relation
      // of the level.
      if (TObjs* objs = Objs(); objs && obj_)
        if (TDbObj* pkg = objs->FindPackage(name)) LinkDependency(obj_, pkg, {});
      name.clear();
    } else {
      // A plain name is linked as a table, procedure or view, whichever the collection holds.
      LinkDepend(obj_, name, {TDbObject::dboTable, TDbObject::dboProcedure, TDbObject::dboView});
    }
    if (TokenKind() == tk::LParen) {  // procedure arguments
      NextToken();
      if (TokenKind() != tk::RParen) ParseValueList();
      ExpectAndNext(tk::RParen);
    }
    if (IsKw(ibk::As) && !IsCursorAhead()) NextToken();
    std::string alias;
    // OFFSET is never an alias. Under rowsNotAlias, ROWS and USING are not aliases either, because
    // they start the next clause.
    if (TokenKind() == tk::Ident && !W("OFFSET") &&
        !(caps.rowsNotAlias && (W("ROWS") || W("USING")))) {
      alias = IdentText();
      NextToken();
    }
    TParseContext* top = TopScope();
    // Relations are added only to a waiting (inactive) level, the one ParseSelect pushed. For
    // example, "FROM EMP E" adds (EMP, E). DML levels are active and get their relation in
    // ParseTargetRelation.
    if (top && !top->Active && !name.empty()) top->AddRelation(name, alias);
  } else {
    return;
  }
  // Joins.
  while (IsKw(ibk::Join) || IsKw(ibk::Natural) || IsKw(ibk::Inner) || IsKw(ibk::Left) ||
         IsKw(ibk::Right) || IsKw(ibk::Full) || IsKw(ibk::Cross)) {
    while (IsKw(ibk::Natural) || IsKw(ibk::Inner) || IsKw(ibk::Left) || IsKw(ibk::Right) ||
           IsKw(ibk::Full) || IsKw(ibk::Outer) || IsKw(ibk::Cross))
      NextToken();
    // A join word not followed by JOIN ends the FROM item after the error.
    if (!ExpectKw(ibk::Join)) return;
    NextToken();
    ParseFromItem();
    if (IsKw(ibk::On)) {
      NextToken();
      ParseExpression();
    } else if (caps.joinUsing && (IsKw(ibk::Using) || W("USING"))) {
      NextToken();
      if (ExpectAndNext(tk::LParen)) {
        ParseCommaList([&] {
          if (TokenKind() != tk::Ident) return false;
          // USING columns are recorded as unqualified references, resolved against the level's
          // relations.
          AddColumnRef(obj_, {}, IdentText());
          NextToken();
          return true;
        });
        ExpectAndNext(tk::RParen);
      }
    }
  }
}

void TIbExParser::ParsePlan() {
  // A PLAN names relations and aliases that are passed over. Only the indexes after ORDER or INDEX
  // are linked.
  NextToken();  // past PLAN
  // An item list, nested to any depth: [JOIN | SORT [MERGE] | MERGE] "(" items ")".
  struct Local {
    static void Items(TIbExParser& p) {
      TNestingGuard guard(p);
      if (!p.Deeper(guard)) return;
      if (p.IsKw(ibk::Join) || p.IsKw(ibk::Sort) || p.IsKw(ibk::Merge)) {
        p.NextToken();
        if (p.IsKw(ibk::Merge)) p.NextToken();
      }
      if (!p.ExpectAndNext(tk::LParen)) return;
      const bool read = p.ParseCommaList([&] {
        if (p.TokenKind() == tk::LParen || p.IsKw(ibk::Join) || p.IsKw(ibk::Sort) ||
            p.IsKw(ibk::Merge)) {
          Items(p);
        } else if (p.TokenKind() == tk::Ident) {
          while (p.TokenKind() == tk::Ident) p.NextToken();  // relation and aliases
          if (p.IsKw(ibk::Natural)) {
            p.NextToken();
          } else if (p.IsKw(ibk::Order)) {
            p.NextToken();
            p.PlanIndex();
            if (p.IsKw(ibk::Index)) {
              p.NextToken();
              p.PlanIndexList();
            }
          } else if (p.IsKw(ibk::Index)) {
            p.NextToken();
            p.PlanIndexList();
          }
        } else {
          p.Error("Invalid symbol in PLAN-expression: " + p.CurTokenName());
          // On an invalid symbol the list stops at the end of text or the terminator; otherwise
          // one token is skipped.
          if (p.TokenKind() == tk::EOFKind || p.TokenKind() == tk::Terminator) return false;
          p.NextToken();
        }
        return true;
      });
      // The closing ")" is required only when the item list was read in full.
      if (read) p.ExpectAndNext(tk::RParen);
    }
  };
  Local::Items(*this);
}

void TIbExParser::PlanIndex() {
  if (!Expect(tk::Ident)) return;
  if (TObjs* objs = Objs(); objs && obj_) {
    // A key's index is no index object of its own: the key stands for it.
    TDbObj* idx = objs->FindIndex(IdentText());
    // A constraint is taken only when its index name is empty or equals the name in the plan. For
    // example, PLAN (T INDEX (PK_T)) with no index object PK_T links the key PK_T.
    if (!idx)
      if (TCtrData* key = objs->FindConstraint(IdentText());
          key && (key->IndexName.empty() || key->IndexName == IdentText()))
        idx = key;
    if (idx) LinkDependency(obj_, idx, {});
  }
  NextToken();
}

void TIbExParser::PlanIndexList() {
  if (!ExpectAndNext(tk::LParen)) return;
  ParseCommaList([&] { PlanIndex(); });
  ExpectAndNext(tk::RParen);
}

void TIbExParser::ParseRowsClause() {
  // Reads ROWS m [TO n] [BY step] [PERCENT] [WITH TIES].
  NextToken();  // past ROWS
  ParseExpression();
  if (IsKw(ibk::To)) {
    NextToken();
    ParseExpression();
  }
  if (IsKw(ibk::By)) {
    NextToken();
    ParseExpression();
  }
  if (IsKw(ibk::Percent)) NextToken();
  if (IsKw(ibk::With)) {
    // WITH is given back when TIES does not follow, so WITH LOCK or WITH CHECK OPTION after ROWS
    // still reaches ParseSelect.
    TParseContext saved(this);
    NextToken();
    if (IsKw(ibk::Ties)) NextToken();
    else TParseContext::Restore(*this, saved);
  }
}

// ---- DML

bool TIbExParser::ParseTargetRelation(bool allowAs) {
  if (!Expect(tk::Ident)) return false;
  const std::string name = IdentText();
  NextToken();
  if (allowAs && IsKw(ibk::As)) NextToken();
  std::string alias;
  // MATCHING, RETURNING and USING follow the target directly, so they are not taken as aliases.
  if (TokenKind() == tk::Ident && !W("MATCHING") && !W("RETURNING") && !W("USING")) {
    alias = IdentText();
    NextToken();
  }
  // The level is pushed active, so SET, WHERE and RETURNING references resolve at once against the
  // target. A caller pops it only after a true result; on false nothing was pushed.
  PushLevel(true);
  TopScope()->AddRelation(name, alias);
  TObjs* objs = Objs();
  if (objs && obj_) {
    // The target is looked up as a table, then as a view. A target that is the object being parsed
    // gets no edge to itself.
    TDbObj* target = objs->FindTable(name);
    if (!target) target = objs->FindView(name);
    if (target && target != obj_) LinkDependency(obj_, target, {});
  }
  return true;
}

void TIbExParser::ParseReturning() {
  // The RETURNING list is read as values, with an optional INTO list after it.
  if (!W("RETURNING")) return;
  NextToken();
  ParseValueList();
  if (IsKw(ibk::Into)) ParseIntoList();
}

void TIbExParser::ParseInsert(bool orInsert) {
  // With orInsert, ParseUpdate has already consumed UPDATE OR INSERT and INTO is current.
  if (!orInsert) {
    NextToken();  // past INSERT
    if (IsKw(ibk::Or)) {
      NextToken();
      if (ExpectKw(ibk::Update)) NextToken();
    }
  }
  // Returning before ParseTargetRelation pushes nothing, so PopLevel only ever follows a pushed
  // target level.
  if (!ExpectKw(ibk::Into)) return;
  NextToken();
  if (!ParseTargetRelation(/*allowAs=*/true)) return;
  // The column list is read as values, so its names become references resolved on the target's
  // active level.
  ParseOptionalParenValues();
  if (IsKw(ibk::Values)) {
    NextToken();
    ParseParenValues();
  } else if (IsKw(ibk::Select) || IsKw(ibk::With)) {
    ParseWithSelect();
  } else if (IsKw(ibk::Default)) {
    NextToken();
    if (IsKw(ibk::Values)) NextToken();
  }
  // The MATCHING list of UPDATE OR INSERT is read as values, like the column list.
  if (W("MATCHING")) {
    NextToken();
    ParseParenValues();
  }
  ParseReturning();
  PopLevel();
}

// SET column = value {, ...} of UPDATE and MERGE: each column is the
// target's, then the assignment tail reads the value.
void TIbExParser::ParseSetList(TDbObj* target) {
  ParseCommaList([&] {
    // Each assigned column is linked to the target by its name alone; a qualifier such as T in
    // T.COL is dropped.
    if (!Expect(tk::Ident)) return false;
    std::string column = IdentText();
    std::string qualifier;
    NextToken();
    if (TokenKind() == tk::Dot) {
      NextToken();
      if (!Expect(tk::Ident)) return false;
      qualifier = column;
      column = IdentText();
      NextToken();
    }
    // No edge is made when target is null, which happens when TopTarget found nothing or the
    // target is the object itself.
    if (target && obj_) LinkDependency(obj_, target, column);
    if (TokenKind() == tk::Equal) {
      NextToken();
      ParseExpression();
    } else {
      // A column without "=" is an error and ends the list.
      Error("Invalid statement (? assignment)");
      return false;
    }
    return true;
  });
}

TDbObj* TIbExParser::TopTarget() {
  // Relations.front() is the DML target, because ParseTargetRelation adds it first and MERGE adds
  // its source after it.
  TParseContext* top = TopScope();
  if (!top || top->Relations.empty() || !Objs()) return nullptr;
  TDbObj* t = Objs()->FindTable(top->Relations.front());
  if (!t) t = Objs()->FindView(top->Relations.front());
  return t == obj_ ? nullptr : t;
}

void TIbExParser::ParseUpdate() {
  NextToken();  // past UPDATE
  // UPDATE OR INSERT is handed to ParseInsert, which pushes and pops its own level.
  if (IsKw(ibk::Or)) {
    NextToken();
    if (ExpectKw(ibk::Insert)) NextToken();
    ParseInsert(/*orInsert=*/true);
    return;
  }
  if (!ParseTargetRelation(/*allowAs=*/true)) return;
  if (ExpectKw(ibk::Set)) {
    NextToken();
    ParseSetList(TopTarget());
  }
  ParseSearchTail();
  PopLevel();
}

void TIbExParser::ParseDelete() {
  NextToken();  // past DELETE
  // DELETE without FROM reports the error and returns before anything is pushed.
  if (!ExpectKw(ibk::From)) return;
  NextToken();
  if (!ParseTargetRelation(/*allowAs=*/true)) return;
  ParseSearchTail();
  PopLevel();
}

// WHERE [CURRENT OF cursor], PLAN, ORDER BY, ROWS and RETURNING of UPDATE
// and DELETE.
void TIbExParser::ParseSearchTail() {
  if (IsKw(ibk::Where)) {
    // WHERE CURRENT OF cursor passes the cursor name without recording a reference.
    NextToken();
    if (IsKw(ibk::Current)) {
      NextToken();
      if (ExpectKw(ibk::Of)) NextToken();
      if (Expect(tk::Ident)) NextToken();
    } else {
      ParseExpression();
    }
  }
  if (IsKw(ibk::Plan)) ParsePlan();
  if (IsKw(ibk::Order)) {
    NextToken();
    if (ExpectKw(ibk::By)) NextToken();
    ParseValueList();
  }
  if (IsKw(ibk::Rows)) ParseRowsClause();
  ParseReturning();
}

void TIbExParser::ParseMerge() {
  NextToken();  // past MERGE
  const TIBBodyCaps& caps = IBBodyCaps(ServerVersion());
  if (!ExpectKw(ibk::Into)) return;
  NextToken();
  // Target and source form one level, so the ON condition and the actions
  // resolve their columns against both.
  if (!ParseTargetRelation(/*allowAs=*/true)) return;
  // TopTarget is taken before the source is added, so it finds the MERGE target.
  TDbObj* target = TopTarget();
  if (IsKw(ibk::Using) || ExpectW("USING")) NextToken();
  std::string source;
  // A query source gets its own levels. Its alias is passed over without adding a relation,
  // because source stays empty.
  if (TokenKind() == tk::LParen) {
    NextToken();
    ParseWithSelect();
    ExpectAndNext(tk::RParen);
  } else if (Expect(tk::Ident)) {
    source = IdentText();
    LinkDepend(obj_, source, {TDbObject::dboTable, TDbObject::dboProcedure, TDbObject::dboView});
    NextToken();
  }
  if (IsKw(ibk::As)) NextToken();
  std::string alias;
  if (TokenKind() == tk::Ident) {
    alias = IdentText();
    NextToken();
  }
  // A named source joins the target's level with its alias, so the ON condition sees both.
  if (!source.empty()) TopScope()->AddRelation(source, alias);
  if (ExpectKw(ibk::On)) {
    NextToken();
    ParseExpression();
  }
  if (!IsKw(ibk::When)) {
    // A missing WHEN is reported, and one token is skipped unless the statement has ended.
    Expect(ibk::When);
    if (!AtStatementEnd()) NextToken();
  }
  // WHEN MATCHED leads to UPDATE SET, whose columns are linked to the target, or, where the
  // version allows, DELETE. WHEN NOT MATCHED leads to INSERT [(cols)] VALUES (…), read as values.
  while (IsKw(ibk::When)) {
    NextToken();
    const bool notMatched = IsKw(ibk::Not);
    if (notMatched) NextToken();
    if (ExpectW("MATCHED")) NextToken();
    if (caps.mergeWhenAnd && IsKw(ibk::And)) {
      NextToken();
      ParseExpression();
    }
    if (ExpectKw(ibk::Then)) NextToken();
    if (!notMatched) {
      if (IsKw(ibk::Update)) {
        NextToken();
        if (ExpectKw(ibk::Set)) NextToken();
        ParseSetList(target);
      } else if (caps.mergeDelete && IsKw(ibk::Delete)) {
        NextToken();
      } else {
        Error("Must be: UPDATE");
        break;
      }
    } else if (ExpectKw(ibk::Insert)) {
      NextToken();
      ParseOptionalParenValues();
      if (IsKw(ibk::Values)) {
        NextToken();
        ParseParenValues();
      }
    } else {
      break;
    }
  }
  ParseReturning();
  // Pairs with the push made by ParseTargetRelation.
  PopLevel();
}

}  // namespace qor
