// The object collection and the structure component of unit qorClasses:
// routing of objects to their lists, the accept chain, grant merging, the
// dependency edges and the reports through the linked extractor.
#include "model/qorClasses.h"

#include "base/qorDialectTraits.h"
#include "model/qorComp_Clt.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Def.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Evt.h"
#include "model/qorComp_Exc.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Gnr.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Opr.h"
#include "model/qorComp_Pkg.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Rol.h"
#include "model/qorComp_Rul.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Udf.h"
#include "model/qorComp_Viw.h"
#include "model/qorExtractorHost.h"
#include "model/qorScriptWriter.h"
#include "platform/qorStrings.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace qor {

namespace {

using DB = TDatabaseType;
using SD = TScriptDialect;

// Every object of `root`'s tree below it: columns, parameters, type holders
// and what they own in turn, appended to `out` level by level. `out` is its
// own work list: no vector is made per object.
void CollectSubObjects(TDbObj* root, std::vector<TDbObj*>& out) {
  std::size_t kept = out.size();
  root->GetSubObjects(out);
  for (std::size_t next = kept; next < out.size(); ++next) {
    TDbObj* d = out[next];
    if (!d) continue;
    out[kept++] = d;
    d->GetSubObjects(out);
  }
  out.resize(kept);
}

// The bucket of a grant in the grant index: grantee and object, which
// every grant of one target shares; SameTarget decides the rest.
std::size_t GrantBucket(const TGntData& g) {
  const std::size_t h = std::hash<std::string>{}(g.Grantee);
  return h ^ (std::hash<std::string>{}(g.ObjectName) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// A set of objects by address, in one array probed linearly: a set of
// nodes would allocate one per object and cost several cache misses per
// look-up, which with a hundred thousand objects made freeing the
// collection grow much faster than the objects.
class TObjectSet {
 public:
  explicit TObjectSet(const std::vector<TDbObj*>& objs) {
    while ((std::size_t{1} << bits_) < 2 * objs.size()) ++bits_;
    slots_.assign(std::size_t{1} << bits_, nullptr);
    const std::size_t mask = slots_.size() - 1;
    for (const TDbObj* o : objs) {
      std::size_t i = Slot(o);
      while (slots_[i] && slots_[i] != o) i = (i + 1) & mask;
      slots_[i] = o;
    }
  }
  bool Contains(const TDbObj* o) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Slot(o); slots_[i]; i = (i + 1) & mask)
      if (slots_[i] == o) return true;
    return false;
  }

 private:
  // Fibonacci hashing: the top bits of the address times the golden ratio.
  std::size_t Slot(const TDbObj* o) const {
    const auto a = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(o));
    return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ULL) >> (64 - bits_));
  }
  unsigned bits_ = 4;
  std::vector<const TDbObj*> slots_;
};

}  // namespace

struct TCustomObjs::TGrantIndex {
  struct TMember {
    TGntData* grant;
    std::string key;  // its key in the grants list, which orders the bucket
  };
  std::uint64_t version = 0;  // of the grants list it was made from
  std::unordered_map<std::size_t, std::vector<TMember>> buckets;
};

// Objects by the hash of a name, in one array probed linearly: with a
// hundred thousand names a map of nodes and vectors costs several cache
// misses per look-up where this costs about one. Callers compare the names.
struct TCustomObjs::TNameIndex {
  std::uint64_t version = 0;      // of the list it was made from
  std::uint64_t typeChanges = 0;  // constraint type changes seen (defaults)
  struct TSlot {
    std::size_t hash;
    TDbObj* obj;  // null: empty
  };
  std::vector<TSlot> slots;
  std::size_t count = 0;

  static std::size_t Hash(std::string_view name) { return std::hash<std::string_view>()(name); }
  // Sized once for `n` objects: with no growth, objects of one hash are met
  // in the order they were added.
  explicit TNameIndex(std::size_t n) {
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    slots.assign(size, TSlot{0, nullptr});
  }
  void Add(std::size_t hash, TDbObj* obj) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    while (slots[i].obj) i = (i + 1) & mask;
    slots[i] = {hash, obj};
    ++count;
  }
  template <class F>
  void ForEach(std::size_t hash, F&& f) const {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask; slots[i].obj; i = (i + 1) & mask)
      if (slots[i].hash == hash) f(slots[i].obj);
  }
};

// The primary and unique keys and the indices, by the hash of their table's
// name.
struct TCustomObjs::TInlineKeyIndex {
  TInlineKeyIndex(std::size_t keyCount, std::size_t indexCount)
      : keys(keyCount), indices(indexCount) {}
  TNameIndex keys;
  TNameIndex indices;
};

// ------------------------------------------------------------- TCustomObjs

// The lists are sorted; ScriptLines, declared after them, closes the
// initializer list the rows leave open.
TCustomObjs::TCustomObjs()
    :
#define QOR_OBJ_LIST(list, cls, kind, serverCase) list(/*sorted=*/true),
#include "model/qorObjLists.def"
      ScriptLines() {
  ConnectionOptions.UserName = "SYSDBA";
  ConnectionOptions.Password = "quillbark";
#define QOR_OBJ_LIST(list, cls, kind, serverCase) list.SetCaseSensitive(true);
#include "model/qorObjLists.def"
}

TCustomObjs::~TCustomObjs() { FreeAllObjects(); }

void TCustomObjs::ForEachObject(const std::function<void(TDbObj&)>& fn) {
  auto each = [&fn](auto& list) {
    for (auto& e : list)
      if (e.Value) fn(*e.Value);
  };
#define QOR_OBJ_LIST(list, cls, kind, serverCase) each(list);
#include "model/qorObjLists.def"
}

