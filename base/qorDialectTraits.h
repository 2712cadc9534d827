// What each script dialect answers to the questions the writers ask, one
// row per TScriptDialect: how names are qualified, which clauses a
// statement takes, how a block of statements is closed. A writer reads a
// named column of DialectTraits(serverType) instead of testing server kinds
// one at a time; where whole texts differ it switches over the dialect once.
// The server kinds without DDL of their own read the sdGeneric row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/qorTypes.h"

namespace qor {

inline constexpr std::size_t kScriptDialectCount = 9;
static_assert(static_cast<std::size_t>(TScriptDialect::sdASE) + 1 == kScriptDialectCount);

// A cell of the table. It has no default, so a row that leaves a column out
// does not compile.
template <class T>
struct TDialectCell {
  T value;
  constexpr TDialectCell(T v) : value(v) {}  // NOLINT: a row lists bare values
  constexpr operator T() const { return value; }
};

// The word a grant writes before the object it is on.
enum class TGrantObjectWords : std::uint8_t {
  None,
  InterBase,            // PROCEDURE, TRIGGER, FUNCTION, EXCEPTION, SEQUENCE, PACKAGE
  Routines,             // PROCEDURE, FUNCTION
  RoutinesAndSequences  // PROCEDURE, FUNCTION, SEQUENCE
};

// Which key constraints name their clustering.
enum class TKeyClustering : std::uint8_t {
  None,
  PrimaryWhenClustered,  // PRIMARY KEY CLUSTERED when the key is
  Both                   // PRIMARY KEY NONCLUSTERED unless it is, UNIQUE CLUSTERED when it is
};

// When a routine that an object needs is first written with a stub body.
enum class TStubBodies : std::uint8_t {
  Always,
  NotForTable,  // not a function returning a table
  Never
};

// How the body of a routine or trigger is closed in a script.
enum class TBlockStyle : std::uint8_t {
  Plain,         // the statement terminator
  SetTerm,       // SET TERM to a terminator the bodies lack, and back
  Delimiter,     // DELIMITER lines around each body
  SlashLine,     // a "/" line
  DB2Terminator  // "--#SET TERMINATOR @" and back
};

// The schemas every database has.
enum class TBuiltInSchemas : std::uint8_t {
  None,
  Public,      // "public"
  SystemNamed  // a schema whose name is its system name
};

struct TDialectTraits {
  TDialectCell<TScriptDialect> dialect;
  // ---- Names
  // objects are named schema.name
  TDialectCell<bool> schemaQualified;
  // objects are named owner.name by their OwnerQualifier
  TDialectCell<bool> ownerQualified;
  // names compare without case (and fold to upper case unless the options keep it)
  TDialectCell<bool> upperCaseNames;
  // a constraint or index name is unique per table only
  TDialectCell<bool> namesPerTable;
  // the InterBase options and version table decide
  TDialectCell<bool> ibOptions;
  // ---- Constraints
  // referential rule 1 (NO ACTION where RESTRICT is unknown)
  TDialectCell<const char*> restrictAction;
  // "" where the writer knows no word
  TDialectCell<const char*> currentTimestamp;
  // key columns keep DESC
  TDialectCell<bool> keyColumnOrder;
  // key and index columns keep a prefix length
  TDialectCell<bool> prefixLengths;
  // keys and indices take USING <type>
  TDialectCell<bool> indexTypeClause;
  // CLUSTERED / NONCLUSTERED on keys
  TDialectCell<TKeyClustering> keyClustering;
  // UNIQUE <index name> (...)
  TDialectCell<bool> namedUniqueIndex;
  // FOREIGN KEY <role name> (...)
  TDialectCell<bool> foreignKeyRoles;
  // MATCH FULL / PARTIAL
  TDialectCell<bool> foreignKeyMatch;
  // DEFERRABLE, INITIALLY DEFERRED
  TDialectCell<bool> deferrableKeys;
  // DEFAULT ... FOR <column> as a constraint
  TDialectCell<bool> defaultConstraints;
  // an unnamed one-column check goes with MODIFY COLUMN
  TDialectCell<bool> columnChecksByModify;
  // NOT NULL is added by MODIFY (...)
  TDialectCell<bool> notNullByModify;
  // the server names unnamed keys PK__<table>__<hex>
  TDialectCell<bool> generatedKeyNames;
  // ---- Roles and grants
  // a login or role is made in master, then USE <database>
  TDialectCell<bool> rolesUseDatabase;
  // GRANT ROLE <role>
  TDialectCell<bool> grantRoleWord;
  // every table privilege is written ALL
  TDialectCell<bool> allPrivilegesWord;
  // table privileges on functions, schemas, types
  TDialectCell<bool> privilegesOnAnyObject;
  // each privilege is followed by its columns
  TDialectCell<bool> columnsPerPrivilege;
  // the word before the object of a grant
  TDialectCell<TGrantObjectWords> grantObjectWords;
  // a grant takes its object's schema from the collection
  TDialectCell<bool> grantSchemaFromObjects;
  // CLASS:: and the schema a grant holds
  TDialectCell<bool> securables;
  // TO ROLE <role>
  TDialectCell<bool> granteeRoleWord;
  // TO USER <user> (a role may share its name)
  TDialectCell<bool> granteeUserWord;
  // DENY
  TDialectCell<bool> denies;
  // role membership by sp_addrolemember
  TDialectCell<bool> roleMembersByProcedure;
  // GRANT CONNECT TO <user>
  TDialectCell<bool> grantConnectTo;
  // ---- Routines
  // a routine is keyed by its input types (overloads)
  TDialectCell<bool> overloadKeys;
  // a procedure's group number ";n" is part of its key
  TDialectCell<bool> routineGroups;
  // a function and a procedure may share a name
  TDialectCell<bool> functionsKeyedApart;
  // a function's result has no name
  TDialectCell<bool> unnamedFunctionResult;
  // DROP PROCEDURE IF EXISTS
  TDialectCell<bool> dropRoutineIfExists;
  // when a routine a user needs may be written with a stub body first
  TDialectCell<TStubBodies> stubBodies;
  // parameter names are written as they stand, never delimited
  TDialectCell<bool> bareParamNames;
  // out / output after the parameter's type
  TDialectCell<bool> directionAfterParam;
  // ---- Columns and types
  // a domain or type is named with its schema
  TDialectCell<bool> qualifiedTypeNames;
  // what a computed column's expression follows
  TDialectCell<const char*> computedWord;
  // type names in lower case
  TDialectCell<bool> lowerCaseTypes;
  // ALTER TABLE names the table's schema
  TDialectCell<bool> schemaOnAlterTable;
  // a column default is a constraint statement of its own
  TDialectCell<bool> defaultConstraintStatements;
  // ---- Indices and tables
  // an index or trigger finds its table under schema.table
  TDialectCell<bool> tableKeysBySchema;
  // an index carries COMMENT
  TDialectCell<bool> indexComments;
  // CREATE FULLTEXT INDEX ON, after the keys
  TDialectCell<bool> fullTextIndexes;
  // EXTERNAL FILE
  TDialectCell<bool> externalTables;
  // OF <type>, NESTED TABLE and the physical attributes of a table
  TDialectCell<bool> tableAttributes;
  // a table declares its keys and indices inline
  TDialectCell<bool> inlineKeys;
  // ON COMMIT DELETE ROWS
  TDialectCell<bool> onCommitDeleteRows;
  // CREATE SCHEMA ... AUTHORIZATION
  TDialectCell<bool> schemaAuthorization;
  // ---- Objects and lists
  // an object is shown by its qualified name
  TDialectCell<bool> qualifiedDisplayNames;
  // the lists find names without case
  TDialectCell<bool> caseInsensitiveLists;
  // a function sharing a procedure's name is keyed apart
  TDialectCell<bool> functionsApartOnClash;
  // the server keeps a view's text in a form of its own
  TDialectCell<bool> viewTextReformatted;
  // a comment is lines of "% "
  TDialectCell<bool> percentComments;
  // the writer follows the schema of each object it writes
  TDialectCell<bool> writerTracksSchema;
  // ---- Views, triggers and sequences
  // an identity column writes its sequence options
  TDialectCell<bool> identityOptions;
  // SET CURRENT SCHEMA before a view in a schema
  TDialectCell<bool> viewsSetCurrentSchema;
  // routines and triggers reading a dropped view are dropped, not stubbed
  TDialectCell<bool> dropsViewReaders;
  // CREATE COLLATION
  TDialectCell<bool> collations;
  // the line between a package's header and body
  TDialectCell<const char*> packageSeparator;
  // DDL and database triggers of Firebird's kinds
  TDialectCell<bool> firebirdTriggerKinds;
  // ---- The script
  // what ends a statement of the whole script
  TDialectCell<const char*> scriptTerminator;
  // how a routine or trigger body is closed
  TDialectCell<TBlockStyle> blockStyle;
  // routines are written (else named in a comment)
  TDialectCell<bool> routineTexts;
  // routines of a call cycle are first created with stub bodies
  TDialectCell<bool> stubRoutineCycles;
  // packages are written (InterBase: by version)
  TDialectCell<bool> packages;
  // package bodies follow the routines
  TDialectCell<bool> packageBodiesAfterRoutines;
  // a user type is a block, closed as a routine
  TDialectCell<bool> typesAsBlocks;
  // SET QUOTED_IDENTIFIER / ANSI_NULLS before an object
  TDialectCell<bool> setOptions;
  // the object's session settings are set around it
  TDialectCell<bool> sessionSettings;
  // an object's owner is set by a statement after it
  TDialectCell<bool> ownerStatements;
  // a view's columns get their descriptions
  TDialectCell<bool> viewColumnComments;
  // the schemas every database has, not created
  TDialectCell<TBuiltInSchemas> builtInSchemas;
};

// clang-format off
inline constexpr std::array<TDialectTraits, kScriptDialectCount> kDialectTraits = [] {
  constexpr bool o = false, X = true;
  using SD = TScriptDialect;
  using KC = TKeyClustering;
  using GW = TGrantObjectWords;
  using SB = TStubBodies;
  using BS = TBlockStyle;
  using BI = TBuiltInSchemas;
  constexpr const char* noAction = "NO ACTION";
  constexpr const char* restrict = "RESTRICT";
  constexpr const char* computedBy = "COMPUTED BY ";
  constexpr const char* semicolon = ";";
  constexpr const char* slash = "/";
  constexpr const char* caret = "^";
  constexpr const char* go = "\r\ngo";
  return std::array<TDialectTraits, kScriptDialectCount>{{
    // names       schema  owner  upper  perTbl  ib
    // keys        restrict  timestamp            order  prefix  using  clustering                uqName  fkRole  match  defer  deflt  chkMod  nnMod  gened
    // grants      useDb  role  all  anyObj  cols  objectWords               schema  secur  toRole  toUser  deny  member  connect
    // routine     ovrld  group  fnKey  unnamed  ifEx  stubs            bare  dirAft
    // types       qualTy  computed    lower  altSch  dfltStm
    // tables      tblKey  idxCmt  fullTxt  extern  attrs  inline  onCmt  auth
    // objects     display  listCase  fnApart  viewTxt  pctCmt  trkSch
    // others      ident  viewSch  dropRd  collate  pkgSep  fbTrg
    // script      terminator  blocks             rtnTxt  cycles  pkgs  pkgBdy  tyBlk  setOpt  sessn  ownStm  viewCmt  builtIn
    {SD::sdGeneric,
     /* names   */ o,      o,     o,     o,      o,
     /* keys    */ restrict, "",                  o,     o,      o,     KC::None,                 o,      o,      o,     o,     o,     o,      o,     o,
     /* grants  */ o,     o,    X,   o,      o,    GW::None,                 o,      o,     X,      o,      o,    o,      o,
     /* routine */ o,     o,     o,     o,       o,    SB::Always,      o,    o,
     /* types   */ o,      computedBy, o,     o,      o,
     /* tables  */ o,      o,      o,       o,      o,     o,      X,     o,
     /* objects */ o,       o,        o,       o,       o,      o,
     /* others  */ o,     o,       o,      o,       slash,  X,
     /* script  */ semicolon,  BS::Plain,         o,      o,      o,    o,      o,     o,      o,     o,      o,       BI::None},
    {SD::sdInterBase,
     /* names   */ o,      o,     o,     o,      X,
     /* keys    */ noAction, "CURRENT_TIMESTAMP", o,     o,      o,     KC::None,                 o,      o,      o,     o,     o,     o,      o,     o,
     /* grants  */ o,     o,    X,   o,      o,    GW::InterBase,            o,      o,     X,      X,      o,    o,      o,
     /* routine */ o,     o,     o,     X,       o,    SB::Always,      o,    o,
     /* types   */ o,      computedBy, o,     o,      o,
     /* tables  */ o,      o,      o,       X,      o,     o,      X,     o,
     /* objects */ o,       o,        X,       o,       o,      o,
     /* others  */ o,     o,       o,      X,       caret,  X,
     /* script  */ semicolon,  BS::SetTerm,       X,      X,      o,    X,      o,     o,      o,     o,      X,       BI::None},
    {SD::sdASA,
     /* names   */ o,      X,     o,     o,      o,
     /* keys    */ restrict, "CURRENT TIMESTAMP", o,     o,      o,     KC::PrimaryWhenClustered, o,      X,      o,     o,     o,     o,      o,     o,
     /* grants  */ o,     o,    X,   o,      o,    GW::None,                 o,      o,     X,      o,      o,    o,      o,
     /* routine */ o,     o,     o,     o,       o,    SB::Always,      o,    o,
     /* types   */ o,      computedBy, o,     o,      o,
     /* tables  */ o,      o,      o,       o,      o,     o,      o,     o,
     /* objects */ o,       X,        o,       o,       X,      o,
     /* others  */ o,     o,       o,      o,       slash,  o,
     /* script  */ go,         BS::Plain,         X,      o,      o,    o,      o,     o,      o,     o,      o,       BI::None},
    {SD::sdMySQL,
     /* names   */ o,      o,     o,     X,      o,
     /* keys    */ restrict, "CURRENT_TIMESTAMP", X,     X,      X,     KC::None,                 X,      o,      o,     o,     o,     X,      o,     o,
     /* grants  */ o,     o,    X,   o,      X,    GW::Routines,             o,      o,     o,      o,      o,    o,      o,
     /* routine */ o,     o,     X,     o,       X,    SB::Always,      o,    o,
     /* types   */ o,      computedBy, o,     o,      o,
     /* tables  */ o,      X,      o,       o,      o,     X,      X,     o,
     /* objects */ o,       o,        o,       o,       o,      o,
     /* others  */ o,     o,       o,      o,       slash,  o,
     /* script  */ semicolon,  BS::Delimiter,     X,      o,      o,    o,      o,     o,      X,     o,      o,       BI::None},
    {SD::sdOracle,
     /* names   */ X,      o,     o,     o,      o,
     /* keys    */ restrict, "CURRENT_TIMESTAMP", o,     o,      o,     KC::None,                 o,      o,      o,     o,     o,     o,      X,     o,
     /* grants  */ o,     o,    X,   o,      o,    GW::None,                 o,      o,     X,      o,      o,    o,      o,
     /* routine */ o,     o,     o,     o,       o,    SB::Always,      o,    o,
     /* types   */ o,      computedBy, o,     X,      o,
     /* tables  */ o,      o,      o,       o,      X,     o,      X,     o,
     /* objects */ o,       o,        o,       o,       o,      o,
     /* others  */ o,     o,       o,      o,       slash,  o,
     /* script  */ semicolon,  BS::SlashLine,     X,      o,      X,    o,      X,     o,      o,     o,      o,       BI::None},
    {SD::sdMSSQL,
     /* names   */ X,      o,     X,     o,      o,
     /* keys    */ noAction, "",                  X,     o,      o,     KC::Both,                 o,      o,      o,     o,     X,     o,      o,     X,
     /* grants  */ o,     o,    X,   X,      X,    GW::None,                 o,      X,     X,      o,      X,    X,      X,
     /* routine */ o,     X,     o,     o,       o,    SB::NotForTable, X,    o,
     /* types   */ o,      "AS ",      o,     X,      X,
     /* tables  */ X,      o,      X,       o,      o,     o,      X,     X,
     /* objects */ X,       X,        o,       o,       o,      o,
     /* others  */ o,     o,       o,      o,       slash,  o,
     /* script  */ go,         BS::Plain,         X,      o,      o,    o,      o,     X,      o,     o,      o,       BI::SystemNamed},
    {SD::sdPostgreSQL,
     /* names   */ X,      o,     o,     o,      o,
     /* keys    */ restrict, "CURRENT_TIMESTAMP", o,     o,      o,     KC::None,                 o,      o,      X,     X,     o,     o,      o,     o,
     /* grants  */ o,     o,    X,   o,      X,    GW::RoutinesAndSequences, X,      o,     o,      o,      o,    o,      o,
     /* routine */ X,     o,     o,     o,       o,    SB::Never,       o,    o,
     /* types   */ X,      computedBy, X,     X,      o,
     /* tables  */ X,      o,      o,       o,      o,     o,      X,     o,
     /* objects */ X,       o,        o,       X,       o,      X,
     /* others  */ o,     o,       o,      o,       slash,  o,
     /* script  */ semicolon,  BS::Plain,         X,      o,      o,    o,      o,     o,      o,     X,      o,       BI::Public},
    {SD::sdDB2,
     /* names   */ X,      o,     o,     o,      o,
     /* keys    */ restrict, "CURRENT TIMESTAMP", o,     o,      o,     KC::None,                 o,      o,      o,     o,     o,     o,      o,     o,
     /* grants  */ o,     o,    X,   o,      o,    GW::RoutinesAndSequences, X,      o,     X,      o,      o,    o,      o,
     /* routine */ o,     o,     o,     o,       o,    SB::Always,      o,    o,
     /* types   */ X,      computedBy, o,     o,      o,
     /* tables  */ o,      o,      o,       o,      o,     o,      X,     o,
     /* objects */ X,       o,        o,       o,       o,      o,
     /* others  */ X,     X,       o,      o,       slash,  o,
     /* script  */ semicolon,  BS::DB2Terminator, o,      o,      o,    o,      o,     o,      o,     o,      o,       BI::None},
    {SD::sdASE,
     /* names   */ o,      o,     o,     o,      o,
     /* keys    */ restrict, "getdate()",         o,     o,      o,     KC::None,                 o,      o,      o,     o,     X,     o,      o,     o,
     /* grants  */ X,     X,    o,   o,      o,    GW::None,                 o,      o,     X,      o,      o,    o,      X,
     /* routine */ o,     o,     o,     o,       o,    SB::Never,       X,    X,
     /* types   */ o,      computedBy, o,     o,      o,
     /* tables  */ o,      o,      o,       o,      o,     o,      X,     o,
     /* objects */ o,       X,        o,       o,       o,      o,
     /* others  */ o,     o,       X,      o,       slash,  o,
     /* script  */ go,         BS::Plain,         X,      o,      o,    o,      o,     o,      o,     o,      o,       BI::None},
  }};
}();
// clang-format on

// Row i is the dialect of ordinal i.
static_assert([] {
  for (std::size_t i = 0; i < kScriptDialectCount; ++i)
    if (static_cast<std::size_t>(kDialectTraits[i].dialect.value) != i) return false;
  return true;
}());

constexpr const TDialectTraits& DialectTraits(TScriptDialect d) {
  return kDialectTraits[static_cast<std::size_t>(d)];
}

inline const TDialectTraits& DialectTraits(TDatabaseType serverType) {
  return DialectTraits(ScriptDialect(serverType));
}

}  // namespace qor
