// Throughput of the dialect adaptation on long statements, next to what the engine spends
// preparing the adapted text (the work that always follows an adaptation). Compare
// BM_AdaptSql with BM_EnginePrepare of the same size.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "nexolum/data/sqlite/dialect.h"

namespace {

// A select with `terms` conditions that use the adapted constructs, literals and comments.
std::string long_statement(int terms) {
  std::string sql = "select top 10 oid, isnull(nome, '') as nome, left(nome, 3) as ini, getdate() as agora "
                    "from t_bench where 1 = 1";
  for (int i = 0; i < terms; ++i) {
    const std::string n = std::to_string(i);
    sql += "\n  and (isnull(valor, 0) <> " + n + " or nome = 'isnull(" + n + ") ''x''' " +
           "or criadoem >= { ts '2009-03-05 14:07:09' } or datepart(hh, criadoem) = " + n +
           " or convert(integer, substring(codigo, 2, 5)) = " + n + ") -- cond " + n +
           "\n  and oid in (select top 1 oid from t_bench where codigo = [codigo] /* " + n + " */ order by oid)";
  }
  return sql + "\norder by oid";
}

void BM_AdaptSql(benchmark::State& state) {
  const std::string sql = long_statement(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(nexolum::sqlite::adapt_sql(sql));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sql.size()));
}
BENCHMARK(BM_AdaptSql)->Arg(1)->Arg(20)->Arg(200);

void BM_EnginePrepare(benchmark::State& state) {
  const std::string sql = nexolum::sqlite::adapt_sql(long_statement(static_cast<int>(state.range(0))));
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  nexolum::sqlite::register_functions(db);
  sqlite3_exec(db, "CREATE TABLE t_bench (oid INTEGER PRIMARY KEY, nome TEXT, valor INTEGER, codigo TEXT, criadoem DATETIME)",
               nullptr, nullptr, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
    sqlite3_finalize(stmt);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sql.size()));
  sqlite3_close(db);
}
BENCHMARK(BM_EnginePrepare)->Arg(1)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
