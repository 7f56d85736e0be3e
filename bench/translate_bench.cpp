// Dialect translation of statements from about 1 KB to 32 KB, full of the tokens of every pass:
// the library's translation against the same rules applied by rescanning the whole text after
// every rewrite (a compact copy below), on the same statements in the same run. The counter
// per_char is the time per character of the statement.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "nexolum/data/translate.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"
#include "reference_translate.h"

namespace {

// The rescanning rendering of the rules, as the tests compare against it.
std::string rescanning_translate(const std::string& statement) {
  std::string s = statement;
  nexolum::testing::reference_translate(s, "Oracle");
  return s;
}

// --- statements -----------------------------------------------------------------------------------

// One condition group with tokens of every pass, numbered so that the function calls of every
// group have arguments of their own (one rewrite round each).
std::string clause(int i) {
  const std::string n = std::to_string(i);
  return " and a" + n + ".id *= b" + n + ".id and c" + n + ".k =* d" + n + ".k and pessoa" + n +
         ".nome+' '+sobrenome+''+space(2) = 'Relatórios'" + " and DATEPART(HH, t" + n +
         ".criação) = DATEPART(DD,t" + n + ".x) and SUBSTRING(n" + n + ",1,2) = CONVERT(INTEGER,v" + n +
         ") and ISNULL(p" + n + ",0) = CONVERT(DATETIME,CONVERT(CHAR(10),d" + n + "),103) and CONVERT(CHAR(10),e" + n +
         ",103) = LEFT(nome" + n + ",3) and GETDATE() > CONVERT(MONEY,m" + n + ")\n";
}

std::string statement_of(size_t clauses) {
  std::string s = "select a0.id from a0, b0 where 1 = 1";
  for (size_t i = 0; i < clauses; ++i) s += clause(static_cast<int>(i));
  return s + " order by 1";
}

bool translates(const std::string& statement) {
  std::string s = statement;
  try {
    nexolum::translate_sql(s, "Oracle");
    return true;
  } catch (const nexolum::ComError&) {
    return false;
  }
}

// The statement of about `kilobytes` KB; the largest stays within the length that the function
// pass accepts.
const std::string& statement_for(int64_t kilobytes) {
  static std::vector<std::string> cache(64);
  std::string& s = cache[static_cast<size_t>(kilobytes)];
  if (s.empty()) {
    size_t clauses = 1;
    while (nexolum::text::length(statement_of(clauses + 1)) <= static_cast<size_t>(kilobytes) * 1024) ++clauses;
    while (!translates(statement_of(clauses))) --clauses;
    s = statement_of(clauses);
    std::string by_library = s;
    nexolum::translate_sql(by_library, "Oracle");
    if (by_library != rescanning_translate(s)) {
      std::fprintf(stderr, "the two translations differ at %lld KB\n", static_cast<long long>(kilobytes));
      std::abort();
    }
  }
  return s;
}

void report(benchmark::State& state, const std::string& statement) {
  const double chars = static_cast<double>(nexolum::text::length(statement));
  state.counters["chars"] = chars;
  state.counters["per_char"] =
      benchmark::Counter(chars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Translate(benchmark::State& state) {
  const std::string& statement = statement_for(state.range(0));
  for (auto _ : state) {
    std::string s = statement;
    nexolum::translate_sql(s, "Oracle");
    benchmark::DoNotOptimize(s);
  }
  report(state, statement);
}

void BM_Rescanning(benchmark::State& state) {
  const std::string& statement = statement_for(state.range(0));
  for (auto _ : state) {
    std::string s = rescanning_translate(statement);
    benchmark::DoNotOptimize(s);
  }
  report(state, statement);
}

BENCHMARK(BM_Translate)->RangeMultiplier(2)->Range(1, 32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rescanning)->RangeMultiplier(2)->Range(1, 32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
