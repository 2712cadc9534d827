// The "Indexes", "Unique's", "Primary keys", "Foreign keys" and "Checks"
// steps of the InterBase/Firebird extractor.
#include "extract/ib/qorIBDatabaseExtract.h"

#include "engine/qorDBEngine.h"
#include "extract/ib/qorIBCatalogQueries.h"
#include "extract/ib/qorIBExtractRead.h"
#include "model/qorComp_Ctr.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Idx.h"
#include "model/qorComp_Tbl.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace qor {

using namespace ibread;

namespace {

// Constraint kind codes handed to SetConstraintType by the readers below, one per step of this
// file.
constexpr std::uint8_t kPrimaryKey = 0, kUnique = 1, kForeignKey = 2, kCheck = 3;

// Read once per step and passed to each catalog query builder, so that skipping those objects
// happens in the SQL rather than row by row here.
bool IgnoreIBE(const TObjs& o) { return o.IBServerOptions.IBCompareOptions.IgnoreIBEObjects; }

// A generated constraint name goes to the system name, so that a script
// lets the server generate it again.
void SetConstraintName(TCtrData& c, const std::string& name) {
  // For example, "INTEG_12" goes to SystemName and leaves the name empty, while "INTEG_1O1" is not
  // all digits after the prefix and is kept as the user's name.
  if (IsEngineConstraintName(name)) {
    c.SystemName = name;
    c.SetName("");
  } else {
    c.SetName(name);
  }
}

// The engine names a check's triggers CHECK_1, CHECK_2 ... as it creates
// them; the number is the check's place in creation order (0 unknown).
std::int32_t CheckCreationNumber(std::string_view triggerName) {
  constexpr std::string_view kPrefix = "CHECK_";
  if (!StartsWith(triggerName, kPrefix)) return 0;
  const std::string_view digits = triggerName.substr(kPrefix.size());
  std::int32_t n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Traced cases: "CHECK_12" gives 12. "CHECK_" has no digits, so from_chars fails and the result
  // is 0. "CHECK_3x" stops before the x, so the end check gives 0. "CHECK_0" fails n > 0. A number
  // too large for 32 bits sets an error, which also gives 0.
  return error == std::errc() && end == digits.data() + digits.size() && n > 0 ? n : 0;
}

// A user-named index is kept unless it only repeats the constraint's name
// in the default order.
void SetKeyIndex(TCtrData& c, const std::string& index, std::int64_t indexType) {
  // An index name beginning "RDB$" is not recorded, so the constraint keeps no index name of its
  // own.
  if (StartsWith(index, "RDB$")) return;
  // The constraint name is compared as SetConstraintName left it, so callers set the name first.
  // An engine-made name is empty here and never matches a real index name.
  if (index == c.GetName() && indexType == 0) return;
  c.IndexName = index;
  // Any nonzero index type is taken as descending, and the index name is kept with it.
  if (indexType != 0) c.DescIndex = true;
}

// The engine stores RESTRICT for a rule the statement left out, NO ACTION
// for one it said.
std::uint8_t RuleAction(const std::string& rule, std::uint8_t keep) {
  // Any other text, such as "RESTRICT" or an empty column, returns `keep`, the caller's current
  // value. For example, "SET NULL" gives 4.
  if (rule == "NO ACTION") return 1;
  if (rule == "CASCADE") return 2;
  if (rule == "SET DEFAULT") return 3;
  if (rule == "SET NULL") return 4;
  return keep;
}

}  // namespace

// Reuses the shared catalog query and closes it again, so the step that follows can set its own
// SQL. An empty result counts as 0; otherwise the first column of the first row is read.
int TIBDBExtract::CountRows(const std::string& sql) {
  TQORQuery& q = *CatalogQuery();
  q.Close();
  q.GetSQL()->SetText(sql);
  q.Open();
  const int count = q.Eof() ? 0 : Int32(q, 0);
  q.Close();
  return count;
}

