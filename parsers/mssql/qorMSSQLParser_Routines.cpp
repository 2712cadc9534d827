// CREATE VIEW, CREATE/ALTER PROCEDURE and FUNCTION, CREATE/ALTER TRIGGER,
// CREATE RULE and CREATE DEFAULT. A script keeps each body as the raw text
// up to its GO line; a stored definition is read statement by statement
// with the object as context.
#include "parsers/mssql/qorMSSQLParser.h"

#include "model/qorClasses.h"
#include "model/qorComp_Def.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Rul.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

namespace qor {

// ------------------------------------------------------------------ bodies

std::string TMSSQLParser::ReadBody(TDbObj& context) {
  // The start offset is taken before anything is read so that, when a stored definition is parsed
  // statement by statement, the whole span read here can be returned at the end; a script returns
  // its raw batch text at once instead.
  const std::size_t start = TokenStart();
  if (!BodyMode) return ReadBatchText();
  // Statements are parsed one by one with the object as their context until the statement end;
  // each one gets its own nesting guard, and the item lambda returns false when the guard refuses
  // or the statement fails.
  ParseStatementList([&] { return AtStatementEnd(); },
                     [&] {
                       TNestingGuard guard(*this);
                       return guard.Ok() && ParseBodyStatement(&context, "Unknown statement: ");
                     });
  return TextFrom(start);
}

// ------------------------------------------------------------------- views

void TMSSQLParser::ParseCreateView(TViwData* view, bool alter) {
  // The VIEW word is still current when the dispatcher hands over, and is skipped here.
  if (scan_.Kind == msk::View) NextToken();
  ParseObjectName(TDbObject::dboView, /*defaultOwner=*/true);
  // With no view passed in, a new one is made and owned here until it is handed over at the end; a
  // passed view is filled in place.
  std::unique_ptr<TViwData> owned;
  TViwData* v = view;
  if (!v) {
    owned = std::make_unique<TViwData>(Objs());
    v = owned.get();
    v->SetParentName(NameOwner);
    v->SetName(NameObject);
  }
  if (scan_.Kind == tk::LParen) {
    NextToken();
    // The list replaces any columns the view had; each name is folded, and it is copied before the
    // field is moved into the list.
    v->Columns.Clear();
    ParseCommaList([&] {
      if (scan_.Kind != tk::Ident) return false;
      auto f = std::make_unique<TFldData>(Objs(), v);
      f->SetName(FoldName(IdentText()));
      const std::string name = f->GetName();
      v->Columns.Add(name, std::move(f));
      NextToken();
      return true;
    });
    ExpectAndNext(tk::RParen);
  }
  if (scan_.Kind == msk::With) {
    NextToken();
    ParseViewOptions(*v);
  }
  // Without AS the rest of the batch is skipped and no text is set.
  if (ExpectAndNext(msk::As)) {
    // A script keeps the text; a stored definition is read for what the
    // query uses.
    if (BodyMode) {
      // In body mode the query is parsed with the view as context, and the stored text is the span
      // that parse covered.
      const std::size_t start = TokenStart();
      ParseViewQuery(*v);
      v->SetTextAsStored(NormalizeScriptText(TextFrom(start)));
    } else {
      v->SetTextAsStored(NormalizeScriptText(ReadStatementText()));
      // A view of no query is refused by the server, and our script
      // would leave it out.
      if (v->GetText().empty()) Error("Missing: the view's query");
    }
  } else {
    SkipToBatchEnd();
  }
  DoLog("View: " + v->GetName());
  SetStatement(TDbObject::dboView, v->GetName(), kActionCreate);
  // An owned view that AlreadyDefined reports returns here, and the unique_ptr frees it as the
  // function leaves; otherwise HandOver takes ownership, while a passed view goes to
  // RememberBodyStart as it is.
  if (owned && AlreadyDefined(*owned, alter)) return;
  RememberBodyStart(owned ? HandOver(std::move(owned)) : v);
}

void TMSSQLParser::ParseViewQuery(TViwData& view) {
  ParseQuery(&view);
  // Only WITH CHECK OPTION may follow the query, and any number of trailing semicolons are
  // consumed with it.
  if (scan_.Kind == msk::With) {
    NextToken();
    ExpectAndNext(msk::Check);
    ExpectAndNext(msk::Option);
  }
  while (scan_.Kind == tk::Semicolon) NextToken();
}

// ---------------------------------------------------------------- routines

void TMSSQLParser::ParseCreateRoutine(TDbObj* /*context*/, TPrcData* routine, bool function,
                                      bool alter) {
  if (scan_.Kind == msk::Proc || scan_.Kind == msk::Function) NextToken();
  inBodyStatement_ = true;
  ParseObjectName(TDbObject::dboProcedure, /*defaultOwner=*/true);
  std::unique_ptr<TPrcData> owned;
  TPrcData* p = routine;
  // ALTER of a routine the script did not make creates it.
  const bool altered = alter && !routine && FindStored(TDbObject::dboProcedure, QualifiedName());
  if (!p) {
    owned = std::make_unique<TPrcData>(Objs());
    p = owned.get();
    p->SetParentName(NameOwner);
    p->SetName(NameObject);
  }
  p->IsFunction = function;
  // A procedure group number follows a semicolon, as in p;2, which sets GroupNumber to 2; the
  // token after the semicolon is skipped even when it is not an integer.
  if (scan_.Kind == tk::Semicolon) {
    NextToken();
    if (Expect(tk::Integer)) Int32Value(p->GroupNumber);
    NextToken();
  }
  ParseRoutineParams(*p);
  if (scan_.Kind == msk::With) {
    NextToken();
    // WithText keeps the options exactly as written, from the first option token up to the current
    // one, e.g. RECOMPILE, EXECUTE AS OWNER.
    const std::size_t start = TokenStart();
    ParseOptions(TOptionFamily::Routine);
    p->WithText = TextFrom(start);
  }
  if (scan_.Kind == msk::For) {
    NextToken();
    if (scan_.Kind == msk::Replication) NextToken();
  }
  ParseRoutineBody(*p);
  DoLog(std::string(function ? "Function: " : "Procedure: ") + p->GetName());
  SetStatement(TDbObject::dboProcedure, p->GetName(), altered ? kActionAlter : kActionCreate);
  if (owned && AlreadyDefined(*owned, alter)) return;
  RememberBodyStart(owned ? HandOver(std::move(owned)) : p);
}

void TMSSQLParser::ParseRoutineParams(TPrcData& routine) {
  // Parameters are cleared first so that reading the header again does not add them twice; a
  // procedure may list them without parentheses.
  routine.ClearParams();
  const bool parens = scan_.Kind == tk::LParen;
  if (parens) NextToken();
  while (scan_.Kind == tk::Ident) {
    TNestingGuard guard(*this);
    if (!guard.Ok()) return;
    auto f = std::make_unique<TFldData>(Objs(), &routine);
    f->SetName(IdentText());
    f->TableName = routine.GetName();
    NextToken();
    if (scan_.Kind == msk::As) NextToken();
    ParseDataType(*f, /*add=*/false, /*allowComputed=*/false);
    // A default, OUTPUT or OUT and READONLY may come in any order and repeat; READONLY is consumed
    // without any mark on the field.
    for (;;) {
      if (scan_.Kind == tk::Equal) {
        NextToken();
        f->DefaultValue = ReadExpression();
        if (f->DefaultValue.empty()) Error("Missing: parameter default");
      } else if (IsPlainWord("OUTPUT") || IsPlainWord("OUT")) {
        f->ParamDirection = pdOut;
        NextToken();
      } else if (IsPlainWord("READONLY")) {
        NextToken();
      } else {
        break;
      }
    }
    const std::string name = f->GetName();
    routine.InParams.Add(name, std::move(f));
    // A parameter not followed by a comma ends the list.
    if (scan_.Kind != tk::Comma) break;
    NextToken();
  }
  if (parens) ExpectAndNext(tk::RParen);
  // Without RETURNS, as for a procedure, no out parameter is made.
  if (!IsPlainWord("RETURNS")) return;
  NextToken();
  auto r = std::make_unique<TFldData>(Objs(), &routine);
  r->TableName = routine.GetName();
  // The TypeCode check keeps an @ word that is a known type from being taken as a name; RETURNS
  // int leaves the result field unnamed.
  if (scan_.Kind == tk::Ident && StartsWith(IdentText(), "@") &&
      TypeCode(scan_.Kind, IdentText()) == dt::Unknown) {
    // RETURNS @t TABLE (...): a table variable names the result.
    r->SetName(IdentText());
    NextToken();
  }
  ParseDataType(*r, /*add=*/false, /*allowComputed=*/false);
  if (r->DataType == dt::TABLE) routine.TableResult = true;
  const std::string name = r->GetName();
  // The result is added to OutParams under its name, which is empty unless a table variable gave
  // one.
  routine.OutParams.Add(name, std::move(r));
}

void TMSSQLParser::ParseRoutineBody(TPrcData& routine) {
  // Without AS there is no body, and a routine without one is not written
  // (a header already in error has said so). A function's BEGIN may follow
  // its RETURNS without AS, and so may an inline function's RETURN.
  const bool bare = routine.IsFunction && (scan_.Kind == msk::Begin || scan_.Kind == msk::Return);
  // errorAt_ at npos means no error so far, so a missing AS is reported only when the header read
  // cleanly and no bare BEGIN or RETURN follows.
  if (errorAt_ == std::string::npos && !bare) Expect(msk::As);
  const std::size_t start = TokenStart();
  // In body mode the start is taken before AS is consumed, so the text that replaces ReadBody's
  // result begins with AS.
  if (BodyMode && scan_.Kind == msk::As) NextToken();
  std::string text = ReadBody(routine);
  if (BodyMode) text = TextFrom(start);
  routine.SetTextAsStored(NormalizeScriptText(text));
}

// ---------------------------------------------------------------- triggers

void TMSSQLParser::ParseCreateTrigger(TDbObj* /*context*/, TTrgData* trigger, bool alter) {
  if (scan_.Kind == msk::Trigger) NextToken();
  inBodyStatement_ = true;
  ParseObjectName(TDbObject::dboTrigger, /*defaultOwner=*/true);
  std::unique_ptr<TTrgData> owned;
  TTrgData* t = trigger;
  // As for routines, the statement counts as an ALTER only for a trigger already stored that was
  // not passed in.
  const bool altered = alter && !trigger && FindStored(TDbObject::dboTrigger, QualifiedName());
  if (!t) {
    owned = std::make_unique<TTrgData>(Objs());
    t = owned.get();
    t->SetParentName(NameOwner);
    t->SetName(NameObject);
  }
  bool onDatabase = false;
  if (ExpectAndNext(msk::On)) {
    // On DATABASE or ALL SERVER the trigger fires on named events rather than table changes: the
    // table name is set to the scope words, and the events are later kept as text.
    if (scan_.Kind == msk::Database) {
      NextToken();
      t->SetTableName("DATABASE");
      onDatabase = true;
    } else if (scan_.Kind == msk::All) {
      NextToken();
      // ExpectWord reports a missing SERVER, and the word is consumed only when it is present.
      ExpectWord("SERVER");
      if (IsPlainWord("SERVER")) NextToken();
      t->SetTableName("ALL SERVER");
      onDatabase = true;
    } else {
      ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/true);
      // The table's schema is the trigger's.
      t->SetParentName(NameOwner);
      t->SetTableName(NameObject);
    }
  }
  if (scan_.Kind == msk::With) {
    NextToken();
    ParseOptions(TOptionFamily::Trigger);
  }
  if (scan_.Kind == msk::For) {
    t->Timing = ttFor;
    NextToken();
  } else if (IsPlainWord("AFTER")) {
    t->Timing = ttAfter;
    NextToken();
  } else if (IsPlainWord("INSTEAD")) {
    t->Timing = ttInsteadOf;
    NextToken();
    ExpectAndNext(msk::Of);
  } else {
    // A missing timing is reported, and the event list is still read.
    Error("Must be: FOR / AFTER / INSTEAD OF");
  }
  // Events and EventText are reset so a re-read keeps no old ones; FOR INSERT, DELETE gives
  // teInsert | teDelete, and a database trigger on CREATE_TABLE, DROP_TABLE keeps that text joined
  // by commas.
  t->Events = 0;
  t->EventText.clear();
  ParseCommaList([&] {
    if (onDatabase) {
      if (scan_.Kind != tk::Ident) return false;
      t->EventText += (t->EventText.empty() ? "" : ", ") + IdentText();
    } else if (scan_.Kind == msk::Insert) {
      t->Events |= teInsert;
    } else if (scan_.Kind == msk::Update) {
      t->Events |= teUpdate;
    } else if (scan_.Kind == msk::Delete) {
      t->Events |= teDelete;
    } else {
      return false;
    }
    NextToken();
    return true;
  });
  if (scan_.Kind == msk::With) {
    NextToken();
    // Only WITH APPEND is recognised here; a WITH followed by anything else is consumed alone.
    if (IsPlainWord("APPEND")) {
      t->WithAppend = true;
      NextToken();
    }
  }
  if (scan_.Kind == msk::Not) {
    NextToken();
    ExpectAndNext(msk::For);
    ExpectAndNext(msk::Replication);
    t->NotForReplication = true;
  }
  // The body is read with the trigger as its context.
  if (ExpectAndNext(msk::As)) {
    t->SetTextAsStored(NormalizeScriptText(ReadBody(*t)));
  } else {
    SkipToBatchEnd();
  }
  DoLog("Trigger: " + t->GetName());
  SetStatement(TDbObject::dboTrigger, t->GetName(), altered ? kActionAlter : kActionCreate);
  if (owned && AlreadyDefined(*owned, alter)) return;
  RememberBodyStart(owned ? HandOver(std::move(owned)) : t);
}

