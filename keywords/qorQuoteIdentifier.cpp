// The one place that maps a server kind to its identifier quoting rule.
#include "keywords/qorQuoteIdentifier.h"

#include "keywords/qorASAParser.h"
#include "keywords/qorDB2Parser.h"
#include "keywords/qorIBKeywords.h"
#include "keywords/qorLocalSQLParser.h"
#include "keywords/qorMSSQLKeywords.h"
#include "keywords/qorMySQLKeywords.h"
#include "keywords/qorOracleParser.h"
#include "keywords/qorPGSQLParser.h"
#include "platform/qorStrings.h"

namespace qor {

namespace {

// Dialects 1 and 2 have no delimited identifiers: a quoted name would be a
// string literal there.
std::string QuoteIBIdentifier(std::string_view name, TIBSQLServerVersionType version,
                              int sqlDialect) {
  // Only dialect 3 ever quotes. In dialects 1 and 2 the name is returned unchanged even when it is
  // a keyword or holds lower case.
  if (sqlDialect == 3 && IbNameNeedsQuotes(name, version)) return QuotedStr(name, '"');
  return std::string(name);
}

}  // namespace

// Each listed server kind forwards to its dialect's own rule. Only InterBase/Firebird also takes
// the version and the SQL dialect, which decide both the keyword set and whether quoting is
// allowed at all.
std::string QuoteIdentifier(std::string_view name, TDatabaseType serverType,
                            TIBSQLServerVersionType ibVersion, int sqlDialect) {
  switch (serverType) {
    case TDatabaseType::dbInterBase: return QuoteIBIdentifier(name, ibVersion, sqlDialect);
    case TDatabaseType::dbSybaseASA: return QuoteASAIdentifier(name);
    case TDatabaseType::dbMySQL: return QuoteMySQLIdentifier(name);
    case TDatabaseType::dbOracle: return QuoteOracleIdentifier(name);
    case TDatabaseType::dbMSSQL: return QuoteMSSQLIdentifier(name);
    case TDatabaseType::dbSybaseASE: return QuoteASEIdentifier(name);
    case TDatabaseType::dbPostgreSQL: return QuotePGIdentifier(name);
    case TDatabaseType::dbDB2: return QuoteDB2Identifier(name);
    // Paradox and dBASE share one local SQL rule.
    case TDatabaseType::dbParadox:
    case TDatabaseType::dbDBASE: return QuoteLocalSQLIdentifier(name);
    // These kinds get no quoting here. TDbObj::QuoteName handles Custom OLE DB itself, with its
    // QuoteStyle, before it calls this function.
    case TDatabaseType::dbAbstract:
    case TDatabaseType::dbPervasiveSQL:
    case TDatabaseType::dbMSAccess:
    case TDatabaseType::dbCustomOLEDB: break;
  }
  // Any kind that breaks out of the switch, or any value the switch does not list, gets the name
  // back exactly as given.
  return std::string(name);
}

}  // namespace qor