void TCustomObjs::FreeAllObjects() {
  grantIndex_.reset();
  for (auto& index : nameIndex_) index.reset();
  // Edges between two objects that both go are simply freed; only objects
  // that stay (in another collection, or owned where no list reaches) lose
  // their halves. Taken away one object at a time, an object that
  // thousands use would have its list read once per user.
  std::vector<TDbObj*> all;
  ForEachObject([&all](TDbObj& o) {
    all.push_back(&o);
    CollectSubObjects(&o, all);
  });
  const TObjectSet going(all);
  for (TDbObj* o : all) {
    if (!o->edges_) continue;
    std::vector<TDbObj*> staying;
    for (const TDependList* list : {&o->edges_->dependsOn, &o->edges_->usedBy})
      for (const auto& e : *list)
        if (e.Value && e.Value->Target && !going.Contains(e.Value->Target))
          staying.push_back(e.Value->Target);
    std::sort(staying.begin(), staying.end());
    staying.erase(std::unique(staying.begin(), staying.end()), staying.end());
    for (TDbObj* s : staying) s->DropEdgesTo(o);
    o->edges_.reset();
  }
#define QOR_OBJ_LIST(list, cls, kind, serverCase) list.Clear();
#include "model/qorObjLists.def"
}

void TCustomObjs::Clear() {
  FreeAllObjects();
  ScriptLines.clear();
  IBServerOptions.IBDatabaseOptions.Clear();
  MSSQLServerOptions.MSSQLDatabaseOptions.Clear();
  ASAServerOptions.ASADatabaseOptions.Assign(TASADatabaseOptions{});
  Terminator = ";";
}

void TCustomObjs::StoreSourceSQL() {}

void TCustomObjs::SetServerType(TDatabaseType value) {
  serverType_ = value;
  const bool sensitive = !DialectTraits(value).caseInsensitiveLists;
  // Schemas, operators, operator classes and events keep their rule.
#define QOR_OBJ_LIST(list, cls, kind, serverCase) \
  if (serverCase) list.SetCaseSensitive(sensitive);
#include "model/qorObjLists.def"
}

// ------------------------------------------------------ The per-kind lists

// What the collection does with the list of one object kind, through the
// class that list holds.
struct TCustomObjs::TKindList {
  TDbObject Kind;
  // Stores `obj` under `key`; false, the object left with the caller, when
  // the list refuses it.
  bool (*Store)(TCustomObjs& objs, const std::string& key, TDbObj* obj);
  // Whether the list holds this very object.
  bool (*Holds)(TCustomObjs& objs, TDbObj* obj);
  // Detaches and frees the object stored under `key`, if any.
  void (*Drop)(TCustomObjs& objs, const std::string& key);
  // The object stored under `key`, or none.
  TDbObj* (*Find)(TCustomObjs& objs, const std::string& key);
  // Moves the entry of `obj` under its current key; false when another
  // entry holds that key (then nothing moves).
  bool (*Rekey)(TCustomObjs& objs, TDbObj* obj);
};

namespace {

// GetKind() names the class, so the row found by kind knows the type.
template <class T, TOwnedNameList<T> TCustomObjs::*List>
constexpr TCustomObjs::TKindList KindList(TDbObject kind) {
  return {
      kind,
      [](TCustomObjs& objs, const std::string& key, TDbObj* obj) {
        std::unique_ptr<T> holder(static_cast<T*>(obj));
        if ((objs.*List).Add(key, std::move(holder)) >= 0) return true;
        holder.release();  // refused: the object stays with the caller
        return false;
      },
      [](TCustomObjs& objs, TDbObj* obj) {
        return (objs.*List).IndexOfObject(static_cast<T*>(obj)) >= 0;
      },
      [](TCustomObjs& objs, const std::string& key) {
        TOwnedNameList<T>& list = objs.*List;
        const int i = list.IndexOf(key);
        if (i < 0) return;
        objs.DetachObject(list.Object(i));
        list.Delete(i);
      },
      [](TCustomObjs& objs, const std::string& key) -> TDbObj* {
        return (objs.*List).FindObject(key);
      },
      [](TCustomObjs& objs, TDbObj* obj) {
        TOwnedNameList<T>& list = objs.*List;
        const int i = list.IndexOfObject(static_cast<T*>(obj));
        return i < 0 || list.Rename(i, obj->GetKeyName()) >= 0;
      },
  };
}

using O = TCustomObjs;
using K = TDbObject;
constexpr TCustomObjs::TKindList kKindLists[] = {
#define QOR_OBJ_LIST(list, cls, kind, serverCase) KindList<cls, &O::list>(K::kind),
#include "model/qorObjLists.def"
};

}  // namespace

const TCustomObjs::TKindList* TCustomObjs::ListOfKind(TDbObject kind) {
  for (const TKindList& row : kKindLists)
    if (row.Kind == kind) return &row;
  return nullptr;
}

bool TCustomObjs::StoreInList(TDbObj* obj, const std::string& key, bool& known) {
  const TKindList* list = ListOfKind(obj->GetKind());
  known = list != nullptr;
  if (!list || !list->Store(*this, key, obj)) return false;
  obj->heldBy_ = this;
  return true;
}

bool TCustomObjs::HoldsObject(TDbObj* obj) {
  // The mark is only a hint (an entry may have been taken out since); the
  // list decides.
  if (obj->heldBy_ != this) return false;
  const TKindList* list = ListOfKind(obj->GetKind());
  return list && list->Holds(*this, obj);
}

