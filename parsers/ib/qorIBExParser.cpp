// The body parser's entry points (which text of which object is parsed,
// bodies met inside scripts), its error prefix, the scope levels and the
// column references that wait on them, declarations, blocks and the PSQL
// statements other than queries and DML.
#include "parsers/ib/qorIBExParser.h"

#include "base/qorIBVersions.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Pkg.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Udf.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "platform/qorScopedValue.h"
#include "parsers/qorObjectMessages.h"
#include "platform/qorStrings.h"

#include <cctype>

namespace qor {

namespace {

// True only for a non-null constraint whose type is a check. It decides that such a constraint's
// text is parsed, and that NEW and OLD may appear in it.
bool IsCheck(const TDbObj* obj) {
  return obj && obj->GetKind() == TDbObject::dboConstraint &&
         static_cast<const TCtrData*>(obj)->GetConstraintType() == ct::Check;
}

// ASCII case-insensitive equality of a token text with an upper-case word.
bool SameUpper(std::string_view text, std::string_view upper) {
  // Only ASCII a to z in `text` are folded; `upper` is compared as given, so it must already be
  // upper case. For example, "new" matches "NEW", but "NEW" against "new" fails. Texts of
  // different length fail here before any character is read.
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

}  // namespace

// Progress is shown for every parser of this kind, nested ones included.
TIbExParser::TIbExParser(TExtractorHost* owner) : TIbParser(owner) { ShowProgress = true; }

TIbExParser::~TIbExParser() = default;

// A nested parse gets the same body grammar and the same owner, so its links and messages go where
// this parser's go.
std::unique_ptr<TIbParser> TIbExParser::NewNestedParser() {
  return std::make_unique<TIbExParser>(Owner());
}

// ---- Words

bool TIbExParser::W(std::string_view upper) {
  // A plain identifier counts as the word only when unquoted and its text equals `upper` exactly,
  // so a quoted name never reads as a word. Keyword tokens (kinds from kSharedKindCount up)
  // compare without regard to ASCII case.
  const TTokenKind k = TokenKind();
  if (k == tk::Ident) return QuoteChar() == 0 && IdentText() == upper;
  return k >= static_cast<TTokenKind>(kSharedKindCount) && SameUpper(IdentText(), upper);
}

bool TIbExParser::ExpectW(std::string_view upper) {
  // On a mismatch the error reads "Must be: " and the word; the token is not consumed, so the
  // caller decides how to go on.
  if (W(upper)) return true;
  Error("Must be: " + std::string(upper));
  return false;
}

std::string TIbExParser::CurrentWordText() {
  // Keywords come back upper-cased, identifiers as scanned, and any other token as an empty
  // string, which then shows as an empty word in the "expected, but ... found" messages.
  if (TokenKind() == tk::Ident) return IdentText();
  if (TokenKind() >= static_cast<TTokenKind>(kSharedKindCount)) return UpperAscii(IdentText());
  return {};
}

// END counts as a statement end too, so the last statement of a block may lack its semicolon and
// the skipping loops stop before the block's END.
bool TIbExParser::AtStatementEnd() {
  const TTokenKind k = TokenKind();
  return k == tk::Semicolon || k == tk::Terminator || k == tk::EOFKind || IsKw(ibk::End);
}

void TIbExParser::SkipSemicolon() {
  // At most one semicolon is passed; a second one is left for the caller to report.
  if (TokenKind() == tk::Semicolon) NextToken();
}

// ---- Errors

void TIbExParser::Error(const std::string& text) {
  // Past the nesting limit the rest of the body is passed over; what the
  // rules unwinding from there would say adds nothing.
  if (tooDeep_) return;
  // Without an object being parsed, the message gets no object prefix and goes the base parser's
  // way.
  if (!obj_) {
    TIbParser::Error(text);
    return;
  }
  const std::string message = ObjectMessagePrefix(*obj_) + text;
  // Only the first error of the message list is also raised through DoError, with the scanner
  // position appended; later ones are only recorded.
  if (!Messages().HasErrors()) DoError(message + PositionText());
  // Inside a named script the message is tied to the script and position; otherwise it is tied to
  // the object, so it can be listed with that object.
  if (!ScriptName.empty())
    Messages().AddMsg(message, ScriptName, GetColumn(), GetLine(), kMsgError);
  else Messages().AddObjMsg(message, obj_, GetColumn(), GetLine(), kMsgError);
}

// Returns true while the guard is within the nesting limit. Past it, the remaining tokens up to
// the body end are skipped. The scanner state there is kept in bodyEnd_ (the first time only), and
// the scanner is then made to look at end of file, so every rule unwinding above stops at once.
// tooDeep_ also silences the errors they would raise.
bool TIbExParser::Deeper(const TNestingGuard& guard) {
  if (guard.Ok()) return true;
  // tooDeep_ stays set until the body scope ends, so the note is given once per body, however many
  // guards fail.
  if (!tooDeep_) Note("Nested too deeply: the rest of the body is passed over.");
  tooDeep_ = true;
  while (!AtBodyEnd()) NextToken();
  if (!bodyEnd_) bodyEnd_ = scan_;
  scan_.AtEnd = true;
  scan_.Cur = 0;
  scan_.Kind = tk::EOFKind;
  return false;
}

// A semicolon ends the body only when the body sits in a script whose statements end with ";".
// Otherwise only the terminator or the end of the text does.
bool TIbExParser::AtBodyEnd() {
  const TTokenKind k = TokenKind();
  return k == tk::Terminator || k == tk::EOFKind || (bodyEndsAtSemicolon_ && k == tk::Semicolon);
}

// A nesting overflow in the body is reported once and keeps back the
// errors of this body only; the scanner leaves the body at its end.
class TIbExParser::TBodyScope {
 public:
  // Each body starts with no overflow recorded and no saved end, and the next overflow is reported
  // again.
  explicit TBodyScope(TIbExParser& parser) : parser_(parser) {
    parser_.tooDeep_ = false;
    parser_.bodyEnd_.reset();
    parser_.ReportNextNestingOverflow();
  }
  // If an overflow faked end of file, the scanner is put back where the body really ended, so the
  // caller goes on reading after the body.
  ~TBodyScope() {
    parser_.tooDeep_ = false;
    if (parser_.bodyEnd_) parser_.scan_ = *parser_.bodyEnd_;
    parser_.bodyEnd_.reset();
  }
  TBodyScope(const TBodyScope&) = delete;
  TBodyScope& operator=(const TBodyScope&) = delete;

