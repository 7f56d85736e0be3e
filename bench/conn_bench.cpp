// The connection manager against the engine doing the same work directly, in the same run:
//   a one-row select by key on a table of 100,000 rows (4 columns, one date), and on the
//   schema's item table of 100,000 items (11 columns, two dates);
//   the same select opened for update, one field written and saved;
//   a table AddNew/Update;
//   a connection opened, one statement, closed (as the run driver's sql step and the OID
//   reservation do).
// Raw calls are what a caller using the engine naively writes: each statement text with its
// numbers in it, prepared, stepped, finalized; "RawPrepared" is the best the engine can do, one
// statement prepared once with the key bound.
// The database lives in /dev/shm when it exists, so that the cost of syncing the file to disk
// does not hide the cost of the layers.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench_support.h"
#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/main/cmain.h"
#include "nexolum/store/schema.h"

namespace {

using namespace nexolum;
using bench::RawDb;
using bench::step_done;

constexpr int kRows = 100000;
constexpr int kFirstItem = 1000000;

std::filesystem::path memory_dir() {
  return std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
}

// A table t of kRows rows, and a database from the schema with kRows items.
struct Store {
  std::string path = (memory_dir() / ("nexolum-conn-bench-" + std::to_string(::getpid()) + ".db")).string();
  std::string items = (memory_dir() / ("nexolum-conn-bench-items-" + std::to_string(::getpid()) + ".db")).string();
  Store() {
    remove(path);
    remove(items);
    schema::create_database(path);
    RawDb raw(path);
    raw.exec("CREATE TABLE t (oid INTEGER PRIMARY KEY, nome VARCHAR(60), valor FLOAT, criadoem DATETIME); BEGIN");
    sqlite3_stmt* ins = raw.prepare("INSERT INTO t VALUES (?, ?, ?, '2009-03-05 14:07:09')");
    for (int i = 1; i <= kRows; ++i) {
      sqlite3_bind_int(ins, 1, i);
      const std::string name = "Cliente " + std::to_string(i);
      sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(ins, 3, i * 1.5);
      step_done(ins);
    }
    sqlite3_finalize(ins);
    raw.exec("COMMIT");

    schema::create_database(items);
    RawDb store(items);
    store.exec("BEGIN");
    sqlite3_stmt* item = store.prepare(
        "INSERT INTO item (OID, CID, RESCOPO, NOME, CODIGO, OBSERVACAO, CRIADOPOR, CRIADOEM, ATUALIZADOPOR,"
        " ATUALIZADOEM, EXCLUIDO) VALUES (?, 46, 7, ?, 'C1', 'obs', 1, '2024-01-01 10:00:00', 1,"
        " '2024-02-01 11:00:00', 0)");
    for (int i = 0; i < kRows; ++i) {
      sqlite3_bind_int(item, 1, kFirstItem + i);
      const std::string name = "Empresa " + std::to_string(i);
      sqlite3_bind_text(item, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      step_done(item);
    }
    sqlite3_finalize(item);
    store.exec("COMMIT");
  }
  ~Store() {
    remove(path);
    remove(items);
  }
  static void remove(const std::string& p) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p + suffix);
  }
};

Store& store() {
  static Store s;
  return s;
}

std::string connection_string(const std::string& path) { return "Provider=SQLite;Data Source=" + path; }

// The thread's Conn, opened on `path`.
ConnRef open_conn(const std::string& path) {
  static CMainRef main = make_cmain();
  ConnRef conn = main->CConn();
  if (conn->ODBC_STR() != connection_string(path)) conn->CloseConn();
  if (!conn->Conex() || conn->Conex()->State() != 1) {
    conn->ConfigureConn(false, connection_string(path), 30, 30, 1, "");
    conn->OpenConn();
  }
  return conn;
}

// Steps a statement through and reads every column of every row, as a caller reading a row does.
void read_all(sqlite3_stmt* stmt) {
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
  }
}

// One naive statement: prepared from its text, stepped through, finalized.
void raw_statement(RawDb& raw, const std::string& sql) {
  sqlite3_stmt* stmt = raw.prepare(sql);
  read_all(stmt);
  sqlite3_finalize(stmt);
}

// ---- select by key ----

// RunSQL of "SELECT * FROM <table> WHERE oid = <key>", keys from `first` on, two fields read.
void run_sql_by_key(benchmark::State& state, const std::string& path, const std::string& table, int first,
                    const char* text_field, const char* date_field) {
  ConnRef conn = open_conn(path);
  std::mt19937 rng(1);
  for (auto _ : state) {
    std::string q = "SELECT * FROM " + table + " WHERE oid = " + std::to_string(first + rng() % kRows);
    auto rs = conn->RunSQL(q);
    benchmark::DoNotOptimize(rs->Field(text_field));
    benchmark::DoNotOptimize(rs->Field(date_field));
    rs->Close();
  }
}