void TCustomObjs::DropStored(TDbObject kind, const std::string& key) {
  if (const TKindList* list = ListOfKind(kind)) list->Drop(*this, key);
}

void TCustomObjs::DropTable(const std::string& key, const std::string& table) {
  for (int i = Constraints.Count() - 1; i >= 0; --i)
    if (const TCtrData* c = Constraints.Object(i); c && c->GetTableName() == table)
      DropStored(TDbObject::dboConstraint, Constraints.Name(i));
  for (int i = Indices.Count() - 1; i >= 0; --i)
    if (const TIdxData* x = Indices.Object(i); x && x->TableName == table)
      DropStored(TDbObject::dboIndex, Indices.Name(i));
  for (int i = Triggers.Count() - 1; i >= 0; --i)
    if (const TTrgData* t = Triggers.Object(i); t && t->GetTableName() == table)
      DropStored(TDbObject::dboTrigger, Triggers.Name(i));
  DropStored(TDbObject::dboTable, key);
}

namespace {

bool SameKeyPart(std::string_view a, std::string_view b, bool caseSensitive) {
  return caseSensitive ? a == b : SameText(a, b);
}

// The entry of `obj` in `list` under the object's current key. A new key
// moves its entry in a sorted list.
template <class List>
bool RekeyIn(List& list, TDbObj* obj) {
  const int i = list.IndexOfObject(static_cast<decltype(list.Object(0))>(obj));
  return i < 0 || list.Rename(i, obj->GetKeyName()) >= 0;
}

// Column `from` of `list` (a key's, an index's) is named `to`.
void RenameListed(TFieldList& list, const std::string& from, const std::string& to) {
  const int j = list.IndexOf(from);
  if (j < 0) return;
  list.Rename(j, to);
  if (TFldData* f = list.Object(list.IndexOf(to))) f->SetName(to);
}

}  // namespace

TCustomObjs::TRenameResult TCustomObjs::RenameTable(const std::string& key, const std::string& to,
                                                    bool caseSensitive) {
  TTblData* t = Tables.FindObject(key);
  if (!t) return TRenameResult::NotFound;
  const std::string owner = t->GetParentName();
  const std::string newKey = owner.empty() ? to : owner + "." + to;
  if (const int held = Tables.IndexOf(newKey); held >= 0 && Tables.Object(held) != t)
    return TRenameResult::NameTaken;
  auto same = [&](std::string_view a, std::string_view b) {
    return SameKeyPart(a, b, caseSensitive);
  };
  const std::string from = t->GetName();
  t->SetName(to);
  RekeyIn(Tables, t);
  for (int c = 0; c < t->Fields.Count(); ++c)
    if (TFldData* f = t->Fields.Object(c)) f->TableName = to;
  // What names the table by its name follows it.
  for (int c = 0; c < Constraints.Count(); ++c) {
    TCtrData* ctr = Constraints.Object(c);
    if (!ctr) continue;
    if (same(ctr->GetTableName(), from) && same(ctr->GetParentName(), owner)) ctr->SetTableName(to);
    if (same(ctr->GetRefTableName(), from) &&
        same(ctr->GetRefSchema().empty() ? ctr->GetParentName() : ctr->GetRefSchema(), owner))
      ctr->SetRefTableName(to);
  }
  // Unnamed constraints are keyed by their text, and indices by their
  // table's name: their keys change. A new key moves its entry in the list,
  // so the entries are gathered first.
  std::vector<TDbObj*> moved;
  for (int c = 0; c < Constraints.Count(); ++c)
    if (TCtrData* ctr = Constraints.Object(c); ctr && ctr->GetName().empty()) moved.push_back(ctr);
  for (TDbObj* ctr : moved) RekeyIn(Constraints, ctr);
  moved.clear();
  for (int x = 0; x < Indices.Count(); ++x) {
    TIdxData* idx = Indices.Object(x);
    if (idx && same(idx->TableName, from) && same(idx->GetParentName(), owner)) {
      idx->TableName = to;
      moved.push_back(idx);
    }
  }
  for (TDbObj* idx : moved) RekeyIn(Indices, idx);
  for (int g = 0; g < Triggers.Count(); ++g) {
    TTrgData* trg = Triggers.Object(g);
    if (trg && same(trg->GetTableName(), from) && same(trg->GetParentName(), owner))
      trg->SetTableName(to);
  }
  RenameGrantsOn(from, owner, to, caseSensitive);
  return TRenameResult::Renamed;
}

