// The run driver's sql step, which runs its statement on a connection of its own each time,
// next to the engine opening the file for the same statement, in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_support.h"
#include "nexolum/store/schema.h"
#include "run_driver.h"

namespace {

const std::string& database() {
  static const std::string path = [] {
    const std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::string p = (dir / ("nexolum-driver-bench-" + std::to_string(::getpid()) + ".db")).string();
    nexolum::schema::create_database(p);
    return p;
  }();
  return path;
}

struct RemoveDatabase {
  ~RemoveDatabase() {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(database() + suffix);
  }
};

constexpr const char* kStep = R"({"sql": "select nome from item where oid = 26736"})";

void BM_RunDriver_SqlStep(benchmark::State& state) {
  quorvane::cli::RunDriver driver;
  driver.step(R"({"app": {"dataconn_ConnectionString": "Provider=SQLite;Data Source=)" + database() + R"("}})");
  for (auto _ : state) benchmark::DoNotOptimize(driver.step(kStep));
}
BENCHMARK(BM_RunDriver_SqlStep);

void BM_Raw_OpenSelectClose(benchmark::State& state) {
  for (auto _ : state) {
    nexolum::bench::RawDb raw(database());
    sqlite3_stmt* stmt = raw.prepare("select nome from item where oid = 26736");
    while (sqlite3_step(stmt) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
}
BENCHMARK(BM_Raw_OpenSelectClose);

}  // namespace

int main(int argc, char** argv) {
  RemoveDatabase cleanup;
  database();
  return nexolum::bench::run_benchmarks(argc, argv);
}
