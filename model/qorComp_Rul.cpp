// Rules: the CREATE RULE text of MS SQL, of PostgreSQL and of the other
// dialects, and the PostgreSQL DROP RULE.
#include "model/qorComp_Rul.h"

#include "platform/qorStrings.h"

namespace qor {

namespace {

// Maps the event code to its keyword with a trailing space, so "TO" follows it directly; code 4
// and every code not listed give an empty word, and the header then reads "AS ON TO".
const char* EventWord(std::uint8_t event) {
  switch (event) {
    case 1: return "INSERT ";
    case 2: return "UPDATE ";
    case 3: return "DELETE ";
    case 5: return "SELECT ";
    default: return "";
  }
}

// For example, event 2 on table t in schema s with DoKind "ALSO" and no rule text gives "CREATE
// RULE <name> AS ON UPDATE TO <s.t> DO ALSO"; rule text, when present, goes on its own line after
// CR LF.
std::string PGRuleSQL(TRulData& r) {
  std::string s = "CREATE RULE " + r.QuoteName(r.GetName()) + " AS ON " + EventWord(r.RuleEvent) +
                  "TO " + QualifyName(r.RuleTableSchema, r.RuleTable) + " DO";
  if (!r.DoKind.empty()) s += " " + r.DoKind;
  if (r.DoNothing) s += " NOTHING";
  if (!r.RuleText.empty()) s += std::string(CRLF) + " " + r.RuleText;
  return s;
}

}  // namespace

std::string TRulData::GetCreateSQL() {
  switch (ScriptDialect(GetServerType())) {
    case TScriptDialect::sdMSSQL:
      // Without parsed rule text, the server's stored definition is returned unchanged rather than
      // a statement with an empty "AS".
      if (RuleText.empty()) return ObjectSource;
      return "CREATE RULE " + BracketedStr(GetName()) + " AS " + RuleText;
    case TScriptDialect::sdPostgreSQL: return PGRuleSQL(*this);
    case TScriptDialect::sdGeneric:
    case TScriptDialect::sdInterBase:
    case TScriptDialect::sdASA:
    case TScriptDialect::sdMySQL:
    case TScriptDialect::sdOracle:
    case TScriptDialect::sdDB2:
    case TScriptDialect::sdASE: break;
  }
  // Every dialect but MS SQL and PostgreSQL uses the qualified name and the rule text as it
  // stands.
  return "CREATE RULE " + GetQualifiedName() + " AS " + RuleText;
}

std::string TRulData::GetScriptSQL() { return GetCreateSQL(); }

std::string TRulData::GetDropSQL() {
  switch (ScriptDialect(GetServerType())) {
    case TScriptDialect::sdPostgreSQL:
      // A PostgreSQL rule belongs to its table, so the table must be named; IF EXISTS keeps an
      // absent rule from stopping the script.
      return "DROP RULE IF EXISTS " + QuoteName(GetName()) + " ON " +
             QualifyName(GetParentName(), RuleTable);
    case TScriptDialect::sdGeneric:
    case TScriptDialect::sdInterBase:
    case TScriptDialect::sdASA:
    case TScriptDialect::sdMySQL:
    case TScriptDialect::sdOracle:
    case TScriptDialect::sdMSSQL:
    case TScriptDialect::sdDB2:
    case TScriptDialect::sdASE: break;
  }
  // Every other dialect uses the generic drop statement.
  return TDbObj::GetDropSQL();
}

}  // namespace qor