// The first call reads the segments of every index in one query, keyed by the unpadded index name,
// and keeps them in batched_->segments for the whole run. Later calls only look them up. Each
// vector follows the query's row order. An unknown index returns a static empty vector, so the
// returned reference stays valid.
const std::vector<std::string>& TIBDBExtract::IndexSegments(TQORQuery& segs,
                                                            const std::string& index) {
  auto& all = batched_->segments;
  if (!all) {
    all.emplace();
    OpenWith(segs, ibq::IndexSegments(ibq::kAllObjects), {}, {});
    for (; !segs.Eof(); segs.Next())
      (*all)[CatalogName(segs, ibq::isIndexName)].push_back(CatalogName(segs, ibq::isFieldName));
    segs.Close();
  }
  static const std::vector<std::string> kNone;
  const auto it = all->find(index);
  return it == all->end() ? kNone : it->second;
}

// Unbatched, `sql` runs with `index` as its INDEX_NAME parameter and column 0 is read. Batched,
// the shared segment map is looked up under `segmentsOf` instead. Each field goes into `list`, and
// when `table` is non-null the constraint also depends on that table for that field.
void TIBDBExtract::ReadKeySegments(TQORQuery& segs, std::string_view sql, const std::string& index,
                                   const std::string& segmentsOf, TCtrData& c,
                                   TOwnedNameList<TFldData>& list, TDbObj* table) {
  TObjs* o = Collection();
  auto add = [&](const std::string& field) {
    list.Add(field, std::make_unique<TFldData>(o, &c));
    if (table) o->AddDependency(&c, table, 0, 0, field);
  };
  if (BatchedReads) {
    for (const std::string& field : IndexSegments(segs, segmentsOf)) add(field);
    return;
  }
  OpenWith(segs, sql, "INDEX_NAME", index);
  for (; !segs.Eof(); segs.Next()) add(CatalogName(segs, 0));
  segs.Close();
}

// An engine-named constraint has an empty name after SetConstraintName, so it is filtered by its
// table's name as a table instead.
bool TIBDBExtract::AcceptConstraint(TCtrData& c, TDbObject kind) {
  return c.GetName().empty() ? AcceptObjName(c.GetTableName(), TDbObject::dboTable)
                             : AcceptObjName(c.GetName(), kind);
}

// Every catalog row builds an index object, but only names that AcceptObjName passes are added. A
// row with a zero segment count gets no columns and keeps only its expression text.
void TIBDBExtract::ReadIndices() {
  LogLine("Extracting indices...");
  TObjs* o = Collection();
  TQORQuery& q = *CatalogQuery();
  std::unique_ptr<TQORQuery> segs = NewQuery();
  q.Close();
  q.GetSQL()->SetText(ibq::Indices(IgnoreIBE(*o)));
  q.Open();
  for (; !q.Eof(); q.Next()) {
    auto x = std::make_unique<TIdxData>(o);
    const std::string name = CatalogName(q, ibq::ixName);
    x->SetName(name);
    x->Unique = IntOr0(q, ibq::ixUniqueFlag) != 0;
    x->TableName = CatalogName(q, ibq::ixRelationName);
    x->SetDescriptionAsStored(Str(q, ibq::ixDescription));
    x->Active = IntOr0(q, ibq::ixInactive) == 0;
    x->Descending = IntOr0(q, ibq::ixIndexType) == 1;
    x->SetText(TrimCtl(NormalizeLineBreaks(Str(q, ibq::ixExpressionSource))));
    if (IntOr0(q, ibq::ixSegmentCount) > 0) {
      auto add = [&](const std::string& field) {
        x->Columns.Add(field, std::make_unique<TFldData>(o, x.get()));
      };
      if (BatchedReads) {
        for (const std::string& field : IndexSegments(*segs, name)) add(field);
      } else {
        OpenWith(*segs, ibq::IndexSegments(ibq::kOneObject), "INDEX_NAME", name);
        for (; !segs->Eof(); segs->Next()) add(CatalogName(*segs, ibq::isFieldName));
        segs->Close();
      }
    }
    if (ShowFullLog) LogLine("---" + name);
    if (AcceptObjName(name, TDbObject::dboIndex)) o->AddObject(x, true);
    // Breaking out still reaches xread::Done, so the catalog query is finished either way.
    if (StopAfterRow()) break;
  }
  xread::Done(q);
}

