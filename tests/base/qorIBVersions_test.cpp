/*
 * Checks the InterBase and Firebird capability tables. It confirms that kIBVersionCaps and
 * kIBBodyCaps each hold one row per TIBSQLServerVersionType value, with the row's version equal to
 * its index. It then checks that every boolean capability is set for exactly the listed
 * generations, and that IBCaps gives the newest row for an ordinal past the enumeration. Every
 * loop walks the ordinals 0 to kIBVersionCount - 1 by casting the index to the enum, so the tests
 * rely on the enumeration being dense from zero.
 */
#include "base/qorIBVersions.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using V = TIBSQLServerVersionType;

TEST(IBVersionCaps, OneRowPerVersionInEnumerationOrder) {
  for (std::size_t i = 0; i < kIBVersionCount; ++i) {
    // Row i must describe version i, so a row that is inserted, dropped or swapped fails at the
    // first index where the order breaks, in either table.
    EXPECT_EQ(static_cast<std::size_t>(kIBVersionCaps[i].version), i) << "row " << i;
    EXPECT_EQ(static_cast<std::size_t>(kIBBodyCaps[i].version), i) << "body row " << i;
  }
}

// The generations where each capability arrives are product facts; a row
// edited by mistake shows up here as a changed first or last version.
TEST(IBVersionCaps, CapabilitiesByGeneration) {
  struct Case {
    const char* name;
    // A pointer to member lets the one loop below read any flag of a TIBVersionCaps row, so each
    // capability is just a name, a member and a list.
    bool TIBVersionCaps::*flag;
    // The versions that must have the flag; every other version must lack it, so both a wrongly
    // set and a wrongly cleared flag fail.
    std::initializer_list<V> with;
  };
  // clang-format off
  const Case cases[] = {
      {"sqlDialect3", &TIBVersionCaps::sqlDialect3,
       {V::st_InterBase_6x, V::st_FireBird_1x, V::st_Yaffil_1x, V::st_FireBird_15,
        V::st_InterBase_7x, V::st_InterBase_75, V::st_Firebird_20, V::st_Firebird_21,
        V::st_Firebird_25, V::st_Firebird_30, V::st_Firebird_40, V::st_InterBase_2020}},
      {"paramDefaults", &TIBVersionCaps::paramDefaults,
       {V::st_InterBase_7x, V::st_InterBase_75, V::st_Firebird_20, V::st_Firebird_21,
        V::st_Firebird_25, V::st_Firebird_30, V::st_Firebird_40, V::st_InterBase_2020}},
      {"identityColumns", &TIBVersionCaps::identityColumns,
       {V::st_Firebird_30, V::st_Firebird_40}},
      {"octetsTypes", &TIBVersionCaps::octetsTypes, {V::st_Firebird_40}},
      {"timeZones", &TIBVersionCaps::timeZones, {V::st_Firebird_40}},
      {"packageBodyRecreate", &TIBVersionCaps::packageBodyRecreate,
       {V::st_Firebird_30, V::st_Firebird_40, V::st_InterBase_2020}},
      {"commentOn", &TIBVersionCaps::commentOn,
       {V::st_Firebird_20, V::st_Firebird_21, V::st_Firebird_25, V::st_Firebird_30,
        V::st_Firebird_40}},
      {"alterDescription", &TIBVersionCaps::alterDescription, {V::st_InterBase_2020}},
      {"hexLiterals", &TIBVersionCaps::hexLiterals,
       {V::st_Firebird_25, V::st_Firebird_30, V::st_Firebird_40}},
      {"colonAssign", &TIBVersionCaps::colonAssign,
       {V::st_Firebird_25, V::st_Firebird_30, V::st_Firebird_40}},
      // Firebird 1.0 brought DROP GENERATOR; InterBase 6 and older lack it.
      {"dropGenerator", &TIBVersionCaps::dropGenerator,
       {V::st_FireBird_1x, V::st_Yaffil_1x, V::st_FireBird_15, V::st_InterBase_7x,
        V::st_InterBase_75, V::st_Firebird_20, V::st_Firebird_21, V::st_Firebird_25,
        V::st_Firebird_30, V::st_Firebird_40, V::st_InterBase_2020}},
      {"packageHeaderAs", &TIBVersionCaps::packageHeaderAs,
       {V::st_Firebird_30, V::st_Firebird_40, V::st_InterBase_2020}},
      {"psqlFunctions", &TIBVersionCaps::psqlFunctions, {V::st_Firebird_30, V::st_Firebird_40}},
      {"decfloatInt128", &TIBVersionCaps::decfloatInt128, {V::st_Firebird_40}},
      // Firebird 2.1 brought exception messages in the connection's
      // character set.
      {"exceptionTextAsNone", &TIBVersionCaps::exceptionTextAsNone,
       {V::st_InterBase_4x, V::st_InterBase_5x, V::st_InterBase_6x, V::st_FireBird_1x,
        V::st_Yaffil_1x, V::st_FireBird_15, V::st_InterBase_7x, V::st_InterBase_75,
        V::st_Firebird_20, V::st_InterBase_2020}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t i = 0; i < kIBVersionCount; ++i) {
      const V v = static_cast<V>(i);
      bool expected = false;
      // Linear membership test: for identityColumns, v = st_Firebird_30 gives true and
      // st_Firebird_25 gives false.
      for (V w : c.with) expected = expected || w == v;
      // Applies the member pointer to the row that IBCaps returns for this ordinal.
      EXPECT_EQ(IBCaps(v).*c.flag, expected) << "version ordinal " << i;
    }
  }
  // Every generation but InterBase 2020 has these two.
  for (std::size_t i = 0; i < kIBVersionCount; ++i) {
    const V v = static_cast<V>(i);
    // These two are checked apart because their list would name every version but one; the
    // expected value is true for all except st_InterBase_2020.
    EXPECT_EQ(IBCaps(v).bigintType, v != V::st_InterBase_2020) << "version ordinal " << i;
    EXPECT_EQ(IBCaps(v).keywordDemotion, v != V::st_InterBase_2020) << "version ordinal " << i;
  }
}

// A version beyond the enumeration reads the newest row instead of beyond
// the table.
TEST(IBVersionCaps, UnknownVersionReadsTheNewestRow) {
  // The first ordinal past the end, the next one, and one far beyond.
  for (std::size_t i : {kIBVersionCount, kIBVersionCount + 1, std::size_t{255}}) {
    const TIBVersionCaps& caps = IBCaps(static_cast<V>(i));
    // Compares addresses: IBCaps must hand back a reference to the last table row itself, not an
    // equal row.
    EXPECT_EQ(&caps, &kIBVersionCaps.back()) << "ordinal " << i;
  }
}

}  // namespace
}  // namespace qor
