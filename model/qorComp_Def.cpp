// Defaults: the CREATE DEFAULT text per dialect.
#include "model/qorComp_Def.h"

#include "platform/qorStrings.h"

namespace qor {

// MS SQL writes the stored ObjectSource unchanged when no Expression was read, else a bracketed
// name; every other dialect leaves the switch and gets the same statement with the dialect's own
// name quoting.
std::string TDefData::GetCreateSQL() {
  switch (ScriptDialect(GetServerType())) {
    case TScriptDialect::sdMSSQL:
      if (Expression.empty()) return ObjectSource;
      return "CREATE DEFAULT " + BracketedStr(GetName()) + " AS " + Expression;
    case TScriptDialect::sdGeneric:
    case TScriptDialect::sdInterBase:
    case TScriptDialect::sdASA:
    case TScriptDialect::sdMySQL:
    case TScriptDialect::sdOracle:
    case TScriptDialect::sdPostgreSQL:
    case TScriptDialect::sdDB2:
    case TScriptDialect::sdASE: break;
  }
  return "CREATE DEFAULT " + QuoteName(GetName()) + " AS " + Expression;
}

// The script statement is the CREATE text itself; defaults add nothing of their own.
std::string TDefData::GetScriptSQL() { return GetCreateSQL(); }

}  // namespace qor
