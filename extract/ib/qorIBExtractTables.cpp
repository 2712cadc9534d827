// The "Tables" and "Views" steps of the InterBase/Firebird extractor.
#include "extract/ib/qorIBDatabaseExtract.h"

#include "engine/qorDBEngine.h"
#include "extract/ib/qorIBCatalogQueries.h"
#include "extract/ib/qorIBExtractRead.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Tbl.h"
#include "model/qorComp_Viw.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

using namespace ibread;

namespace {

bool IgnoreIBE(const TObjs& o) { return o.IBServerOptions.IBCompareOptions.IgnoreIBEObjects; }

// The relation type as the catalog spells it: Firebird numbers (4, 5) or the
// older texts.
void ReadRelationType(TTblData& t, const std::string& type) {
  // A bare "GLOBAL TEMPORARY" marks the table temporary but leaves OnCommit as it was; only the
  // DELETE and PRESERVE forms (or the numbers 5 and 4) set it, to 1 and 2 respectively. Any other
  // text, including an empty one, changes nothing.
  if (type == "GLOBAL TEMPORARY") {
    t.GlobalTemporary = true;
  } else if (type == "GLOBAL TEMPORARY DELETE" || type == "5") {
    t.GlobalTemporary = true;
    t.OnCommit = 1;
  } else if (type == "GLOBAL TEMPORARY PRESERVE" || type == "4") {
    t.GlobalTemporary = true;
    t.OnCommit = 2;
  }
}

}  // namespace

// Any bounds already on the field are dropped first, so a field with no matching rows ends with
// none.
void TIBDBExtract::ReadArrayDimensions(TQORQuery& dims, TFldData& f,
                                       const std::string& fieldSource) {
  f.ArrayBounds.clear();
  // In batched mode one query over all objects fills a map from field name to bounds on the first
  // call; each later call only looks up that map. Otherwise each field gets its own query, bound
  // by "field_name".
  if (BatchedReads) {
    auto& bounds = batched_->bounds;
    if (!bounds) {
      bounds.emplace();
      OpenWith(dims, ibq::ArrayDimensions(ibq::kAllObjects), {}, {});
      for (; !dims.Eof(); dims.Next())
        (*bounds)[CatalogName(dims, ibq::aaFieldName)].emplace_back(Int32(dims, ibq::aaLower),
                                                                    Int32(dims, ibq::aaUpper));
      dims.Close();
    }
    // The map keys come from CatalogName while the lookup key is the field source with trailing
    // blanks trimmed. Both must produce the same form, or every lookup misses and the field
    // silently gets no bounds.
    const auto it = bounds->find(TrimBlanksRight(fieldSource));
    if (it != bounds->end()) f.ArrayBounds = it->second;
    return;
  }
  OpenWith(dims, ibq::ArrayDimensions(ibq::kOneObject), "field_name", fieldSource);
  for (; !dims.Eof(); dims.Next())
    f.ArrayBounds.emplace_back(Int32(dims, ibq::adLower), Int32(dims, ibq::adUpper));
  dims.Close();
}

