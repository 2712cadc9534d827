// Option objects: start values, the copy rules of Assign (partial copies,
// derived classes, the assignment error), version names and the rendered
// texts (SET NAMES, MySQL table options, ASE option names).
#include "base/qorDBOptions.h"

#include "platform/qorStrings.h"

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

using DT = TDatabaseType;

// Runs Assign and returns the error text, or "" when it succeeded.
std::string AssignError(TPersistent& dest, const TPersistent& src) {
  // Assign reports a failed copy by throwing EQorError, and the tests compare its what() text word
  // for word; any other exception type is not caught here and fails the calling test.
  try {
    dest.Assign(src);
  } catch (const EQorError& e) {
    return e.what();
  }
  return "";
}

// Checks what each option object holds right after construction; the Clear tests below compare
// against several of these values.
TEST(OptionObjects, StartValues) {
  const TConnectionOptions co;
  EXPECT_EQ(co.Protocol, TQORProtocol::ptTCP);
  EXPECT_EQ(co.Port, 0);
  EXPECT_FALSE(co.UseWindowsAuthentication);
  EXPECT_TRUE(co.DatabaseName.empty() && co.HostName.empty() && co.ConnectionString.empty());

  const TIBServerOptions ib;
  // The InterBase-family default is Firebird 2.5, which IsIB6OrLater reports as true even with an
  // ODS major of 0.
  EXPECT_EQ(ib.SQLServerVersion, TIBSQLServerVersionType::st_Firebird_25);
  EXPECT_EQ(ib.SQLDialect, 3);
  // A fresh object has no database character set, so GetSetNamesSQL renders nothing for it, as in
  // the first SetNamesSQL case.
  EXPECT_EQ(ib.GetDBCharSet(), "");
  const TIBCompareOptions& ic = ib.IBCompareOptions;
  EXPECT_FALSE(ic.DbCharsetCompare || ic.FldCharsetCompare || ic.ModifySystemTables ||
               ic.GenerateCOMMIT || ic.AllowDataTypeConversion);
  EXPECT_EQ(ic.UpdateDescriptionMode, TUpdateDescriptionType::udSysTables);
  EXPECT_TRUE(ic.UseRECONNECT && ic.UpdateFieldPosition && ic.ExtractOnlyComparedObjects &&
              ic.IgnoreIBEObjects);
  // An ODS major of 0 means no database has been read, and IsIB6OrLater then falls back to
  // SQLServerVersion.
  EXPECT_EQ(ib.IBDatabaseOptions.ODSMajorVersion, 0);
  // The engine class also starts at dialect 3. FillIB takes a TIBServerOptions& and is passed a
  // TIBEngineOptions, so the engine class derives from the server class.
  EXPECT_EQ(TIBEngineOptions().SQLDialect, 3);

  // The stated defaults are st_MSSQL2017 and st_PostgreSQL_12x; new objects
  // start lower.
  const TMSSQLServerOptions ms;
  EXPECT_EQ(ms.SQLServerVersion, TMSSQLServerVersionType::st_MSSQL2000);
  EXPECT_FALSE(ms.MSSQLCompareOptions.IgnoreFileGroup);
  // IgnoreSysName starts true, and Clear brings it back to true.
  EXPECT_TRUE(ms.MSSQLCompareOptions.IgnoreSysName);
  EXPECT_FALSE(ms.MSSQLCompareOptions.CaseSensitiveIdentifiers);
  // UpdateColumnPosition starts false, but Clear does not reset it once it has been set; see
  // MSSQLAssignAndClear.
  EXPECT_FALSE(ms.MSSQLCompareOptions.UpdateColumnPosition);
  EXPECT_EQ(TPGSQLServerOptions().SQLServerVersion, TPGSQLServerVersionType::st_PostgreSQL_8x);

  const TMySQLServerOptions my;
  EXPECT_EQ(my.SQLServerVersion, TMySQLServerVersionType::st_MySQL_5x);
  // MySQL identifiers start case-sensitive, and Clear restores that.
  EXPECT_TRUE(my.MySQLCompareOptions.CaseSensitiveIdentifiers);

  const TASAServerOptions asa;
  EXPECT_EQ(asa.SQLServerVersion, TASAServerVersionType::st_ASA9);
  EXPECT_FALSE(asa.ASACompareOptions.CaseSensitiveIdentifiers);
  // Both ASA flags start set, so only Flag2 going false can show that Assign copied a flag.
  EXPECT_TRUE(asa.ASADatabaseOptions.Flag1 && asa.ASADatabaseOptions.Flag2);
  EXPECT_EQ(asa.ASADatabaseOptions.Number1, 0);

  const TASEServerOptions ase;
  EXPECT_EQ(ase.SQLServerVersion, TASEServerVersionType::st_ASE12);
  EXPECT_FALSE(ase.ASECompareOptions.IgnoreFileGroup);
  EXPECT_TRUE(ase.ASECompareOptions.IgnoreSysName);
  EXPECT_FALSE(ase.ASECompareOptions.CaseSensitiveIdentifiers);
  // CompareDBOptions starts true, and Assign keeps the target's value; see
  // SybaseAssignKeepsCompareDBOptions.
  EXPECT_TRUE(ase.ASECompareOptions.CompareDBOptions);
  EXPECT_TRUE(ase.ASEDatabaseOptions.DBOptions.Empty());

  EXPECT_EQ(TOracleServerOptions().SQLServerVersion, TOracleServerVersionType::st_Oracle_10x);
  EXPECT_EQ(TDB2ServerOptions().SQLServerVersion, TDB2ServerVersionType::st_DB2_8x);

  const TScriptOptions so;
  // Four script flags start on and LocalSQL starts off; ScriptOptionsCopyAllNine flips each one of
  // them.
  EXPECT_TRUE(so.GenerateScript && so.Connect && so.SQLDialect && so.DBCharSet);
  EXPECT_FALSE(so.LocalSQL);
  EXPECT_TRUE(so.FloatFormat.empty() && so.DateTimeFormat.empty());
}

