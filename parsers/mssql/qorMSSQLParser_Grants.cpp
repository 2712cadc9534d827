// GRANT, DENY and REVOKE, and the system procedures that describe
// schema objects: sp_addtype, sp_bindrule / sp_bindefault, sp_dboption and
// sp_addextendedproperty.
#include "parsers/mssql/qorMSSQLParser.h"

#include "model/qorClasses.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Def.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Rol.h"
#include "model/qorComp_Rul.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "platform/qorScopedValue.h"
#include "platform/qorStrings.h"

#include <array>
#include <string_view>

namespace qor {

namespace {

// "[a.b].c" split at the dots outside brackets and double quotes, each part
// without its brackets or quotes ("]]" inside brackets is one "]").
std::vector<std::string> SplitQualified(std::string_view text) {
  // Starts with one empty part, so empty text yields one empty name and callers can always take
  // back(); "[a.b].c" gives "a.b" and "c", "[x]]y]" gives "x]y", and an unclosed bracket or quote
  // takes the rest of the text.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[' || c == '"') {
      const char close = c == '[' ? ']' : '"';
      for (++i; i < text.size(); ++i) {
        if (text[i] == close) {
          if (i + 1 < text.size() && text[i + 1] == close) {
            parts.back() += close;
            ++i;
            continue;
          }
          break;
        }
        parts.back() += text[i];
      }
      continue;
    }
    if (c == '.') {
      parts.emplace_back();
      continue;
    }
    parts.back() += c;
  }
  // Blanks around each part are trimmed, so "dbo . t" gives "dbo" and "t"; this applies to
  // bracketed parts as well.
  for (std::string& p : parts) p = TrimBlanks(p);
  return parts;
}

// The first words of the server's permissions (ALTER ANY USER, VIEW
// DEFINITION, TAKE OWNERSHIP ...): a permission the model has no member
// for begins with one of these.
constexpr std::array<std::string_view, 28> kPermissionWords = {
    "ADMINISTER", "ALTER",       "AUTHENTICATE", "BACKUP",   "CHECKPOINT", "CONNECT",
    "CONTROL",    "CREATE",      "DELETE",       "ENABLE",   "EXEC",       "EXECUTE",
    "EXTERNAL",   "IMPERSONATE", "INSERT",       "KILL",     "RECEIVE",    "REFERENCES",
    "SELECT",     "SEND",        "SHOWPLAN",     "SHUTDOWN", "SUBSCRIBE",  "TAKE",
    "UNMASK",     "UNSAFE",      "UPDATE",       "VIEW"};

