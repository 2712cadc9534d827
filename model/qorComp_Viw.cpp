// Views: the CREATE text of each dialect with the optional column list, the
// DROP text, and the view's part of the dependency-ordered walk, which
// re-creates the views a changed view rests on and empties the bodies of
// the routines and triggers that read a dropped one.
#include "model/qorComp_Viw.h"

#include "base/qorDialectTraits.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Rol.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Trg.h"
#include "model/qorScriptWriter.h"
#include "platform/qorScopedValue.h"
#include "platform/qorStrings.h"

namespace qor {

namespace {

using DB = TDatabaseType;
using SD = TScriptDialect;

// Writes `text` as a script comment through the object's writer; with no writer it does nothing,
// so a walk can run without producing output.
void Comment(TDbObj& obj, const std::string& text) {
  if (TScriptWriter* w = obj.GetScriptWriter()) w->AddComment(obj.MakeComment(text));
}

// A view the user rests on: created when absent, dropped and created again
// when the comparison's two sides hold different texts of it.
TWalk WriteRestingView(TDbObj& user, TViwData& view, std::string_view forText) {
  // For view "V1", forText " for view: " and user "V2" this gives "V1 for view: V2".
  const std::string tail = view.GetName() + std::string(forText) + user.GetName();
  // The view is created only when it is not selected and not already inside its own create walk,
  // so two views that rest on each other do not recurse without end.
  if (!view.GetSelected() && !view.InWalk()) {
    Comment(user, "Create view: " + tail);
    co_await view.WriteCreateWalk();
  }
  // Outside a comparison both collections are the same, so there are no two texts to compare and
  // nothing more is done.
  TCustomObjs* src = WalkSourceObjs(view);
  TCustomObjs* dst = WalkTargetObjs(view);
  if (!src || !dst || src == dst) co_return;
  TViwData* srcView = src->Views.FindObject(view.GetKeyName());
  TViwData* dstView = dst->Views.FindObject(view.GetKeyName());
  // Nothing is re-created when either side lacks the view or both hold the same stored CREATE text
  // (SourceCopy, filled by TObjs::StoreSourceSQL).
  if (!srcView || !dstView || srcView->SourceCopy == dstView->SourceCopy) co_return;
  // A copy that is in the middle of its own create walk is left alone.
  if (srcView->InWalk() || dstView->InWalk()) co_return;
  // Taken over first, so that a cycle of changed views ends.
  dstView->SourceCopy = srcView->SourceCopy;
  // One comment names the whole alter, then one precedes each half: the drop is written for the
  // target's copy and the create for the source's.
  Comment(user, "Alter view (drop/create): " + tail);
  Comment(user, "Alter view (drop): " + tail);
  co_await dstView->WriteDropWalk();
  Comment(user, "Alter view (create): " + tail);
  co_await srcView->WriteCreateWalk();
}

// A table column the user names: written when the other side lacks it.
TWalk WriteRestingColumn(TDbObj& user, TTblData& table, TFldData* column,
                         const std::string& columnName) {
  // The other side is the owner's linked collection; without one, no column is written.
  TCustomObjs* owner = user.Owner();
  TCustomObjs* other = owner ? owner->LinkedObjs : nullptr;
  if (!other) co_return;
  TTblData* otherTable = other->Tables.FindObject(table.GetKeyName());
  TFldData* otherColumn = otherTable ? otherTable->FindField(columnName) : nullptr;
  // Only a column the other side has, that is not yet selected and has no dependencies of its own,
  // is written.
  if (!otherColumn || otherColumn->GetSelected() || otherColumn->DependsOn().Count() != 0)
    co_return;
  co_await otherColumn->WriteCreateWalk();
  // Both sides are marked selected so that later edges to the same column do not write it again;
  // `column` is null when this side lacks it.
  otherColumn->SetSelected(true);
  if (column) column->SetSelected(true);
}

}  // namespace

// Null when the object has no owner; otherwise the owner's source collection, falling back to the
// owner itself.
TCustomObjs* WalkSourceObjs(const TDbObj& obj) {
  TCustomObjs* owner = obj.Owner();
  if (!owner) return nullptr;
  TCustomObjs* src = owner->GetSourceObjs();
  return src ? src : owner;
}

// The same as WalkSourceObjs, for the owner's target collection.
TCustomObjs* WalkTargetObjs(const TDbObj& obj) {
  TCustomObjs* owner = obj.Owner();
  if (!owner) return nullptr;
  TCustomObjs* dst = owner->GetTargetObjs();
  return dst ? dst : owner;
}

// Empty edges and edges to `user` itself are skipped. Other targets are dispatched by kind: views
// are re-created when changed, a column is handled only when its owner object is a table, and
// generators are created. Any other kind is ignored.
TWalk WriteRestingObjects(TDbObj& user, std::string_view forText) {
  // Re-read on every step: the writes below may change the list.
  for (int i = 0; i < user.DependsOn().Count(); ++i) {
    TDependObj* e = user.DependsOn().Object(i);
    if (!e || !e->Target || e->Target == &user) continue;
    TDbObj* target = e->Target;
    if (auto* view = dynamic_cast<TViwData*>(target)) {
      co_await WriteRestingView(user, *view, forText);
    } else if (auto* column = dynamic_cast<TFldData*>(target)) {
      if (auto* table = dynamic_cast<TTblData*>(column->OwnerObj))
        co_await WriteRestingColumn(user, *table, column, column->GetName());
    } else if (auto* table = dynamic_cast<TTblData*>(target)) {
      // A table edge with no field name stands for the whole table, which is not written here; the
      // named field may be absent on this side, giving a null column.
      if (!e->FieldName.empty())
        co_await WriteRestingColumn(user, *table, table->FindField(e->FieldName), e->FieldName);
    } else if (target->ObjType == TDbObject::dboGenerator) {
      co_await target->WriteCreateWalk();
    }
  }
}

// ------------------------------------------------------------------ TViwData

TViwData::TViwData(TCustomObjs* owner) : TDbObj(owner) { ObjType = TDbObject::dboView; }

TViwData::~TViwData() = default;

// The view's columns are its sub-objects.
void TViwData::GetSubObjects(std::vector<TDbObj*>& out) { AppendFields(Columns, out); }

// Only column entries that hold an object are deselected.
void TViwData::DeselectColumns() {
  for (auto& f : Columns)
    if (f.Value) f.Value->SetSelected(false);
}

// For columns A and B the result is "(" CRLF A "," CRLF B ")", with each name passed through
// QuoteName.
std::string TViwData::GetColumnsText() {
  if (Columns.Empty()) return {};
  std::string s;
  for (int i = 0; i < Columns.Count(); ++i) {
    if (i) s += ",";
    s += std::string(CRLF) + QuoteName(Columns.Name(i));
  }
  return "(" + s + ")";
}

// Options are written in a fixed order. For example, WithEncryption and ViewMetadata give "  WITH
// ENCRYPTION, VIEW_METADATA", while SchemaBinding alone gives "  WITH SCHEMABINDING".
std::string TViwData::MSSQLText() {
  // No body was read, only the server's own definition text.
  if (GetText().empty()) return ObjectSource;
  const std::string crlf(CRLF);
  std::string s = "CREATE VIEW " + GetQualifiedName() + GetColumnsText() + crlf;
  std::string options;
  if (WithEncryption) options = "  WITH ENCRYPTION";
  for (const auto& [set, word] :
       {std::pair{SchemaBinding, "SCHEMABINDING"}, std::pair{ViewMetadata, "VIEW_METADATA"}}) {
    if (!set) continue;
    options += options.empty() ? "  WITH " : ", ";
    options += word;
  }
  if (!options.empty()) s += options + crlf;
  return s + " AS " + crlf + GetText();
}

// Oracle uses CREATE OR REPLACE with the qualified name. MySQL uses the bare quoted name and adds
// ALGORITHM and SQL SECURITY. PostgreSQL and DB2 use the qualified name, and the remaining
// dialects fall through to the bare-name form at the end.
std::string TViwData::GetCreateSQL() {
  const std::string crlf(CRLF);
  const std::string tail = crlf + " AS " + crlf + GetText();
  switch (ScriptDialect(GetServerType())) {
    case SD::sdOracle: {
      std::string s = "CREATE OR REPLACE VIEW " + GetQualifiedName();
      if (!OfType.empty()) s += " OF " + OfType;
      // The WITH OBJECT clause comes before the column list, with the columns joined by ", ".
      if (!ObjectIdColumns.empty())
        s += crlf + "   WITH OBJECT " + (ObjectIdKind.empty() ? "IDENTIFIER" : ObjectIdKind) + "(" +
             JoinLines(ObjectIdColumns, ", ") + ")";
      return s + GetColumnsText() + crlf + "   AS " + crlf + GetText();
    }
    case SD::sdMSSQL: return MSSQLText();
    case SD::sdMySQL: {
      std::string s = "CREATE";
      if (!Algorithm.empty()) s += " ALGORITHM=" + Algorithm;
      if (!SqlSecurity.empty()) s += " SQL SECURITY " + SqlSecurity;
      return s + " VIEW " + QuoteName(GetName()) + GetColumnsText() + tail;
    }
    case SD::sdPostgreSQL:
    case SD::sdDB2: return "CREATE VIEW " + GetQualifiedName() + GetColumnsText() + tail;
    case SD::sdGeneric:
    case SD::sdInterBase:
    case SD::sdASA:
    case SD::sdASE: break;
  }
  // Generic, InterBase, ASA and ASE use the unqualified quoted name.
  return "CREATE VIEW " + QuoteName(GetName()) + GetColumnsText() + tail;
}

std::string TViwData::GetDropSQL() {
  // A suppressed view has no DROP text.
  if (Suppressed) return {};
  return "DROP VIEW " + GetQualifiedName();
}

// ---------------------------------------------------------------- The walk

TWalk TViwData::DoBeforeCreateWalk() {
  // The base preparation runs first, then the objects the view rests on are written.
  co_await TDbObj::DoBeforeCreateWalk();
  co_await WriteRestingObjects(*this, " for view: ");
}

TWalk TViwData::WriteCreateWalk() {
  // Unlike the base, the view acts only while it is absent.
  if (GetSelected() || walking_) co_return;
  // The flag stays set for the whole walk and is restored afterwards, so a re-entry through
  // WriteRestingView or a trigger on the view returns at once.
  TScopedValue<bool> flag(walking_, true);
  co_await DoBeforeCreateWalk();
  // The preparation may already have written this view, for example through a cycle, so the check
  // is made again.
  if (GetSelected()) co_return;
  TScriptWriter* w = GetScriptWriter();
  // In dialects whose views need it, a view with a schema is preceded by SET CURRENT SCHEMA.
  if (w && DialectTraits(GetServerType()).viewsSetCurrentSchema && !GetParentName().empty())
    w->AddStatement("SET CURRENT SCHEMA = " + QuoteName(GetParentName()), kStmtObject,
                    GetParentName(), TDbObject::dboSchema, kActionNone, {}, 0);
  Comment(*this, "Create view: " + GetName() + " (ViwData.CreateDependDef)");
  const std::string text = GetScriptSQL();
  if (w) w->AddStatement(text, kStmtObject, GetQualifiedName(), ObjType, kActionCreate, {}, 0);
  // The view is marked selected before its triggers are walked, so a trigger that leads back to it
  // finds it present.
  SetSelected(true);
  if (w && GetObjFilter().Contains(TCmpObjType::coDescription) && !GetDescription().empty())
    w->AddDescription(*this);
  // The triggers on the view can only follow it.
  if (TCustomObjs* src = WalkSourceObjs(*this))
    for (int i = 0; i < src->Triggers.Count(); ++i)
      if (TTrgData* t = src->Triggers.Object(i); t && t->GetTableName() == GetName())
        co_await t->WriteCreateWalk();
}

// After the base selection, each user that is a view or domain has both its edge here and its own
// edges back to this view turned active again, which undoes the deactivation done in
// DoBeforeDropWalk.
void TViwData::Select() {
  TDbObj::Select();
  for (const auto& e : UsedBy()) {
    TDbObj* user = e.Value ? e.Value->Target : nullptr;
    if (!user || !(dynamic_cast<TViwData*>(user) || dynamic_cast<TDmnData*>(user))) continue;
    e.Value->Active = true;
    for (const auto& back : user->DependsOn())
      if (back.Value && back.Value->Target == this) back.Value->Active = true;
  }
}

TWalk TViwData::DoBeforeDropWalk() {
  // The dialect trait decides whether readers of the view are dropped or given an empty body.
  const bool dropReaders = DialectTraits(GetServerType()).dropsViewReaders;
  for (int i = 0; i < UsedBy().Count(); ++i) {
    TDependObj* e = UsedBy().Object(i);
    if (!e || !e->Target) continue;
    // A self-edge is turned off and skipped.
    if (e->Target == this) {
      e->Active = false;
      continue;
    }
    // Inactive edges have already been dealt with.
    if (!e->Active) continue;
    // Routines and triggers that read the view keep existing with an empty
    // body (ASE cannot alter them and drops them instead).
    if (auto* t = dynamic_cast<TTrgData*>(e->Target)) {
      // Without dropping, a trigger is emptied only when it is selected and its body is not
      // already empty.
      if (dropReaders) co_await t->WriteDropWalk();
      else if (t->GetSelected() && !t->HasEmptyBody()) t->ReplaceWithEmptyBody();
    } else if (auto* p = dynamic_cast<TPrcData*>(e->Target)) {
      if (dropReaders) co_await p->WriteDropWalk();
      else p->ReplaceWithEmptyBody(/*write=*/true);
    } else if (dynamic_cast<TCtrData*>(e->Target)) {
      // Constraints that use the view are always dropped.
      co_await e->Target->WriteDropWalk();
    } else {
      // The edges of other kinds stay active for DropPresentUsers.
      continue;
    }
    // Each handled edge is turned off so that it is not handled twice.
    e->Active = false;
  }
  // Selected triggers in the target that name this view are dropped before the view itself.
  if (TCustomObjs* dst = WalkTargetObjs(*this))
    for (int i = 0; i < dst->Triggers.Count(); ++i)
      if (TTrgData* t = dst->Triggers.Object(i);
          t && t->GetSelected() && t->GetTableName() == GetName())
        co_await t->WriteDropWalk();
  co_await DropPresentUsers(/*activeOnly=*/true);
}

// Grants in the source collection whose object name equals the view's name are deselected along
// with it.
void TViwData::Deselect() {
  TDbObj::Deselect();
  if (TCustomObjs* src = WalkSourceObjs(*this))
    for (const auto& g : src->Grants)
      if (g.Value && g.Value->ObjectName == GetName()) g.Value->Deselect();
}

}  // namespace qor