// All thirteen fields get a value, so a field Assign skipped shows as a mismatch, except where the
// test value equals its start value.
TEST(OptionObjects, ConnectionOptionsCopyEveryField) {
  TConnectionOptions src;
  src.DatabaseName = "db";
  src.UserName = "u";
  src.Password = "p";
  src.RoleName = "r";
  src.Reserved1 = "x1";
  src.Reserved2 = "x2";
  src.Reserved3 = "x3";
  src.Port = 3050;
  src.HostName = "h";
  // ptLocal differs from the start value ptTCP, so the copy is visible.
  src.Protocol = TQORProtocol::ptLocal;
  src.UseWindowsAuthentication = true;
  src.ConnectionString = "cs";
  src.ClientLibrary = "lib.so";
  TConnectionOptions dst;
  dst.Assign(src);
  EXPECT_EQ(dst.DatabaseName, "db");
  EXPECT_EQ(dst.UserName, "u");
  EXPECT_EQ(dst.Password, "p");
  EXPECT_EQ(dst.RoleName, "r");
  EXPECT_EQ(dst.Reserved1, "x1");
  EXPECT_EQ(dst.Reserved2, "x2");
  EXPECT_EQ(dst.Reserved3, "x3");
  EXPECT_EQ(dst.Port, 3050);
  EXPECT_EQ(dst.HostName, "h");
  EXPECT_EQ(dst.Protocol, TQORProtocol::ptLocal);
  EXPECT_TRUE(dst.UseWindowsAuthentication);
  EXPECT_EQ(dst.ConnectionString, "cs");
  EXPECT_EQ(dst.ClientLibrary, "lib.so");
}

// The setter upper-cases with the locale rules, so non-ASCII letters change too ("é" becomes "É").
// Assign carries the stored upper-case text across.
TEST(OptionObjects, DBCharSetIsUpperCasedBySetterAndAssign) {
  TIBServerOptions a;
  a.SetDBCharSet("win1252");
  EXPECT_EQ(a.GetDBCharSet(), "WIN1252");
  // SetNamesSQL compares the stored set against UpperLocale of its input, which relies on the same
  // rule.
  a.SetDBCharSet("utf8_é");
  EXPECT_EQ(a.GetDBCharSet(), "UTF8_É");

  TIBServerOptions b;
  b.Assign(a);
  EXPECT_EQ(b.GetDBCharSet(), "UTF8_É");
}

