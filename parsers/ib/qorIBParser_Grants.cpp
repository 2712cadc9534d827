// The InterBase/Firebird GRANT statement in every form isql writes:
// privileges with column lists, ALL [PRIVILEGES], USAGE on sequences and
// exceptions, object kinds on both sides, role memberships, the DDL
// privileges of Firebird 3 (CREATE, ALTER ANY, DROP ANY of a kind), WITH
// GRANT or ADMIN OPTION and GRANTED BY; REVOKE of the same forms takes
// what it names out of the model.
#include "parsers/ib/qorIBParser.h"

#include "base/qorDBOptions.h"
#include "model/qorComp_Rol.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

#include <utility>
#include <vector>

namespace qor {

namespace {

// One privilege and the columns it names.
struct TPrivilegeItem {
  TPrivilege privilege;
  // Empty when the privilege covers the whole object. A privilege with columns gets a grant of its
  // own in AddGrants instead of joining the set of plain privileges.
  std::vector<std::string> columns;
};

}  // namespace

bool TIbParser::ParseDDLKind(TDDLKind& kind) {
  // The kind stays None on every failing path, including CHARACTER without SET.
  kind = TDDLKind::None;
  if (IsKw(ibk::Table)) kind = TDDLKind::Table;
  else if (IsKw(ibk::View)) kind = TDDLKind::View;
  else if (IsKw(ibk::Procedure)) kind = TDDLKind::Procedure;
  else if (IsKw(ibk::Function)) kind = TDDLKind::Function;
  else if (IsWord("PACKAGE")) kind = TDDLKind::Package;
  else if (IsKw(ibk::Generator) || IsWord("SEQUENCE")) kind = TDDLKind::Sequence;
  else if (IsKw(ibk::Domain)) kind = TDDLKind::Domain;
  else if (IsKw(ibk::Exception)) kind = TDDLKind::Exception;
  else if (IsKw(ibk::Role)) kind = TDDLKind::Role;
  else if (IsWord("COLLATION")) kind = TDDLKind::Collation;
  else if (IsKw(ibk::Filter)) kind = TDDLKind::Filter;
  else if (IsKw(ibk::Database)) kind = TDDLKind::Database;
  else if (IsKw(ibk::Character)) {
    // CHARACTER is not a kind by itself, so the token is moved on to check for SET before the
    // common NextToken below.
    NextToken();
    if (!ExpectKw(ibk::Set)) return false;
    kind = TDDLKind::CharacterSet;
  } else {
    Error(
        "Must be: TABLE / VIEW / PROCEDURE / FUNCTION / PACKAGE / SEQUENCE / DOMAIN / "
        "EXCEPTION / ROLE / CHARACTER SET / COLLATION / FILTER / DATABASE");
    return false;
  }
  // This one NextToken serves every branch and leaves current the token after the kind word (after
  // SET for CHARACTER SET).
  NextToken();
  return true;
}

// What a GRANT statement names, read part by part.
struct TIbParser::TGrantParts {
  // Object privileges in the order they were read; ALL adds five at once.
  std::vector<TPrivilegeItem> items;
  // Granted role names. A non-empty list makes the statement a role membership, which has no ON
  // clause.
  std::vector<std::string> roles;
  // DDL privileges: CREATE, ALTER [ANY], DROP [ANY], then the kind.
  TPrivileges ddl;
  // anyWord and bareWord record whether an ALTER or DROP was followed by ANY or not;
  // ParseGrantDDLKind checks them against the kind. Both can be set, as in ALTER ANY, DROP.
  bool all = false, anyWord = false, bareWord = false;
  TDDLKind ddlKind = TDDLKind::None;
  std::string object;
  TDbObject objectKind = TDbObject::dboRole;
  // grantees and grantKinds run in parallel: entry i of each describes the same grantee.
  std::vector<std::pair<std::string, TDbObject>> grantees;
  std::vector<TCmpObjType> grantKinds;
  // 1 after WITH GRANT OPTION or WITH ADMIN OPTION, else 0.
  int option = 0;
  std::string grantor;
  // REVOKE ALL ON ALL: every privilege and role of the grantees.
  bool everything = false;
};

bool TIbParser::ParseGrant() { return ParseGrantStatement(/*revoke=*/false); }

bool TIbParser::ParseRevoke() { return ParseGrantStatement(/*revoke=*/true); }

bool TIbParser::ParseGrantStatement(bool revoke) {
  NextToken();
  // REVOKE GRANT OPTION FOR, ADMIN OPTION FOR: the right to pass on goes.
  bool optionOnly = false;
  // GRANT or ADMIN is only taken as the OPTION FOR prefix right after REVOKE; after GRANT the same
  // word would be read as a role name.
  if (revoke && (IsKw(ibk::Grant) || IsKw(ibk::Admin))) {
    NextToken();
    if (!ExpectKw(ibk::Option)) return false;
    NextToken();
    if (!ExpectKw(ibk::For)) return false;
    NextToken();
    optionOnly = true;
  }
  TGrantParts g;
  if (!ParseGrantPrivileges(g)) return false;
  // A DDL kind follows either DDL privileges or a bare ALL with no ON. For example, GRANT ALL
  // TABLE TO u reads TABLE here, while GRANT ALL ON t reads ON t below.
  if (!g.ddl.Empty() || (g.all && g.roles.empty() && !IsKw(ibk::On))) {
    if (!ParseGrantDDLKind(g)) return false;
  }
  // DDL grants and role grants have no ON clause, so neither calls ParseGrantObject.
  if (g.ddlKind != TDDLKind::None) g.objectKind = TDbObject::dboUnknown;
  else if (g.roles.empty() && !ParseGrantObject(g)) return false;
  // everything is only set by ALL ON ALL, which only REVOKE may use.
  if (g.everything && !revoke) {
    Error("Must be: REVOKE ALL ON ALL");
    return false;
  }
  if (!ExpectKw(revoke ? ibk::From : ibk::To)) return false;
  NextToken();
  if (!ParseGrantees(g) || !ParseGrantOptions(g)) return false;
  AddGrants(g, revoke, optionOnly);
  // For DDL and role grants g.object is empty, so the report names no object.
  NotifyObject(revoke ? kActionDrop : kActionCreate, TDbObject::dboGrant, g.object);
  return true;
}

bool TIbParser::ParseGrantPrivilege(TGrantParts& g, bool& ok) {
  // A privilege word, else the name of a granted role: USAGE is a
  // privilege, never a role named so.
  TPrivilege p{};
  if (IsKw(ibk::Select)) p = TPrivilege::prSelect;
  else if (IsKw(ibk::Insert)) p = TPrivilege::prInsert;
  else if (IsKw(ibk::Update)) p = TPrivilege::prUpdate;
  else if (IsKw(ibk::Delete)) p = TPrivilege::prDelete;
  else if (IsKw(ibk::References)) p = TPrivilege::prReferences;
  else if (IsKw(ibk::Execute)) p = TPrivilege::prExecute;
  else if (IsWord("USAGE")) p = TPrivilege::prUsage;
  else return false;
  NextToken();
  TPrivilegeItem item{p, {}};
  // A column list is optional; without "(" the privilege covers the whole object.
  if (TokenKind() == tk::LParen) {
    NextToken();
    ok = ParseCommaList([&] {
      std::string c;
      if (!ReadName(c)) return false;
      item.columns.push_back(c);
      NextToken();
      return true;
    });
    if (!ok || !ExpectAndNext(tk::RParen)) {
      ok = false;
      // Returning true with ok false tells ParseGrantPrivileges that a privilege word was
      // consumed. It then returns ok without trying the DDL or role branches.
      return true;
    }
  }
  g.items.push_back(std::move(item));
  return true;
}

bool TIbParser::ParseGrantPrivileges(TGrantParts& g) {
  return ParseCommaList([&] {
    bool ok = true;
    if (IsKw(ibk::All)) {
      g.all = true;
      NextToken();
      if (IsKw(ibk::Privileges)) NextToken();
      // ALL expands to five object privileges, not EXECUTE or USAGE. ParseGrantDDLKind clears them
      // again when ALL turns out to be DDL.
      for (TPrivilege q : {TPrivilege::prInsert, TPrivilege::prUpdate, TPrivilege::prDelete,
                           TPrivilege::prSelect, TPrivilege::prReferences})
        g.items.push_back({q, {}});
    } else if (ParseGrantPrivilege(g, ok)) {
      return ok;
    } else if (g.items.empty() && g.roles.empty() &&
               (IsKw(ibk::Create) || IsKw(ibk::Alter) || IsKw(ibk::Drop))) {
      g.ddl.Include(IsKw(ibk::Create)  ? TPrivilege::prDDLCreate
                    : IsKw(ibk::Alter) ? TPrivilege::prDDLAlter
                                       : TPrivilege::prDDLDrop);
      // This is taken before NextToken, since IsKw always tests the current token.
      const bool create = IsKw(ibk::Create);
      NextToken();
      // CREATE takes no ANY. For ALTER and DROP the flags record which form was written.
      if (!create && IsKw(ibk::Any)) {
        g.anyWord = true;
        NextToken();
      } else if (!create) {
        g.bareWord = true;
      }
    } else if (g.items.empty() && g.ddl.Empty() && TokenKind() == tk::Ident) {
      g.roles.push_back(IdentText());
      NextToken();
    } else {
      Error("Must be: SELECT / INSERT / UPDATE / DELETE / REFERENCES / EXECUTE / USAGE / ALL");
      return false;
    }
    return true;
  });
}

bool TIbParser::ParseGrantDDLKind(TGrantParts& g) {
  // Reached with both only when object privileges or ALL came after DDL privileges, as in CREATE,
  // SELECT.
  if (!g.ddl.Empty() && (!g.items.empty() || g.all)) {
    Error("Must be: DDL privileges alone");
    return false;
  }
  if (!ParseDDLKind(g.ddlKind)) return false;
  const bool database = g.ddlKind == TDDLKind::Database;
  // The database is altered and dropped as itself, other kinds ANY.
  if ((database && g.anyWord) || (!database && g.bareWord)) {
    Error(database ? "Must be: ALTER / DROP DATABASE" : "Must be: ALTER ANY / DROP ANY");
    return false;
  }
  // At this point ALL came without DDL words (checked at the top). It becomes ALTER and DROP, plus
  // CREATE for every kind but the database, and the five object privileges are dropped.
  if (g.all) {
    g.ddl = {TPrivilege::prDDLAlter, TPrivilege::prDDLDrop};
    if (!database) g.ddl.Include(TPrivilege::prDDLCreate);
    g.items.clear();
  }
  if (database && g.ddl.Contains(TPrivilege::prDDLCreate)) {
    // Kept by the server's security database, not by this database.
    Note("CREATE DATABASE is not kept with the database's grants");
    // After this, GRANT CREATE DATABASE leaves an empty set, and AddGrants then adds no grant for
    // it.
    g.ddl.Exclude(TPrivilege::prDDLCreate);
  }
  return true;
}

bool TIbParser::ParseGrantObject(TGrantParts& g) {
  if (!ExpectKw(ibk::On)) return false;
  NextToken();
  // ALL ON ALL is only recognised after a leading ALL; otherwise a second ALL would be read as a
  // name.
  if (g.all && IsKw(ibk::All)) {
    g.everything = true;
    g.objectKind = TDbObject::dboUnknown;
    NextToken();
    return true;
  }
  TDbObject kind = TDbObject::dboUnknown;
  if (IsKw(ibk::Table)) kind = TDbObject::dboTable;
  else if (IsKw(ibk::View)) kind = TDbObject::dboView;
  else if (IsKw(ibk::Procedure)) kind = TDbObject::dboProcedure;
  else if (IsKw(ibk::Function)) kind = TDbObject::dboFunction;
  else if (IsKw(ibk::Trigger)) kind = TDbObject::dboTrigger;
  else if (IsWord("PACKAGE")) kind = TDbObject::dboPackage;
  else if (IsWord("SEQUENCE") || IsKw(ibk::Generator)) kind = TDbObject::dboGenerator;
  else if (IsKw(ibk::Exception)) kind = TDbObject::dboException;
  g.objectKind = kind;
  // The kind word is optional and is only consumed when one was matched.
  if (kind != TDbObject::dboUnknown) NextToken();
  if (!ReadName(g.object)) return false;
  NextToken();
  // Without a kind word the object is a view only when the collection holds a view of that name
  // and no table. Without a collection it is always a table.
  if (kind == TDbObject::dboUnknown) {
    // Without a kind word: a table, else a view; system tables are tables.
    const TObjs* objs = Objs();
    g.objectKind = TDbObject::dboTable;
    if (objs && !objs->FindTable(g.object) && objs->FindView(g.object))
      g.objectKind = TDbObject::dboView;
  }
  return true;
}

bool TIbParser::ParseGrantees(TGrantParts& g) {
  // Several grantees may follow, each with its kind word.
  return ParseCommaList([&] {
    TDbObject kind = TDbObject::dboUnknown;
    TCmpObjType grantKind = TCmpObjType::coGrant;
    if (IsKw(ibk::User)) {
      kind = TDbObject::dboUser;
      grantKind = TCmpObjType::coUserGrant;
    } else if (IsKw(ibk::Role)) {
      kind = TDbObject::dboRole;
      grantKind = TCmpObjType::coRoleGrant;
    } else if (IsKw(ibk::Procedure)) kind = TDbObject::dboProcedure;
    else if (IsKw(ibk::Function)) kind = TDbObject::dboFunction;
    else if (IsKw(ibk::Trigger)) kind = TDbObject::dboTrigger;
    else if (IsKw(ibk::View)) kind = TDbObject::dboView;
    else if (IsWord("PACKAGE")) kind = TDbObject::dboPackage;
    // Object grantees (procedure, function, trigger, view, package) share coObjGrant. Without a
    // kind word the grant kind stays coGrant.
    if (kind != TDbObject::dboUnknown && kind != TDbObject::dboUser && kind != TDbObject::dboRole)
      grantKind = TCmpObjType::coObjGrant;
    if (kind != TDbObject::dboUnknown) NextToken();
    std::string grantee;
    if (!ReadName(grantee)) return false;
    NextToken();
    const TObjs* objs = Objs();
    if (kind == TDbObject::dboUnknown)
      kind = objs && objs->FindRole(grantee) ? TDbObject::dboRole : TDbObject::dboUser;
    g.grantees.emplace_back(grantee, kind);
    g.grantKinds.push_back(grantKind);
    return true;
  });
}

bool TIbParser::ParseGrantOptions(TGrantParts& g) {
  // The loop runs until a token is neither WITH nor GRANTED/AS. Clauses may repeat, and a later
  // grantor overwrites an earlier one.
  for (;;) {
    if (IsKw(ibk::With)) {
      NextToken();
      if (IsKw(ibk::Grant) || IsKw(ibk::Admin)) {
        NextToken();
        if (!ExpectKw(ibk::Option)) return false;
        g.option = 1;
        NextToken();
      } else {
        Error("Must be: with GRANT/ADMIN option");
        return false;
      }
    } else if (IsWord("GRANTED") || IsKw(ibk::As)) {
      if (IsWord("GRANTED")) {
        NextToken();
        if (!ExpectKw(ibk::By)) return false;
      }
      // This passes BY after GRANTED, or AS itself.
      NextToken();
      // A USER or ROLE word before the grantor is skipped and not kept.
      if (IsKw(ibk::User) || IsKw(ibk::Role)) NextToken();
      if (!ReadName(g.grantor)) return false;
      NextToken();
    } else {
      return true;
    }
  }
}

void TIbParser::AddGrants(const TGrantParts& g, bool revoke, bool optionOnly) {
  TObjs* objs = Objs();
  const TIBServerOptions* o = GetServerOptions();
  // Without server options nothing is filtered.
  const bool ignoreIbe = o && o->IBCompareOptions.IgnoreIBEObjects;
  // One grant per grantee and per column list: columns belong to the
  // privileges that name them.
  auto add = [&](const std::string& obj, TDbObject objKind, TPrivileges privs,
                 const std::vector<std::string>& columns, std::size_t i) {
    auto grant = std::make_unique<TGntData>(objs);
    grant->ObjectName = obj;
    grant->ObjectKind = objKind;
    grant->Privileges = privs;
    grant->Columns = columns;
    grant->Grantee = g.grantees[i].first;
    grant->GranteeKind = g.grantees[i].second;
    grant->GrantKind = g.grantKinds[i];
    grant->GrantOption = g.option;
    grant->DDLKind = g.ddlKind;
    grant->Grantor = g.grantor;
    if (revoke) {
      // A revoke builds the same grant only to describe what to remove; it is logged as drop SQL
      // and never added.
      DoLog("Revoke: " + grant->GetDropSQL());
      if (objs && objs->RevokeGrant(*grant, optionOnly) == TObjs::TRevokeResult::WholeGrantKept)
        Note("REVOKE of columns: the grant on the whole of " + obj + " to " + grant->Grantee +
             " stays");
      return;
    }
    DoLog("Grant: " + grant->GetCreateSQL());
    // The test is case-insensitive on the object's first four characters and only applies to
    // additions; the grant has already been logged.
    if (ignoreIbe && UpperAscii(obj.substr(0, 4)) == "IBE$") return;
    if (objs) objs->AddGrant(grant);
  };
  for (std::size_t i = 0; i < g.grantees.size(); ++i) {
    // Under ALL ON ALL each grantee loses every privilege and role; nothing else is built.
    if (g.everything) {
      DoLog("Revoke: ALL ON ALL FROM " + g.grantees[i].first);
      if (objs) objs->RevokeAllFrom(g.grantees[i].first);
      continue;
    }
    if (g.ddlKind != TDDLKind::None) {
      // A DDL grant carries the kind in DDLKind and no object name.
      if (!g.ddl.Empty()) add({}, TDbObject::dboUnknown, g.ddl, {}, i);
      continue;
    }
    for (const std::string& role : g.roles) add(role, TDbObject::dboRole, {}, {}, i);
    // Example: GRANT SELECT, UPDATE(a,b), INSERT ON T TO U, R gives each grantee one grant of
    // SELECT and INSERT, and one grant of UPDATE on columns a and b. That makes four grants in
    // all.
    TPrivileges plain;
    for (const TPrivilegeItem& it : g.items)
      if (it.columns.empty()) plain.Include(it.privilege);
    if (!plain.Empty()) add(g.object, g.objectKind, plain, {}, i);
    for (const TPrivilegeItem& it : g.items)
      if (!it.columns.empty())
        add(g.object, g.objectKind, TPrivileges{it.privilege}, it.columns, i);
  }
}

}  // namespace qor
