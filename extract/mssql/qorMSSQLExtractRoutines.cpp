// The readers of objects whose definition is their stored text: views,
// procedures and functions, triggers. The text is kept in ObjectSource for
// the T-SQL parser, which reads columns, parameters and what the body names
// when the bodies are parsed.
#include "extract/mssql/qorMSSQLDatabaseExtract.h"

#include "base/qorMsgMngr.h"
#include "engine/qorDBEngine.h"
#include "extract/mssql/qorMSSQLCatalogQueries.h"
#include "extract/mssql/qorMSSQLExtractRead.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Trg.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "parsers/qorParser.h"
#include "platform/qorStrings.h"

namespace qor {

using namespace msread;

namespace {

// A text the server keeps encrypted comes back null: the object cannot be
// scripted, and says so.
void NoteUnreadableText(TMSSQLDBExtract& extract, const char* kind, TDbObj& obj) {
  if (!obj.ObjectSource.empty()) return;
  extract.GetMsgManager()->Add(std::string(kind) + " " + obj.GetQualifiedName() +
                                   ": the server returns no text for it (WITH ENCRYPTION?); "
                                   "it is not scripted",
                               kMsgNote, &obj);
}

}  // namespace

// -------------------------------------------------------------------- Views

void TMSSQLDBExtract::ExtractViews() {
  // Views are read in one catalog pass. The form's Views and Subselects flags decide, for each
  // row, where the source and the description come from.
  LogLine("Extracting views...");
  TObjs* o = Collection();
  TQORQuery& q = *CatalogQuery();
  const msq::TCatalogForm form = Form();
  using C = msq::ViewCol;
  SetSQL(q, msq::Views(form));
  q.Open();
  for (; !q.Eof(); q.Next()) {
    auto v = std::make_unique<TViwData>(o);
    const std::string name = Str(q, C::Name);
    const std::string schema = Str(q, C::SchName);
    v->ObjectId = Int32(q, C::Id);
    v->SetName(name);
    v->SetParentName(schema);
    v->QuotedIdentifier = Flag(q, C::QI);
    v->AnsiNulls = Flag(q, C::AN);
    // Without catalog views, ReadCommentsText fills the view. With them, the definition comes from
    // the row, and the description comes from the row when Subselects is set, or otherwise from
    // one ReadDescription lookup per view.
    if (!form.Views) {
      ReadCommentsText(v.get());
    } else {
      v->SetDescription(form.Subselects ? Str(q, C::Description)
                                        : ReadDescription("SCHEMA", schema, "VIEW", name));
      v->ObjectSource = NormalizeScriptText(Str(q, C::Definition));
    }
    // This runs after either branch has set the source. A view with empty text gets a note but is
    // still passed to AddObjIfAccepted.
    NoteUnreadableText(*this, "View", *v);
    if (ShowFullLog) LogLine("---" + v->GetQualifiedName());
    // The object is handed over before the stop check, so the view read on the row where a stop is
    // seen is still added.
    AddObjIfAccepted(v.release());
    ProcessMessagesDue();
    // Stopping is checked after each view. The procedure and trigger loops below have no such
    // check and read every row.
    if (StopRequested) break;
  }
  Done(q);
}

// --------------------------------------------------- Procedures, functions

void TMSSQLDBExtract::ExtractProcedures() {
  LogLine("Extracting procedures...");
  TObjs* o = Collection();
  TQORQuery& q = *CatalogQuery();
  const msq::TCatalogForm form = Form();
  using C = msq::RoutineCol;
  SetSQL(q, msq::Routines(form));
  q.Open();
  for (; !q.Eof(); q.Next()) {
    auto p = std::make_unique<TPrcData>(o);
    const std::string name = Str(q, C::Name);
    const std::string schema = Str(q, C::SchName);
    // The type code is trimmed before it is compared with the exact codes below.
    const std::string type = TrimCtl(Str(q, C::Type));
    p->ObjectId = Int32(q, C::Id);
    p->SetName(name);
    p->SetParentName(schema);
    // FN, TF and IF mark functions, and only IF also sets TableResult. For example, "TF" gives a
    // function without TableResult, and "P" gives a procedure.
    p->IsFunction = type == "FN" || type == "TF" || type == "IF";
    p->TableResult = type == "IF";
    // This stays false without catalog views, and when the MsTools column is null, so such
    // routines are always kept.
    bool toolsSupport = false;
    if (!form.Views) {
      ReadCommentsText(p.get());
    } else {
      p->ObjectSource = TrimCtl(NormalizeLineBreaks(Str(q, C::Definition)));
      if (form.Subselects) {
        p->SetDescription(Str(q, C::Description));
        if (!IsNull(q, C::MsTools)) toolsSupport = Flag(q, C::MsTools);
      } else {
        // The level-1 type of the property lookup follows the routine kind. Each routine costs one
        // description lookup and one tools-flag lookup.
        const char* word = p->IsFunction ? "FUNCTION" : "PROCEDURE";
        p->SetDescription(ReadDescription("SCHEMA", schema, word, name));
        toolsSupport = ReadToolsSupport("SCHEMA", schema, word, name);
      }
    }
    // Normalizing here, after both branches, gives text from ReadCommentsText the same treatment
    // as text read from the definition column.
    p->ObjectSource = NormalizeScriptText(p->ObjectSource);
    p->QuotedIdentifier = Flag(q, C::QI);
    p->AnsiNulls = Flag(q, C::AN);
    // Designer-tool procedures are not part of the schema.
    if (!toolsSupport) {
      // A skipped routine is never released, so p frees it at the end of the iteration, and it
      // gets neither the unreadable-text note nor a log line.
      NoteUnreadableText(*this, p->IsFunction ? "Function" : "Procedure", *p);
      if (ShowFullLog) LogLine("---" + p->GetQualifiedName());
      AddObjIfAccepted(p.release());
    }
    ProcessMessagesDue();
  }
  Done(q);
}

// ----------------------------------------------------------------- Triggers

void TMSSQLDBExtract::ExtractTriggers() {
  LogLine("Extracting triggers...");
  TObjs* o = Collection();
  TQORQuery& q = *CatalogQuery();
  const msq::TCatalogForm form = Form();
  using C = msq::TriggerCol;
  SetSQL(q, msq::Triggers(form));
  q.Open();
  for (; !q.Eof(); q.Next()) {
    auto t = std::make_unique<TTrgData>(o);
    t->ObjectId = Int32(q, C::Id);
    // The trigger name is read from the row again for the description lookups below, rather than
    // taken back from the object.
    t->SetName(Str(q, C::TrgName));
    t->QuotedIdentifier = Flag(q, C::QI);
    t->AnsiNulls = Flag(q, C::AN);
    t->NotForReplication = Flag(q, C::NR);
    // The schema first: the table is looked up in it.
    t->SetParentName(Str(q, C::SchName));
    // Parent class 0 is only consulted with catalog views. In the other form, every trigger is
    // taken as a table trigger.
    const bool onDatabase = form.Views && Int64(q, C::ParentClass) == 0;
    // A database-level trigger gets "DATABASE" in place of a table name.
    t->SetTableName(onDatabase ? "DATABASE" : Str(q, C::TblName));
    if (!form.Views) {
      ReadCommentsText(t.get());
    } else {
      t->ObjectSource = TrimCtl(NormalizeLineBreaks(Str(q, C::Definition)));
      if (form.Subselects) {
        t->SetDescription(Str(q, C::Description));
      } else if (onDatabase) {
        // A database trigger's property sits directly under the trigger, so both lower levels are
        // passed empty.
        t->SetDescription(ReadDescription("TRIGGER", Str(q, C::TrgName), {}, {}));
      } else {
        // The view is looked up by its qualified key: the trigger's own
        // link knows the bare table name only.
        const std::string key = t->GetParentName().empty()
                                    ? t->GetTableName()
                                    : t->GetParentName() + "." + t->GetTableName();
        // Either test is enough to mark a view. For example, schema "dbo" and table "V1" give the
        // key "dbo.V1", and an empty schema gives just "V1".
        const bool onView =
            dynamic_cast<TViwData*>(t->GetTableObj()) != nullptr || o->FindView(key) != nullptr;
        // The level-1 type, VIEW or TABLE, chooses the property path for the trigger's
        // description.
        t->SetDescription(ReadDescription("SCHEMA", Str(q, C::SchName), onView ? "VIEW" : "TABLE",
                                          Str(q, C::TblName), "TRIGGER", Str(q, C::TrgName)));
      }
    }
    t->ObjectSource = NormalizeScriptText(t->ObjectSource);
    NoteUnreadableText(*this, "Trigger", *t);
    if (ShowFullLog) LogLine("---" + t->GetQualifiedName());
    AddObjIfAccepted(t.release());
    ProcessMessagesDue();
  }
  Done(q);
}

}  // namespace qor