// Fills every field so a copy can be told from a fresh object.
void FillIB(TIBServerOptions& o) {
  // Each value differs from the start value (Firebird 2.5, dialect 3), so ExpectIBCopied can tell
  // a copy from a fresh object.
  o.SQLServerVersion = TIBSQLServerVersionType::st_InterBase_75;
  o.SQLDialect = 1;
  // The inputs are lower-case so the check can also confirm upper-casing: "iso8859_1" becomes
  // "ISO8859_1" and "utf8" becomes "UTF8".
  o.SetDBCharSet("iso8859_1");
  o.SetScriptCharSet("utf8");
  TIBCompareOptions& c = o.IBCompareOptions;
  // Every compare flag is flipped from its start value: these five go from false to true, and the
  // four below go from true to false.
  c.DbCharsetCompare = c.FldCharsetCompare = c.ModifySystemTables = true;
  c.GenerateCOMMIT = c.AllowDataTypeConversion = true;
  c.UpdateDescriptionMode = TUpdateDescriptionType::udComment;
  // UseRECONNECT is flipped to false here as well, yet ExpectIBCopied expects true, because Assign
  // leaves the target's value.
  c.UseRECONNECT = c.UpdateFieldPosition = c.ExtractOnlyComparedObjects = false;
  c.IgnoreIBEObjects = false;
  // All the database options get nonzero values, so the Clear test can OR them together and expect
  // 0.
  TIBDatabaseOptions& d = o.IBDatabaseOptions;
  d.Version = "WI-V3.0";
  d.ServerImplementation = "impl";
  d.ODSMajorVersion = 12;
  d.ODSMinorVersion = 2;
  d.PageSize = 8192;
  d.ForcedWrites = 1;
  d.SweepInterval = 20000;
  d.ReadOnly = 1;
  d.NumBuffers = 2048;
  d.DBImplementationNo = 3;
  d.DBImplementationClass = 4;
  d.DBSQLDialect = 1;
}

// The target is a freshly built object, so each expectation here can only pass if the value came
// from FillIB.
void ExpectIBCopied(const TIBServerOptions& o) {
  EXPECT_EQ(o.SQLServerVersion, TIBSQLServerVersionType::st_InterBase_75);
  EXPECT_EQ(o.SQLDialect, 1);
  EXPECT_EQ(o.GetDBCharSet(), "ISO8859_1");
  EXPECT_EQ(o.GetScriptCharSet(), "UTF8");
  const TIBCompareOptions& c = o.IBCompareOptions;
  EXPECT_TRUE(c.DbCharsetCompare && c.FldCharsetCompare && c.ModifySystemTables &&
              c.GenerateCOMMIT && c.AllowDataTypeConversion);
  EXPECT_EQ(c.UpdateDescriptionMode, TUpdateDescriptionType::udComment);
  // Three of the four flags FillIB set to false arrive false; the fourth is checked separately
  // below.
  EXPECT_FALSE(c.UpdateFieldPosition || c.ExtractOnlyComparedObjects || c.IgnoreIBEObjects);
  // Not copied: the target keeps its own.
  EXPECT_TRUE(c.UseRECONNECT);
  const TIBDatabaseOptions& d = o.IBDatabaseOptions;
  EXPECT_EQ(d.Version, "WI-V3.0");
  EXPECT_EQ(d.ServerImplementation, "impl");
  EXPECT_EQ(d.ODSMajorVersion, 12);
  EXPECT_EQ(d.ODSMinorVersion, 2);
  EXPECT_EQ(d.PageSize, 8192);
  EXPECT_EQ(d.ForcedWrites, 1);
  EXPECT_EQ(d.SweepInterval, 20000);
  EXPECT_EQ(d.ReadOnly, 1);
  EXPECT_EQ(d.NumBuffers, 2048);
  EXPECT_EQ(d.DBImplementationNo, 3);
  EXPECT_EQ(d.DBImplementationClass, 4);
  EXPECT_EQ(d.DBSQLDialect, 1);
}

// Assign works in both directions between the server and engine classes, and each direction is
// held to the same expectations.
TEST(OptionObjects, IBServerAndEngineOptionsAssignEachOther) {
  {
    SCOPED_TRACE("server to server");
    TIBServerOptions src, dst;
    FillIB(src);
    dst.Assign(src);
    ExpectIBCopied(dst);
  }
  {
    SCOPED_TRACE("engine to server");
    TIBEngineOptions src;
    TIBServerOptions dst;
    FillIB(src);
    dst.Assign(src);
    ExpectIBCopied(dst);
  }
  {
    SCOPED_TRACE("server to engine");
    TIBServerOptions src;
    TIBEngineOptions dst;
    FillIB(src);
    dst.Assign(src);
    // The engine target binds to ExpectIBCopied's const TIBServerOptions& through the base class.
    ExpectIBCopied(dst);
  }
  {
    // This is the mirror of the check in ExpectIBCopied: the source holds true and the target's
    // false survives, so UseRECONNECT is never taken from the source.
    SCOPED_TRACE("target's UseRECONNECT false stays false");
    TIBServerOptions src, dst;
    dst.IBCompareOptions.UseRECONNECT = false;
    dst.Assign(src);
    EXPECT_FALSE(dst.IBCompareOptions.UseRECONNECT);
  }
}