TCustomObjs::TRenameResult TCustomObjs::RenameColumn(const std::string& tableKey,
                                                     const std::string& column,
                                                     const std::string& to, bool caseSensitive) {
  TTblData* t = Tables.FindObject(tableKey);
  const int i = t ? t->Fields.IndexOf(column) : -1;
  if (i < 0) return TRenameResult::NotFound;
  const std::string from = t->Fields.Name(i);
  // The column list keeps the table's order, unsorted: it takes a name
  // twice unless asked first.
  if (const int held = t->Fields.IndexOf(to); held >= 0 && held != i)
    return TRenameResult::NameTaken;
  if (t->Fields.Rename(i, to) < 0) return TRenameResult::NameTaken;
  t->Fields.Object(t->Fields.IndexOf(to))->SetName(to);
  auto same = [&](std::string_view a, std::string_view b) {
    return SameKeyPart(a, b, caseSensitive);
  };
  // The keys and indices of the table name the column by its new name, so
  // do the foreign keys that reference it; unnamed constraints are keyed
  // by their text, which names the column.
  std::vector<TDbObj*> unnamed;
  for (int c = 0; c < Constraints.Count(); ++c) {
    TCtrData* ctr = Constraints.Object(c);
    if (!ctr) continue;
    if (same(ctr->GetTableName(), t->GetName()) && same(ctr->GetParentName(), t->GetParentName()))
      RenameListed(ctr->Columns, from, to);
    const std::string& refSchema =
        ctr->GetRefSchema().empty() ? ctr->GetParentName() : ctr->GetRefSchema();
    if (same(ctr->GetRefTableName(), t->GetName()) && same(refSchema, t->GetParentName()))
      RenameListed(ctr->RefColumns, from, to);
    if (ctr->GetName().empty()) unnamed.push_back(ctr);
  }
  for (TDbObj* ctr : unnamed) RekeyIn(Constraints, ctr);
  for (int x = 0; x < Indices.Count(); ++x) {
    TIdxData* idx = Indices.Object(x);
    if (idx && same(idx->TableName, t->GetName()) &&
        same(idx->GetParentName(), t->GetParentName())) {
      RenameListed(idx->Columns, from, to);
      RenameListed(idx->IncludeColumns, from, to);
    }
  }
  return TRenameResult::Renamed;
}

TCustomObjs::TRenameResult TCustomObjs::RenameObject(TDbObject kind, const std::string& key,
                                                     const std::string& to, bool caseSensitive) {
  const TKindList* list = ListOfKind(kind);
  TDbObj* obj = list ? list->Find(*this, key) : nullptr;
  if (!obj) return TRenameResult::NotFound;
  const std::string from = obj->GetName();
  obj->SetName(to);
  const std::string newKey = obj->GetKeyName();
  if (TDbObj* held = list->Find(*this, newKey); held && held != obj) {
    obj->SetName(from);
    return TRenameResult::NameTaken;
  }
  list->Rekey(*this, obj);
  // The permissions on a renamed view or routine stay with it.
  if (kind == TDbObject::dboView || kind == TDbObject::dboProcedure)
    RenameGrantsOn(from, obj->GetParentName(), to, caseSensitive);
  return TRenameResult::Renamed;
}

void TCustomObjs::RenameGrantsOn(const std::string& from, const std::string& owner,
                                 const std::string& to, bool caseSensitive) {
  for (int g = 0; g < Grants.Count(); ++g) {
    TGntData* gnt = Grants.Object(g);
    if (gnt && SameKeyPart(gnt->ObjectName, from, caseSensitive) &&
        SameKeyPart(gnt->GetParentName(), owner, caseSensitive))
      gnt->ObjectName = to;
  }
  RekeyGrants();
}

bool TCustomObjs::AcceptObj(TDbObj* obj) {
  if (!obj) return false;
  bool accept = true;
  if (TExtractorHost* host = GetExtractor())
    accept = host->AcceptObjName(obj->GetName(), obj->ObjType);
  if (AcceptCallback) AcceptCallback(this, obj, accept);
  return accept;
}

bool TCustomObjs::AddObject(TDbObj* obj, bool freeOnFail) {
  if (!obj) return false;
  // Offering an object a second time (a re-parse of a stored text does)
  // must not free what the list owns.
  if (HoldsObject(obj)) return true;
  bool ok = AcceptObj(obj);
  if (ok && DialectTraits(serverType_).ibOptions &&
      IBServerOptions.IBCompareOptions.IgnoreIBEObjects && StartsWith(obj->GetName(), "IBE$"))
    ok = false;
  if (ok) {
    const std::string key = obj->GetKeyName();
    bool known = false;
    ok = StoreInList(obj, key, known);
    if (!known) Error(std::string("Unknown DbObject to add (") + obj->ClassName() + ")");
    if (!ok && known) ok = StoreRoutineApart(obj, key);
  }
  if (ok) return true;
  if (freeOnFail) {
    DetachObject(obj);
    delete obj;
  }
  return false;
}

// Firebird 3 keeps procedures and functions apart: one of each may share a
// name. The function then takes the key MySQL gives every function, and the
// procedure keeps the bare name.
bool TCustomObjs::StoreRoutineApart(TDbObj* obj, const std::string& key) {
  auto* routine = dynamic_cast<TPrcData*>(obj);
  if (!routine || !DialectTraits(serverType_).functionsApartOnClash) return false;
  const int i = Procedures.IndexOf(key);
  TPrcData* held = i >= 0 ? Procedures.Object(i) : nullptr;
  if (!held || held->IsFunction == routine->IsFunction) return false;
  TPrcData* function = routine->IsFunction ? routine : held;
  function->KeyedApart = true;
  if (function == held && Procedures.Rename(i, held->GetKeyName()) < 0) {
    held->KeyedApart = false;
    return false;
  }
  bool known = false;
  if (StoreInList(obj, obj->GetKeyName(), known)) return true;
  routine->KeyedApart = false;
  return false;
}

void TCustomObjs::IndexGrants() {
  grantIndex_ = std::make_unique<TGrantIndex>();
  for (auto& entry : Grants)
    if (TGntData* g = entry.Value.get())
      grantIndex_->buckets[GrantBucket(*g)].push_back({g, entry.Name});
  grantIndex_->version = Grants.Version();
}

