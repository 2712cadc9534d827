// Identifier quoting runs once per name written, so its cost shows on large
// scripts. Measured against the peer it replaces: a scan of the keyword table
// in array order on the upper-cased name.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "keywords/qorIBKeywords.h"
#include "keywords/qorMSSQLKeywords.h"
#include "keywords/qorQuoteIdentifier.h"
#include "platform/qorStrings.h"

namespace {

using namespace qor;

// The same 16 names feed every benchmark here. The mix covers upper and mixed case, one single
// letter and one with '$'. The vector is built once as a static, so each loop times only the
// lookups and not its construction.
const std::vector<std::string>& Names() {
  // clang-format off
  static const std::vector<std::string> names = {
      "CUSTOMER", "ORDER_ID", "Name", "SELECT", "ZIP_CODE", "TYPE", "DAY", "AMOUNT",
      "CREATED_AT", "USER", "DESCRIPTION", "PK_ORDERS", "X", "ACTIVE", "RDB$DB_KEY", "VALUE"};
  // clang-format on
  return names;
}

// Each iteration quotes all 16 names for one server kind, with the Firebird 3.0 version and
// dialect 3 held fixed. Items processed is iterations times 16, so rates compare across kinds.
void BM_QuoteIdentifier(benchmark::State& state, TDatabaseType db) {
  for (auto _ : state)
    for (const std::string& n : Names())
      benchmark::DoNotOptimize(QuoteIdentifier(n, db, TIBSQLServerVersionType::st_Firebird_30, 3));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Names().size()));
}
BENCHMARK_CAPTURE(BM_QuoteIdentifier, InterBase, TDatabaseType::dbInterBase);
BENCHMARK_CAPTURE(BM_QuoteIdentifier, MSSQL, TDatabaseType::dbMSSQL);
BENCHMARK_CAPTURE(BM_QuoteIdentifier, MySQL, TDatabaseType::dbMySQL);

// The peer upper-cases the word once and compares it with each entry in table order. It returns
// the first match's Kind, or tk::Ident after a full scan when nothing matches.
int LinearKind(TResWordTable table, std::string_view word) {
  const std::string upper = UpperAscii(word);
  for (const TResWordSymb& s : table)
    if (upper == s.Name) return s.Kind;
  return tk::Ident;
}

void BM_KeywordLookup_Indexed(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& n : Names()) benchmark::DoNotOptimize(LookupMSSQLKeyword(n));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Names().size()));
}
BENCHMARK(BM_KeywordLookup_Indexed);

void BM_KeywordLookup_LinearPeer(benchmark::State& state) {
  // The table is fetched before the timed loop, so only the scans are measured.
  const TResWordTable table = MSSQLKeywordTable();
  for (auto _ : state)
    for (const std::string& n : Names()) benchmark::DoNotOptimize(LinearKind(table, n));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Names().size()));
}
BENCHMARK(BM_KeywordLookup_LinearPeer);

}  // namespace