// The same text for each key, prepared, stepped and finalized by the engine.
void raw_by_key(benchmark::State& state, const std::string& path, const std::string& table, int first) {
  RawDb raw(path);
  std::mt19937 rng(1);
  for (auto _ : state) raw_statement(raw, "SELECT * FROM " + table + " WHERE oid = " + std::to_string(first + rng() % kRows));
}

// One statement prepared once, the key bound.
void raw_prepared_by_key(benchmark::State& state, const std::string& path, const std::string& table, int first) {
  RawDb raw(path);
  sqlite3_stmt* stmt = raw.prepare("SELECT * FROM " + table + " WHERE oid = ?");
  std::mt19937 rng(1);
  for (auto _ : state) {
    sqlite3_bind_int(stmt, 1, static_cast<int>(first + rng() % kRows));
    read_all(stmt);
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}

void BM_RunSQL_SelectByKey(benchmark::State& state) { run_sql_by_key(state, store().path, "t", 1, "nome", "criadoem"); }
BENCHMARK(BM_RunSQL_SelectByKey);
void BM_Raw_SelectByKey(benchmark::State& state) { raw_by_key(state, store().path, "t", 1); }
BENCHMARK(BM_Raw_SelectByKey);
void BM_RawPrepared_SelectByKey(benchmark::State& state) { raw_prepared_by_key(state, store().path, "t", 1); }
BENCHMARK(BM_RawPrepared_SelectByKey);

void BM_RunSQL_SelectItemByKey(benchmark::State& state) {
  run_sql_by_key(state, store().items, "item", kFirstItem, "NOME", "CRIADOEM");
}
BENCHMARK(BM_RunSQL_SelectItemByKey);
void BM_Raw_SelectItemByKey(benchmark::State& state) { raw_by_key(state, store().items, "item", kFirstItem); }
BENCHMARK(BM_Raw_SelectItemByKey);
void BM_RawPrepared_SelectItemByKey(benchmark::State& state) {
  raw_prepared_by_key(state, store().items, "item", kFirstItem);
}
BENCHMARK(BM_RawPrepared_SelectItemByKey);

// ---- select, write a field, update ----

void BM_RunSQL_UpdateByKey(benchmark::State& state) {
  ConnRef conn = open_conn(store().path);
  std::mt19937 rng(2);
  for (auto _ : state) {
    std::string q = "SELECT * FROM t WHERE oid = " + std::to_string(rng() % kRows + 1);
    auto rs = conn->RunSQL(q, db::cursor::kDynamic, db::lock::kOptimistic);
    rs->SetField("nome", Variant("Cliente alterado"));
    rs->Update();
    rs->Close();
  }
}
BENCHMARK(BM_RunSQL_UpdateByKey);

// The same read, then the change written with the key in the text and the name bound.
void BM_Raw_UpdateByKey(benchmark::State& state) {
  RawDb raw(store().path);
  std::mt19937 rng(2);
  for (auto _ : state) {
    const std::string key = std::to_string(rng() % kRows + 1);
    raw_statement(raw, "SELECT * FROM t WHERE oid = " + key);
    sqlite3_stmt* update = raw.prepare("UPDATE t SET nome = ? WHERE oid = " + key);
    sqlite3_bind_text(update, 1, "Cliente alterado", -1, SQLITE_STATIC);
    step_done(update);
    sqlite3_finalize(update);
  }
}
BENCHMARK(BM_Raw_UpdateByKey);

// ---- table AddNew ----

void BM_OpenTable_AddNewUpdate(benchmark::State& state) {
  ConnRef conn = open_conn(store().path);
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
  RawDb raw(store().path);
  for (auto _ : state) {
    sqlite3_stmt* stmt = raw.prepare("INSERT INTO t (nome, valor, criadoem) VALUES (?, ?, ?)");
    sqlite3_bind_text(stmt, 1, "Cliente novo", -1, SQLITE_STATIC);
    sqlite3_bind_double(stmt, 2, 12.5);
    sqlite3_bind_text(stmt, 3, "2009-03-05 14:07:09", -1, SQLITE_STATIC);
    step_done(stmt);
    sqlite3_finalize(stmt);
  }
}
BENCHMARK(BM_Raw_Insert);

// ---- a connection for one statement ----

// Open (a pooled session after the first), one select, close.
void BM_Connection_OpenSelectClose(benchmark::State& state) {
  bench::open_select_close(state, connection_string(store().items));
}
BENCHMARK(BM_Connection_OpenSelectClose);

// The engine opening the database file for the statement: the schema is read on the first one.
void BM_Raw_OpenSelectClose(benchmark::State& state) {
  for (auto _ : state) {
    RawDb raw(store().items);
    raw_statement(raw, "Select Delta from controlaoid");
  }
}
BENCHMARK(BM_Raw_OpenSelectClose);

}  // namespace

BENCHMARK_MAIN();