 private:
  TIbExParser& parser_;
};

// ---- Entry points

void TIbExParser::ParseObjectText(TDbObj* obj) {
  // A null object is reported as an error and nothing is read.
  if (!obj) {
    Error("Expression / body parsing not implemented.");
    return;
  }
  auto notReadable = [&] {
    Error(std::string("Body parsing for DB-Obj: (") + obj->ClassName() + ") not implemented.");
  };
  std::string text;
  TDmnData* dmn = nullptr;
  // Only check constraints, routines, triggers, views, indexes, columns, domains and packages have
  // text read here. Any other kind, or a constraint that is not a check, is reported.
  switch (obj->GetKind()) {
    case TDbObject::dboConstraint:
      if (!IsCheck(obj)) return notReadable();
      text = obj->GetText();
      break;
    case TDbObject::dboProcedure:
    case TDbObject::dboTrigger:
    case TDbObject::dboView:
    case TDbObject::dboIndex:
    case TDbObject::dboField: text = obj->GetText(); break;
    case TDbObject::dboDomain:
      dmn = static_cast<TDmnData*>(obj);
      // A domain without a type holder gets an empty text, and nothing of its check is parsed.
      text = dmn->TypeHolder ? dmn->TypeHolder->CheckText : std::string();
      break;
    case TDbObject::dboPackage: {
      auto* pkg = static_cast<TPkgData*>(obj);
      // A package's header declares its routines; the body defines them.
      if (!pkg->HeaderText.empty()) {
        // The header is parsed before the body under the flag that makes routine declarations stop
        // before any AS, since the header holds no routine bodies.
        SetTerminator("^");
        ownTerminator_ = true;
        SetSource(pkg->HeaderText);
        NextToken();
        inPackageHeader_ = true;
        ParseObjectSource(obj);
        inPackageHeader_ = false;
      }
      text = pkg->GetText();
      break;
    }
    default: return notReadable();
  }
  // Object texts are read with "^" as their terminator, so the semicolons inside a body are
  // ordinary statement ends.
  SetTerminator("^");
  ownTerminator_ = true;
  // An empty text is not parsed at all, yet a domain's default below still is.
  if (!text.empty()) {
    SetSource(text);
    NextToken();
    ParseObjectSource(obj);
  }
  // The default value is a source of its own, and what it refers to is linked to the domain, as
  // for its check.
  if (dmn && dmn->TypeHolder) {
    const std::string def = dmn->TypeHolder->GetDefaultText();
    if (!def.empty()) {
      SetSource(def);
      NextToken();
      ParseObjectSource(obj);
    }
  }
}

// The body scope, the local-name list and obj_ are all set for one object. Names declared in one
// object therefore never count in the next, and errors and links are credited to the object being
// read.
void TIbExParser::ParseObjectSource(TDbObj* obj) {
  const TBodyScope body(*this);
  LocalNames.Clear();
  obj_ = obj;
  BeginLinkMemory();
  // A column's, an index's or a check's expression: bare column names
  // resolve against the object's own table.
  auto tableExpression = [this](const std::string& table) {
    PushLevel(true);
    TopScope()->AddRelation(table, {});
    if (IsKw(ibk::Computed)) {  // an index text may keep its COMPUTED BY
      NextToken();
      if (IsKw(ibk::By)) NextToken();
    }
    if (IsKw(ibk::Check)) NextToken();
    if (ExpectAndNext(tk::LParen)) {
      ParseExpression();
      ExpectAndNext(tk::RParen);
    }
    PopLevel();
  };
  // A null object takes the default branch: nothing is parsed, and the link memory is still opened
  // and closed.
  switch (obj ? obj->GetKind() : TDbObject::dboUnknown) {
    case TDbObject::dboProcedure: {
      // Parameters are names of the body, never columns or generators.
      auto* prc = static_cast<TPrcData*>(obj);
      // Input and output parameters are added to the local names before the body, so an assignment
      // to one is never taken as a column reference.
      for (const TFieldList* l : {&prc->InParams, &prc->OutParams})
        for (int i = 0; i < l->Count(); ++i) LocalNames.Add(l->Name(i), 0);
      // A procedure continues as a trigger: the same optional AS, declarations and block follow.
      [[fallthrough]];
    }
    case TDbObject::dboTrigger:
      // Only the tokens up to the statement end are passed; no links are made for an external
      // body.
      if (IsKw(ibk::External)) {  // a module's trigger: nothing of ours to read
        while (!AtStatementEnd()) NextToken();
        break;
      }
      if (IsKw(ibk::As)) NextToken();
      ParseDeclarations();
      ParseBlock();
      break;
    case TDbObject::dboPackage:
      if (IsKw(ibk::As)) NextToken();
      if (ExpectKw(ibk::Begin)) {
        NextToken();
        ParsePackageRoutines(*static_cast<TPkgData*>(obj));
        if (ExpectKw(ibk::End)) NextToken();
      }
      break;
    case TDbObject::dboView: ParseWithSelect(); break;
    // A computed column's expression resolves bare names against the column's own table.
    case TDbObject::dboField: tableExpression(static_cast<TFldData*>(obj)->GetTableName()); break;
    case TDbObject::dboIndex: tableExpression(static_cast<TIdxData*>(obj)->TableName); break;
    case TDbObject::dboConstraint:
      if (IsCheck(obj)) tableExpression(static_cast<TCtrData*>(obj)->GetTableName());
      break;
    // A domain's check is parsed with no relation level, and no parentheses are required here.
    case TDbObject::dboDomain:
      if (IsKw(ibk::Check)) NextToken();
      ParseExpression();
      break;
    default: break;
  }
  EndLinkMemory();
  LocalNames.Clear();
  obj_ = nullptr;
}

// kReadPosition means the body text starts at the current token.
void TIbExParser::ReadBody(TDbObj& obj, std::size_t start) {
  if (start == kReadPosition) start = CurIndex();
  // Past the AS; a module's EXTERNAL clause is read whole.
  if (obj.GetKind() != TDbObject::dboField && !IsKw(ibk::External)) NextToken();
  // A package's stored text starts after the AS, at the token the body begins with.
  if (obj.GetKind() == TDbObject::dboPackage) start = TokenStart();
  const std::string saved = Terminator();
  // In a ";" script the terminator is switched to "^" for the body, so its inner semicolons do not
  // end the statement. bodyEndsAtSemicolon_ still lets a semicolon at the body's outer end close
  // it.
  const bool semicolonScript = saved == ";";
  const bool savedOwn = ownTerminator_;
  if (semicolonScript) {
    SetTerminator("^");
    ownTerminator_ = true;
  }
  // ReadingPackageHeader is handed over for this one parse and cleared right after, so it never
  // leaks into the next statement.
  inPackageHeader_ = ReadingPackageHeader;
  bodyEndsAtSemicolon_ = semicolonScript;
  ParseObjectSource(&obj);
  inPackageHeader_ = false;
  // Whatever the grammar left before the statement's end is reported once
  // and passed, so the next statement is read from its start.
  if (!AtBodyEnd()) {
    // obj_ is set only for this one report, so the leftover error carries the object prefix.
    obj_ = &obj;
    Expect(tk::Terminator);
    obj_ = nullptr;
    while (!AtBodyEnd()) NextToken();
  }
  bodyEndsAtSemicolon_ = false;
  SetTerminator(saved);
  ownTerminator_ = savedOwn;
  // The semicolon that ended the body is relabelled as the terminator, so the script reader sees
  // this statement's end and starts the next one after it.
  if (semicolonScript && TokenKind() == tk::Semicolon) scan_.Kind = tk::Terminator;
  // The stored text runs from `start` to the current position, whatever was reported or skipped
  // inside.
  StoreBodyText(obj, TextFrom(start));
}

// Only a parenthesized default is parsed as a full expression here; any other default goes to the
// base parser's rules.
bool TIbExParser::ParseDefault(TFldData& column, std::string& text) {
  if (TokenKind() != tk::LParen) return TIbParser::ParseDefault(column, text);
  const std::size_t start = TokenStart();
  bool ok = false;
  {
    const TBodyScope body(*this);
    // Messages go to the object being parsed or, when none is set, to the column; the previous
    // value comes back when the scope closes.
    TScopedValue<TDbObj*> messagesFor(obj_, obj_ ? obj_ : &column);
    NextToken();
    ParseExpression();
    ok = Expect(tk::RParen);
  }
  if (!ok) return false;
  // The kept text starts at the opening parenthesis and is trimmed of control characters. It is
  // taken before passing the closing parenthesis.
  text = TrimCtl(GetText(start, CurIndex() - start));
  NextToken();
  return true;
}

// ---- Scope levels and the references that wait on them

void TIbExParser::PushLevel(bool active) {
  // pending_ is kept at one list per scope level, and a new level starts with no waiting
  // references. An inactive level is one still reading its select list.
  PushScope().Active = active;
  pending_.resize(static_cast<std::size_t>(ScopeCount()));
  pending_.back().clear();
}

// Shrinking pending_ to the scope count removes the popped level's list together with any
// reference still waiting in it.
void TIbExParser::PopLevel() {
  PopScope();
  pending_.resize(static_cast<std::size_t>(ScopeCount()));
}

// Returns -1 when every level is active, that is, when no level is waiting for its FROM list.
int TIbExParser::InnermostPendingLevel() {
  for (int i = ScopeCount() - 1; i >= 0; --i)
    if (!Scope(i).Active) return i;
  return -1;
}

void TIbExParser::AddColumnRef(TDbObj* dependent, std::string_view relation,
                               std::string_view column) {
  // Nothing is recorded without an object collection or for an empty column name.
  if (!Objs() || column.empty()) return;
  TParseContext* top = TopScope();
  // With no level, or an active top level that names no relation, the reference goes to the base
  // parser's handling.
  if (!top || (top->Active && top->Relations.empty())) {
    TIbParser::AddColumnRef(dependent, relation, column);
    return;
  }
  const int pending = InnermostPendingLevel();
  // A level still reading its select list knows no relations yet: the
  // reference waits until its FROM list has been read. One made in an inner
  // query is looked for in the levels above the waiting one first; the
  // waiting level would come before anything below it.
  if (pending < 0) {
    ResolveColumnRef(dependent, relation, column, 0);
    return;
  }
  // Example: level 0 is still reading its select list and level 1 is a subquery over T. A
  // reference made in level 1 is tried against level 1 only; when T lacks the column, it waits in
  // level 0's list. When the waiting level is itself the top, nothing is tried.
  if (pending == ScopeCount() - 1 || !ResolveColumnRef(dependent, relation, column, pending + 1))
    pending_[static_cast<std::size_t>(pending)].push_back(
        {dependent, std::string(relation), std::string(column)});
}

// Searches from the innermost level down to `lowest`. True means the reference was settled, and
// that may happen with no link made.
bool TIbExParser::ResolveColumnRef(TDbObj* dependent, std::string_view relation,
                                   std::string_view column, int lowest) {
  TParseContext* top = TopScope();
  if (!top) return false;
  if (!relation.empty()) {
    // The innermost level that names the relation, by alias or by name.
    for (int level = ScopeCount() - 1; level >= lowest; --level) {
      const TParseContext& sc = Scope(level);
      const std::string* name = nullptr;
      for (std::size_t i = 0; i < sc.Aliases.size() && !name; ++i)
        if (!sc.Aliases[i].empty() && SameText(sc.Aliases[i], relation)) name = &sc.Relations[i];
      for (std::size_t i = 0; i < sc.Relations.size() && !name; ++i)
        if (SameText(sc.Relations[i], relation)) name = &sc.Relations[i];
      if (!name) continue;
      if (TDbObj* r = FindRelation(*name))
        LinkDependency(dependent, r, column == "*" ? std::string_view() : column);
      return true;
    }
    return false;
  }
  // An unqualified "*" links every relation of the top level only, and is always settled.
  if (column == "*") {
    for (const std::string& name : top->Relations)
      if (TDbObj* r = FindRelation(name)) LinkDependency(dependent, r, {});
    return true;
  }
  // An unqualified name links the first relation, innermost level first, that has the column; it
  // stays unsettled when none has it.
  for (int level = ScopeCount() - 1; level >= lowest; --level)
    for (const std::string& name : Scope(level).Relations) {
      TDbObj* r = FindRelation(name);
      if (r && RelationHasColumn(r, column)) {
        LinkDependency(dependent, r, column);
        return true;
      }
    }
  return false;
}

// Called when the top level's FROM list has been read. The level becomes active and its waiting
// references are tried against the levels above the next waiting level. References still unsettled
// move down to that level, or are dropped when no level is waiting.
void TIbExParser::ResolvePending() {
  const int level = ScopeCount() - 1;
  if (level < 0) return;
  Scope(level).Active = true;
  std::vector<TColumnRef> refs;
  refs.swap(pending_[static_cast<std::size_t>(level)]);
  const int below = InnermostPendingLevel();
  for (TColumnRef& ref : refs) {
    if (ResolveColumnRef(ref.Dependent, ref.Relation, ref.Column, below + 1)) continue;
    if (below >= 0) pending_[static_cast<std::size_t>(below)].push_back(std::move(ref));
  }
}

// ---- Links the grammar makes itself

bool TIbExParser::LinkFunction(const std::string& name) {
  // User-defined functions are looked up before functions. Nothing is linked without a collection
  // or an object being parsed, and false then goes back to the caller.
  TObjs* objs = Objs();
  if (!objs || !obj_) return false;
  TDbObj* fn = objs->FindUdf(name);
  if (!fn) fn = objs->FindFunction(name);
  if (!fn || fn == obj_) return false;  // a recursive call is no edge
  // A computed column's call is linked twice: from its table, with the column's name, and from the
  // column itself. The table is the column's owner when that owner is a table, else it is found by
  // the column's table name.
  if (obj_->GetKind() == TDbObject::dboField) {
    auto* f = static_cast<TFldData*>(obj_);
    TDbObj* owner = f->OwnerObj;
    TDbObj* table = owner && owner->GetKind() == TDbObject::dboTable ? owner : nullptr;
    if (!table) table = objs->FindTable(f->GetTableName());
    if (table) LinkDependency(table, fn, f->GetName());
    LinkDependency(f, fn, {});
    return true;
  }
  LinkDependency(obj_, fn, {});
  return true;
}

// NEW and OLD are allowed only in triggers and check constraints.
bool TIbExParser::ContextVariablesAllowed() const {
  return obj_ && (obj_->GetKind() == TDbObject::dboTrigger || IsCheck(obj_));
}

// A trigger's table comes from the trigger itself; a check's table is looked up by name. Null is
// returned for anything else, and then no context link is made.
TDbObj* TIbExParser::ContextRelation() {
  if (obj_ && obj_->GetKind() == TDbObject::dboTrigger)
    return static_cast<TTrgData*>(obj_)->GetTableObj();
  if (IsCheck(obj_) && Objs())
    return Objs()->FindTable(static_cast<TCtrData*>(obj_)->GetTableName());
  return nullptr;
}

// For NEW.* the column is empty, so the whole relation is linked.
void TIbExParser::LinkContextColumn(const std::string& column) {
  if (TDbObj* r = ContextRelation()) LinkDependency(obj_, r, column);
}

// ---- Declarations

bool TIbExParser::ParseDeclaredType() {
  // The type alone (a literal-only column default would refuse "n + 1"),
  // then NOT NULL, COLLATE and an initial value of any expression.
  TFldData& f = ScratchColumn();
  // The scratch column is shared by all declarations, so its type fields are cleared first;
  // otherwise a previous domain or TYPE OF could be linked again.
  f.DataType = dt::Unknown;
  f.DomainName.clear();
  f.TypeOf = false;
  f.TypeOfTable.clear();
  f.TypeOfColumn.clear();
  if (!ParseDataType(f)) return false;
  TObjs* objs = Objs();
  // TYPE OF COLUMN links the relation with the column's name; otherwise a domain type links the
  // domain.
  if (objs && obj_ && f.DataType == dt::UserType) {
    if (!f.TypeOfTable.empty()) {
      if (TDbObj* r = FindRelation(f.TypeOfTable)) LinkDependency(obj_, r, f.TypeOfColumn);
    } else if (TDmnData* d = objs->FindDomain(f.DomainName)) {
      LinkDependency(obj_, d, {});
    }
  }
  // Modifiers may come in any order and repeat. An initial value or NOT DETERMINISTIC ends the
  // type, and so does any other token.
  for (;;) {
    if (IsKw(ibk::Not)) {
      NextToken();
      // A function's result: NOT DETERMINISTIC ends it.
      if (W("DETERMINISTIC")) {
        NextToken();
        return true;
      }
      if (ExpectKw(ibk::Null)) NextToken();
    } else if (IsKw(ibk::Collate)) {
      NextToken();
      if (Expect(tk::Ident)) NextToken();
    } else if (TokenKind() == tk::Equal || IsKw(ibk::Default)) {
      NextToken();
      ParseExpression();
      return true;
    } else {
      return true;
    }
  }
}

void TIbExParser::ParseDeclarations() {
  // What a body may contain depends on the server version; sub-routines are read only when the
  // version has them.
  const TIBBodyCaps& caps = IBBodyCaps(ServerVersion());
  while (IsKw(ibk::Declare)) {
    NextToken();
    if (caps.subRoutines && (IsKw(ibk::Function) || IsKw(ibk::Procedure))) {
      ParseRoutineDefinition(IsKw(ibk::Function), /*block=*/false);
      SkipSemicolon();
      continue;
    }
    if (IsKw(ibk::Variable)) NextToken();
    // A declaration without a name is passed up to the next statement end or DECLARE, so the
    // declarations after it are still read.
    if (!Expect(tk::Ident)) {
      while (!AtStatementEnd() && !IsKw(ibk::Declare)) NextToken();
      SkipSemicolon();
      continue;
    }
    // The name is added before its type is read, so later statements treat it as local rather than
    // as a column.
    LocalNames.Add(IdentText(), 0);
    NextToken();
    if (W("SCROLL")) NextToken();
    else if (IsKw(ibk::No)) {
      NextToken();
      if (W("SCROLL")) NextToken();
    }
    // A cursor's query must be parenthesized; its relations get links like any other query's.
    if (IsKw(ibk::Cursor)) {
      NextToken();
      if (ExpectKw(ibk::For)) NextToken();
      if (ExpectAndNext(tk::LParen)) {
        ParseWithSelect();
        ExpectAndNext(tk::RParen);
      }
    } else {
      ParseDeclaredType();
    }
    SkipSemicolon();
  }
}

void TIbExParser::ParseRoutineDefinition(bool isFunction, bool block) {
  // A sub-routine, a package's routine or EXECUTE BLOCK: its parameters are
  // names of the body, its references count for the object being parsed.
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  if (!block) {
    NextToken();  // past FUNCTION or PROCEDURE
    if (!Expect(tk::Ident)) return;
    NextToken();
  }
  // Parameter names become local names of the object being parsed and stay there until it is
  // finished. A parameter list that does not start with "(" is read as no parameters.
  auto params = [&] {
    if (TokenKind() != tk::LParen) return;
    NextToken();
    ParseCommaList([&] {
      if (TokenKind() != tk::Ident) return false;
      LocalNames.Add(IdentText(), 0);
      NextToken();
      return ParseDeclaredType();
    });
    ExpectAndNext(tk::RParen);
  };
  params();
  // A function returns one type; a procedure returns a parameter list read like its inputs.
  if (IsKw(ibk::Returns)) {
    NextToken();
    if (isFunction) ParseDeclaredType();
    else params();
    if (W("DETERMINISTIC")) NextToken();
  }
  // After SQL, an optional SECURITY and the word after it are passed.
  if (W("SQL")) {
    NextToken();
    if (W("SECURITY")) NextToken();
    NextToken();
  }
  if (IsKw(ibk::External)) {
    while (!AtStatementEnd()) NextToken();
    return;
  }
  // In a package header, or when a semicolon follows, the routine is only declared, and no body is
  // read.
  if (inPackageHeader_ || TokenKind() == tk::Semicolon) return;  // declared, defined later
  if (ExpectKw(ibk::As)) NextToken();
  ParseDeclarations();
  ParseBlock();
}

void TIbExParser::ParsePackageRoutines(TPkgData& /*pkg*/) {
  // Routines follow one another up to the first token that is neither FUNCTION nor PROCEDURE, and
  // the caller then expects END.
  while (IsKw(ibk::Function) || IsKw(ibk::Procedure)) {
    ParseRoutineDefinition(IsKw(ibk::Function), /*block=*/false);
    SkipSemicolon();
  }
}

// ---- Blocks and statements

void TIbExParser::ParseBlock() {
  // A block counts one nesting level on top of its statements.
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  if (!ExpectKw(ibk::Begin)) return;
  NextToken();
  // The block ends at END; a missing END is found at the statement's
  // terminator, never past it.
  ParseStatementList(
      [&] { return IsKw(ibk::End) || TokenKind() == tk::EOFKind || TokenKind() == tk::Terminator; },
      [&] {
        ParseStatement();
        return true;
      });
  if (ExpectKw(ibk::End)) NextToken();
}

// Each statement takes one nesting level, so deep nesting of any kind ends in the same skip to the
// body end.
void TIbExParser::ParseStatement() {
  TNestingGuard guard(*this);
  if (!Deeper(guard)) return;
  TObjs* objs = Objs();
  if (IsKw(ibk::Begin)) {
    ParseBlock();
  } else if (IsKw(ibk::Exception)) {
    NextToken();
    if (TokenKind() == tk::Ident) {
      // The named exception is linked as a dependency; a non-name after EXCEPTION is left to the
      // semicolon handling below.
      LinkDepend(obj_, IdentText(), {TDbObject::dboException});
      NextToken();
      if (W("USING")) {
        NextToken();
        ParseParenValues();
      } else if (!AtStatementEnd()) {
        ParseExpression();
      }
    }
  } else if (IsKw(ibk::If)) {
    // ELSE IF continues the chain here: a chain of any length is one level.
    for (;;) {
      NextToken();  // past IF
      if (ExpectAndNext(tk::LParen)) {
        ParseExpression();
        ExpectAndNext(tk::RParen);
      }
      if (ExpectKw(ibk::Then)) NextToken();
      ParseStatement();
      SkipSemicolon();
      if (!IsKw(ibk::Else)) break;
      NextToken();
      if (!IsKw(ibk::If)) {
        ParseStatement();
        break;
      }
    }
  } else if (IsKw(ibk::Execute)) {
    ParseExecute();
  } else if (IsKw(ibk::For)) {
    ParseForStatement();
  } else if (IsKw(ibk::PostEvent)) {
    NextToken();
    ParseExpression();
  } else if (IsKw(ibk::Select)) {
    ParseSelect();
    if (IsKw(ibk::Into)) ParseIntoList();
  } else if (IsKw(ibk::Insert)) {
    ParseInsert(false);
  } else if (IsKw(ibk::Update)) {
    ParseUpdate();
  } else if (IsKw(ibk::Delete)) {
    ParseDelete();
  } else if (IsKw(ibk::When)) {
    // WHEN ANY, or a comma list of SQLCODE, GDSCODE and EXCEPTION items. An unknown item returns
    // at once, leaving DO and the handler statement unread.
    NextToken();
    if (IsKw(ibk::Any)) {
      NextToken();
    } else {
      for (;;) {
        if (IsKw(ibk::Sqlcode)) {
          NextToken();
          ParseSimpleExpression();
        } else if (IsKw(ibk::Gdscode)) {
          NextToken();
          if (TokenKind() == tk::Ident) NextToken();  // an error name, no object
          else ParseSimpleExpression();
        } else if (IsKw(ibk::Exception)) {
          NextToken();
          if (Expect(tk::Ident)) {
            LinkDepend(obj_, IdentText(), {TDbObject::dboException});
            NextToken();
          }
        } else {
          return;
        }
        if (TokenKind() != tk::Comma) break;
        NextToken();
      }
    }
    if (IsKw(ibk::Do) || ExpectW("DO")) NextToken();
    ParseStatement();
  } else if (IsKw(ibk::While)) {
    NextToken();
    if (ExpectAndNext(tk::LParen)) {
      ParseExpression();
      ExpectAndNext(tk::RParen);
    }
    if (IsKw(ibk::Do) || ExpectW("DO")) NextToken();
    ParseStatement();
  } else if (IsKw(ibk::With)) {
    ParseWithSelect();
    if (IsKw(ibk::Into)) ParseIntoList();
  } else if (IsKw(ibk::Alter)) {
    ParseAlterStatement();
  } else if (IsKw(ibk::Set)) {
    ParseSetStatement();
  } else if (IsKw(ibk::Merge)) {
    ParseMerge();
  } else if (IsKw(ibk::Exit) || IsKw(ibk::Suspend) || W("BREAK") || W("LEAVE") || W("CONTINUE")) {
    NextToken();
    if (TokenKind() == tk::Ident) NextToken();  // a label
  } else if (IsKw(ibk::In)) {
    NextToken();
    if (!W("AUTONOMOUS")) {
      Error("AUTONOMOUS expected, but " + UpperAscii(CurrentWordText()) + " found.");
      return;
    }
    NextToken();
    if (!W("TRANSACTION")) {
      Error("TRANSACTION expected, but " + UpperAscii(CurrentWordText()) + " found.");
      return;
    }
    NextToken();
    if (IsKw(ibk::Do) || ExpectW("DO")) NextToken();
    ParseStatement();
  } else if (W("RETURN")) {
    NextToken();
    if (!AtStatementEnd()) ParseExpression();
  } else if (IsKw(ibk::Open) || IsKw(ibk::Close)) {
    NextToken();
    if (Expect(tk::Ident)) NextToken();
  } else if (IsKw(ibk::Fetch)) {
    NextToken();
    if (W("NEXT") || W("PRIOR") || W("FIRST") || W("LAST")) {
      NextToken();
    } else if (W("ABSOLUTE") || W("RELATIVE")) {
      NextToken();
      ParseSimpleExpression();
    }
    if (IsKw(ibk::From)) NextToken();
    if (Expect(tk::Ident)) NextToken();
    if (IsKw(ibk::Into)) ParseIntoList();
  } else if (TokenKind() == tk::Colon || TokenKind() == tk::Ident ||
             TokenKind() >= static_cast<TTokenKind>(kSharedKindCount)) {
    // A leading colon is passed. The name may be an identifier or a keyword used as a name.
    if (TokenKind() == tk::Colon) NextToken();
    const std::string name = TokenKind() == tk::Ident ? IdentText() : CurrentWordText();
    NextToken();
    if (TokenKind() == tk::Colon) {  // a label
      NextToken();
      return;
    }
    bool packaged = false;
    // The scanner state is saved so the look-ahead can be undone. PKG.F( is a packaged call;
    // anything else returns to the dot and is read as a qualified assignment.
    if (TokenKind() == tk::Dot) {  // PKG.F(...) is a call; T.C = ... an assignment
      TParseContext saved(this);
      NextToken();
      packaged = TokenKind() == tk::Ident && IsFunctionCallAhead();
      if (packaged) {
        // A call into the package being parsed links nothing.
        if (TPkgData* pkg = objs ? objs->FindPackage(name) : nullptr; pkg && obj_ && pkg != obj_)
          LinkDependency(obj_, pkg, {});
        NextToken();
      } else {
        TParseContext::Restore(*this, saved);
      }
    }
    if (TokenKind() == tk::LParen) {  // a call of a function by name, its result dropped
      // A packaged call was already linked to its package, so it is not also looked up as a
      // function.
      if (objs && !packaged) LinkFunction(name);
      NextToken();
      if (TokenKind() != tk::RParen) ParseValueList();
      ExpectAndNext(tk::RParen);
    } else {
      ParseAssignment(name);
    }
  } else {
    Error("Invalid statement: " + CurTokenName());
  }
  SkipSemicolon();
}

void TIbExParser::ParseAssignment(const std::string& target) {
  // NEW and OLD are recognized in any ASCII case.
  const bool context = SameUpper(target, "NEW") || SameUpper(target, "OLD");
  if (context && TokenKind() == tk::Dot) {
    NextToken();
    const bool star = TokenKind() == tk::Star && IBBodyCaps(ServerVersion()).contextStar;
    if (star || Expect(tk::Ident)) {
      // Outside a trigger, NEW and OLD are reported, not linked, even in a check constraint.
      if (!obj_ || obj_->GetKind() != TDbObject::dboTrigger)
        Error("NEW./OLD. context variable is not into trigger body.");
      else LinkContextColumn(star ? std::string() : IdentText());
      NextToken();
    }
  } else if (TokenKind() == tk::Dot) {
    NextToken();
    if (Expect(tk::Ident)) {
      AddColumnRef(obj_, target, IdentText());
      NextToken();
    }
  } else if (ScopeCount() > 0 && LocalNames.IndexOf(target) < 0) {
    AddColumnRef(obj_, {}, target);
  }
  if (TokenKind() == tk::Equal) {
    NextToken();
    ParseExpression();
  } else if (TokenKind() == tk::Colon) {
    NextToken();
  } else {
    Error("Invalid statement (? assignment)");
  }
}

// FOR SELECT or FOR WITH takes INTO, or AS CURSOR to read through a named cursor; FOR EXECUTE
// STATEMENT needs INTO.
void TIbExParser::ParseForStatement() {
  NextToken();  // past FOR
  if (IsKw(ibk::Select)) {
    ParseSelect();
    // A named cursor needs no INTO: its rows are read through the cursor.
    if (IsKw(ibk::As)) ParseCursorName();
    else if (IsKw(ibk::Into) || ExpectKw(ibk::Into)) ParseIntoList();
  } else if (IsKw(ibk::Execute)) {
    NextToken();
    if (ExpectW("STATEMENT")) NextToken();
    ParseExecuteStatementOptions();
    if (ExpectKw(ibk::Into)) ParseIntoList();
  } else if (IsKw(ibk::With)) {
    ParseWithSelect();
    if (IsKw(ibk::As)) ParseCursorName();
    else if (IsKw(ibk::Into) || ExpectKw(ibk::Into)) ParseIntoList();
  } else {
    Error("Must be: SELECT / EXECUTE / WITH");
    // One token is passed after the error so the parse moves on, unless the body has already
    // ended.
    if (TokenKind() != tk::EOFKind && TokenKind() != tk::Terminator) NextToken();
  }
  if (IsKw(ibk::Do) || ExpectW("DO")) NextToken();
  ParseStatement();
}

void TIbExParser::ParseIntoList() {
  if (IsKw(ibk::Into)) NextToken();
  // Each target is read as a factor, so a qualified or colon-prefixed name is accepted.
  ParseCommaList([&] { ParseFactor(); });
  if (IsKw(ibk::As)) ParseCursorName();
}

void TIbExParser::ParseCursorName() {
  NextToken();  // past AS
  // CURSOR is reported when missing, and the name is still read.
  if (IsKw(ibk::Cursor) || ExpectKw(ibk::Cursor)) NextToken();
  if (Expect(tk::Ident)) {
    // The cursor name becomes a local name, so its uses are not taken as columns.
    LocalNames.Add(IdentText(), 0);
    NextToken();
  }
}

// Example: "AS  cursor C" returns true after the blanks, while "AS CURSORS" returns false, because
// a letter, digit, "_" or "$" after the word means it is a longer name.
bool TIbExParser::IsCursorAhead() {
  // AS CURSOR ends a FOR SELECT: the AS is no alias's. Read at character
  // level, as the next token is not scanned yet.
  std::size_t i = CurIndex();
  while (i < GetLength() && IsBlank(CharAt(i))) ++i;
  static constexpr std::string_view kWord = "CURSOR";
  for (char w : kWord) {
    char c = CharAt(i++);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != w) return false;
  }
  const char next = CharAt(i);
  return !(std::isalnum(static_cast<unsigned char>(next)) || next == '_' || next == '$');
}

// ---- EXECUTE

void TIbExParser::ParseExecute() {
  NextToken();  // past EXECUTE
  TObjs* objs = Objs();
  // EXECUTE PROCEDURE, with an optional package qualifier. The package is looked up first, then a
  // procedure by the last name.
  if (IsKw(ibk::Procedure)) {
    NextToken();
    std::string package, name;
    if (Expect(tk::Ident)) {
      name = IdentText();
      NextToken();
      if (TokenKind() == tk::Dot) {
        NextToken();
        if (Expect(tk::Ident)) {
          package = name;
          name = IdentText();
          NextToken();
        }
      }
    }
    if (objs && obj_ && !name.empty()) {
      TDbObj* target = nullptr;
      if (!package.empty()) target = objs->FindPackage(package);
      if (!target) target = objs->FindProcedure(name);
      // A procedure calling itself is no edge.
      if (target && target != obj_) LinkDependency(obj_, target, {});
    }
    // "(a, b)" or a bare list.
    auto values = [&] {
      if (TokenKind() != tk::LParen) {
        ParseValueList();
        return;
      }
      NextToken();
      if (TokenKind() != tk::RParen) ParseValueList();
      ExpectAndNext(tk::RParen);
    };
    // Input values are read unless RETURNING_VALUES or the statement end comes first; either part
    // may be parenthesized or bare.
    if (!IsKw(ibk::ReturningValues) && !AtStatementEnd()) values();
    if (IsKw(ibk::ReturningValues)) {
      NextToken();
      values();
    }
    return;
  }
  if (W("STATEMENT")) {
    NextToken();
    ParseExecuteStatementOptions();
    if (IsKw(ibk::Into)) ParseIntoList();
    return;
  }
  if (W("BLOCK")) {
    NextToken();
    // EXECUTE BLOCK is read as a nameless procedure: its parameters and body count for the object
    // being parsed.
    ParseRoutineDefinition(/*isFunction=*/false, /*block=*/true);
    return;
  }
  Error("Must be: PROCEDURE / STATEMENT.");
}

// The SQL text comes first, then an optional parenthesized list of values or "name := value"
// pairs.
void TIbExParser::ParseExecuteStatementOptions() {
  ParseExpression();
  if (TokenKind() == tk::LParen) {
    NextToken();
    ParseCommaList([&] {
      ParseExpression();
      if (TokenKind() == ibk::Assign) {
        NextToken();
        ParseExpression();
      }
    });
    ExpectAndNext(tk::RParen);
  }
  // PASSWORD as a plain word is accepted only for server versions that have it; the keyword form
  // is always accepted.
  const bool passwordWord = IBBodyCaps(ServerVersion()).execPassword;
  // The options come in any order and may repeat; the first token that starts none of them ends
  // the list.
  for (;;) {
    if (IsKw(ibk::With)) {
      NextToken();
      if (W("AUTONOMOUS") || W("COMMON")) {
        NextToken();
        if (ExpectW("TRANSACTION")) NextToken();
      } else if (W("CALLER")) {
        NextToken();
        if (IsKw(ibk::Privileges) || ExpectW("PRIVILEGES")) NextToken();
      } else {
        Error("Must be: AUTONOMOUS / COMMON / CALLER");
        return;
      }
    } else if (IsKw(ibk::As)) {
      NextToken();
      if (IsKw(ibk::User) || ExpectW("USER")) NextToken();
      ParseExpression();
    } else if (IsKw(ibk::Password) || (passwordWord && W("PASSWORD")) || IsKw(ibk::Role)) {
      NextToken();
      ParseExpression();
    } else if (IsKw(ibk::On)) {
      NextToken();
      if (IsKw(ibk::External) || ExpectKw(ibk::External)) NextToken();
      if (W("DATA")) {
        NextToken();
        if (ExpectW("SOURCE")) NextToken();
      }
      ParseExpression();
    } else {
      return;
    }
  }
}

// ---- ALTER and SET inside a body

void TIbExParser::ParseAlterStatement() {
  NextToken();  // past ALTER
  // ALTER SEQUENCE links the named generator, with an optional RESTART WITH value.
  if (W("SEQUENCE")) {
    NextToken();
    if (Expect(tk::Ident)) {
      LinkDepend(obj_, IdentText(), {TDbObject::dboGenerator});
      NextToken();
    }
    if (W("RESTART")) {
      NextToken();
      if (IsKw(ibk::With)) {
        NextToken();
        ParseExpression();
      }
    }
    return;
  }
  // ALTER SESSION RESET is accepted only on versions with session statements.
  if (IBBodyCaps(ServerVersion()).sessionStmts && W("SESSION")) {
    NextToken();
    if (ExpectW("RESET")) NextToken();
    return;
  }
  Error("Unknown ALTER-statement");
  // After an unknown ALTER, one token is passed so that reading moves on.
  if (!AtStatementEnd()) NextToken();
}

void TIbExParser::ParseSetStatement() {
  NextToken();  // past SET
  const bool session = IBBodyCaps(ServerVersion()).sessionStmts;
  // SET GENERATOR links the generator, and SET STATISTICS INDEX links the index.
  if (IsKw(ibk::Generator)) {
    NextToken();
    if (Expect(tk::Ident)) {
      LinkDepend(obj_, IdentText(), {TDbObject::dboGenerator});
      NextToken();
    }
    if (ExpectKw(ibk::To)) NextToken();
    ParseExpression();
  } else if (IsKw(ibk::Statistics)) {
    NextToken();
    if (ExpectKw(ibk::Index)) NextToken();
    if (Expect(tk::Ident)) {
      LinkDepend(obj_, IdentText(), {TDbObject::dboIndex});
      NextToken();
    }
  } else if (session && (W("DECFLOAT") || W("INT128") || W("SESSION") || W("STATEMENT") ||
                         W("LOCAL_TIMEOUT") || IsKw(ibk::Role) || W("ROLE") || W("TRUSTED") ||
                         IsKw(ibk::Time))) {
    // Session settings name no object: passed to the statement's end.
    while (!AtStatementEnd()) NextToken();
  } else {
    // After an unknown SET, one token is passed, unless the statement has already ended.
    Error("Unknown SET-statement");
    if (!AtStatementEnd()) NextToken();
  }
}

}  // namespace qor