TGntData* TCustomObjs::AddGrant(std::unique_ptr<TGntData>& grant) {
  if (!grant) return nullptr;
  // Only the grants of the new one's bucket can match, and they are tried
  // in list order. Any change of the list made elsewhere since the index
  // was made remakes it.
  if (!grantIndex_ || grantIndex_->version != Grants.Version()) IndexGrants();
  std::vector<TGrantIndex::TMember>& bucket = grantIndex_->buckets[GrantBucket(*grant)];
  for (const TGrantIndex::TMember& member : bucket) {
    TGntData* e = member.grant;
    if (!e->SameTarget(*grant)) continue;
    if (e->Columns.empty() && grant->Columns.empty()) {
      e->Privileges |= grant->Privileges;
      return nullptr;
    }
    if (e->Privileges == grant->Privileges && !e->Columns.empty() && !grant->Columns.empty()) {
      for (const std::string& c : grant->Columns)
        if (std::find(e->Columns.begin(), e->Columns.end(), c) == e->Columns.end())
          e->Columns.push_back(c);
      return nullptr;
    }
  }
  TGntData* raw = grant.get();
  std::string key = raw->GetKeyName();
  // A key already present is the same statement: the grant adds nothing
  // and goes back to the caller like a merged one, instead of being
  // reported as stored while the list refused it.
  if (Grants.Add(key, std::move(grant)) < 0) return nullptr;
  raw->heldBy_ = this;
  auto at = bucket.end();
  if (Grants.Sorted())
    at = std::partition_point(bucket.begin(), bucket.end(), [this, &key](const auto& m) {
      return Grants.Compare(m.key, key) < 0;
    });
  bucket.insert(at, {raw, std::move(key)});
  grantIndex_->version = Grants.Version();
  return raw;
}

void TCustomObjs::RekeyGrants() {
  Grants.SetSorted(false);
  for (int i = 0; i < Grants.Count(); ++i)
    if (TGntData* g = Grants.Object(i)) Grants.Rename(i, g->GetKeyName());
  Grants.SetSorted(true);
}

namespace {

// What a grant of ALL gives on an object of `kind`, so that a REVOKE of
// one privilege leaves the others; none where the kind is not known.
TPrivileges AllPrivilegesOn(TDbObject kind) {
  using P = TPrivilege;
  switch (kind) {
    case TDbObject::dboTable:
    case TDbObject::dboView:
      return {P::prSelect, P::prInsert, P::prUpdate, P::prDelete, P::prReferences};
    case TDbObject::dboProcedure: return {P::prExecute};
    default: return {};
  }
}

// A role membership: the role is the grant's object.
bool IsMembership(const TGntData& g) { return g.ObjectKind == TDbObject::dboRole; }

// Whether the REVOKE `r` speaks of grant `g`: its grantee, its object (or
// role), the same kind of privilege.
bool RevokeMeets(const TGntData& g, const TGntData& r) {
  if (IsMembership(g) != IsMembership(r)) return false;
  if (g.ObjectKind != r.ObjectKind && g.ObjectKind != TDbObject::dboUnknown &&
      r.ObjectKind != TDbObject::dboUnknown)
    return false;
  return g.Grantee == r.Grantee && g.ObjectName == r.ObjectName &&
         g.SecurableClass == r.SecurableClass && g.GetParentName() == r.GetParentName() &&
         g.DDLKind == r.DDLKind && g.StatementText.empty();
}

}  // namespace

TCustomObjs::TRevokeResult TCustomObjs::RevokeGrant(const TGntData& revoke, bool optionOnly) {
  // The grants met are taken out of the list, changed, and put back
  // through AddGrant, which merges what has become equal.
  std::vector<std::unique_ptr<TGntData>> changed;
  bool any = false, wholeKept = false;
  for (int i = Grants.Count() - 1; i >= 0; --i) {
    TGntData* g = Grants.Object(i);
    if (!g || !RevokeMeets(*g, revoke)) continue;
    // GRANT OPTION FOR takes nothing a deny holds.
    if (optionOnly && g->Deny) continue;
    if (IsMembership(*g)) {
      any = true;
      DetachObject(g);
      if (optionOnly && g->GrantOption) {
        g->GrantOption = 0;
        changed.push_back(Grants.Extract(i));
      } else {
        Grants.Delete(i);
      }
      continue;
    }
    const bool whole = !revoke.Columns.empty() && g->Columns.empty();
    // ALL of a kind not known cannot be told apart: a revoke of any of it
    // takes it whole, rather than leave more than the script does.
    const TPrivileges all{TPrivilege::prAll};
    TPrivileges held = g->Privileges;
    if (held.Contains(TPrivilege::prAll) && !revoke.Privileges.Contains(TPrivilege::prAll)) {
      const TPrivileges each = AllPrivilegesOn(g->ObjectKind);
      if (!each.Empty()) held = (held - all) | each;
    }
    const TPrivileges taken =
        revoke.Privileges.Contains(TPrivilege::prAll) ||
                (held.Contains(TPrivilege::prAll) && !revoke.Privileges.Empty())
            ? held
            : held & revoke.Privileges;
    if (taken.Empty()) continue;
    // Columns named leave the grant of the whole object as it is.
    if (whole) {
      wholeKept = true;
      continue;
    }
    std::vector<std::string> columnsLeft, columnsTaken;
    for (const std::string& c : g->Columns) {
      const bool named =
          revoke.Columns.empty() ||
          std::find(revoke.Columns.begin(), revoke.Columns.end(), c) != revoke.Columns.end();
      (named ? columnsTaken : columnsLeft).push_back(c);
    }
    if (!g->Columns.empty() && columnsTaken.empty()) continue;
    any = true;
    DetachObject(g);
    std::unique_ptr<TGntData> kept = Grants.Extract(i);
    auto split = [&](TPrivileges privileges, std::vector<std::string> columns, bool option) {
      if (privileges.Empty() || (!kept->Columns.empty() && columns.empty())) return;
      auto part = std::make_unique<TGntData>(this);
      part->StatementText = kept->StatementText;
      part->Grantee = kept->Grantee;
      part->GranteeKind = kept->GranteeKind;
      part->ObjectName = kept->ObjectName;
      part->ObjectKind = kept->ObjectKind;
      part->SecurableClass = kept->SecurableClass;
      part->Deny = kept->Deny;
      part->GrantKind = kept->GrantKind;
      part->DDLKind = kept->DDLKind;
      part->Grantor = kept->Grantor;
      part->SetParentName(kept->GetParentName());
      part->Privileges = privileges;
      part->Columns = std::move(columns);
      part->GrantOption = option ? kept->GrantOption : 0;
      changed.push_back(std::move(part));
    };
    // What the revoke does not name stays as it was; of what it names, a
    // grant option's revoke leaves the privilege without the option.
    split(held - taken, kept->Columns, true);
    if (!columnsLeft.empty()) split(taken, columnsLeft, true);
    if (optionOnly && kept->GrantOption) split(taken, columnsTaken, false);
  }
  for (std::unique_ptr<TGntData>& g : changed) AddGrant(g);
  if (wholeKept) return TRevokeResult::WholeGrantKept;
  return any ? TRevokeResult::Revoked : TRevokeResult::Nothing;
}