// Clear here resets only the nested database options. The strings become empty and every number
// becomes zero.
TEST(OptionObjects, IBDatabaseOptionsClear) {
  TIBServerOptions o;
  FillIB(o);
  o.IBDatabaseOptions.Clear();
  const TIBDatabaseOptions& d = o.IBDatabaseOptions;
  EXPECT_TRUE(d.Version.empty() && d.ServerImplementation.empty());
  // A bitwise OR of integers is 0 only when all ten of them are 0, so a single comparison covers
  // every numeric field.
  EXPECT_EQ(d.ODSMajorVersion | d.ODSMinorVersion | d.PageSize | d.ForcedWrites | d.SweepInterval |
                d.ReadOnly | d.NumBuffers | d.DBImplementationNo | d.DBImplementationClass |
                d.DBSQLDialect,
            0);
}

// The error text has the form "Cannot assign a <source class> to a <target class>.", naming the
// source class first.
TEST(OptionObjects, AssignBetweenUnrelatedClassesRaises) {
  struct Case {
    const char* name;
    // The cases hold references to the objects declared below, so after the loop the test can
    // inspect a target.
    TPersistent& dest;
    const TPersistent& src;
    const char* message;
  };
  TIBServerOptions ib;
  TMSSQLServerOptions ms;
  TIBCompareOptions ibc;
  TOracleCompareOptions orc;
  TPgSQLCompareOptions pgc;
  TScriptOptions so;
  TConnectionOptions co;
  TMySQLTableOptions mto;
  // The cases cover two server families, a server from its own nested compare class, two
  // field-less compare classes, and script against connection and table options.
  const Case cases[] = {
      {"ms from ib", ms, ib, "Cannot assign a TIBServerOptions to a TMSSQLServerOptions."},
      {"server from its compare options", ib, ibc,
       "Cannot assign a TIBCompareOptions to a TIBServerOptions."},
      {"empty compare classes", orc, pgc,
       "Cannot assign a TPgSQLCompareOptions to a TOracleCompareOptions."},
      {"script from connection", so, co, "Cannot assign a TConnectionOptions to a TScriptOptions."},
      {"table options from script", mto, so,
       "Cannot assign a TScriptOptions to a TMySQLTableOptions."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AssignError(c.dest, c.src), c.message);
  }
  // The target is left as it was.
  EXPECT_EQ(ms.SQLServerVersion, TMSSQLServerVersionType::st_MSSQL2000);
  // Same-class assignment of a field-less class is fine.
  EXPECT_EQ(AssignError(orc, TOracleCompareOptions()), "");
}

// The MSSQL values are copied whole. Clear then resets most of them but keeps UpdateColumnPosition
// and CompatibilityLevel.
TEST(OptionObjects, MSSQLAssignAndClear) {
  TMSSQLServerOptions src;
  src.DBCharSet = "cp1252";  // kept as given: only the InterBase setter upper-cases
  src.Collation = "Latin1_General_CI_AS";
  src.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2019;
  src.MSSQLCompareOptions.IgnoreFileGroup = true;
  src.MSSQLCompareOptions.IgnoreSysName = false;
  src.MSSQLCompareOptions.CaseSensitiveIdentifiers = true;
  src.MSSQLCompareOptions.UpdateColumnPosition = true;
  TMSSQLDatabaseOptions& d = src.MSSQLDatabaseOptions;
  d.DatabaseCollation = "Latin1_General_CI_AS";
  d.AnsiNullDefault = d.AnsiNullsEnabled = d.QuotedIdentifiersEnabled = 1;
  d.RecursiveTriggersEnabled = 1;
  d.Version = 904;
  // 150 is chosen so it differs from 0, which lets the check after Clear show that the level was
  // kept rather than zeroed.
  d.CompatibilityLevel = 150;

  TMSSQLServerOptions dst;
  dst.Assign(src);
  EXPECT_EQ(dst.DBCharSet, "cp1252");
  EXPECT_EQ(dst.Collation, "Latin1_General_CI_AS");
  EXPECT_EQ(dst.SQLServerVersion, TMSSQLServerVersionType::st_MSSQL2019);
  EXPECT_TRUE(dst.MSSQLCompareOptions.IgnoreFileGroup);
  EXPECT_FALSE(dst.MSSQLCompareOptions.IgnoreSysName);
  EXPECT_TRUE(dst.MSSQLCompareOptions.CaseSensitiveIdentifiers);
  EXPECT_TRUE(dst.MSSQLCompareOptions.UpdateColumnPosition);
  EXPECT_EQ(dst.MSSQLDatabaseOptions.DatabaseCollation, "Latin1_General_CI_AS");
  EXPECT_EQ(dst.MSSQLDatabaseOptions.RecursiveTriggersEnabled, 1);
  EXPECT_EQ(dst.MSSQLDatabaseOptions.Version, 904);
  EXPECT_EQ(dst.MSSQLDatabaseOptions.CompatibilityLevel, 150);

  // Clear returns the version, the strings, three compare flags and most database fields to their
  // start values.
  dst.Clear();
  EXPECT_EQ(dst.SQLServerVersion, TMSSQLServerVersionType::st_MSSQL2000);
  EXPECT_TRUE(dst.DBCharSet.empty() && dst.Collation.empty());
  EXPECT_FALSE(dst.MSSQLCompareOptions.IgnoreFileGroup);
  EXPECT_TRUE(dst.MSSQLCompareOptions.IgnoreSysName);
  EXPECT_FALSE(dst.MSSQLCompareOptions.CaseSensitiveIdentifiers);
  EXPECT_TRUE(dst.MSSQLCompareOptions.UpdateColumnPosition);  // Clear leaves it
  const TMSSQLDatabaseOptions& c = dst.MSSQLDatabaseOptions;
  EXPECT_TRUE(c.DatabaseCollation.empty());
  // The OR of the four flags is 0 only when every flag has been cleared.
  EXPECT_EQ(c.AnsiNullDefault | c.AnsiNullsEnabled | c.QuotedIdentifiersEnabled |
                c.RecursiveTriggersEnabled,
            0);
  EXPECT_EQ(c.Version, 0);
  EXPECT_EQ(c.CompatibilityLevel, 150);  // read anew by every extraction
}

