// What a script's later statements do to the objects it made before: DROP
// removes an object with what belongs to it, CREATE OR ALTER and ALTER put
// a new definition in place of the old one, sp_rename renames. A script read
// top to bottom leaves the model in the state the script leaves the
// database in. Only the script's own statements change the model: a DROP
// or CREATE inside a body runs when the body runs, and a stored text read
// again (after a script, or by the extractor) changes nothing.
#include "parsers/mssql/qorMSSQLParser.h"

#include "model/qorClasses.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Def.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Gnr.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Rol.h"
#include "model/qorComp_Rul.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

#include <vector>

namespace qor {

bool TMSSQLParser::ChangesModel(const TDbObj* context) const {
  return !context && !CurrentObject && Objs() != nullptr;
}

bool TMSSQLParser::SameName(std::string_view a, std::string_view b) const {
  return CaseSensitive() ? a == b : SameText(a, b);
}

TDbObj* TMSSQLParser::FindStored(TDbObject kind, const std::string& key) const {
  TObjs* objs = Objs();
  if (!objs) return nullptr;
  switch (kind) {
    case TDbObject::dboTable: return objs->Tables.FindObject(key);
    case TDbObject::dboView: return objs->Views.FindObject(key);
    case TDbObject::dboProcedure: return objs->Procedures.FindObject(key);
    case TDbObject::dboTrigger: return objs->Triggers.FindObject(key);
    case TDbObject::dboIndex: return objs->Indices.FindObject(key);
    case TDbObject::dboConstraint: return objs->Constraints.FindObject(key);
    case TDbObject::dboDomain: return objs->Domains.FindObject(key);
    case TDbObject::dboGenerator: return objs->Generators.FindObject(key);
    case TDbObject::dboSchema: return objs->Schemas.FindObject(key);
    case TDbObject::dboRule: return objs->Rules.FindObject(key);
    case TDbObject::dboDefault: return objs->Defaults.FindObject(key);
    default: return nullptr;
  }
}

bool TMSSQLParser::AlreadyDefined(TDbObj& obj, bool replaces) {
  if (!ChangesModel(nullptr) || obj.GetName().empty()) return false;
  TDbObj* old = FindStored(obj.GetKind(), obj.GetKeyName());
  if (!old || old == &obj) return false;
  if (replaces) {
    // ALTER keeps what the server keeps with the object: its description
    // and the permissions on it.
    if (obj.GetDescription().empty() && !old->GetDescription().empty())
      obj.SetDescription(old->GetDescription());
    DropObject(old, /*withGrants=*/false);
    return false;
  }
  const char* word = obj.KindWord(TKindWordUse::kwFileName);
  NoteMsg(std::string(word ? word : "object") + " " + obj.GetKeyName() +
          " is defined already: the server refuses a second CREATE, the first stays");
  return true;
}

void TMSSQLParser::ForgetBodyStart(const TDbObj* obj) {
  // A text sp_executesql reads may drop what the script around it made.
  for (TMSSQLParser* p = this; p; p = p->OwnerParser) p->bodyStarts_.erase(obj);
}

void TMSSQLParser::DropObject(TDbObj* obj, bool withGrants) {
  TObjs* objs = Objs();
  if (!objs || !obj) return;
  const TDbObject kind = obj->GetKind();
  const std::string key = obj->GetKeyName();
  const std::string name = obj->GetName();
  const std::string schema = obj->GetParentName();
  const bool table = kind == TDbObject::dboTable || kind == TDbObject::dboView;
  // What belongs to a table or view goes with it; a view's indices go when
  // it is altered too.
  if (table && withGrants) {
    for (int i = objs->Constraints.Count() - 1; i >= 0; --i)
      if (const TCtrData* c = objs->Constraints.Object(i);
          c && SameName(c->GetTableName(), name) && SameName(c->GetParentName(), schema))
        objs->DropStored(TDbObject::dboConstraint, objs->Constraints.Name(i));
    for (int i = objs->Triggers.Count() - 1; i >= 0; --i)
      if (TTrgData* t = objs->Triggers.Object(i);
          t && SameName(t->GetTableName(), name) && SameName(t->GetParentName(), schema)) {
        ForgetBodyStart(t);
        objs->DropStored(TDbObject::dboTrigger, objs->Triggers.Name(i));
      }
  }
  if (table) {
    for (int i = objs->Indices.Count() - 1; i >= 0; --i)
      if (const TIdxData* x = objs->Indices.Object(i);
          x && SameName(x->TableName, name) && SameName(x->GetParentName(), schema))
        objs->DropStored(TDbObject::dboIndex, objs->Indices.Name(i));
  }
  // So do the permissions on it, unless it is altered.
  if (withGrants && (table || kind == TDbObject::dboProcedure)) {
    for (int i = objs->Grants.Count() - 1; i >= 0; --i)
      if (const TGntData* g = objs->Grants.Object(i);
          g && SameName(g->ObjectName, name) && SameName(g->GetParentName(), schema) &&
          (g->ObjectKind == kind || g->ObjectKind == TDbObject::dboUnknown))
        objs->DropStored(TDbObject::dboGrant, objs->Grants.Name(i));
  }
  ForgetBodyStart(obj);
  objs->DropStored(kind, key);
}

void TMSSQLParser::DropNamed(TDbObject kind) {
  if (kind == TDbObject::dboUnknown || kind == TDbObject::dboDatabase) return;
  std::string key;
  if (kind == TDbObject::dboIndex) {
    key = NameOwner + "." + NameObject + "." + NameSubObject;
  } else if (kind == TDbObject::dboRule || kind == TDbObject::dboDefault ||
             kind == TDbObject::dboSchema) {
    key = NameObject;
  } else {
    key = QualifiedName();
  }
  // An object the model does not hold (made by a text the parser does not
  // read, or by another script) leaves nothing to drop.
  if (TDbObj* obj = FindStored(kind, key)) DropObject(obj, /*withGrants=*/true);
}

// ----------------------------------------------------------------- renames

void TMSSQLParser::RenameInModel(const std::vector<std::string>& parts, const std::string& newName,
                                 const std::string& type) {
  TObjs* objs = Objs();
  if (!objs || parts.empty() || newName.empty()) return;
  const std::string to = FoldName(newName);
  const bool cs = CaseSensitive();
  const std::string named = JoinLines(parts, ".");
  // `takenKey`: the key the new name would take.
  std::string takenKey;
  auto report = [&](TCustomObjs::TRenameResult r) {
    if (r == TCustomObjs::TRenameResult::NotFound)
      NoteMsg("sp_rename: no object " + named + " in the model");
    else if (r == TCustomObjs::TRenameResult::NameTaken)
      NoteMsg("sp_rename: " + takenKey + " exists already: not renamed");
  };
  auto renameColumn = [&](const std::string& tableKey, const std::string& column) {
    const auto r = objs->RenameColumn(tableKey, column, to, cs);
    if (r == TCustomObjs::TRenameResult::NameTaken)
      return NoteMsg("sp_rename: column " + to + " exists already in " + tableKey);
    report(r);
  };
  const std::string kind = UpperAscii(TrimBlanks(type));
  // The model holds neither databases nor statistics.
  if (kind == "DATABASE" || kind == "STATISTICS") return;
  // A column or an index is named after its table: [schema.]table.name.
  std::string tableKey;
  if (parts.size() >= 2)
    tableKey = (parts.size() >= 3 ? FoldName(parts[parts.size() - 3]) : std::string("DBO")) + "." +
               FoldName(parts[parts.size() - 2]);
  const std::string last = FoldName(parts.back());
  if (kind == "COLUMN") {
    if (tableKey.empty()) return report(TCustomObjs::TRenameResult::NotFound);
    return renameColumn(tableKey, last);
  }
  if (kind == "INDEX") {
    if (tableKey.empty()) return report(TCustomObjs::TRenameResult::NotFound);
    takenKey = tableKey + "." + to;
    return report(objs->RenameObject(TDbObject::dboIndex, tableKey + "." + last, to, cs));
  }
  const std::string owner = parts.size() >= 2 ? FoldName(parts[parts.size() - 2]) : "DBO";
  const std::string key = owner + "." + last;
  takenKey = owner + "." + to;
  if (kind == "USERDATATYPE") {
    const std::string domainKey = objs->FindDomain(key) ? key : last;
    if (domainKey == last) takenKey = to;
    return report(objs->RenameObject(TDbObject::dboDomain, domainKey, to, cs));
  }
  if (objs->FindTable(key)) return report(objs->RenameTable(key, to, cs));
  // A view or routine keeps its text, which still names the old name, as
  // the server does.
  for (TDbObject k : {TDbObject::dboView, TDbObject::dboProcedure, TDbObject::dboTrigger,
                      TDbObject::dboConstraint})
    if (FindStored(k, key)) return report(objs->RenameObject(k, key, to, cs));
  // Without a type, table.column names a column of that table when no
  // object has that name.
  if (kind.empty() && !tableKey.empty() && objs->FindField(tableKey, last))
    return renameColumn(tableKey, last);
  report(TCustomObjs::TRenameResult::NotFound);
}

}  // namespace qor