void TCustomObjs::RevokeAllFrom(const std::string& grantee) {
  for (int i = Grants.Count() - 1; i >= 0; --i) {
    TGntData* g = Grants.Object(i);
    if (!g || g->Grantee != grantee || !g->StatementText.empty()) continue;
    DetachObject(g);
    Grants.Delete(i);
  }
}

// ------------------------------------------------------ Keys of a table

void TCustomObjs::InlineKeysOf(const std::string& table, std::vector<TCtrData*>& keys,
                               std::vector<TIdxData*>& indices) {
  keys.clear();
  indices.clear();
  if (inlineKeyIndex_) {
    const std::size_t hash = TNameIndex::Hash(table);
    inlineKeyIndex_->keys.ForEach(hash, [&](TDbObj* o) {
      if (auto* c = static_cast<TCtrData*>(o); c->GetTableName() == table) keys.push_back(c);
    });
    inlineKeyIndex_->indices.ForEach(hash, [&](TDbObj* o) {
      if (auto* idx = static_cast<TIdxData*>(o); idx->TableName == table) indices.push_back(idx);
    });
    return;
  }
  for (auto& e : Constraints) {
    TCtrData* c = e.Value.get();
    if (!c || c->GetTableName() != table) continue;
    const std::uint8_t type = c->GetConstraintType();
    if (type == ct::PrimaryKey || type == ct::Unique) keys.push_back(c);
  }
  for (auto& e : Indices)
    if (TIdxData* idx = e.Value.get(); idx && idx->TableName == table) indices.push_back(idx);
}

void TCustomObjs::SetInlineKeysIndexed(bool on) {
  inlineKeyIndex_.reset();
  if (!on) return;
  auto isKey = [](const TCtrData* c) {
    return c && (c->GetConstraintType() == ct::PrimaryKey || c->GetConstraintType() == ct::Unique);
  };
  std::size_t keyCount = 0;
  for (auto& e : Constraints)
    if (isKey(e.Value.get())) ++keyCount;
  auto index =
      std::make_unique<TInlineKeyIndex>(keyCount, static_cast<std::size_t>(Indices.Count()));
  for (auto& e : Constraints)
    if (TCtrData* c = e.Value.get(); isKey(c))
      index->keys.Add(TNameIndex::Hash(c->GetTableName()), c);
  for (auto& e : Indices)
    if (TIdxData* idx = e.Value.get()) index->indices.Add(TNameIndex::Hash(idx->TableName), idx);
  inlineKeyIndex_ = std::move(index);
}

void TCustomObjs::ObjectsNamed(TDbObject kind, const std::string& name,
                               std::vector<TDbObj*>& out) const {
  const std::size_t hash = TNameIndex::Hash(name);
  auto lookUp = [&](auto& list, std::unique_ptr<TNameIndex>& index) {
    if (!index || index->version != list.Version()) {
      index = std::make_unique<TNameIndex>(static_cast<std::size_t>(list.Count()));
      for (auto& e : list)
        if (e.Value) index->Add(TNameIndex::Hash(e.Value->GetName()), e.Value.get());
      index->version = list.Version();
    }
    // An object renamed since is left out.
    index->ForEach(hash, [&](TDbObj* o) {
      if (o->GetName() == name) out.push_back(o);
    });
  };
  switch (kind) {
    case TDbObject::dboTable: lookUp(Tables, nameIndex_[0]); break;
    case TDbObject::dboView: lookUp(Views, nameIndex_[1]); break;
    case TDbObject::dboProcedure: lookUp(Procedures, nameIndex_[2]); break;
    case TDbObject::dboGenerator: lookUp(Generators, nameIndex_[3]); break;
    case TDbObject::dboRole: lookUp(Roles, nameIndex_[4]); break;
    default: break;
  }
}

void TCustomObjs::ConstraintTypeChanged() { ++constraintTypeChanges_; }