TEST(OptionObjects, MySQLAssignAndClear) {
  TMySQLServerOptions src;
  src.SQLServerVersion = TMySQLServerVersionType::st_MariaDB_10x;
  src.CharSet = "utf8mb4";
  src.Names = "utf8mb4";
  src.MySQLCompareOptions.CaseSensitiveIdentifiers = false;
  TMySQLServerOptions dst;
  dst.Assign(src);
  EXPECT_EQ(dst.SQLServerVersion, TMySQLServerVersionType::st_MariaDB_10x);
  EXPECT_EQ(dst.CharSet, "utf8mb4");
  EXPECT_EQ(dst.Names, "utf8mb4");
  EXPECT_FALSE(dst.MySQLCompareOptions.CaseSensitiveIdentifiers);
  // Clear restores the StartValues state, which includes setting CaseSensitiveIdentifiers back to
  // true.
  dst.Clear();
  EXPECT_EQ(dst.SQLServerVersion, TMySQLServerVersionType::st_MySQL_5x);
  EXPECT_TRUE(dst.CharSet.empty() && dst.Names.empty());
  EXPECT_TRUE(dst.MySQLCompareOptions.CaseSensitiveIdentifiers);
}

TEST(OptionObjects, SybaseAssignKeepsCompareDBOptions) {
  TASEServerOptions src;
  src.ASECompareOptions.IgnoreFileGroup = true;
  src.ASECompareOptions.IgnoreSysName = false;
  src.ASECompareOptions.CaseSensitiveIdentifiers = true;
  // The source turns CompareDBOptions off, but the target keeps its own true.
  src.ASECompareOptions.CompareDBOptions = false;
  TASEDatabaseOptions& d = src.ASEDatabaseOptions;
  d.Text1 = "t1";
  d.Number1 = 1;
  d.Number2 = 2;
  d.Text2 = "t2";
  d.Text3 = "t3";
  d.Text4 = "t4";
  d.Text5 = "t5";
  d.Text6 = "t6";
  // These are two set members; the mask check below expects bits 5 and 14 for them.
  d.DBOptions = {TASEDBOption::aoDdlInTran, TASEDBOption::aoUniqueAutoIdentityIndex};
  d.Number3 = 3;

  TASEServerOptions dst;
  dst.Assign(src);
  EXPECT_TRUE(dst.ASECompareOptions.IgnoreFileGroup);
  EXPECT_FALSE(dst.ASECompareOptions.IgnoreSysName);
  EXPECT_TRUE(dst.ASECompareOptions.CaseSensitiveIdentifiers);
  EXPECT_TRUE(dst.ASECompareOptions.CompareDBOptions);  // the target's own
  const TASEDatabaseOptions& c = dst.ASEDatabaseOptions;
  // Concatenating the six texts checks their values and also their order, since any two fields
  // swapped in the copy would change the string.
  EXPECT_EQ(c.Text1 + c.Text2 + c.Text3 + c.Text4 + c.Text5 + c.Text6, "t1t2t3t4t5t6");
  // The numbers 1, 2 and 3 are packed as digits: 1*100 + 2*10 + 3 = 123. Each stays below 10, so
  // no two digits collide.
  EXPECT_EQ(c.Number1 * 100 + c.Number2 * 10 + c.Number3, 123);
  EXPECT_EQ(c.DBOptions.ToMask(), (1u << 5) | (1u << 14));

  // c refers into dst, so the checks that follow see the cleared values.
  dst.ASEDatabaseOptions.Clear();
  EXPECT_TRUE(c.Text1.empty() && c.Text2.empty() && c.Text6.empty());
  EXPECT_EQ(c.Number1 | c.Number2 | c.Number3, 0);
  EXPECT_TRUE(c.DBOptions.Empty());

  // Flag1 keeps its start value true on both sides, so only Flag2 (false) and the texts and number
  // show that ASA copying happened.
  TASAServerOptions asaSrc, asaDst;
  asaSrc.SQLServerVersion = TASAServerVersionType::st_ASA7;
  asaSrc.ASACompareOptions.CaseSensitiveIdentifiers = true;
  asaSrc.ASADatabaseOptions.Flag2 = false;
  asaSrc.ASADatabaseOptions.Text1 = "a";
  asaSrc.ASADatabaseOptions.Number1 = 9;
  asaSrc.ASADatabaseOptions.Text2 = "b";
  asaDst.Assign(asaSrc);
  EXPECT_EQ(asaDst.SQLServerVersion, TASAServerVersionType::st_ASA7);
  EXPECT_TRUE(asaDst.ASACompareOptions.CaseSensitiveIdentifiers);
  EXPECT_TRUE(asaDst.ASADatabaseOptions.Flag1);
  EXPECT_FALSE(asaDst.ASADatabaseOptions.Flag2);
  EXPECT_EQ(asaDst.ASADatabaseOptions.Text1 + asaDst.ASADatabaseOptions.Text2, "ab");
  EXPECT_EQ(asaDst.ASADatabaseOptions.Number1, 9);
}