void TIBDBExtract::ReadTableColumns(TChildRows& cols, TQORQuery& dims, TTblData& table,
                                    const TColumnNames& notNullNames) {
  TObjs* o = Collection();
  const bool ib6 = o->IBServerOptions.IsIB6OrLater();
  TQORQuery& q = cols.Query();
  // The rows are only those of the table that ReadTables passed to cols.Start, so this loop must
  // run right after Start for the same table.
  for (; cols.More(); cols.Next()) {
    auto f = std::make_unique<TFldData>(o, &table);
    const std::string name = CatalogName(q, ibq::clName);
    const std::string source = CatalogName(q, ibq::clFieldSource);
    f->SetName(name);
    f->SystemName = source;
    f->TableName = table.GetName();
    const int type = Int32(q, ibq::clFieldType);
    const int subType = Int32(q, ibq::clSubType);
    f->SetIBFieldType(type, subType);
    f->SetDescriptionAsStored(Str(q, ibq::clDescription));
    // A column's own default source is taken only when its has-default flag is nonzero; otherwise
    // the domain's default source is stored in its place.
    f->SetStoredDefault(IntOr0(q, ibq::clHasDefault) != 0 ? Str(q, ibq::clDefaultSource)
                                                          : Str(q, ibq::clDomainDefaultSource));
    // A null flag of 0 (or a null value) means the column accepts nulls. Only a NOT NULL column
    // looks up a user-given constraint name, keyed by (table, column).
    f->Nullable = IntOr0(q, ibq::clNullFlag) == 0;
    if (!f->Nullable) {
      const auto it = notNullNames.byColumn.find({table.GetName(), name});
      if (it != notNullNames.byColumn.end()) f->NotNullName = it->second;
    }
    // The precision column is read only when the server has it; otherwise nullopt is passed along
    // with the capability flag.
    ReadNumericPrecision(*f, type, subType, caps_.HasFieldPrecision,
                         caps_.HasFieldPrecision ? OptInt32(q, ibq::clPrecision) : std::nullopt,
                         OptInt32(q, ibq::clScale), ib6);
    f->CheckText = CheckCondition(Str(q, ibq::clValidationSource));
    f->SetText(Trimmed(q, ibq::clComputedSource));
    f->SubType = subType;
    // The engine derives a scaled integer of no sub type for an expression
    // (N / 3), which no declaration gives (NUMERIC is sub type 1): that
    // type is left to the expression, which gives it again.
    if (f->IsComputed() && subType == 0 && OptInt32(q, ibq::clScale).value_or(0) != 0 &&
        (type == ibft::Short || type == ibft::Long || type == ibft::Int64))
      f->DataType = dt::Unknown;
    f->SegmentSize = Int32(q, ibq::clSegmentLength);
    f->Length = Int32(q, ibq::clLength);
    // The model counts the characters of a character type; the catalog's
    // length is in bytes.
    if (f->DataType == dt::CHAR || f->DataType == dt::VARCHAR || f->DataType == dt::CSTRING ||
        f->DataType == dt::BINARY || f->DataType == dt::VARBINARY) {
      const std::int32_t chars = Int32(q, ibq::clCharLength);
      if (chars > 0) f->Length = chars;
    }

    if (IsEngineDomain(source)) {
      // A system domain (RDB$USER ...): the engine has it in every
      // database, and its name is what the column was declared with.
      f->DomainName = source;
      f->DataType = dt::UserType;
      f->CheckText.clear();
    } else if (!StartsWith(source, "RDB$")) {
      f->DomainName = source;
      TDmnData* d = o->FindDomain(source);
      if (!d) {
        DoErrorMessage("Domain: " + source + " not found for: " + table.GetName() + "(" + name +
                       ").");
      } else if (IntOr0(q, ibq::clHasDefault) == 0) {
        // The domain's default, not one of the column's own.
        f->DefaultValue.clear();
      }
      f->DataType = dt::UserType;
      f->CheckText.clear();
    }
    // A column without a COLLATE of its own still has its character set.
    if (!IsNull(q, ibq::clCharSetId))
      f->SetCharSetCollation(Trimmed(q, ibq::clCharSetName), Int32(q, ibq::clCharSetId),
                             Trimmed(q, ibq::clCollationName), Int32(q, ibq::clCollationId));
    // The column's own row names a collation only where the column was
    // declared with one: kept, also where it is the domain's.
    // An engine domain's collation is the domain's.
    if (f->DataType == dt::UserType && !IsNull(q, ibq::clCollationId) &&
        !Trimmed(q, ibq::clCollationName).empty()) {
      f->Collation = Trimmed(q, ibq::clCollationName);
      f->CollationId = Int32(q, ibq::clCollationId);
      f->OwnCollation = true;
    } else if (IsEngineDomain(source)) {
      f->Collation.clear();
      f->CollationId = 0;
    }
    // Dimensions are read only for array columns, that is, where the dimensions column is not
    // null.
    if (!IsNull(q, ibq::clDimensions)) ReadArrayDimensions(dims, *f, source);
    // A column is an identity only when the server has both the identity generator and the
    // identity type, the type is 1, and a generator is named. A null start gives seed 0.
    if (caps_.HasIdentityGenerator && caps_.HasIdentityType &&
        IntOr0(q, ibq::clIdentityType) == 1 && !IsNull(q, ibq::clGeneratorName)) {
      f->Identity = true;
      f->IdentitySeed = IntOr0(q, ibq::clIdentityStart);
    }
    // The table takes ownership of the field under its column name.
    table.Fields.Add(name, std::move(f));
  }
}