// The count query runs only when a progress callback is set; otherwise count stays 0. The table
// dependency is added as soon as the table name is known. Column dependencies are added by
// ReadKeySegments.
void TIBDBExtract::ReadPrimaryKeys() {
  LogLine("Extracting primary keys...");
  TObjs* o = Collection();
  const bool ignoreIBE = IgnoreIBE(*o);
  int count = 0;
  if (OnProgressStep) {
    count = CountRows(ibq::PrimaryKeyCount(ignoreIBE));
    DoProgressStep(1, "Primary keys", 0, count);
  }
  TQORQuery& q = *CatalogQuery();
  std::unique_ptr<TQORQuery> segs = NewQuery();
  q.Close();
  q.GetSQL()->SetText(ibq::PrimaryKeys(ignoreIBE));
  q.Open();
  int read = 0;
  for (; !q.Eof(); q.Next()) {
    auto c = std::make_unique<TCtrData>(o);
    c->SetConstraintType(kPrimaryKey);
    c->SetTableName(CatalogName(q, ibq::kyRelationName));
    TTblData* table = o->FindTable(c->GetTableName());
    if (table) o->AddDependency(c.get(), table, 0, 0);
    const std::string index = CatalogName(q, ibq::kyIndexName);
    ReadKeySegments(*segs, ibq::IndexSegments(ibq::kOneObject), index, index, *c, c->Columns,
                    table);
    // This runs before SetKeyIndex, which compares the index name against the final constraint
    // name.
    SetConstraintName(*c, CatalogName(q, ibq::kyConstraintName));
    SetKeyIndex(*c, index, IntOr0(q, ibq::kyIndexType));
    ++read;
    DoProgressStep(1, c->GetDisplayName(), read, count);
    if (ShowFullLog) LogLine("---" + c->GetCreateSQL());
    if (AcceptConstraint(*c, TDbObject::dboPKey)) o->AddObject(c, true);
    if (StopAfterRow()) break;
  }
  xread::Done(q);
}

// No table is looked up here, so unique constraints get no table dependencies, and nullptr goes to
// ReadKeySegments for their columns.
void TIBDBExtract::ReadUniqueConstraints() {
  LogLine("Extracting unique constraints...");
  TObjs* o = Collection();
  TQORQuery& q = *CatalogQuery();
  std::unique_ptr<TQORQuery> segs = NewQuery();
  q.Close();
  q.GetSQL()->SetText(ibq::UniqueConstraints(IgnoreIBE(*o)));
  q.Open();
  for (; !q.Eof(); q.Next()) {
    auto c = std::make_unique<TCtrData>(o);
    c->SetConstraintType(kUnique);
    SetConstraintName(*c, CatalogName(q, ibq::kyConstraintName));
    c->SetTableName(CatalogName(q, ibq::kyRelationName));
    const std::string index = CatalogName(q, ibq::kyIndexName);
    SetKeyIndex(*c, index, IntOr0(q, ibq::kyIndexType));
    // The index name is a parameter: any name the engine allows is read.
    ReadKeySegments(*segs, ibq::IndexSegments(ibq::kOneObject), index, index, *c, c->Columns,
                    nullptr);
    if (ShowFullLog) LogLine(c->GetCreateSQL());
    if (AcceptConstraint(*c, TDbObject::dboUnique)) o->AddObject(c, true);
    if (StopAfterRow()) break;
  }
  xread::Done(q);
}

