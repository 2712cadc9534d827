// Roles, users, logins and role membership as our own MS SQL script writes
// them: exec sp_addrole, sp_addapprole, sp_grantdbaccess, sp_addlogin and
// sp_addrolemember role, member (sp_droprolemember takes it back). T-SQL
// has no GRANT role TO member.
#include "parsers/mssql/qorMSSQLParser.h"

#include "model/qorComp_Rol.h"
#include "model/qorDBStructure.h"

#include <memory>

namespace qor {

// Reads both arguments by name and records the membership as a role grant of `role` to `member`. A
// drop revokes that grant, and anything else adds it. When there are no objects the statement is
// still set, but nothing is stored.
void TMSSQLParser::ParseAddRoleMember(bool drop) {
  const char* what = drop ? "sp_droprolemember" : "sp_addrolemember";
  const auto args = ReadArguments({"@rolename", "@membername"});
  std::string role, member;
  for (const TArg& a : args) {
    if (a.Name == "@rolename") role = FoldName(a.Value);
    else if (a.Name == "@membername") member = FoldName(a.Value);
  }
  // A missing role or member reports an error and returns before any statement is set.
  if (role.empty() || member.empty()) {
    Error(std::string("Missing: ") + what + " role or member name");
    return;
  }
  SetStatement(TDbObject::dboGrant, {}, drop ? kActionDrop : kActionCreate);
  TObjs* objs = Objs();
  if (!objs) return;
  auto g = std::make_unique<TGntData>(objs);
  g->ObjectName = role;
  g->ObjectKind = TDbObject::dboRole;
  g->GrantKind = TCmpObjType::coRoleGrant;
  g->Grantee = member;
  // A role of that name wins over a user of that name. When neither is found, GranteeKind keeps
  // the value TGntData gives it.
  if (objs->FindRole(member)) g->GranteeKind = TDbObject::dboRole;
  else if (objs->FindUser(member)) g->GranteeKind = TDbObject::dboUser;
  if (drop) {
    if (LogWanted()) DoLog(std::string(what) + ": " + g->GetDropSQL());
    // Only the grant itself is revoked (optionOnly false), and `g` is freed on return.
    objs->RevokeGrant(*g, /*optionOnly=*/false);
    return;
  }
  if (LogWanted()) DoLog("Grant: " + g->GetCreateSQL());
  objs->AddGrant(g);  // a merged grant is freed with `g`
}

namespace {

// The value of the argument `name`, or "".
std::string ArgValue(const std::vector<TMSSQLParser::TArg>& args, std::string_view name) {
  // With duplicate names, the first argument wins.
  for (const TMSSQLParser::TArg& a : args)
    if (a.Name == name) return a.Value;
  return {};
}

}  // namespace

// An empty name reports an error and records nothing. Otherwise the statement is set even when
// Objs() is null, and only then is the role left unstored.
void TMSSQLParser::AddRole(std::unique_ptr<TRolData> role, const char* what) {
  if (role->GetName().empty()) {
    Error(std::string("Missing: ") + what + " name");
    return;
  }
  SetStatement(TDbObject::dboRole, role->GetName(), kActionCreate);
  if (LogWanted()) DoLog(std::string(what) + ": " + role->GetName());
  if (TObjs* objs = Objs()) objs->AddObject(role, /*freeOnFail=*/true);
}

void TMSSQLParser::ParseAddRole(bool appRole) {
  const auto args = ReadArguments({"@rolename", appRole ? "@password" : "@ownername"});
  auto role = std::make_unique<TRolData>(Objs());
  role->SetName(FoldName(ArgValue(args, "@rolename")));
  role->RoleKind = rk::Role;
  // AppRole holds the string "1", not a flag.
  if (appRole) role->AppRole = "1";
  AddRole(std::move(role), appRole ? "sp_addapprole" : "sp_addrole");
}

void TMSSQLParser::ParseGrantDbAccess() {
  const auto args = ReadArguments({"@loginame", "@name_in_db"});
  const std::string login = FoldName(ArgValue(args, "@loginame"));
  std::string name = FoldName(ArgValue(args, "@name_in_db"));
  // Without @name_in_db the user takes the login's name, so sp_grantdbaccess 'bob' gives user bob
  // with login bob.
  if (name.empty()) name = login;
  auto user = std::make_unique<TRolData>(Objs());
  user->SetName(name);
  user->RoleKind = rk::User;
  user->LoginName = login;
  AddRole(std::move(user), "sp_grantdbaccess");
}

void TMSSQLParser::ParseAddLogin() {
  const auto args =
      ReadArguments({"@loginame", "@passwd", "@defdb", "@deflanguage", "@sid", "@encryptopt"});
  auto login = std::make_unique<TRolData>(Objs());
  login->SetName(FoldName(ArgValue(args, "@loginame")));
  login->RoleKind = rk::Login;
  AddRole(std::move(login), "sp_addlogin");
}

}  // namespace qor
