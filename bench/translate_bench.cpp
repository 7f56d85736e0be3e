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

namespace {

using nexolum::text::to_u32;
using nexolum::text::to_utf8;
using Text = std::u32string;

// --- the rules applied by rescanning ------------------------------------------------------------

// 1-based position of `what` at or after `start`, ignoring case; 0 when absent.
long find(const Text& s, const Text& what, long start = 1) {
  for (long i = start; i + static_cast<long>(what.size()) - 1 <= static_cast<long>(s.size()); ++i) {
    size_t k = 0;
    while (k < what.size() && nexolum::text::lower(s[i - 1 + k]) == nexolum::text::lower(what[k])) ++k;
    if (k == what.size()) return i;
  }
  return 0;
}

Text mid(const Text& s, long start, long length = 1L << 30) {
  if (start < 1 || length < 0) nexolum::raise_runtime(nexolum::err::kInvalidCall);
  return start > static_cast<long>(s.size()) ? Text() : s.substr(start - 1, length);
}

long locate(const Text& s, const Text& what, long from, bool ignore_case) {
  if (ignore_case) return find(s, what, from);
  const size_t hit = s.find(what, static_cast<size_t>(from - 1));
  return hit == Text::npos ? 0 : static_cast<long>(hit) + 1;
}

Text replace(const Text& s, const Text& what, const Text& with, bool ignore_case) {
  Text out;
  long from = 1;
  for (long hit; (hit = locate(s, what, from, ignore_case)) > 0;) {
    out += mid(s, from, hit - from) + with;
    from = hit + static_cast<long>(what.size());
  }
  return out + mid(s, from);
}

struct Row {
  Text a, b, c, d;
};

const std::vector<Row> kRows = {
    {U"DATEPART(HH,", U")", U"TO_NUMBER(TO_CHAR(", U", 'HH24'))"},
    {U"DATEPART(DD,", U")", U"TO_NUMBER(TO_CHAR(", U", 'DD'))"},
    {U"DATEPART(MM,", U")", U"TO_NUMBER(TO_CHAR(", U", 'MM'))"},
    {U"DATEPART(YY,", U")", U"TO_NUMBER(TO_CHAR(", U", 'YY'))"},
    {U"SUBSTRING(", U"", U"SUBSTR(", U""},
    {U"GETDATE(", U")", U"SYSDATE", U""},
    {U"CONVERT(INTEGER,", U")", U"TO_NUMBER(", U")"},
    {U"CONVERT(DATETIME,CONVERT(CHAR(10),", U"),103)", U"TO_DATE(TO_CHAR(", U", 'dd/mm/yyyy'), 'dd/mm/yyyy' )"},
    {U"CONVERT(DATETIME,CONVERT(CHAR(30),", U"),113)", U"TO_DATE(TO_CHAR(", U", 'dd/mm/yyyy hh24:mi:ss'))"},
    {U"CONVERT(DATETIME,", U",103)", U"TO_DATE(", U")"},
    {U"CONVERT(DATETIME(10),", U",103)", U"TO_DATE(", U")"},
    {U"CONVERT(MONEY,", U")", U"TO_NUMBER(", U")"},
    {U"CONVERT(FLOAT,", U")", U"TO_NUMBER(", U")"},
    {U"CONVERT(CHAR(10),", U",103)", U"TO_CHAR(", U", 'dd/mm/yyyy')"},
    {U"ISNULL(", U"", U"NVL(", U""},
};

std::string rescanning_translate(const std::string& statement) {
  Text s = to_u32(statement);
  for (long p; (p = find(s, U"=*")) > 0;) s = mid(s, 1, p - 2) + U"(+) =" + mid(s, p + 2);
  for (long p; (p = find(s, U"*=")) > 0;) {
    long e = find(s, U"and", p);
    if (e == 0) e = find(s, U"order by");
    if (e == 0) e = find(s, U"group by");
    const Text condition = e > 0 ? mid(s, p, e - 1 - p) : mid(s, p);
    s = mid(s, 1, p - 1) + mid(condition, 2) + U"(+) " + (e > 0 ? mid(s, e) : Text());
  }
  const Text concat[][2] = {{U"+' '+", U" || ' ' || "},  {U"+''+", U" || ' ' || "},
                            {U"+ ' ' +", U" || ' ' || "}, {U"+ '' +", U" || ' ' || "},
                            {U"+LTRIM('')+", U" || LTRIM('') || "}, {U"+ltrim('')+", U" || LTRIM('') || "},
                            {U"space(", U" rpad('z',"}};
  for (const auto& r : concat) s = replace(s, r[0], r[1], false);
  for (const Row& row : kRows) {
    for (long p; (p = find(s, row.a)) > 0;) {
      if (s.size() > 32767) nexolum::raise_runtime(nexolum::err::kOverflow);
      const long start = p + static_cast<long>(row.a.size());
      const long q = row.b.empty() ? start : find(s, row.b, start);
      const Text argument = mid(s, start, q - start);
      s = replace(s, row.a + argument + row.b, row.c + argument + row.d, true);
    }
  }
  if (find(s, U"LEFT(") > 0) {
    for (long p; (p = find(s, U"Left(")) > 0;) {
      const long comma = find(s, U",", p + 5);
      s = mid(s, 1, p - 1) + U"SubStr(" + mid(s, p + 5, comma - (p + 5)) + U", 1" + mid(s, comma);
    }
  }
  return to_utf8(s);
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
