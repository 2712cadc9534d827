// Collations: the CREATE COLLATION text, one clause per line.
#include "model/qorComp_Clt.h"

#include "base/qorDialectTraits.h"
#include "platform/qorStrings.h"

namespace qor {

// Dialects whose traits have no collation support get an empty string here, and so does
// GetScriptSQL, which returns this text unchanged.
std::string TCltData::GetCreateSQL() {
  const TDatabaseType st = GetServerType();
  if (!DialectTraits(st).collations) return {};
  const std::string crlf(CRLF);
  std::string s = "CREATE COLLATION " + QuoteName(GetName()) + crlf;
  s += "FOR " + CharacterSet + crlf;
  // A base collation takes precedence: EXTERNAL is written only when FromCollation is empty, and
  // with both empty no FROM line appears at all.
  if (!FromCollation.empty()) s += "FROM " + QuoteName(FromCollation) + crlf;
  else if (!ExternalName.empty())
    s += "FROM EXTERNAL(" + QuoteStringLiteral(ExternalName, st) + ")" + crlf;
  s += std::string(PadSpace ? "PAD SPACE" : "NO PAD") + crlf;
  s += std::string(CaseSensitive ? "CASE SENSITIVE" : "CASE INSENSITIVE") + crlf;
  s += std::string(AccentSensitive ? "ACCENT SENSITIVE" : "ACCENT INSENSITIVE") + crlf;
  if (!SpecificAttributes.empty()) s += QuoteStringLiteral(SpecificAttributes, st) + crlf;
  return s;
}

std::string TCltData::GetScriptSQL() { return GetCreateSQL(); }

}  // namespace qor