void TIBDBExtract::ReadTables() {
  TObjs* o = Collection();
  const bool ignoreIBE = IgnoreIBE(*o);
  TQORQuery& q = *CatalogQuery();
  int count = 0;
  // The count query runs only when a progress handler is set; otherwise count stays 0 and progress
  // steps report against 0.
  if (OnProgressStep) {
    q.Close();
    q.GetSQL()->SetText(ibq::TableCount(ignoreIBE));
    q.Open();
    count = q.Eof() ? 0 : Int32(q, ibq::tcCount);
    q.Close();
    DoProgressStep(1, "Tables", 0, count);
  }
  LogLine("Extracting tables...");
  std::unique_ptr<TQORQuery> colsQuery = NewQuery();
  std::unique_ptr<TQORQuery> dims = NewQuery();
  TChildRows cols(*colsQuery, ibq::TableColumns(caps_, ibq::kOneObject, ignoreIBE), "NAME",
                  ibq::TableColumns(caps_, ibq::kAllObjects, ignoreIBE), ibq::clRelationName,
                  BatchedReads);
  // The names the user gave NOT NULL constraints; the engine's own are
  // made again by the replay.
  TColumnNames notNullNames;
  // All user-named NOT NULL constraints are read once, before any table, and shared by every
  // ReadTableColumns call.
  q.Close();
  q.GetSQL()->SetText(std::string(ibq::kNotNullConstraints));
  q.Open();
  for (; !q.Eof(); q.Next()) {
    const std::string constraint = CatalogName(q, ibq::nnConstraintName);
    if (!IsEngineConstraintName(constraint))
      notNullNames
          .byColumn[{CatalogName(q, ibq::nnRelationName), CatalogName(q, ibq::nnFieldName)}] =
          constraint;
  }
  q.Close();
  q.GetSQL()->SetText(ibq::Tables(caps_, ignoreIBE));
  q.Open();
  int read = 0;
  for (; !q.Eof(); q.Next()) {
    auto t = std::make_unique<TTblData>(o);
    const std::string name = CatalogName(q, ibq::tbName);
    t->SetName(name);
    const std::string description = Str(q, ibq::tbDescription);
    // An empty description is not stored at all, unlike columns and views, which store theirs as
    // given.
    if (!description.empty()) t->SetDescriptionAsStored(description);
    t->ExternalFile = Trimmed(q, ibq::tbExternalFile);
    if (caps_.HasRelationType) ReadRelationType(*t, Trimmed(q, ibq::tbRelationType));
    // Start must come before ReadTableColumns, which consumes the child rows of this table.
    cols.Start(name);
    ReadTableColumns(cols, *dims, *t, notNullNames);
    ++read;
    DoProgressStep(1, name, read, count);
    if (ShowFullLog) LogLine("---" + name);
    // A table rejected by AcceptObj is still counted in progress and logged.
    if (AcceptObj(t.get())) o->AddObject(t, true);
    if (StopAfterRow()) break;
  }
  xread::Done(q);
  // The IBE$ report runs only when those tables were filtered out and no stop was requested.
  if (!ignoreIBE || StopRequested) return;
  // The option's tables are left out on purpose, but not silently.
  q.GetSQL()->SetText(ibq::IBETables());
  q.Open();
  for (; !q.Eof(); q.Next())
    LogLine("Table " + CatalogName(q, ibq::ibeName) +
            " left out: its name starts with IBE$ (the IgnoreIBEObjects option).");
  xread::Done(q);
}

// ---------------------------------------------------------------------- Views

void TIBDBExtract::ReadViewColumns(TChildRows& rows, TViwData& view) {
  TObjs* o = Collection();
  TQORQuery& cols = rows.Query();
  for (; rows.More(); rows.Next()) {
    const std::string name = CatalogName(cols, ibq::vcName);
    auto f = std::make_unique<TFldData>(o, &view);
    f->SetName(name);
    f->TableName = view.GetName();
    f->SetDescriptionAsStored(Str(cols, ibq::vcDescription));
    const std::string source = CatalogName(cols, ibq::vcFieldSource);
    view.Columns.Add(name, std::move(f));
    // This tests for "RDB$" anywhere in the name, not just as a prefix. A name not found as a
    // domain adds no dependency.
    if (source.find("RDB$") == std::string::npos)
      if (TDmnData* d = o->FindDomain(source)) o->AddDependency(&view, d, 0, 0);
  }
}