// These classes carry only a version, and Assign copies it.
TEST(OptionObjects, VersionOnlyServerOptionsAssign) {
  TOracleServerOptions o1, o2;
  o1.SQLServerVersion = TOracleServerVersionType::st_Oracle_19x;
  o2.Assign(o1);
  EXPECT_EQ(o2.SQLServerVersion, TOracleServerVersionType::st_Oracle_19x);
  TPGSQLServerOptions p1, p2;
  p1.SQLServerVersion = TPGSQLServerVersionType::st_PostgreSQL_14x;
  p2.Assign(p1);
  EXPECT_EQ(p2.SQLServerVersion, TPGSQLServerVersionType::st_PostgreSQL_14x);
  TDB2ServerOptions d1, d2;
  d1.SQLServerVersion = TDB2ServerVersionType::st_DB2_11x;
  d2.Assign(d1);
  EXPECT_EQ(d2.SQLServerVersion, TDB2ServerVersionType::st_DB2_11x);
}

// Nine fields: every flag is flipped from its start value and every format goes from empty to set.
TEST(OptionObjects, ScriptOptionsCopyAllNine) {
  TScriptOptions src;
  src.GenerateScript = src.Connect = src.SQLDialect = src.DBCharSet = false;
  src.LocalSQL = true;
  src.FloatFormat = "0.00";
  src.DateFormat = "yyyy-mm-dd";
  src.TimeFormat = "hh:nn";
  src.DateTimeFormat = "yyyy-mm-dd hh:nn";
  TScriptOptions dst;
  dst.Assign(src);
  EXPECT_FALSE(dst.GenerateScript || dst.Connect || dst.SQLDialect || dst.DBCharSet);
  EXPECT_TRUE(dst.LocalSQL);
  EXPECT_EQ(dst.FloatFormat, "0.00");
  EXPECT_EQ(dst.DateFormat, "yyyy-mm-dd");
  EXPECT_EQ(dst.TimeFormat, "hh:nn");
  EXPECT_EQ(dst.DateTimeFormat, "yyyy-mm-dd hh:nn");
}