// --------------------------------------------------------- rules, defaults

std::string TMSSQLParser::ReadRuleBody() {
  if (!BodyMode) return ReadBatchText();
  return ReadExpression();
}

void TMSSQLParser::ParseCreateRule(TRulData* rule) {
  if (scan_.Kind == msk::Rule) NextToken();
  // Rules and defaults take only the last part of a three-part name, folded; the database and
  // owner parts are read and dropped.
  std::string db, owner, name;
  ParseThreePartName(db, owner, name);
  std::unique_ptr<TRulData> owned;
  TRulData* r = rule;
  if (!r) {
    owned = std::make_unique<TRulData>(Objs());
    r = owned.get();
    r->SetName(FoldName(name));
  }
  if (ExpectAndNext(msk::As)) r->RuleText = ReadRuleBody();
  else SkipToBatchEnd();
  SetStatement(TDbObject::dboRule, r->GetName(), kActionCreate);
  DoLog("Rule: " + r->GetName());
  // Only an owned rule whose name is not empty and not reported by AlreadyDefined is added;
  // AddObject gets the unique_ptr with freeOnFail set, and in every other case owned frees it on
  // return.
  if (owned && Objs() && !r->GetName().empty() && !AlreadyDefined(*r, false))
    Objs()->AddObject(owned, /*freeOnFail=*/true);
}

void TMSSQLParser::ParseCreateDefault(TDefData* def) {
  if (scan_.Kind == msk::Default) NextToken();
  std::string db, owner, name;
  ParseThreePartName(db, owner, name);
  std::unique_ptr<TDefData> owned;
  TDefData* d = def;
  if (!d) {
    owned = std::make_unique<TDefData>(Objs());
    d = owned.get();
    d->SetName(FoldName(name));
  }
  if (ExpectAndNext(msk::As)) d->Expression = ReadRuleBody();
  else SkipToBatchEnd();
  SetStatement(TDbObject::dboDefault, d->GetName(), kActionCreate);
  DoLog("Default: " + d->GetName());
  // Defaults are added under the same conditions as rules.
  if (owned && Objs() && !d->GetName().empty() && !AlreadyDefined(*d, false))
    Objs()->AddObject(owned, /*freeOnFail=*/true);
}

}  // namespace qor