// The first object of `list` named `name` in any schema.
template <class List>
auto FindByBareName(const List& list, const std::string& name) -> decltype(list.Object(0)) {
  // Linear scan in list order: the first match by SameText wins, and objects of the same name in
  // other schemas are not looked at.
  for (int i = 0; i < list.Count(); ++i)
    if (SameText(list.Object(i)->GetName(), name)) return list.Object(i);
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------------ grants

TDbObj* TMSSQLParser::FindGrantObject(const std::string& owner, const std::string& name,
                                      bool ownerWritten) {
  // Tries the schema-qualified key against tables, then views, then procedures; the first hit
  // wins, so a table hides a view or procedure with the same key.
  TObjs* objs = Objs();
  if (!objs) return nullptr;
  const std::string key = owner.empty() ? name : owner + "." + name;
  if (TDbObj* t = objs->FindTable(key)) return t;
  if (TDbObj* v = objs->FindView(key)) return v;
  if (TDbObj* p = objs->FindProcedure(key)) return p;
  // A schema written in the statement must match exactly; only an unwritten one falls back to the
  // bare-name search below.
  if (ownerWritten) return nullptr;
  // A name without its schema: the object of that name in any schema.
  if (TDbObj* t = FindByBareName(objs->Tables, name)) return t;
  if (TDbObj* v = FindByBareName(objs->Views, name)) return v;
  return FindByBareName(objs->Procedures, name);
}

bool TMSSQLParser::IsPermissionWord() const {
  // Only identifiers and keyword tokens (kinds from kFirstKeywordKind up) can start a permission.
  if (scan_.Kind != tk::Ident && scan_.Kind < kFirstKeywordKind) return false;
  // A quoted identifier such as [ALTER] is always a name, never a permission word.
  if (scan_.Kind == tk::Ident && identQuoted_) return false;
  for (std::string_view w : kPermissionWords)
    if (SameText(w, IdentText())) return true;
  return false;
}

bool TMSSQLParser::AtPermissionEnd() const {
  // A permission's words end at a separator, at its column list, at the ON/TO/FROM that follows
  // the list, or at the statement's end.
  switch (scan_.Kind) {
    case tk::Comma:
    case tk::LParen:
    case msk::On:
    case msk::To:
    case msk::From: return true;
    default: return AtStatementEnd();
  }
}

// On success the scanner is past every word of the privilege. On false it may have stopped
// partway, so the caller restores its saved context.
bool TMSSQLParser::ReadPrivilege(TPrivilege& p) {
  switch (scan_.Kind) {
    case msk::References: p = TPrivilege::prReferences; break;
    case msk::Insert: p = TPrivilege::prInsert; break;
    case msk::Delete: p = TPrivilege::prDelete; break;
    case msk::Exec: p = TPrivilege::prExecute; break;
    case msk::Select: p = TPrivilege::prSelect; break;
    case msk::Update: p = TPrivilege::prUpdate; break;
    // ALL has already stepped past itself and an optional PRIVILEGES, so it returns before the
    // common NextToken below.
    case msk::All:
      NextToken();
      if (IsPlainWord("PRIVILEGES")) NextToken();
      p = TPrivilege::prAll;
      return true;
    // Only the listed objects are accepted; CREATE SCHEMA, for example, returns false.
    case msk::Create:
      NextToken();
      switch (scan_.Kind) {
        case msk::View: p = TPrivilege::prCreateView; break;
        case msk::Proc: p = TPrivilege::prCreateProcedure; break;
        case msk::Table: p = TPrivilege::prCreateTable; break;
        case msk::Rule: p = TPrivilege::prCreateRule; break;
        case msk::Default: p = TPrivilege::prCreateDefault; break;
        case msk::Function: p = TPrivilege::prCreateFunction; break;
        case msk::Database: p = TPrivilege::prCreateDatabase; break;
        default: return false;
      }
      break;
    case msk::Backup:
      // BACKUP DATABASE, BACKUP LOG: what the catalog grants and we write.
      NextToken();
      if (scan_.Kind == msk::Database) p = TPrivilege::prBackupDatabase;
      else if (IsPlainWord("LOG")) p = TPrivilege::prBackupLog;
      else return false;
      break;
    // Only VIEW ANY DATABASE is a member; VIEW DEFINITION returns false and is handled as a
    // permission the model does not keep.
    case msk::View:
      NextToken();
      if (scan_.Kind != msk::Any) return false;
      NextToken();
      if (scan_.Kind != msk::Database) return false;
      p = TPrivilege::prViewAnyDatabase;
      break;
    default:
      // CONNECT is matched by its text rather than by a keyword kind.
      if (!IsPlainWord("CONNECT")) return false;
      p = TPrivilege::prConnect;
      break;
  }
  NextToken();
  return true;
}

// ok turns false only when a list item does not begin with a permission word. Returning false from
// the item then ends the comma list.
TPrivileges TMSSQLParser::ParsePrivileges(std::vector<std::string>* columns, bool& ok,
                                          std::vector<std::string>* notKept) {
  TPrivileges set;
  ok = true;
  ParseCommaList([&] {
    const TParseContext at(this);
    const std::size_t start = TokenStart();
    // The initial value is never used: p is included only when ReadPrivilege succeeds.
    TPrivilege p = TPrivilege::prAll;
    // Both tests are needed. For CONNECT SQL, ReadPrivilege accepts CONNECT but SQL is not a
    // permission end, so the whole phrase goes to the not-kept path.
    if (ReadPrivilege(p) && AtPermissionEnd()) {
      set.Include(p);
    } else {
      // A permission the model has no member for (ALTER, CONTROL, CONNECT
      // SQL, CREATE SCHEMA ...): its words are read, the rest of the
      // statement stands.
      TParseContext::Restore(*this, at);
      if (!IsPermissionWord()) {
        Error("Unknown GRANT statement (" + CurTokenName() + ")");
        ok = false;
        return false;
      }
      // Skips the remaining words of the unknown permission, e.g. ANY USER after ALTER, up to its
      // end.
      while ((scan_.Kind == tk::Ident || scan_.Kind >= kFirstKeywordKind) && !AtPermissionEnd())
        NextToken();
      // The excerpt runs from the permission's first token up to the current token, upper-cased
      // for the note.
      if (notKept) notKept->push_back(UpperAscii(Excerpt(start, TokenStart())));
    }
    // Each column list replaces the one before. GRANT SELECT (a), UPDATE (b) ON t therefore ends
    // with columns b only.
    if (scan_.Kind == tk::LParen && columns) {
      // Columns of the privilege: GRANT SELECT (a, b) ON t.
      columns->clear();
      NextToken();
      ParseNameList(*columns);
      ExpectAndNext(tk::RParen);
    }
    return true;
  });
  return set;
}

void TMSSQLParser::ParseGrant(TGrantVerb verb) {
  NextToken();  // GRANT, DENY or REVOKE
  const bool deny = verb == TGrantVerb::Deny, revoke = verb == TGrantVerb::Revoke;
  // g is a template filled while parsing; one copy per grantee is made at the end.
  auto g = std::make_unique<TGntData>(Objs());
  g->Deny = deny;
  // A REVOKE is recorded as a drop of the grant, GRANT and DENY as a create.
  SetStatement(TDbObject::dboGrant, {}, revoke ? kActionDrop : kActionCreate);
  // REVOKE GRANT OPTION FOR: the right to pass the privilege on goes.
  bool optionOnly = false;
  // optionOnly is passed to RevokeGrant later, so only the grant option is withdrawn, not the
  // privilege.
  if (revoke && scan_.Kind == msk::Grant) {
    NextToken();
    if (scan_.Kind == msk::Option) NextToken();
    if (scan_.Kind == msk::For) NextToken();
    optionOnly = true;
  }
  // A role membership as our own script writes it: GRANT role TO user
  // (REVOKE role FROM user).
  const bool roleGrant = [&] {
    // DENY never means a role membership. A keyword such as SELECT is not tk::Ident, so it goes
    // down the privilege path.
    if (deny || scan_.Kind != tk::Ident) return false;
    // GRANT SHOWPLAN TO u grants a permission, unless a role has the name.
    if (IsPermissionWord() && !(Objs() && Objs()->FindRole(FoldName(IdentText())))) return false;
    // One-token lookahead, then restore. GRANT reader TO bob is a role grant; GRANT reader ON t is
    // not.
    TParseContext saved(this);
    NextToken();
    const bool to = scan_.Kind == (revoke ? msk::From : msk::To);
    TParseContext::Restore(*this, saved);
    return to;
  }();
  if (roleGrant) {
    // For a role grant the role goes into ObjectName and the grantees become its members.
    g->ObjectName = FoldName(IdentText());
    g->ObjectKind = TDbObject::dboRole;
    g->GrantKind = TCmpObjType::coRoleGrant;
    NextToken();
  } else {
    bool ok;
    // The start of the privilege list is kept so that the note below points there rather than at
    // the current token.
    const std::int32_t line = tokenLine_, column = tokenColumn_;
    std::vector<std::string> notKept;
    g->Privileges = ParsePrivileges(&g->Columns, ok, &notKept);
    // A rejected privilege list adds nothing; the rest of the statement is skipped.
    if (!ok) {
      SkipStatementRest();
      return;
    }
    if (!notKept.empty()) {
      // The scoped values put the token position back to the list start only for this note and
      // restore it when the block ends.
      TScopedValue<std::int32_t> atLine(tokenLine_, line), atColumn(tokenColumn_, column);
      NoteMsg(std::string(notKept.size() == 1 ? "Privilege" : "Privileges") +
              " not kept: " + JoinLines(notKept, ", "));
    }
    if (scan_.Kind == msk::On) {
      NextToken();
      // OBJECT::name, SCHEMA::name and the other classes.
      const std::string classWord = ReadSecurableClass();
      // ParseObjectName leaves the name in NameObject and NameOwner, and whether a schema was
      // written in ownerWritten_.
      ParseObjectName(TDbObject::dboTable, /*defaultOwner=*/false);
      g->ObjectName = NameObject;
      g->GrantKind = TCmpObjType::coObjGrant;
      if (classWord.empty() || classWord == "OBJECT") {
        const bool written = ownerWritten_;
        // Inside CREATE SCHEMA a bare name is the new schema's.
        const std::string owner = written                        ? NameOwner
                                  : schemaElementsOwner_.empty() ? std::string("DBO")
                                                                 : schemaElementsOwner_;
        // An unwritten schema defaults to DBO. GRANT SELECT ON t TO u first tries DBO.t, then a t
        // in any schema.
        TDbObj* obj = FindGrantObject(owner, NameObject, written);
        // Second try with the bare name as the whole key, before the any-schema search.
        if (!obj && !written) obj = FindGrantObject({}, NameObject, false);
        if (obj) {
          g->ObjectKind = obj->GetObjType();
          g->SetParentName(obj->GetParentName());
        } else {
          // An object not in the model keeps the default ObjectKind and takes the parsed owner as
          // its parent.
          g->SetParentName(NameOwner);
        }
      } else {
        // The class decides what the name means: a schema, a type ...
        g->SecurableClass = classWord;
        g->SetParentName(NameOwner);
        // Only SCHEMA sets an object kind; other classes are known just by SecurableClass.
        if (classWord == "SCHEMA") g->ObjectKind = TDbObject::dboSchema;
      }
      // A column list after the object name replaces one given with the privilege.
      if (scan_.Kind == tk::LParen) {
        g->Columns.clear();
        NextToken();
        ParseNameList(g->Columns);
        ExpectAndNext(tk::RParen);
      }
    }
  }
  std::vector<std::string> grantees;
  // REVOKE takes TO as well as FROM.
  if (ExpectAndNext(revoke && scan_.Kind != msk::To ? msk::From : msk::To)) {
    ParseCommaList([&] {
      // PUBLIC is stored under that fixed spelling; other grantees are folded like every other
      // name.
      if (scan_.Kind == msk::Public) grantees.push_back("PUBLIC");
      else if (scan_.Kind == tk::Ident) grantees.push_back(FoldName(IdentText()));
      else {
        Expect(tk::Ident);
        return false;
      }
      NextToken();
      return true;
    });
  }
  // WITH GRANT OPTION is read only for GRANT. For DENY or REVOKE, the WITH stays unread.
  if (scan_.Kind == msk::With && verb == TGrantVerb::Grant) {
    NextToken();
    if (scan_.Kind == msk::Grant) NextToken();
    if (scan_.Kind == msk::Option) NextToken();
    g->GrantOption = 1;
  }
  // CASCADE is read and dropped for DENY and REVOKE.
  if (scan_.Kind == msk::Cascade && verb != TGrantVerb::Grant) NextToken();
  // The database's CONNECT: each user goes into the object name, and the
  // principal of AS (the grantor), when there is one, into the grantee.
  const bool connectOnly = !deny && g->Privileges == TPrivileges{TPrivilege::prConnect} &&
                           g->ObjectName.empty() && g->SecurableClass.empty();
  std::string grantor;
  // The token after AS is consumed whatever it is; it becomes the grantor only when it is an
  // identifier.
  if (scan_.Kind == msk::As) {
    NextToken();
    if (scan_.Kind == tk::Ident) grantor = FoldName(IdentText());
    NextToken();
  }
  TObjs* objs = Objs();
  // Only privileges the model has no place for: nothing to keep.
  if (!objs || (!roleGrant && g->Privileges.Empty())) return;
  for (std::size_t i = 0; i < grantees.size(); ++i) {
    auto one = std::make_unique<TGntData>(objs);
    one->Privileges = g->Privileges;
    one->Deny = g->Deny;
    one->ObjectName = connectOnly ? grantees[i] : g->ObjectName;
    one->ObjectKind = g->ObjectKind;
    one->SecurableClass = g->SecurableClass;
    one->SetParentName(g->GetParentName());
    one->GrantOption = g->GrantOption;
    one->Columns = g->Columns;
    one->GrantKind = g->GrantKind;
    one->Grantee = connectOnly ? grantor : grantees[i];
    // Roles are looked up before users; a grantee found in neither keeps the default GranteeKind.
    if (objs->FindRole(one->Grantee)) one->GranteeKind = TDbObject::dboRole;
    else if (objs->FindUser(one->Grantee)) one->GranteeKind = TDbObject::dboUser;
    if (revoke) {
      if (LogWanted()) DoLog("Revoke: " + one->GetDropSQL());
      // WholeGrantKept comes back when a column revoke leaves a grant on the whole object in
      // place; the user is told.
      if (objs->RevokeGrant(*one, optionOnly) == TObjs::TRevokeResult::WholeGrantKept)
        NoteMsg("REVOKE of columns: the grant on the whole of " + one->ObjectName + " to " +
                one->Grantee + " stays");
      continue;
    }
    if (LogWanted()) DoLog("Grant: " + one->GetCreateSQL());
    objs->AddGrant(one);  // a merged grant is freed with `one`
  }
}

// Restores and returns empty unless "::" follows within three words. For SCHEMA::sales it returns
// "SCHEMA" with the scanner on sales.
std::string TMSSQLParser::ReadSecurableClass() {
  // At most three words: XML SCHEMA COLLECTION, REMOTE SERVICE BINDING.
  TParseContext saved(this);
  std::string words;
  for (int n = 0; n < 3 && (scan_.Kind == tk::Ident || scan_.Kind >= kFirstKeywordKind); ++n) {
    words += (words.empty() ? "" : " ") + UpperAscii(IdentText());
    NextToken();
    if (scan_.Kind == msk::ColonColon) {
      NextToken();
      return words;
    }
  }
  TParseContext::Restore(*this, saved);
  return {};
}

void TMSSQLParser::ParseNameList(std::vector<std::string>& names) {
  // Stops at the first non-identifier and leaves it for the caller; each name is folded.
  ParseCommaList([&] {
    if (scan_.Kind != tk::Ident) return false;
    names.push_back(FoldName(IdentText()));
    NextToken();
    return true;
  });
}

// -------------------------------------------------------- system procedures

std::vector<TMSSQLParser::TArg> TMSSQLParser::ReadArguments(
    const std::vector<std::string>& positional) {
  // next counts every argument, named or not. In "@typename = 'x', 'int'" the second value
  // therefore takes the second positional name, @phystype.
  std::vector<TArg> args;
  std::size_t next = 0;
  const bool parens = scan_.Kind == tk::LParen;
  if (parens) NextToken();
  while (!AtStatementEnd()) {
    TArg a;
    // The PeekChar test keeps a variable followed by '.' out of the @name = value reading.
    if (scan_.Kind == tk::Ident && StartsWith(IdentText(), "@") && PeekChar() != '.') {
      // @name = value, or a variable passed on.
      const std::string name = LowerAscii(IdentText());
      TParseContext saved(this);
      NextToken();
      if (scan_.Kind == tk::Equal) {
        a.Name = name;
        NextToken();
      } else {
        TParseContext::Restore(*this, saved);
      }
    }
    // Values beyond the positional list get an empty name, which no ArgValue lookup in this file
    // asks for.
    if (a.Name.empty()) a.Name = next < positional.size() ? positional[next] : std::string();
    ++next;
    const std::size_t start = TokenStart();
    switch (scan_.Kind) {
      case tk::String:
        a.Value = TokenText();
        NextToken();
        break;
      // NULL leaves Value empty and sets IsNull, which HasArg treats as absent.
      case msk::Null:
        a.IsNull = true;
        NextToken();
        break;
      case tk::Ident:
        a.Value = IdentText();
        NextToken();
        break;
      default:
        // Anything else is read as an expression and kept as its source text. Empty text means
        // nothing readable: an error is reported and the arguments so far are returned, with the
        // closing parenthesis left unread.
        ReadExpression();
        a.Value = TextFrom(start);
        if (a.Value.empty()) {
          Expect(tk::String);
          return args;
        }
        break;
    }
    // An OUTPUT or OUT marker after a value is skipped.
    if (IsPlainWord("OUTPUT") || IsPlainWord("OUT")) NextToken();
    args.push_back(std::move(a));
    if (scan_.Kind != tk::Comma) break;
    NextToken();
  }
  if (parens) ExpectAndNext(tk::RParen);
  return args;
}

namespace {

// First argument with that name wins. A missing argument gives an empty string, the same as an
// empty literal.
std::string ArgValue(const std::vector<TMSSQLParser::TArg>& args, std::string_view name) {
  for (const auto& a : args)
    if (a.Name == name) return a.Value;
  return {};
}

bool HasArg(const std::vector<TMSSQLParser::TArg>& args, std::string_view name) {
  // A NULL argument counts as absent.
  for (const auto& a : args)
    if (a.Name == name && !a.IsNull) return true;
  return false;
}

}  // namespace

void TMSSQLParser::ParseAddType(bool /*parenthesised*/) {
  const auto args = ReadArguments({"@typename", "@phystype", "@nulltype", "@owner"});
  const std::string name = FoldName(ArgValue(args, "@typename"));
  if (name.empty()) {
    Error("Missing: sp_addtype type name");
    return;
  }
  auto d = std::make_unique<TDmnData>(Objs());
  d->SetName(name);
  // Blanks are removed after upper-casing, so "varchar (20)" becomes "VARCHAR(20)".
  d->BaseTypeText = ReplaceAll(UpperLocale(ArgValue(args, "@phystype")), " ", "");
  const std::string nulls = UpperLocale(TrimBlanks(ArgValue(args, "@nulltype")));
  // Any nulltype other than these, an absent one included, leaves the type holder's nullability as
  // it was created.
  if (nulls == "NULL") d->TypeHolder->Nullable = true;
  else if (nulls == "NOT NULL" || nulls == "NONULL") d->TypeHolder->Nullable = false;
  SetStatement(TDbObject::dboDomain, name, kActionCreate);
  DoLog("sp_addtype: " + name);
  // HandOver takes ownership of the new domain.
  HandOver(std::move(d));
}

void TMSSQLParser::ParseBindRule(bool /*parenthesised*/, bool isDefault) {
  const auto args =
      ReadArguments({isDefault ? "@defname" : "@rulename", "@objname", "@futureonly"});
  const std::string what = isDefault ? "default" : "rule";
  const std::vector<std::string> ruleParts =
      SplitQualified(ArgValue(args, isDefault ? "@defname" : "@rulename"));
  const std::vector<std::string> objParts = SplitQualified(ArgValue(args, "@objname"));
  // back() is always valid because SplitQualified returns at least one part.
  const std::string rule = FoldName(ruleParts.back());
  DoLog(objParts.back());
  TObjs* objs = Objs();
  if (!objs) return;
  TDbObj* target = isDefault ? static_cast<TDbObj*>(objs->Defaults.FindObject(rule))
                             : static_cast<TDbObj*>(objs->Rules.FindObject(rule));
  if (!target) {
    Error(std::string(isDefault ? "Default" : "Rule") + " not found: " + rule + ".");
    return;
  }
  const std::string log =
      std::string(isDefault ? "sp_bindefault: " : "sp_bindrule: ") + rule + " to ";
  // Two or more parts name a column, one part names a user type. "dbo.t.c" gives owner dbo, table
  // t, column c; for "t.c" DBO.t is tried, then a t in any schema.
  if (objParts.size() >= 2) {
    // [owner.]table.column
    const std::string column = FoldName(objParts.back());
    const std::string table = FoldName(objParts[objParts.size() - 2]);
    const std::string owner = objParts.size() >= 3 ? FoldName(objParts[objParts.size() - 3]) : "";
    TTblData* t = objs->FindTable(owner.empty() ? "DBO." + table : owner + "." + table);
    if (!t && owner.empty()) t = FindByBareName(objs->Tables, table);
    TFldData* f = t ? t->FindField(column) : nullptr;
    if (!f) {
      Error("Table field: " + table + "." + column + " not found for " + what + ": " + rule + ".");
      return;
    }
    SetStatement(TDbObject::dboField, column, kActionAlter, table);
    DoLog(log + table + "." + column);
    LinkDependency(f, target, {});
    return;
  }
  const std::string name = FoldName(objParts.back());
  TDmnData* d = objs->FindDomain(name);
  // The link is made to the type holder, so a domain without one is reported as not found.
  if (!d || !d->TypeHolder) {
    Error("User data type: " + name + " not found for " + what + ": " + rule + ".");
    return;
  }
  SetStatement(TDbObject::dboDomain, name, kActionAlter);
  DoLog(log + name);
  LinkDependency(d->TypeHolder.get(), target, {});
}

void TMSSQLParser::ParseRename(TDbObj* context) {
  const auto args = ReadArguments({"@objname", "@newname", "@objtype"});
  const std::string newName = ArgValue(args, "@newname");
  SetStatement(TDbObject::dboUnknown, newName, kActionAlter);
  // The statement is recorded either way; only ChangesModel decides whether the rename reaches the
  // model.
  if (ChangesModel(context))
    RenameInModel(SplitQualified(ArgValue(args, "@objname")), newName, ArgValue(args, "@objtype"));
}

void TMSSQLParser::ParseDbOption() {
  // Only checks the form: database name, option string, and optional TRUE/FALSE/string value;
  // nothing is stored.
  if (scan_.Kind == tk::Ident || scan_.Kind == tk::String) NextToken();
  else Error("Must be: <Ident> / <StrVal>");
  if (ExpectAndNext(tk::Comma)) {
    Expect(tk::String);
    NextToken();
  }
  if (scan_.Kind == tk::Comma) {
    NextToken();
    if (scan_.Kind == tk::String || IsPlainWord("TRUE") || IsPlainWord("FALSE")) NextToken();
    else Error("Must be: TRUE / FALSE / <StrVal>");
  }
}

void TMSSQLParser::ParseAddExtendedProperty() {
  const auto args = ReadArguments({"@name", "@value", "@level0type", "@level0name", "@level1type",
                                   "@level1name", "@level2type", "@level2name"});
  // Only MS_Description is kept; every other property name is ignored without a message.
  if (!SameText(ArgValue(args, "@name"), "MS_Description")) return;
  const std::string value = ArgValue(args, "@value");
  auto type = [&](const char* n) { return UpperAscii(TrimBlanks(ArgValue(args, n))); };
  auto name = [&](const char* n) { return FoldName(ArgValue(args, n)); };
  // An absent or NULL level type counts as empty, so the cases below can be chosen by which levels
  // are empty.
  const std::string t0 = HasArg(args, "@level0type") ? type("@level0type") : "";
  const std::string t1 = HasArg(args, "@level1type") ? type("@level1type") : "";
  const std::string t2 = HasArg(args, "@level2type") ? type("@level2type") : "";
  const std::string s = name("@level0name"), n1 = name("@level1name"), n2 = name("@level2name");
  TObjs* objs = Objs();
  if (!objs) return;
  // key is "schema.object", e.g. "DBO.ORDERS" for a table or view in the DBO schema.
  const std::string key = s + "." + n1;
  TDbObj* target = nullptr;
  bool known = true;
  if (t0.empty() && t1.empty() && t2.empty()) {
    NoteMsg("A description of the database has no place in the collection.");
    return;
  }
  if (t0 == "SCHEMA" && t1.empty() && t2.empty()) {
    // The schema is looked up by its formatted name first, then as folded.
    target = objs->FindSchema(FormatName(s));
    if (!target) target = objs->FindSchema(s);
  } else if (t0 == "TRIGGER" && t1.empty() && t2.empty()) {
    // A TRIGGER at level 0 is a database trigger, found by the level-0 name alone.
    target = objs->FindTrigger(s);
  } else if (t0 == "SCHEMA" && t2.empty() && (t1 == "XML SCHEMA COLLECTION" || t1 == "TYPE")) {
    target = objs->FindDomain(key);
    if (!target) target = objs->FindDomain(n1);
  } else if (t0 == "SCHEMA" && (t1 == "PROCEDURE" || t1 == "FUNCTION") && t2.empty()) {
    target = objs->FindProcedure(key);
  } else if (t0 == "SCHEMA" && (t1 == "PROCEDURE" || t1 == "FUNCTION") && t2 == "PARAMETER") {
    if (TPrcData* p = objs->FindProcedure(key)) target = p->FindParam(n2);
  } else if (t0 == "SCHEMA" && t1 == "TABLE" && t2.empty()) {
    target = objs->FindTable(key);
  } else if (t0 == "SCHEMA" && t1 == "VIEW" && t2.empty()) {
    target = objs->FindView(key);
  } else if (t0 == "SCHEMA" && t1 == "TABLE" && t2 == "COLUMN") {
    target = objs->FindField(key, n2);
  } else if (t0 == "SCHEMA" && t1 == "VIEW" && t2 == "COLUMN") {
    target = objs->FindField2(key, n2);
  } else if (t0 == "SCHEMA" && t1 == "TABLE" && t2 == "CONSTRAINT") {
    // A constraint is found by schema and constraint name; the table name in level 1 is not used.
    target = objs->FindConstraint(s + "." + n2);
  } else if (t0 == "SCHEMA" && (t1 == "TABLE" || t1 == "VIEW") && t2 == "INDEX") {
    // An index is tried as schema.table.index first, then as schema.index.
    target = objs->FindIndex(key + "." + n2);
    if (!target) target = objs->FindIndex(s + "." + n2);
  } else if (t0 == "SCHEMA" && t1 == "TABLE" && t2 == "TRIGGER") {
    target = objs->FindTrigger(s + "." + n2);
  } else {
    known = false;
  }
  if (!known) {
    DoWarning("? Unknown MS_Description: [" + t0 + "] [" + t1 + "] [" + t2 + "]");
    return;
  }
  // A known level combination whose object is missing is passed over without a message.
  if (target) target->SetDescription(value);
}

}  // namespace qor
