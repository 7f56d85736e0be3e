// The connection manager against the engine doing the same work directly, in the same run:
// a one-row select by key on a table of 100,000 rows, and a table AddNew/Update.
// The database lives in /dev/shm when it exists, so that the cost of syncing the file to disk
// does not hide the cost of the layers.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "nexolum/main/cmain.h"

namespace {

using namespace nexolum;

constexpr int kRows = 100000;

struct Store {
  std::string path;
  Store() {
    const std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    path = (dir / ("nexolum-conn-bench-" + std::to_string(::getpid()) + ".db")).string();
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t (oid INTEGER PRIMARY KEY, nome VARCHAR(60), valor FLOAT, criadoem DATETIME);"
                     "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, '2009-03-05 14:07:09')", -1, &ins, nullptr);
    for (int i = 1; i <= kRows; ++i) {
      sqlite3_bind_int(ins, 1, i);
      const std::string name = "Cliente " + std::to_string(i);
      sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(ins, 3, i * 1.5);
      sqlite3_step(ins);
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ~Store() {
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
  }
};

Store& store() {
  static Store s;
  return s;
}

ConnRef open_conn() {
  static CMainRef main = make_cmain();
  ConnRef conn = main->CConn();
  if (!conn->Conex() || conn->Conex()->State() != 1) {
    conn->ConfigureConn(false, "Provider=SQLite;Data Source=" + store().path, 30, 30, 1, "");
    conn->OpenConn();
  }
  return conn;
}

sqlite3* open_raw() {
  sqlite3* db = nullptr;
  sqlite3_open_v2(store().path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_busy_timeout(db, 30000);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
  return db;
}

void BM_RunSQL_SelectByKey(benchmark::State& state) {
  ConnRef conn = open_conn();
  std::mt19937 rng(1);
  for (auto _ : state) {
    std::string q = "SELECT * FROM t WHERE oid = " + std::to_string(rng() % kRows + 1);
    auto rs = conn->RunSQL(q);
    benchmark::DoNotOptimize(rs->Field("nome"));
    benchmark::DoNotOptimize(rs->Field("criadoem"));
    rs->Close();
  }
}
BENCHMARK(BM_RunSQL_SelectByKey);

// The same statement text through the engine: prepare, step, read the columns, finalize.
void BM_Raw_SelectByKey(benchmark::State& state) {
  sqlite3* db = open_raw();
  std::mt19937 rng(1);
  for (auto _ : state) {
    std::string q = "SELECT * FROM t WHERE oid = " + std::to_string(rng() % kRows + 1);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, q.c_str(), -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_Raw_SelectByKey);

// The best the engine can do: one prepared statement, the key bound.
void BM_RawPrepared_SelectByKey(benchmark::State& state) {
  sqlite3* db = open_raw();
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM t WHERE oid = ?", -1, &stmt, nullptr);
  std::mt19937 rng(1);
  for (auto _ : state) {
    sqlite3_bind_int(stmt, 1, static_cast<int>(rng() % kRows + 1));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
    }
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}
BENCHMARK(BM_RawPrepared_SelectByKey);

void BM_OpenTable_AddNewUpdate(benchmark::State& state) {
  ConnRef conn = open_conn();
  const Variant when(*date::from_parts({2009, 3, 5, 14, 7, 9}));
  for (auto _ : state) {
    auto rs = conn->OpenTable("t");
    rs->AddNew();
    rs->SetField("nome", Variant("Cliente novo"));
    rs->SetField("valor", Variant(12.5));
    rs->SetField("criadoem", when);
    rs->Update();
    rs->Close();
  }
}
BENCHMARK(BM_OpenTable_AddNewUpdate);

void BM_Raw_Insert(benchmark::State& state) {
  sqlite3* db = open_raw();
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t (nome, valor, criadoem) VALUES (?, ?, ?)", -1, &stmt, nullptr);
  for (auto _ : state) {
    sqlite3_bind_text(stmt, 1, "Cliente novo", -1, SQLITE_STATIC);
    sqlite3_bind_double(stmt, 2, 12.5);
    sqlite3_bind_text(stmt, 3, "2009-03-05 14:07:09", -1, SQLITE_STATIC);
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}
BENCHMARK(BM_Raw_Insert);

}  // namespace

BENCHMARK_MAIN();
