// What the benchmarks share: folders of their own for database files (in memory and on disk),
// and a raw engine connection set up as the engine layer sets up its own (tests/support/
// raw_sqlite.h).
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "raw_sqlite.h"

namespace nexolum::bench {

// A new folder for this process's files under `root`; `name` tells the benchmarks apart.
inline std::filesystem::path new_dir(const std::filesystem::path& root, const std::string& name) {
  auto d = root / ("nexolum-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

// The folder of the database files, made on first use: in memory (/dev/shm) where there is one,
// so that syncing the file to disk does not hide the cost of the layers.
inline const std::filesystem::path& bench_dir(const std::string& name) {
  static const std::filesystem::path dir =
      new_dir(std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path(),
              name);
  return dir;
}

// A folder on disk (the temporary folder), for what the syncs to disk decide.
inline const std::filesystem::path& disk_dir(const std::string& name) {
  static const std::filesystem::path dir = new_dir(std::filesystem::temp_directory_path(), name + "-disk");
  return dir;
}

// Removes the folder with everything in it when the benchmarks end.
struct RemoveDirAtExit {
  std::filesystem::path dir;
  ~RemoveDirAtExit() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The main of a benchmark program: runs the benchmarks that the command line selects (1 for an
// argument it does not know), then removes the folders `dirs` with everything in them.
inline int run_benchmarks(int argc, char** argv, std::initializer_list<std::filesystem::path> dirs = {}) {
  benchmark::Initialize(&argc, argv);
  const bool known = !benchmark::ReportUnrecognizedArguments(argc, argv);
  if (known) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& dir : dirs) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return known ? 0 : 1;
}

// A raw engine connection, as the tests have it.
using RawDb = nexolum::testing::RawDb;

// Steps a statement that returns no row (or whose row is not read) and resets it.
inline void step_done(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(stmt)));
  sqlite3_reset(stmt);
}

// OIDs handed out as the allocator does: from ranges of 1,000, each reserved in a transaction of
// its own that raises the counter of contadoroid.
class RawOidRange {
 public:
  explicit RawOidRange(RawDb& raw) : raw_(raw) {}
  int32_t next() {
    if (next_ >= last_) {
      raw_.exec("BEGIN IMMEDIATE; UPDATE contadoroid SET ultimooid = ultimooid + 1000; COMMIT");
      sqlite3_stmt* read = raw_.prepare("SELECT ultimooid FROM contadoroid");
      sqlite3_step(read);
      last_ = sqlite3_column_int(read, 0);
      sqlite3_finalize(read);
      next_ = last_ - 1000;
    }
    return ++next_;
  }

 private:
  RawDb& raw_;
  int32_t next_ = 0;
  int32_t last_ = 0;
};

}  // namespace nexolum::bench