void TIBDBExtract::ReadForeignKeys() {
  LogLine("Extracting foreign keys...");
  TObjs* o = Collection();
  const bool ignoreIBE = IgnoreIBE(*o);
  int count = 0;
  if (OnProgressStep) {
    count = CountRows(ibq::ForeignKeyCount(ignoreIBE));
    DoProgressStep(1, "Foreign keys", 0, count);
  }
  TQORQuery& q = *CatalogQuery();
  std::unique_ptr<TQORQuery> segs = NewQuery();
  std::unique_ptr<TQORQuery> refs = NewQuery();
  q.Close();
  q.GetSQL()->SetText(ibq::ForeignKeys(caps_, ignoreIBE));
  q.Open();
  int read = 0;
  for (; !q.Eof(); q.Next()) {
    auto c = std::make_unique<TCtrData>(o);
    c->SetConstraintType(kForeignKey);
    c->SetTableName(CatalogName(q, ibq::fkRelationName));
    TTblData* table = o->FindTable(c->GetTableName());
    if (table) o->AddDependency(c.get(), table, 0, 0);
    c->SetRefTableName(CatalogName(q, ibq::fkRefRelationName));
    TTblData* refTable = o->FindTable(c->GetRefTableName());
    // Depending on the referenced table places the foreign key after it. A table that is not in
    // the collection adds no dependency.
    if (refTable) o->AddDependency(c.get(), refTable, 0, 0);
    SetConstraintName(*c, CatalogName(q, ibq::fkConstraintName));
    const std::string index = CatalogName(q, ibq::fkIndexName);
    SetKeyIndex(*c, index, IntOr0(q, ibq::fkIndexType));
    ReadKeySegments(*segs, ibq::IndexSegments(ibq::kOneObject), index, index, *c, c->Columns,
                    table);
    // The referenced columns come from the referenced index. Batched, this is a map lookup by
    // fkRefIndexName. Unbatched, kReferencedSegments runs with the foreign key's own index as its
    // parameter.
    ReadKeySegments(*refs, ibq::kReferencedSegments, index, CatalogName(q, ibq::fkRefIndexName), *c,
                    c->RefColumns, refTable);
    // The rule columns are read only where caps_ reports them. Otherwise UpdateRule and DeleteRule
    // keep the values TCtrData starts with.
    if (caps_.HasUpdateRule)
      c->UpdateRule = RuleAction(Trimmed(q, ibq::fkUpdateRule), c->UpdateRule);
    if (caps_.HasDeleteRule)
      c->DeleteRule = RuleAction(Trimmed(q, ibq::fkDeleteRule), c->DeleteRule);
    ++read;
    if (OnProgressStep) DoProgressStep(1, c->GetDisplayName(), read, count);
    if (ShowFullLog) LogLine("---" + c->GetCreateSQL());
    if (AcceptConstraint(*c, TDbObject::dboFKey)) o->AddObject(c, true);
    if (StopAfterRow()) break;
  }
  xread::Done(q);
}

// Unlike the other steps, every check read is added without an AcceptObjName test, and no segments
// or table dependencies are read.
void TIBDBExtract::ReadCheckConstraints() {
  LogLine("Extracting check constraints...");
  TObjs* o = Collection();
  TQORQuery& q = *CatalogQuery();
  q.Close();
  q.GetSQL()->SetText(ibq::CheckConstraints(IgnoreIBE(*o)));
  q.Open();
  for (; !q.Eof(); q.Next()) {
    auto c = std::make_unique<TCtrData>(o);
    c->SetConstraintType(kCheck);
    c->SetTableName(CatalogName(q, ibq::ckRelationName));
    c->SetTextAsStored(CheckCondition(Str(q, ibq::ckTriggerSource)));
    SetConstraintName(*c, CatalogName(q, ibq::ckConstraintName));
    // The number parsed from the CHECK_n trigger name becomes CatalogOrder, and any other trigger
    // name gives 0.
    c->CatalogOrder = CheckCreationNumber(CatalogName(q, ibq::ckTriggerName));
    if (ShowFullLog) LogLine(c->GetCreateSQL());
    o->AddObject(c, true);
    if (StopAfterRow()) break;
  }
  xread::Done(q);
}

}  // namespace qor
