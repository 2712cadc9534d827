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
  auto rekey = [&](auto& list, TDbObj* obj) {
    const int i = list.IndexOfObject(static_cast<decltype(list.Object(0))>(obj));
    if (i >= 0 && list.Rename(i, obj->GetKeyName()) < 0)
      NoteMsg("sp_rename: " + obj->GetKeyName() + " exists already: not renamed");
  };
  auto fail = [&] { NoteMsg("sp_rename: no object " + JoinLines(parts, ".") + " in the model"); };
  const std::string kind = UpperAscii(TrimBlanks(type));
  // The model holds neither databases nor statistics.
  if (kind == "DATABASE" || kind == "STATISTICS") return;
  if (kind == "COLUMN") {
    if (parts.size() < 2) return fail();
    const std::string table = FoldName(parts[parts.size() - 2]);
    const std::string owner = parts.size() >= 3 ? FoldName(parts[parts.size() - 3]) : "DBO";
    TTblData* t = objs->FindTable(owner + "." + table);
    const int i = t ? t->Fields.IndexOf(FoldName(parts.back())) : -1;
    if (i < 0) return fail();
    const std::string from = t->Fields.Name(i);
    if (t->Fields.Rename(i, to) < 0) {
      NoteMsg("sp_rename: column " + to + " exists already in " + t->GetKeyName());
      return;
    }
    t->Fields.Object(t->Fields.IndexOf(to))->SetName(to);
    // The keys and indices of the table name the column by its new name.
    auto renameIn = [&](TFieldList& list) {
      const int j = list.IndexOf(from);
      if (j < 0) return;
      list.Rename(j, to);
      if (TFldData* f = list.Object(list.IndexOf(to))) f->SetName(to);
    };
    // So do the foreign keys that reference it; unnamed constraints are
    // keyed by their text, which names the column.
    std::vector<TDbObj*> unnamed;
    for (int c = 0; c < objs->Constraints.Count(); ++c) {
      TCtrData* ctr = objs->Constraints.Object(c);
      if (!ctr) continue;
      if (SameName(ctr->GetTableName(), t->GetName()) &&
          SameName(ctr->GetParentName(), t->GetParentName()))
        renameIn(ctr->Columns);
      const std::string& refSchema =
          ctr->GetRefSchema().empty() ? ctr->GetParentName() : ctr->GetRefSchema();
      if (SameName(ctr->GetRefTableName(), t->GetName()) && SameName(refSchema, t->GetParentName()))
        renameIn(ctr->RefColumns);
      if (ctr->GetName().empty()) unnamed.push_back(ctr);
    }
    for (TDbObj* ctr : unnamed) rekey(objs->Constraints, ctr);
    for (int x = 0; x < objs->Indices.Count(); ++x) {
      TIdxData* idx = objs->Indices.Object(x);
      if (idx && SameName(idx->TableName, t->GetName()) &&
          SameName(idx->GetParentName(), t->GetParentName())) {
        renameIn(idx->Columns);
        renameIn(idx->IncludeColumns);
      }
    }
    return;
  }
  if (kind == "INDEX") {
    if (parts.size() < 2) return fail();
    const std::string table = FoldName(parts[parts.size() - 2]);
    const std::string owner = parts.size() >= 3 ? FoldName(parts[parts.size() - 3]) : "DBO";
    TIdxData* idx = objs->FindIndex(owner + "." + table + "." + FoldName(parts.back()));
    if (!idx) return fail();
    idx->SetName(to);
    rekey(objs->Indices, idx);
    return;
  }
  const std::string name = FoldName(parts.back());
  const std::string owner = parts.size() >= 2 ? FoldName(parts[parts.size() - 2]) : "DBO";
  const std::string key = owner + "." + name;
  // The permissions on a renamed table, view or routine stay with it.
  auto renameGrants = [&](const std::string& from) {
    for (int g = 0; g < objs->Grants.Count(); ++g) {
      TGntData* gnt = objs->Grants.Object(g);
      if (gnt && SameName(gnt->ObjectName, from) && SameName(gnt->GetParentName(), owner))
        gnt->ObjectName = to;
    }
    objs->RekeyGrants();
  };
  if (kind == "USERDATATYPE") {
    TDmnData* d = objs->FindDomain(key);
    if (!d) d = objs->FindDomain(name);
    if (!d) return fail();
    d->SetName(to);
    rekey(objs->Domains, d);
    return;
  }
  if (TTblData* t = objs->FindTable(key)) {
    const std::string from = t->GetName();
    t->SetName(to);
    rekey(objs->Tables, t);
    for (int c = 0; c < t->Fields.Count(); ++c)
      if (TFldData* f = t->Fields.Object(c)) f->TableName = to;
    // What names the table by its name follows it.
    for (int c = 0; c < objs->Constraints.Count(); ++c) {
      TCtrData* ctr = objs->Constraints.Object(c);
      if (!ctr) continue;
      if (SameName(ctr->GetTableName(), from) && SameName(ctr->GetParentName(), owner))
        ctr->SetTableName(to);
      if (SameName(ctr->GetRefTableName(), from) &&
          SameName(ctr->GetRefSchema().empty() ? ctr->GetParentName() : ctr->GetRefSchema(), owner))
        ctr->SetRefTableName(to);
    }
    // Unnamed constraints are keyed by their text, and indices by their
    // table's name: their keys change. A new key moves its entry in the
    // list, so the entries are gathered first.
    std::vector<TDbObj*> moved;
    for (int c = 0; c < objs->Constraints.Count(); ++c)
      if (TCtrData* ctr = objs->Constraints.Object(c); ctr && ctr->GetName().empty())
        moved.push_back(ctr);
    for (TDbObj* ctr : moved) rekey(objs->Constraints, ctr);
    moved.clear();
    for (int x = 0; x < objs->Indices.Count(); ++x) {
      TIdxData* idx = objs->Indices.Object(x);
      if (idx && SameName(idx->TableName, from) && SameName(idx->GetParentName(), owner)) {
        idx->TableName = to;
        moved.push_back(idx);
      }
    }
    for (TDbObj* idx : moved) rekey(objs->Indices, idx);
    for (int g = 0; g < objs->Triggers.Count(); ++g) {
      TTrgData* trg = objs->Triggers.Object(g);
      if (trg && SameName(trg->GetTableName(), from) && SameName(trg->GetParentName(), owner))
        trg->SetTableName(to);
    }
    renameGrants(from);
    return;
  }
  // A view or routine keeps its text, which still names the old name, as
  // the server does.
  if (TViwData* v = objs->FindView(key)) {
    const std::string from = v->GetName();
    v->SetName(to);
    rekey(objs->Views, v);
    return renameGrants(from);
  }
  if (TPrcData* p = objs->FindProcedure(key)) {
    const std::string from = p->GetName();
    p->SetName(to);
    rekey(objs->Procedures, p);
    return renameGrants(from);
  }
  if (TTrgData* trg = objs->FindTrigger(key)) {
    trg->SetName(to);
    return rekey(objs->Triggers, trg);
  }
  if (TCtrData* ctr = objs->Constraints.FindObject(key)) {
    ctr->SetName(to);
    return rekey(objs->Constraints, ctr);
  }
  fail();
}

}  // namespace qor
