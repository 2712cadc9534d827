// Packages: the header and body statements by InterBase/Firebird version
// (the Oracle form below Firebird 3), and the DROP text.
#include "model/qorComp_Pkg.h"

#include "base/qorDialectTraits.h"
#include "base/qorIBVersions.h"
#include "platform/qorStrings.h"

namespace qor {

namespace {

// Finds the version capabilities for the object's server options, falling back to the version of a
// default-constructed TIBServerOptions when the object has none.
const TIBVersionCaps& Caps(const TDbObj& obj) {
  const TIBServerOptions* ib = obj.GetServerOptions();
  return IBCaps(ib ? ib->SQLServerVersion : TIBServerOptions{}.SQLServerVersion);
}

}  // namespace

std::string TPkgData::GetHeaderSQL() {
  const std::string crlf(CRLF);
  // Without packageHeaderAs the Oracle form is written: no AS line, and CREATE OR REPLACE instead
  // of CREATE OR ALTER.
  if (!Caps(*this).packageHeaderAs)
    return "CREATE OR REPLACE PACKAGE " + QuoteName(GetName()) + crlf + HeaderText;
  return "CREATE OR ALTER PACKAGE " + QuoteName(GetName()) + crlf + "    AS" + crlf + HeaderText;
}

std::string TPkgData::GetBodySQL() {
  // A package without body text yields no body statement, so callers get an empty string.
  if (GetText().empty()) return {};
  const std::string crlf(CRLF);
  // Firebird 4 reads packages as Firebird 3 does; the Oracle statement would
  // be refused there.
  if (Caps(*this).packageBodyRecreate)
    return "RECREATE PACKAGE BODY " + QuoteName(GetName()) + crlf + "    AS" + crlf + GetText();
  return "CREATE OR REPLACE PACKAGE BODY " + QuoteName(GetName()) + crlf + GetText();
}

std::string TPkgData::GetCreateSQL() {
  std::string s = GetHeaderSQL();
  if (GetText().empty()) return s;
  const std::string crlf(CRLF);
  // The dialect's separator line sits between header and body, followed by a blank line.
  const char* separator = DialectTraits(GetServerType()).packageSeparator;
  return s + crlf + separator + crlf + crlf + GetBodySQL();
}

std::string TPkgData::GetDropSQL() { return "DROP PACKAGE " + QuoteName(GetName()); }

std::vector<std::string> TPkgData::GetRoutineDescriptionSQL() {
  std::vector<std::string> out;
  // Only the udComment description mode writes COMMENT ON; any other mode returns an empty list.
  if (GetUpdateDescriptionMode() != TUpdateDescriptionType::udComment) return out;
  // Routines without a description are skipped; each name is written as package.routine.
  for (const TRoutineDescription& r : RoutineDescriptions)
    if (!r.Description.empty())
      out.push_back(std::string("COMMENT ON ") + (r.IsFunction ? "FUNCTION " : "PROCEDURE ") +
                    QuoteName(GetName()) + "." + QuoteName(r.Name) + " IS" + std::string(CRLF) +
                    QuotedStr(r.Description));
  return out;
}

}  // namespace qor
