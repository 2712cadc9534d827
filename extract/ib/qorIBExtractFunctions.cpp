// The "Functions" and "Domains" steps of the InterBase/Firebird extractor
// and the exact-numeric rule the column readers share.
#include "extract/ib/qorIBDatabaseExtract.h"

#include "engine/qorDBEngine.h"
#include "extract/ib/qorIBCatalogQueries.h"
#include "extract/ib/qorIBExtractRead.h"
#include "model/qorComp_Dmn.h"
#include "model/qorComp_Fld.h"
#include "model/qorComp_Prc.h"
#include "model/qorComp_Udf.h"
#include "model/qorDBStructure.h"
#include "platform/qorStrings.h"

#include <algorithm>
#include <exception>

namespace qor {

using namespace ibread;

namespace {

// The largest precision a storage type holds; 0 for other types.
int PrecisionCap(int t) {
  switch (t) {
    case 7: return 4;
    case 8: return 9;
    case 16: return 18;
    case 27: return 15;
    default: return 0;
  }
}

bool IsCharStorage(std::uint8_t dataType) {
  return dataType == dt::CHAR || dataType == dt::VARCHAR || dataType == dt::CSTRING ||
         dataType == dt::BINARY || dataType == dt::VARBINARY;
}

}  // namespace

void ReadNumericPrecision(TFldData& f, int t, int s, bool withPrecision, std::optional<int> p,
                          std::optional<int> scale, bool ib6) {
  // Type 16 counts as exact only when `ib6` is set, so before that generation a type-16 column
  // never takes the sub-type path below.
  const bool exact = t == 7 || t == 8 || t == 27 || (ib6 && t == 16);
  int precision = p.value_or(0);
  if (withPrecision) {
    f.Precision = precision;
    // A precision of 0 (a NULL column) skips the sub-type path and falls through to the scale
    // test; a sub type 0 with a precision falls through too. Example: t=8, s=1, p=12, scale=-2
    // gives precision min(12, 9) = 9, NUMERIC, Scale 2, and returns.
    if (exact && precision > 0) {
      precision = std::min(precision, PrecisionCap(t));
      if (s == 1 || s == 2) {
        f.DataType = s == 1 ? dt::NUMERIC : dt::DECIMAL;
        f.Precision = precision;
        f.Scale = -scale.value_or(0);
        return;
      }
    }
  } else {
    // Without the precision column the precision starts at 0, and only the scale branch below can
    // give it the cap of its storage type.
    f.Precision = 0;
  }
  // The catalog stores scales as negative numbers and the model as positive ones. A scale of 0 or
  // NULL leaves the type and precision as set above. Example with no precision column: t=8, s=0,
  // scale=-2 gives Precision 9, Scale 2, NUMERIC.
  if (scale && *scale < 0) {
    // A type without a cap (0) keeps the precision set above.
    if (const int cap = PrecisionCap(t)) f.Precision = cap;
    f.Scale = -*scale;
    // A scaled integer is an exact numeric whatever its sub type says.
    if (s == 0 || s == 1) f.DataType = dt::NUMERIC;
    if (s == 2) f.DataType = dt::DECIMAL;
  }
}

// ------------------------------------------------------------------ Functions

namespace {

// RDB$FUNCTION_ARGUMENTS.RDB$MECHANISM.
constexpr std::int64_t kByValue = 0, kByReference = 1, kByDescriptor = 2, kByBlobDescriptor = 3,
                       kByScalarArray = 4, kNullByReference = 5;

}  // namespace

void TIBDBExtract::ReadFunctionArgument(TQORQuery& q, TFldData& f) {
  // Catalogs without argument names leave the argument unnamed.
  if (caps_.HasArgumentName) f.SetName(CatalogName(q, ibq::faArgumentName));
  if (caps_.HasArgumentDescription) f.SetDescriptionAsStored(Str(q, ibq::faDescription));
  const int type = Int32(q, ibq::faFieldType);
  const int subType = Int32(q, ibq::faFieldSubType);
  f.SetIBFieldType(type, subType);
  f.Length = Int32(q, ibq::faFieldLength);
  // Example: a length of 40 bytes with 4 bytes per character gives 10. The divisor is at least 1,
  // so a NULL or 0 column leaves the byte count as it is.
  if (IsCharStorage(f.DataType)) {
    // The model counts characters; the catalog stores bytes.
    const std::int64_t perChar = std::max<std::int64_t>(1, IntOr0(q, ibq::faBytesPerCharacter));
    f.Length = static_cast<std::int32_t>(f.Length / perChar);
  }
  // The precision column is read only when the catalog has it; otherwise none is passed, as the
  // function's contract requires.
  ReadNumericPrecision(f, type, subType, caps_.HasArgumentPrecision,
                       caps_.HasArgumentPrecision ? OptInt32(q, ibq::faPrecision) : std::nullopt,
                       OptInt32(q, ibq::faFieldScale),
                       Collection()->IBServerOptions.IsIB6OrLater());
  f.SubType = subType;
  // Arguments carry a character set but no collation, so the collation is passed as "" and 0.
  f.SetCharSetCollation(Trimmed(q, ibq::faCharSetName), Int32(q, ibq::faCharSetId), "", 0);
}

// The caller has already started `rows` on one routine, and exactly one of `udf` and `prc` is set.
// For a procedure every row is a parameter, and the row at `returnArg` becomes the output. For a
// UDF the row at `returnArg` fills the result, and every row with a nonzero position is also added
// as an argument. With RETURNS PARAMETER 2, row 2 is therefore both the result and argument 2;
// with `returnArg` 0, row 0 is only the result.
void TIBDBExtract::ReadFunctionArguments(TChildRows& rows, TUdfData* udf, TPrcData* prc,
                                         std::int64_t returnArg) {
  TObjs* o = Collection();
  TDbObj* owner = udf ? static_cast<TDbObj*>(udf) : prc;
  TQORQuery& args = rows.Query();
  for (; rows.More(); rows.Next()) {
    const std::int64_t position = IntOr0(args, ibq::faPosition);
    const std::int64_t mechanism = IntOr0(args, ibq::faMechanism);
    if (prc) {
      auto f = std::make_unique<TFldData>(o, prc);
      f->SetParentName(prc->GetName());
      f->TableName = prc->GetName();
      ReadFunctionArgument(args, *f);
      if (position != returnArg) {
        // Only inputs take a stored default.
        f->ParamDirection = pdIn;
        f->SetStoredDefault(Str(args, ibq::faDefaultSource));
      }
      const std::string name = f->GetName();
      (position != returnArg ? prc->InParams : prc->OutParams).Add(name, std::move(f));
      continue;
    }
    if (position == returnArg) {
      TFldData& r = *udf->ResultField;
      r.TableName = udf->GetName();
      ReadFunctionArgument(args, r);
      // A negative mechanism is the engine's FREE_IT of the one it negates.
      if (mechanism == kByValue) r.ByValue = true;
      if (mechanism == kByDescriptor || mechanism == -kByDescriptor) r.ByDescriptor = true;
      if (mechanism < 0) udf->FreeIt = true;
      // A nonzero `returnArg` is recorded as the result's parameter number; 0 means the result
      // comes back as a value.
      if (returnArg != 0) r.ReturnParamNo = static_cast<std::int32_t>(returnArg);
    }
    if (position != 0) {
      auto f = std::make_unique<TFldData>(o, owner);
      f->TableName = udf->GetName();
      ReadFunctionArgument(args, *f);
      // Mechanisms 0 and any negative value land in the default branch: they set no flag and the
      // argument is written by reference.
      switch (mechanism) {
        case kByDescriptor: f->ByDescriptor = true; break;
        case kByScalarArray: f->ByScalarArray = true; break;
        case kNullByReference: f->PassNull = true; break;
        case kByReference:
        case kByBlobDescriptor: break;
        default:
          // BY VALUE is a result's only: no declaration gives an argument
          // that, nor any other number.
          LogLine("Argument " + IntToStr(position) + " of " + udf->GetName() +
                  " is passed by mechanism " + IntToStr(mechanism) +
                  ", which a declaration cannot say: written by reference.");
          break;
      }
      // Arguments are keyed by "" and kept in row order, so their order is the catalog query's.
      udf->Args.Add("", std::move(f));
    }
  }
}

void TIBDBExtract::ReadFunctions() {
  LogLine("Extracting functions...");
  TObjs* o = Collection();
  TQORQuery& q = *CatalogQuery();
  // A failure here costs the functions, not the extraction.
  try {
    std::unique_ptr<TQORQuery> argsQuery = NewQuery();
    std::unique_ptr<TQORQuery> paramsQuery = NewQuery();
    // Each child reader holds both the per-routine text and the all-routines text, keyed by the
    // routine-name column, and BatchedReads chooses which of them runs.
    TChildRows args(*argsQuery, ibq::FunctionArguments(caps_, ibq::kOneObject), "NAME",
                    ibq::FunctionArguments(caps_, ibq::kAllObjects), ibq::faFunctionName,
                    BatchedReads);
    // PSQL arguments are declared as procedure parameters are (TYPE OF,
    // domains, NOT NULL, defaults) and read by the same rows.
    const bool psqlParams = caps_.HasArgumentName;
    // Without argument names the parameter texts are empty, and `params` is never started.
    TChildRows params(
        *paramsQuery, psqlParams ? ibq::FunctionParameters(caps_, ibq::kOneObject) : std::string(),
        "NAME", psqlParams ? ibq::FunctionParameters(caps_, ibq::kAllObjects) : std::string(),
        ibq::ppRoutineName, BatchedReads);
    const ibq::TRoutineParamColumns has = ibq::FunctionParamColumns(caps_);
    // `q` is the shared catalog query, so it is closed before its text changes.
    q.Close();
    q.GetSQL()->SetText(ibq::Functions(caps_));
    q.Open();
    for (; !q.Eof(); q.Next()) {
      const std::string name = CatalogName(q, ibq::fnName);
      const std::int64_t returnArg = IntOr0(q, ibq::fnReturnArgument);
      // On catalogs without function sources, every function is read as an external UDF.
      const bool psql = caps_.HasFunctionSource && Trimmed(q, ibq::fnEntryPoint).empty() &&
                        Trimmed(q, ibq::fnModuleName).empty();
      if (psql) {
        auto prc = std::make_unique<TPrcData>(o);
        prc->IsFunction = true;
        prc->SetName(name);
        prc->Deterministic = IntOr0(q, ibq::fnDeterministic) != 0;
        prc->SetDescriptionAsStored(Str(q, ibq::fnDescription));
        prc->SetTextAsStored(StoredSource(Str(q, ibq::fnSource)));
        if (psqlParams) {
          params.Start(name);
          for (; params.More(); params.Next()) ReadRoutineParameter(params.Query(), *prc, has);
        } else {
          args.Start(name);
          ReadFunctionArguments(args, nullptr, prc.get(), returnArg);
        }
        if (ShowFullLog) LogLine("---" + name);
        // A rejected function has still consumed its argument rows; it is not added, and its
        // unique_ptr frees it at the end of the iteration.
        if (AcceptObjName(name, TDbObject::dboFunction)) o->AddObject(prc, true);
      } else {
        auto udf = std::make_unique<TUdfData>(o);
        udf->SetName(name);
        udf->EntryPoint = Trimmed(q, ibq::fnEntryPoint);
        udf->ModuleName = Trimmed(q, ibq::fnModuleName);
        udf->SetDescriptionAsStored(Str(q, ibq::fnDescription));
        args.Start(name);
        ReadFunctionArguments(args, udf.get(), nullptr, returnArg);
        if (ShowFullLog) LogLine("---" + name);
        if (AcceptObjName(name, TDbObject::dboFunction)) o->AddObject(udf, true);
      }
      if (StopAfterRow()) break;
    }
  } catch (const std::exception& e) {
    // The other steps still run, but the functions are incomplete: an
    // error, and the run is not a success (unless the pass in UTF8 reads
    // them).
    if (!NoteUnreadableRow(e)) {
      // A row that NoteUnreadableRow takes is noted for the pass in UTF8 and is not counted as an
      // error.
      LogLine(e.what());
      DoErrorMessage(e.what());
      StepFailed = true;
    }
  }
  // The query is finished whether the loop ended normally, by a stop request or through an
  // exception.
  xread::Done(q);
  // BLOB filters are only listed in the log; a failure there costs nothing but those log lines.
  LogUnscripted(ibq::kBlobFilters, "Filter ", " is not scripted: BLOB filters are not read.");
}

// -------------------------------------------------------------------- Domains

void TIBDBExtract::ReadDomains() {
  LogLine("Extracting domains...");
  TObjs* o = Collection();
  TQORQuery& q = *CatalogQuery();
  // The dimensions query is created only when the first array domain is met.
  std::unique_ptr<TQORQuery> dims;
  q.Close();
  q.GetSQL()->SetText(ibq::Domains(caps_));
  q.Open();
  const bool ib6 = o->IBServerOptions.IsIB6OrLater();
  for (; !q.Eof(); q.Next()) {
    auto d = std::make_unique<TDmnData>(o);
    const std::string name = CatalogName(q, ibq::dmName);
    d->SetName(name);
    TFldData& f = *d->TypeHolder;
    f.SystemName = name;
    const int type = Int32(q, ibq::dmFieldType);
    const int subType = Int32(q, ibq::dmSubType);
    f.SetIBFieldType(type, subType);
    f.SetStoredDefault(Str(q, ibq::dmDefaultSource));
    f.Length = Int32(q, ibq::dmLength);
    // The character length is used when it is positive. Example: 80 bytes in a set of 4 bytes per
    // character stores a character length of 20, and 20 is kept; a NULL or 0 character length
    // keeps the byte length.
    if (IsCharStorage(f.DataType) && Int32(q, ibq::dmCharLength) > 0)
      f.Length = Int32(q, ibq::dmCharLength);
    f.SetText(Trimmed(q, ibq::dmComputedSource));
    // A nonzero null flag means NOT NULL; NULL reads as 0 and gives a nullable domain.
    f.Nullable = IntOr0(q, ibq::dmNullFlag) == 0;
    ReadNumericPrecision(f, type, subType, caps_.HasFieldPrecision,
                         caps_.HasFieldPrecision ? OptInt32(q, ibq::dmPrecision) : std::nullopt,
                         OptInt32(q, ibq::dmScale), ib6);
    f.SubType = subType;
    f.SegmentSize = Int32(q, ibq::dmSegmentLength);
    // A domain without a character set id keeps whatever SetIBFieldType left.
    if (!IsNull(q, ibq::dmCharSetId))
      f.SetCharSetCollation(Trimmed(q, ibq::dmCharSetName), Int32(q, ibq::dmCharSetId),
                            Trimmed(q, ibq::dmCollationName), Int32(q, ibq::dmCollationId));
    d->SetDescriptionAsStored(Str(q, ibq::dmDescription));
    f.CheckText = CheckCondition(Str(q, ibq::dmValidationSource));
    // An array domain keeps its bounds, as an array column does.
    if (!IsNull(q, ibq::dmDimensions)) {
      if (!dims) dims = NewQuery();
      // The domain's own name is the field source whose bounds are read.
      ReadArrayDimensions(*dims, f, name);
    }
    if (ShowFullLog) LogLine("---" + name);
    if (AcceptObjName(name, TDbObject::dboDomain)) o->AddObject(d, true);
    if (StopAfterRow()) break;
  }
  xread::Done(q);
}

}  // namespace qor
