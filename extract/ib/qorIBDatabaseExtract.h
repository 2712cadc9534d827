// The InterBase/Firebird catalog extractor: reads the system tables of a
// live database through the connection engine into the structure's
// collection. A capability probe tells the catalog generations apart by the
// columns and relations that exist; every reader chooses its query text by
// those flags alone. The readers of the object kinds live beside this unit
// (qorIBExtract*.cpp); the catalog texts are in qorIBCatalogQueries.h.
#pragma once

#include "extract/qorCustomExtract.h"
#include "model/qorComp_Rol.h"
#include "platform/qorNameList.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TCtrData;
class TCustomSQLParser;
class TDmnData;
class TField;
class TFldData;
class TObjs;
class TPrcData;
class TQORCustomConnection;
class TQORQuery;
class TTblData;
class TUdfData;
class TViwData;
namespace ibq {
struct TRoutineParamColumns;
}
namespace ibread {
class TChildRows;
struct TBatchedRows;
struct TColumnNames;
}  // namespace ibread

// The rows of the catalog probe by the number each answers with; one a row
// of qorIBCatalogProbe.def, named after the flag it sets.
enum class TIBProbeRow : int {
  DBCharSet = 1,  // the database character set and its default collation
#define QOR_PROBE_COLUMN(typ, flag, relation, column) flag = typ,
#define QOR_PROBE_RELATION(typ, flag, relation) flag = typ,
#include "extract/ib/qorIBCatalogProbe.def"
};

// Every row that sets a flag, in the probe's order.
inline constexpr TIBProbeRow kIBProbeRows[] = {
#define QOR_PROBE_COLUMN(typ, flag, relation, column) TIBProbeRow::flag,
#define QOR_PROBE_RELATION(typ, flag, relation) TIBProbeRow::flag,
#include "extract/ib/qorIBCatalogProbe.def"
};

// What the connected catalog has: each flag is set when the column or
// relation of its probe row exists.
struct TIBCatalogCaps {
#define QOR_PROBE_COLUMN(typ, flag, relation, column) bool flag = false;
#define QOR_PROBE_RELATION(typ, flag, relation) bool flag = false;
#include "extract/ib/qorIBCatalogProbe.def"

  // The flag of a probe row number; none for numbers without one.
  bool* FlagOfRow(int typ);
  bool* FlagOfRow(TIBProbeRow row) { return FlagOfRow(static_cast<int>(row)); }
};
// Nothing but the probe's flags: a flag outside the table would never be set.
static_assert(sizeof(TIBCatalogCaps) == std::size(kIBProbeRows) * sizeof(bool));

class TIBDBExtract : public TCustomExtract {
 public:
  TIBDBExtract();
  ~TIBDBExtract() override;
  const char* ClassName() const override { return "TIBDBExtract"; }

  // The configured server generation is kept whatever the server reports.
  // Unset, the generation the server reports replaces the configured one
  // when it is a later one of the same product line, or of another line
  // (logged either way), so the script is written for the server it
  // came from.
  bool KeepServerVersion = false;

  // The whole extraction: true when every step ran to its end.
  bool ExtractDatabase() override;

  // The generation a server's version text ("LI-V3.0.11.33637 Firebird
  // 3.0", "WI-V7.5.1.80") names; none for a text it cannot place.
  static std::optional<TIBSQLServerVersionType> VersionOfServer(std::string_view version);
  // Whether an extraction configured for `configured` takes the reported
  // generation instead.
  static bool RaisesTo(TIBSQLServerVersionType configured, TIBSQLServerVersionType reported);

  // The body parser of ParseBodies, made for each run: the InterBase body
  // parser unless the owner sets another; none leaves the step at its log
  // lines.
  using TBodyParserFactory = std::function<std::unique_ptr<TCustomSQLParser>(TIBDBExtract&)>;
  TBodyParserFactory BodyParserFactory;

  const TIBCatalogCaps& Caps() const { return caps_; }

  // What belongs to each object (its columns, parameters, index columns,
  // array bounds, the relations a view reads) is read by one query per
  // kind for all objects, joined in memory; false reads it by one query
  // per object. The model is the same either way.
  bool BatchedReads = true;