TCtrData* TCustomObjs::DefaultConstraintOf(const TFldData& column) const {
  std::unique_ptr<TNameIndex>& index = nameIndex_[5];
  if (!index || index->version != Constraints.Version() ||
      index->typeChanges != constraintTypeChanges_) {
    // Only the default constraints: a constraint that becomes one later
    // makes the index again through its type change.
    std::size_t defaults = 0;
    for (auto& e : Constraints)
      if (e.Value && e.Value->GetConstraintType() == ct::Default) ++defaults;
    index = std::make_unique<TNameIndex>(defaults);
    for (auto& e : Constraints)
      if (e.Value && e.Value->GetConstraintType() == ct::Default)
        index->Add(HashUpperAscii(e.Value->GetTableName()), e.Value.get());
    index->version = Constraints.Version();
    index->typeChanges = constraintTypeChanges_;
  }
  // Most schemas have none: no look-up per column then.
  if (index->count == 0) return nullptr;
  const auto* table = dynamic_cast<const TTblData*>(column.OwnerObj);
  if (!table) return nullptr;
  const bool cs = Tables.CaseSensitive();
  auto same = [cs](std::string_view a, std::string_view b) { return cs ? a == b : SameText(a, b); };
  TCtrData* found = nullptr;
  index->ForEach(HashUpperAscii(table->GetName()), [&](TDbObj* o) {
    auto* c = static_cast<TCtrData*>(o);
    if (found || c->GetConstraintType() != ct::Default || c->Columns.Count() != 1 ||
        !same(c->GetTableName(), table->GetName()) || !same(c->Columns.Name(0), column.GetName()))
      return;
    // A schema missing on either side does not tell them apart.
    if (c->GetParentName().empty() || table->GetParentName().empty() ||
        same(c->GetParentName(), table->GetParentName()))
      found = c;
  });
  return found;
}

// ------------------------------------------------------------ Dependencies

void TCustomObjs::AddDependency(TDbObj* user, TDbObj* used, int line, int column,
                                std::string fieldName) {
  if (!user || !used) return;
  if (!fieldName.empty()) {
    TFldData* field = nullptr;
    if (auto* t = dynamic_cast<TTblData*>(used)) {
      field = t->FindField(fieldName);
    } else if (auto* v = dynamic_cast<TViwData*>(used)) {
      field = v->FindField(fieldName);
    } else if (auto* table = dynamic_cast<TTblData*>(user);
               table && (dynamic_cast<TCtrData*>(used) || dynamic_cast<TDmnData*>(used))) {
      AddDependency(user, used, line, column);
      if (TFldData* own = table->FindField(fieldName)) {
        user = own;
        fieldName.clear();
      }
    } else if (dynamic_cast<TPrcData*>(used)) {
      fieldName.clear();
    }
    if (field) {
      used = field;
      fieldName.clear();
    }
  }
  for (const auto& e : user->DependsOn())
    if (e.Value && e.Value->Target == used && e.Value->FieldName == fieldName) return;
  AddDependencyPair(user, used, line, column, std::move(fieldName));
}

void TCustomObjs::AddDependencyPair(TDbObj* user, TDbObj* used, int line, int column,
                                    std::string fieldName) {
  if (!user || !used) return;
  if (!fieldName.empty()) {
    TFldData* field = nullptr;
    if (auto* t = dynamic_cast<TTblData*>(used)) field = t->FindField(fieldName);
    else if (auto* v = dynamic_cast<TViwData*>(used)) field = v->FindField(fieldName);
    if (field) AddDependency(user, field, line, column);
    return;
  }
  auto makeEdge = [&](TDbObj* other) {
    auto e = std::make_unique<TDependObj>(this);
    e->ObjType = other->ObjType;
    e->name_ = other->GetName();
    e->Target = other;
    e->Line = line;
    e->Column = column;
    return e;
  };
  auto toUsed = makeEdge(used);
  auto toUser = makeEdge(user);
  user->EdgesOf(/*usedBy=*/false).Add(used->GetName(), std::move(toUsed));
  used->EdgesOf(/*usedBy=*/true).Add(user->GetName(), std::move(toUser));
}

void TCustomObjs::RemoveDependencyEdges(TDbObj* obj, TDbObj* target) {
  if (obj && target) obj->RemoveEdgesTo(target);
}

void TCustomObjs::RemoveDependenciesOn(TDbObj* obj) {
  if (!obj) return;
  std::vector<TDbObj*> holders;
  ForEachObject([&holders](TDbObj& o) {
    holders.push_back(&o);
    CollectSubObjects(&o, holders);
  });
  // Edges come in pairs: of the holders, only those at the other end of
  // the object's own edges hold edges to it, and the object's lists are
  // read once for all of them.
  if (!obj->edges_) return;
  const std::unordered_set<const TDbObj*> held(holders.begin(), holders.end());
  std::vector<TDbObj*> partners;
  for (const TDependList* list : {&obj->edges_->dependsOn, &obj->edges_->usedBy})
    for (const auto& e : *list)
      if (e.Value && e.Value->Target && held.count(e.Value->Target))
        partners.push_back(e.Value->Target);
  std::sort(partners.begin(), partners.end());
  partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
  for (TDbObj* h : partners)
    if (h != obj) h->DropEdgesTo(obj);
  for (TDependList* list : {&obj->edges_->dependsOn, &obj->edges_->usedBy})
    for (int i = list->Count() - 1; i >= 0; --i) {
      const TDependObj* e = list->Object(i);
      if (e && e->Target && held.count(e->Target)) list->Delete(i);
    }
}