// The name comes from the version's position in its family's list. An index past the end, a
// negative index, or a kind with no list gives "".
TEST(OptionObjects, ServerVersionNames) {
  struct Case {
    DT type;
    int index;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {DT::dbInterBase, 0, "InterBase 4.x"},   {DT::dbInterBase, 3, "FireBird 1.x"},
      {DT::dbInterBase, 4, "Yaffil 1.x"},      {DT::dbInterBase, 10, "FireBird 2.5"},
      {DT::dbInterBase, 13, "InterBase 2020"}, {DT::dbInterBase, 14, ""},
      {DT::dbSybaseASA, 0, "ASA 5"},           {DT::dbSybaseASA, 4, "ASA 9"},
      {DT::dbSybaseASA, 5, ""},                {DT::dbMySQL, 0, "My SQL 3.x"},
      {DT::dbMySQL, 4, "MariaDB 10.x"},        {DT::dbMySQL, 5, ""},
      {DT::dbOracle, 0, "Oracle 7.x"},         {DT::dbOracle, 8, "Oracle 21.x"},
      {DT::dbOracle, 9, ""},                   {DT::dbMSSQL, 0, "MS SQL 2000"},
      {DT::dbMSSQL, 6, "MS SQL 2017"},         {DT::dbMSSQL, 7, "MS SQL 2019"},
      {DT::dbMSSQL, 8, ""},                    {DT::dbMSSQL, -1, ""},
      {DT::dbPostgreSQL, 0, "PostgreSQL 7.x"}, {DT::dbPostgreSQL, 7, "PostgreSQL 14.x"},
      {DT::dbPostgreSQL, 8, ""},               {DT::dbDB2, 0, "DB2 8.x"},
      {DT::dbDB2, 3, "DB2 11.x"},              {DT::dbDB2, 4, ""},
      {DT::dbSybaseASE, 0, "ASE 12"},          {DT::dbSybaseASE, 1, ""},
      {DT::dbAbstract, 0, ""},                 {DT::dbPervasiveSQL, 0, ""},
      {DT::dbCustomOLEDB, 0, ""},              {DT::dbInterBase, -2147483647 - 1, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The trace shows the type and the index as numbers, so a failing row can be found.
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(c.index));
    EXPECT_EQ(GetServerVersionName(c.type, c.index), c.expected);
  }
  // One name per version value, in enumeration order.
  EXPECT_EQ(GetServerVersionName(DT::dbInterBase,
                                 static_cast<int>(TIBSQLServerVersionType::st_InterBase_2020)),
            "InterBase 2020");
  // The count is one past the last version, so it falls just outside the list and yields "".
  EXPECT_EQ(GetServerVersionName(DT::dbInterBase, static_cast<int>(kIBVersionCount)), "");
}

// An ODS major of 10 or 11 gives true even for 4.x and 5.x. With ODS 0 or -1, the version decides:
// 4.x and 5.x are false, while 6.x and Firebird 2.5 are true.
TEST(OptionObjects, IsIB6OrLater) {
  struct Case {
    std::int32_t ods;
    TIBSQLServerVersionType version;
    bool expected;
  };
  using V = TIBSQLServerVersionType;
  // clang-format off
  const Case cases[] = {
      {11, V::st_InterBase_4x, true}, {10, V::st_InterBase_5x, true},
      {9, V::st_InterBase_5x, false}, {0, V::st_InterBase_5x, false},
      {0, V::st_InterBase_6x, true},  {0, V::st_Firebird_25, true},
      {-1, V::st_InterBase_4x, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ods) + "/" + std::to_string(static_cast<int>(c.version)));
    TIBServerOptions o;
    o.IBDatabaseOptions.ODSMajorVersion = c.ods;
    o.SQLServerVersion = c.version;
    EXPECT_EQ(o.IsIB6OrLater(), c.expected);
  }
}