  // The step captions in their order; the step total is their number.
  static constexpr int kStepCount = 17;
  static const char* StepCaption(int step);

  // Fires OnLogNextLine when assigned.
  void LogLine(const std::string& text);

 protected:
  void PrepareExtraction() override;
  void RunExtractSteps() override;

  // Sets the capability flags from the probe (all cleared first) and the
  // database character set when the collection has none.
  virtual void ProbeCatalog();
  // Copies the connection's options back into the collection.
  void SyncServerOptions();
  // Raises the collection's generation to the one the server reports
  // (see KeepServerVersion).
  void ApplyReportedVersion();
  // The database's own comment, into the collection's database options.
  void ReadDatabaseDescription();
  // Re-parses the stored texts and links the dependencies.
  void ParseBodies();

  // ---- Readers ----
  void ReadFunctions();
  void ReadDomains();
  void ReadTables();
  void ReadViews();
  void ReadCollations();
  void ReadGenerators();
  void ReadExceptions();
  void ReadTriggers();
  void ReadIndices();
  void ReadPrimaryKeys();
  void ReadUniqueConstraints();
  void ReadForeignKeys();
  void ReadCheckConstraints();
  void ReadRoles();
  void ReadProcedures();
  // Inside the procedures step, with HasPackages.
  void ReadPackages();
  void ReadGrants();

  TIBCatalogCaps caps_;

 private:
  // The steps in their order (qorIBDatabaseExtract.cpp).
  static const TExtractStep<TIBDBExtract> kSteps[];

  std::unique_ptr<TQORQuery> NewQuery();
  // Window messages when their time has come, then whether a stop was
  // requested (tested on every row).
  bool StopAfterRow();
  // The catalog's texts are read in the database's own set; when one holds
  // a character that set lacks, every text is read again in UTF8 (the
  // model cleared, the connection attached anew) and the script is
  // written in UTF8.
  //
  // Notes each text the connection read as stored since the last call: in
  // the database's set, for the pass in UTF8; in UTF8 (bytes that are no
  // text) the run ends abnormally. Names each text that held a NUL.
  void ReportTextsReadAsStored();
  // Whether this pass reads in the database's own set.
  bool InDatabaseSet() const;
  // Logs the line once a run and asks for the pass in UTF8.
  void NoteLackingText(const std::string& line);
  // Logs the line unless this run logged it already (a text is read in
  // both passes, a routine's comment also as its package's).
  void LogTextLineOnce(const std::string& line);
  // A catalog row the engine could not hand over in the database's set
  // (in that set's pass): noted; false for any other failure.
  bool NoteUnreadableRow(const std::exception& e);
  // The probe and the steps; a row NoteUnreadableRow takes ends it.
  void ReadCatalogPass();
  void ReadAgainInUnicode();
  // A NONE database whose texts are all UTF-8 gets its script in UTF8.
  void ScriptNoneTextsInUnicode();