void TIBDBExtract::ReadViewDependencies(TQORQuery& deps, TViwData& view) {
  TObjs* o = Collection();
  // The engine's own record of what the view reads: every relation and
  // column of it, including those behind a domain-typed column and those
  // only named in its conditions.
  auto add = [&](const std::string& relation, const std::string& field) {
    TDbObj* target = o->FindTable(relation);
    if (!target) target = o->FindView(relation);
    if (!target || target == &view) return;
    o->AddDependency(&view, target, 0, 0, field);
  };
  // Batched mode fills a map from view name to (relation, field) pairs with one query on the first
  // call; later calls only look up that map.
  if (BatchedReads) {
    auto& reads = batched_->viewReads;
    if (!reads) {
      reads.emplace();
      OpenWith(deps, ibq::ViewDependencies(ibq::kAllObjects), {}, {});
      for (; !deps.Eof(); deps.Next())
        (*reads)[CatalogName(deps, ibq::vdViewName)].emplace_back(
            CatalogName(deps, ibq::vdRelationName), CatalogName(deps, ibq::vdFieldName));
      deps.Close();
    }
    const auto it = reads->find(view.GetName());
    if (it != reads->end())
      for (const auto& [relation, field] : it->second) add(relation, field);
    return;
  }
  OpenWith(deps, ibq::ViewDependencies(ibq::kOneObject), "NAME", view.GetName());
  for (; !deps.Eof(); deps.Next())
    add(CatalogName(deps, ibq::vdRelationName), CatalogName(deps, ibq::vdFieldName));
  deps.Close();
}

void TIBDBExtract::ReadViews() {
  LogLine("Extracting views...");
  TObjs* o = Collection();
  TQORQuery& q = *CatalogQuery();
  std::unique_ptr<TQORQuery> colsQuery = NewQuery();
  std::unique_ptr<TQORQuery> deps = NewQuery();
  // The one-object and all-objects column queries are paired; BatchedReads selects which one
  // TChildRows uses, keyed by the relation-name column.
  TChildRows cols(*colsQuery, ibq::ViewColumns(ibq::kOneObject, IgnoreIBE(*o)), "NAME",
                  ibq::ViewColumns(ibq::kAllObjects, IgnoreIBE(*o)), ibq::vcRelationName,
                  BatchedReads);
  q.Close();
  q.GetSQL()->SetText(ibq::Views(IgnoreIBE(*o)));
  q.Open();
  std::vector<std::string> read;
  std::int32_t created = 0;
  for (; !q.Eof(); q.Next()) {
    auto v = std::make_unique<TViwData>(o);
    const std::string name = CatalogName(q, ibq::vwName);
    v->SetName(name);
    // The order counts every catalog row read, including views later rejected or not added, so the
    // numbers can have gaps.
    v->CatalogOrder = ++created;
    v->SetDescriptionAsStored(Str(q, ibq::vwDescription));
    std::string body = StoredSource(Str(q, ibq::vwSource));
    // Example: a stored body ending "... WITH CHECK" plus trailing control characters becomes "...
    // WITH CHECK OPTION" plus the same trailing characters. The last ten characters are compared
    // upper-cased, so "with check" matches too.
    if (const std::string end = TrimCtlRight(body);
        end.size() >= 10 && UpperAscii(end.substr(end.size() - 10)) == "WITH CHECK")
      body = end.substr(0, end.size() - 10) + "WITH CHECK OPTION" + body.substr(end.size());
    v->SetTextAsStored(body);
    if (ShowFullLog) LogLine("---" + name);
    cols.Start(name);
    ReadViewColumns(cols, *v);
    // Only views both accepted and added are remembered for the dependency pass below.
    if (AcceptObjName(name, TDbObject::dboView) && o->AddObject(v, true)) read.push_back(name);
    if (StopAfterRow()) break;
  }
  xread::Done(q);
  // Once every view is there: a view reads views whose names sort after
  // its own.
  for (const std::string& name : read) {
    if (TViwData* v = o->FindView(name)) ReadViewDependencies(*deps, *v);
    if (StopAfterRow()) break;
  }
}

}  // namespace qor