// SET NAMES names the set of the texts: the script's own where one is set,
// else the database's; the database's stays DBCharSet either way.
TEST(OptionObjects, SetNamesSQL) {
  struct Case {
    const char* charset;
    const char* scriptCharset;
    const char* expected;
  };
  // "NONE2" shows that only the whole word NONE suppresses the statement. A script set wins over
  // the database set and is upper-cased as well ("utf8" becomes "UTF8").
  const Case cases[] = {
      {"", "", ""},
      {"NONE", "", ""},
      {"none", "", ""},  // stored upper-cased, so it is NONE too
      {"UTF8", "", "SET NAMES UTF8"},
      {"win1251", "", "SET NAMES WIN1251"},
      {"NONE2", "", "SET NAMES NONE2"},
      {"WIN1251", "utf8", "SET NAMES UTF8"},
      {"", "UTF8", "SET NAMES UTF8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.charset) + "/" + c.scriptCharset);
    TIBServerOptions o;
    o.SetDBCharSet(c.charset);
    o.SetScriptCharSet(c.scriptCharset);
    EXPECT_EQ(o.GetSetNamesSQL(), c.expected);
    // The script set never changes the stored database set.
    EXPECT_EQ(o.GetDBCharSet(), UpperLocale(c.charset));
  }
  TIBServerOptions o;
  o.SetScriptCharSet("UTF8");
  // Clear also empties the script set.
  o.Clear();
  EXPECT_EQ(o.GetScriptCharSet(), "");
}

// Each option that is set goes on its own line, led by "\r\n", in a fixed order; with nothing set
// the result is "".
TEST(OptionObjects, MySQLTableOptionsSQL) {
  {
    SCOPED_TRACE("nothing set");
    EXPECT_EQ(TMySQLTableOptions().GetOptionsSQL(), "");
  }
  {
    SCOPED_TRACE("engine and pack keys");
    TMySQLTableOptions t;
    t.Engine = "InnoDB";
    t.PackKeys = "DEFAULT";
    EXPECT_EQ(t.GetOptionsSQL(), "\r\nENGINE=InnoDB\r\nPACK_KEYS=DEFAULT");
  }
  {
    SCOPED_TRACE("numbers: zero and negative left out, AVG_ROW_LENGTH when not zero");
    TMySQLTableOptions t;
    t.MaxRows = 0;
    // MaxRows, MinRows and Checksum are left out when zero or negative. AVG_ROW_LENGTH is written
    // for any nonzero value, so -3 appears.
    t.MinRows = -5;
    t.Checksum = -1;
    t.AvgRowLength = -3;
    EXPECT_EQ(t.GetOptionsSQL(), "\r\nAVG_ROW_LENGTH=-3");
  }
  {
    SCOPED_TRACE("quoted comment");
    TMySQLTableOptions t;
    // A quote inside a quoted value is doubled: it's becomes 'it''s'.
    t.Comment = "it's";
    EXPECT_EQ(t.GetOptionsSQL(), "\r\nCOMMENT='it''s'");
  }
  {
    // COMMENT, CONNECTION, DATA DIRECTORY, INDEX DIRECTORY and PASSWORD are quoted; every other
    // option is written bare.
    SCOPED_TRACE("every option, in order");
    TMySQLTableOptions t;
    t.Engine = "MyISAM";
    t.AvgRowLength = 100;
    // Unlike the InterBase setter, this one keeps the case as given: "utf8" reads back as "utf8"
    // and renders as utf8.
    t.SetDefaultCharset("utf8");
    t.Checksum = 1;
    t.DefaultCollate = "utf8_bin";
    t.Comment = "c";
    t.Connection = "mysql://x";
    t.DataDirectory = "/d";
    t.DelayKeyWrite = 1;
    t.IndexDirectory = "/i";
    t.InsertMethod = "LAST";
    t.KeyBlockSize = 8;
    t.MaxRows = 1000;
    t.MinRows = 10;
    t.PackKeys = "1";
    t.Password = "pw";
    t.RowFormat = "DYNAMIC";
    EXPECT_EQ(t.GetDefaultCharset(), "utf8");
    EXPECT_EQ(t.GetOptionsSQL(),
              "\r\nENGINE=MyISAM\r\nAVG_ROW_LENGTH=100\r\nDEFAULT CHARSET=utf8\r\nCHECKSUM=1"
              "\r\nDEFAULT COLLATE=utf8_bin\r\nCOMMENT='c'\r\nCONNECTION='mysql://x'"
              "\r\nDATA DIRECTORY='/d'\r\nDELAY_KEY_WRITE=1\r\nINDEX DIRECTORY='/i'"
              "\r\nINSERT_METHOD=LAST\r\nKEY_BLOCK_SIZE=8\r\nMAX_ROWS=1000\r\nMIN_ROWS=10"
              "\r\nPACK_KEYS=1\r\nPASSWORD='pw'\r\nROW_FORMAT=DYNAMIC");

    // Equal rendered text shows that Assign copied every option the renderer reads.
    TMySQLTableOptions copy;
    copy.Assign(t);
    EXPECT_EQ(copy.GetOptionsSQL(), t.GetOptionsSQL());
  }
}

// GetOptionName is static and maps indexes 0 to 14 to the ASE option names; 15 and negative
// indexes give "".
TEST(OptionObjects, ASEOptionNames) {
  struct Case {
    int index;
    const char* expected;
  };
  const Case cases[] = {
      {0, "abort tran on log full"},
      {1, "allow nulls by default"},
      {7, "identity in nonunique index"},
      {11, "select into/bulkcopy/pllsort"},
      {13, "trunc log on chkpt"},
      {14, "unique auto_identity index"},
      {15, ""},
      {-1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(TASEDatabaseOptions::GetOptionName(c.index), c.expected);
  }
  // The set's members line up with the names.
  EXPECT_EQ(TASEDatabaseOptions::GetOptionName(static_cast<int>(TASEDBOption::aoSingleUser)),
            "single user");
  // Fifteen members in the full set match the fifteen names at indexes 0 to 14.
  EXPECT_EQ(TASEDBOptionSet::All().Count(), 15u);
}

}  // namespace
}  // namespace qor