  void ReadFunctionArguments(ibread::TChildRows& args, TUdfData* udf, TPrcData* prc,
                             std::int64_t returnArg);
  void ReadFunctionArgument(TQORQuery& q, TFldData& f);
  // One row of a routine's parameter query (procedures and PSQL functions
  // alike), added to its input or output list; `has` names the columns
  // the catalog fills.
  void ReadRoutineParameter(TQORQuery& q, TPrcData& prc, const ibq::TRoutineParamColumns& has);
  // The routine's dependency on the domain or column its parameter `f` is
  // typed by, when that is in the collection.
  void LinkParameterSource(TPrcData& prc, const TFldData& f);
  // One grant query, its rows folded into grants handed to AddGrant; a
  // grantor other than `owner` (the database's) is kept with its grant.
  void ReadGrantQuery(TQORQuery& q, const std::string& sql, const std::string& owner);
  // `notNullNames`: the user's names of NOT NULL constraints, by table and
  // column.
  void ReadTableColumns(ibread::TChildRows& cols, TQORQuery& dims, TTblData& table,
                        const ibread::TColumnNames& notNullNames);
  void ReadArrayDimensions(TQORQuery& dims, TFldData& f, const std::string& fieldSource);
  void ReadViewColumns(ibread::TChildRows& cols, TViwData& view);
  void ReadViewDependencies(TQORQuery& deps, TViwData& view);
  // The first column of the one row of `sql`.
  int CountRows(const std::string& sql);
  // A log line for each name `sql` reads: `head` + name + `tail`, for a
  // form the script does not write. A failure costs the lines only.
  void LogUnscripted(std::string_view sql, const std::string& head, const std::string& tail);
  // Appends the columns `sql` reads for the index :INDEX_NAME (batched:
  // the columns of the index `segmentsOf`) to `list`, each a dependency on
  // that column of `table` when there is one.
  void ReadKeySegments(TQORQuery& segs, std::string_view sql, const std::string& index,
                       const std::string& segmentsOf, TCtrData& c, TOwnedNameList<TFldData>& list,
                       TDbObj* table);
  // Batched: the columns of every index, read through `segs` when first
  // asked for; those of `index`.
  const std::vector<std::string>& IndexSegments(TQORQuery& segs, const std::string& index);
  // By the constraint's name, or by its table's for a generated one.
  bool AcceptConstraint(TCtrData& c, TDbObject kind);

  // Triggers of a type code the model cannot script (an event it does not
  // know): what is granted to them is left out too, as it would name no
  // trigger.
  TBasicNameList<int> unscriptedTriggers_;
  // The rows the batched reads keep in memory, for one run.
  std::unique_ptr<ibread::TBatchedRows> batched_;
  // A text the database's set lacks was met in this run.
  bool rereadDue_ = false;
  // The lines of this run that named a text.
  std::vector<std::string> textLines_;
};

// ---- Text routines of the readers ----

// The object kind of an InterBase object or user type code of the catalog.
TDbObject CatalogTypeToObjKind(std::int64_t code);
// The privilege of the first letter of RDB$PRIVILEGE, as a set of one (empty
// for letters without one, "M" for role membership among them).
TPrivileges DecodePrivilege(std::string_view letter);
// The kind of objects a DDL privilege row covers, by its RDB$RELATION_NAME
// ("SQL$TABLES" ...); None for any other name.
TDDLKind CatalogNameToDDLKind(std::string_view name);

// What a trigger type code of the catalog is, by its bits: 0x2000 a
// database trigger, 0x4000 a DDL trigger, neither a trigger of a table or
// view (of a code of the model's trigger-type table, else Unknown).
enum class TIBTriggerKind { DML, Database, DDL, Unknown };
// Sets the timing and events of a DML trigger, the timing of a DDL trigger
// (its events stay in the code) and the event text of a database trigger
// ("" for a code without one); what is not set is 0 or "".
TIBTriggerKind DecodeIBTriggerType(std::int64_t type, std::uint8_t& timing, std::uint8_t& events,
                                   std::string& databaseEvent);

// The character at a 1-based index; '\0' outside the text.
char SqlCharAt(std::string_view text, std::size_t index);
// The text without its block comments, and without its line comments when
// `dropLineComments`; quoted literals are copied whole.
std::string StripSqlComments(std::string_view text, bool dropLineComments);
// What follows the CHECK keyword of a stored check source (a leading
// CONSTRAINT clause of older catalogs skipped), its spacing kept as
// stored: the writer puts the keyword back in front of it.
std::string CheckCondition(std::string_view source);
// A body, view query or trigger source as the catalog holds it: its line
// breaks (a lone CR among them) and the indent of its first line are what
// the replay must store again. Empty when it holds nothing but blanks.
std::string StoredSource(std::string_view text);
// Precision, scale and type of an exact numeric from its storage type `t`,
// sub type `s`, precision `p` (none when the catalog has no such column or
// holds NULL) and scale `scale` (none for NULL). `ib6` tells whether 16
// (64-bit) is an exact storage type.
void ReadNumericPrecision(TFldData& f, int t, int s, bool withPrecision, std::optional<int> p,
                          std::optional<int> scale, bool ib6);

}  // namespace qor