void TCustomObjs::DetachObject(TDbObj* obj) {
  if (!obj) return;
  std::vector<TDbObj*> gone{obj};
  CollectSubObjects(obj, gone);
  const std::unordered_set<const TDbObj*> inside(gone.begin(), gone.end());
  // Edges are recorded in pairs, so the holders of edges to the departing
  // objects are the targets of their own edges. Those inside the tree go
  // with it.
  // Each list is read once: a table that thousands of objects use goes in
  // one pass over its edges, not one per user.
  for (TDbObj* g : gone) {
    std::vector<TDbObj*> others;
    for (const auto& e : g->DependsOn())
      if (e.Value && e.Value->Target && !inside.count(e.Value->Target))
        others.push_back(e.Value->Target);
    for (const auto& e : g->UsedBy())
      if (e.Value && e.Value->Target && !inside.count(e.Value->Target))
        others.push_back(e.Value->Target);
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    for (TDbObj* o : others) o->DropEdgesTo(g);
    if (!g->edges_) continue;
    for (TDependList* list : {&g->edges_->dependsOn, &g->edges_->usedBy})
      for (int i = list->Count() - 1; i >= 0; --i) {
        const TDependObj* e = list->Object(i);
        if (e && e->Target && !inside.count(e->Target)) list->Delete(i);
      }
  }
  // Plain links: a trigger's table, a type's element column.
  // One lookup per holder, so that many rejections stay cheap.
  for (auto& t : Triggers)
    if (t.Value && inside.count(t.Value->GetTableObj()))
      t.Value->ClearLinksTo(t.Value->GetTableObj());
  for (auto& d : Domains) {
    TDmnData* dm = d.Value.get();
    if (dm && dm->PGOptions && inside.count(dm->PGOptions->Element))
      dm->ClearLinksTo(dm->PGOptions->Element);
  }
  // Counterparts live in the collection this one is compared with.
  if (LinkedObjs && LinkedObjs != this)
    LinkedObjs->ForEachObject([&inside](TDbObj& o) {
      if (inside.count(o.Counterpart)) o.Counterpart = nullptr;
    });
}

// ----------------------------------------------- Linked collections, reports

TCustomObjs* TCustomObjs::GetSourceObjs() { return Role == 1 ? this : LinkedObjs; }

TCustomObjs* TCustomObjs::GetTargetObjs() { return Role == 2 ? this : LinkedObjs; }

std::int32_t TCustomObjs::GetTargetODSVersion() {
  TCustomObjs* target = nullptr;
  if (Role == 2) target = this;
  else if (LinkedObjs && LinkedObjs->Role == 2) target = LinkedObjs;
  return target ? target->IBServerOptions.IBDatabaseOptions.ODSMajorVersion : 0;
}

std::string TCustomObjs::GetStructureNamePrefix() const {
  return Structure ? Structure->NamePrefix : std::string();
}

std::string TCustomObjs::GetServerVersionText() const {
  int index = -1;
  switch (ScriptDialect(serverType_)) {
    case SD::sdInterBase: index = static_cast<int>(IBServerOptions.SQLServerVersion); break;
    case SD::sdASA: index = static_cast<int>(ASAServerOptions.SQLServerVersion); break;
    case SD::sdMySQL: index = static_cast<int>(MySQLServerOptions.SQLServerVersion); break;
    case SD::sdOracle: index = static_cast<int>(OracleServerOptions.SQLServerVersion); break;
    case SD::sdMSSQL: index = static_cast<int>(MSSQLServerOptions.SQLServerVersion); break;
    case SD::sdPostgreSQL: index = static_cast<int>(PGSQLServerOptions.SQLServerVersion); break;
    case SD::sdDB2: index = static_cast<int>(DB2ServerOptions.SQLServerVersion); break;
    case SD::sdASE: index = static_cast<int>(ASEServerOptions.SQLServerVersion); break;
    case SD::sdGeneric: return {};
  }
  const std::string name = GetServerVersionName(serverType_, index);
  return name.empty() ? std::string() : "Server Version (user defined): " + name;
}

TExtractorHost* TCustomObjs::GetExtractor() const {
  return Structure ? Structure->Extractor() : nullptr;
}

void TCustomObjs::Log(const std::string& text) {
  if (OnLog) {
    OnLog(this, text);
    return;
  }
  if (TExtractorHost* host = GetExtractor(); host && host->LogAssigned()) {
    host->LogNextLine(this, text);
    return;
  }
  if (ScriptWriter && ScriptWriter->OnLog) ScriptWriter->OnLog(this, text);
}

void TCustomObjs::Error(const std::string& text) {
  if (TExtractorHost* host = GetExtractor()) host->DoErrorMessage(text);
}

// ------------------------------------------------------ TCustomDBStructure

TCustomDBStructure::TCustomDBStructure() = default;

TCustomDBStructure::~TCustomDBStructure() { objs_.reset(); }

void TCustomDBStructure::SetObjs(std::unique_ptr<TCustomObjs> objs) {
  objs_ = std::move(objs);
  if (objs_) objs_->Structure = this;
}

void TCustomDBStructure::Clear() {
  if (objs_) objs_->Clear();
  NamePrefix.clear();
}

void TCustomDBStructure::SetServerType(TDatabaseType value) {
  if (objs_) objs_->SetServerType(value);
}

void TCustomDBStructure::SetExtractor(TExtractorHost* extractor) {
  extractor_ = extractor;
  extractorComponent_ = extractor ? extractor->EventSender() : nullptr;
}

void TCustomDBStructure::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != TOperation::opRemove || !component || component != extractorComponent_) return;
  // The accept callback calls into the extractor as well.
  extractor_ = nullptr;
  extractorComponent_ = nullptr;
  if (objs_) objs_->AcceptCallback = nullptr;
}

}  // namespace qor
