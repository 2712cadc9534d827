// The dialect traits table: one row per script dialect in enumeration order,
// every server kind reading its dialect's row, every row answering every
// column (the list below must name each column: a column added to the row
// and not here fails the count), and the script terminator of a row agreeing
// with the base mapping's statement terminator.
#include "base/qorDialectTraits.h"

#include "platform/qorStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace qor {
namespace {

using SD = TScriptDialect;
using DB = TDatabaseType;

// Converts to any column type, to count the columns of the row.
struct TAnyCell {
  template <class T>
  constexpr operator T() const;  // NOLINT: only named in unevaluated contexts
};

// The number of values a row is made of: a cell has no default, so a row
// takes exactly as many values as it has columns.
template <std::size_t... I>
constexpr bool TakesValues(std::index_sequence<I...>) {
  return requires { TDialectTraits{(static_cast<void>(I), TAnyCell{})...}; };
}
template <std::size_t N = 1>
constexpr std::size_t ColumnCount() {
  if constexpr (TakesValues(std::make_index_sequence<N>{})) return N;
  else if constexpr (N > 200) return 0;
  else return ColumnCount<N + 1>();
}

template <class T>
bool Answers(const TDialectCell<T>&) {
  return true;
}
bool Answers(const TDialectCell<const char*>& c) { return c.value != nullptr; }
bool Answers(const TDialectCell<TKeyClustering>& c) {
  return c.value == TKeyClustering::None || c.value == TKeyClustering::PrimaryWhenClustered ||
         c.value == TKeyClustering::Both;
}

struct TColumn {
  const char* name;
  bool (*answers)(const TDialectTraits&);
};

// clang-format off
#define QOR_COLUMN(member) TColumn{#member, [](const TDialectTraits& t) { return Answers(t.member); }}
// clang-format on
const TColumn kColumns[] = {
    QOR_COLUMN(dialect),
    QOR_COLUMN(schemaQualified),
    QOR_COLUMN(ownerQualified),
    QOR_COLUMN(upperCaseNames),
    QOR_COLUMN(namesPerTable),
    QOR_COLUMN(ibOptions),
    QOR_COLUMN(restrictAction),
    QOR_COLUMN(currentTimestamp),
    QOR_COLUMN(keyColumnOrder),
    QOR_COLUMN(prefixLengths),
    QOR_COLUMN(indexTypeClause),
    QOR_COLUMN(keyClustering),
    QOR_COLUMN(namedUniqueIndex),
    QOR_COLUMN(foreignKeyRoles),
    QOR_COLUMN(foreignKeyMatch),
    QOR_COLUMN(deferrableKeys),
    QOR_COLUMN(defaultConstraints),
    QOR_COLUMN(columnChecksByModify),
    QOR_COLUMN(notNullByModify),
    QOR_COLUMN(generatedKeyNames),
    QOR_COLUMN(rolesUseDatabase),
    QOR_COLUMN(grantRoleWord),
    QOR_COLUMN(allPrivilegesWord),
    QOR_COLUMN(privilegesOnAnyObject),
    QOR_COLUMN(columnsPerPrivilege),
    QOR_COLUMN(grantObjectWords),
    QOR_COLUMN(grantSchemaFromObjects),
    QOR_COLUMN(securables),
    QOR_COLUMN(granteeRoleWord),
    QOR_COLUMN(granteeUserWord),
    QOR_COLUMN(denies),
    QOR_COLUMN(roleMembersByProcedure),
    QOR_COLUMN(grantConnectTo),
    QOR_COLUMN(overloadKeys),
    QOR_COLUMN(routineGroups),
    QOR_COLUMN(functionsKeyedApart),
    QOR_COLUMN(unnamedFunctionResult),
    QOR_COLUMN(dropRoutineIfExists),
    QOR_COLUMN(stubBodies),
    QOR_COLUMN(bareParamNames),
    QOR_COLUMN(directionAfterParam),
    QOR_COLUMN(qualifiedTypeNames),
    QOR_COLUMN(computedWord),
    QOR_COLUMN(lowerCaseTypes),
    QOR_COLUMN(schemaOnAlterTable),
    QOR_COLUMN(defaultConstraintStatements),
    QOR_COLUMN(tableKeysBySchema),
    QOR_COLUMN(indexComments),
    QOR_COLUMN(fullTextIndexes),
    QOR_COLUMN(externalTables),
    QOR_COLUMN(tableAttributes),
    QOR_COLUMN(inlineKeys),
    QOR_COLUMN(onCommitDeleteRows),
    QOR_COLUMN(schemaAuthorization),
    QOR_COLUMN(qualifiedDisplayNames),
    QOR_COLUMN(caseInsensitiveLists),
    QOR_COLUMN(functionsApartOnClash),
    QOR_COLUMN(viewTextReformatted),
    QOR_COLUMN(percentComments),
    QOR_COLUMN(writerTracksSchema),
    QOR_COLUMN(identityOptions),
    QOR_COLUMN(viewsSetCurrentSchema),
    QOR_COLUMN(dropsViewReaders),
    QOR_COLUMN(collations),
    QOR_COLUMN(packageSeparator),
    QOR_COLUMN(firebirdTriggerKinds),
    QOR_COLUMN(scriptTerminator),
    QOR_COLUMN(blockStyle),
    QOR_COLUMN(routineTexts),
    QOR_COLUMN(stubRoutineCycles),
    QOR_COLUMN(packages),
    QOR_COLUMN(packageBodiesAfterRoutines),
    QOR_COLUMN(typesAsBlocks),
    QOR_COLUMN(setOptions),
    QOR_COLUMN(sessionSettings),
    QOR_COLUMN(ownerStatements),
    QOR_COLUMN(viewColumnComments),
    QOR_COLUMN(builtInSchemas),
};
#undef QOR_COLUMN

TEST(DialectTraits, EveryDialectAnswersEveryColumn) {
  EXPECT_EQ(std::size(kColumns), ColumnCount()) << "a column of the row is missing from this list";
  ASSERT_EQ(kDialectTraits.size(), kScriptDialectCount);
  for (std::size_t i = 0; i < kScriptDialectCount; ++i) {
    const TDialectTraits& row = kDialectTraits[i];
    EXPECT_EQ(static_cast<std::size_t>(row.dialect.value), i) << "row " << i;
    for (const TColumn& c : kColumns) EXPECT_TRUE(c.answers(row)) << "row " << i << ": " << c.name;
  }
}

TEST(DialectTraits, EveryServerKindReadsItsDialectsRow) {
  for (std::size_t i = 0; i < kDatabaseTypeCount; ++i) {
    const auto st = static_cast<DB>(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(&DialectTraits(st), &DialectTraits(ScriptDialect(st)));
  }
  // The kinds that write no DDL of their own share the generic row.
  for (DB st : {DB::dbAbstract, DB::dbPervasiveSQL, DB::dbMSAccess, DB::dbParadox, DB::dbDBASE,
                DB::dbCustomOLEDB})
    EXPECT_EQ(DialectTraits(st).dialect.value, SD::sdGeneric);
}

// The whole script and the one-table script end a statement alike: "go"
// where the dialect runs batches (the one-table form in its own case and
// with a line break after it), ";" elsewhere.
TEST(DialectTraits, ScriptTerminatorAgreesWithTheStatementTerminator) {
  for (std::size_t i = 0; i < kDatabaseTypeCount; ++i) {
    const auto st = static_cast<DB>(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(LowerAscii(GetStatementTerminator(st)),
              std::string(DialectTraits(st).scriptTerminator.value) + "\r\n");
  }
}

}  // namespace
}  // namespace qor
