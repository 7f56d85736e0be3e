// Object-store operations next to the engine doing the same work with raw SQLite calls, in the
// same run and on the same database files (in memory, /dev/shm, where there is one):
//   Gerar_Oid within a range (an in-memory increment) and a range reservation;
//   cadastrar_item on a store of 10,000 and of 1,000,000 items;
//   fObterNovoNumOrd with 10 and with 100,000 numbers already taken for the code;
//   cadastrar_item on a database file on disk, with the durability setting Full (the default,
//   one sync per commit) and Normal ("Synchronous=Normal" in the connection string).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "nexolum/main/cmain.h"
#include "nexolum/main/module.h"
#include "nexolum/store/manipula_oid.h"
#include "nexolum/store/schema.h"
#include "bench_support.h"

namespace {

using namespace nexolum;

using bench::RawDb;
using bench::step_done;

const std::filesystem::path& bench_dir() { return bench::bench_dir("store-bench"); }

const std::filesystem::path& disk_dir() { return bench::disk_dir("store-bench"); }

// A database file from the schema, made once per name (on disk when `on_disk`).
std::string database(const std::string& name, const std::function<void(RawDb&)>& fill = {}, bool on_disk = false) {
  static std::map<std::string, std::string> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  const std::string path = ((on_disk ? disk_dir() : bench_dir()) / (name + ".db")).string();
  schema::create_database(path);
  RawDb raw(path);
  // Counters far apart, so that a range the thread still holds from another file never meets
  // this file's own ranges.
  raw.exec("UPDATE contadoroid SET ultimooid = " + std::to_string(10000000 * (made.size() + 1)));
  if (fill) fill(raw);
  made[name] = path;
  return path;
}

// `count` items written with raw calls, OIDs from 2,000,000 on (beside the allocator's ranges).
void fill_items(RawDb& raw, int count) {
  raw.exec("BEGIN");
  sqlite3_stmt* stmt = raw.prepare(
      "INSERT INTO item (OID, CID, RESCOPO, NOME, CODIGO, OBSERVACAO, CRIADOPOR, CRIADOEM, ATUALIZADOPOR,"
      " ATUALIZADOEM, EXCLUIDO) VALUES (?, 45, 7, ?, '', '', 1, '2024-01-01 10:00:00', 1, '2024-01-01 10:00:00', 0)");
  for (int i = 0; i < count; ++i) {
    sqlite3_bind_int(stmt, 1, 2000000 + i);
    const std::string name = "Item " + std::to_string(i);
    sqlite3_bind_text(stmt, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    step_done(stmt);
  }
  sqlite3_finalize(stmt);
  raw.exec("COMMIT");
}

// `count` numbers taken for the code PED.
void fill_numbers(RawDb& raw, int count) {
  raw.exec("BEGIN");
  sqlite3_stmt* stmt = raw.prepare("INSERT INTO chaveunica (OID, DESCRICAO) VALUES (?, ?)");
  for (int i = 1; i <= count; ++i) {
    sqlite3_bind_int(stmt, 1, 3000000 + i);
    const std::string d = "##PED##" + std::to_string(i);
    sqlite3_bind_text(stmt, 2, d.c_str(), -1, SQLITE_TRANSIENT);
    step_done(stmt);
  }
  sqlite3_finalize(stmt);
  raw.exec("COMMIT");
}

// The thread's CMain, Conn (configured for `path` with the connection-string `options`, opened)
// and Base.
struct Page {
  explicit Page(const std::string& path, const std::string& options = "")
      : main(make_cmain()), conn(main->CConn()), base(main->CBase()) {
    conn->CloseConn();
    conn->ConfigureConn(false, "Provider=SQLite;Data Source=" + path + options, 30, 30, 1, "");
    conn->OpenConn();
  }
  CMainRef main;
  ConnRef conn;
  BaseRef base;
};

void set_delta(const std::string& path, int delta) {
  RawDb raw(path);
  raw.exec("UPDATE controlaoid SET Delta = " + std::to_string(delta));
}

// ---- OIDs ----

void BM_GerarOid_InRange(benchmark::State& state) {
  const std::string path = database("oids_in_range");
  set_delta(path, 32767);
  Page page(path);
  ManipulaOID& allocator = Module::current()->oid();
  page.base->Gerar_Oid();
  for (auto _ : state) {
    if (allocator.OID() == allocator.UltimoOID()) {
      state.PauseTiming();
      page.base->Gerar_Oid();  // the reservation, untimed
      state.ResumeTiming();
      continue;
    }
    benchmark::DoNotOptimize(page.base->Gerar_Oid());
  }
}
BENCHMARK(BM_GerarOid_InRange);

void BM_GerarOid_Reservation(benchmark::State& state) {
  const std::string path = database("oids_reserve");
  set_delta(path, 1);
  Page page(path);
  // Use up whatever range the thread still holds, until the ranges are this file's single OIDs.
  ManipulaOID& allocator = Module::current()->oid();
  while (allocator.Delta() != 1 || allocator.OID() != allocator.UltimoOID()) page.base->Gerar_Oid();
  for (auto _ : state) benchmark::DoNotOptimize(page.base->Gerar_Oid());
}
BENCHMARK(BM_GerarOid_Reservation)->Unit(benchmark::kMicrosecond);

// The same reservation with raw calls: a read-write connection with a transaction around the
// procedure's statements, then a read connection for the range size.
void BM_Raw_Reservation(benchmark::State& state) {
  const std::string path = database("oids_reserve");
  set_delta(path, 1);
  for (auto _ : state) {
    {
      RawDb rw(path);
      rw.exec("BEGIN IMMEDIATE");
      rw.exec("SAVEPOINT p");
      sqlite3_stmt* body = rw.prepare("SELECT corpo FROM procedimento WHERE nome = 'atualoid'");
      sqlite3_step(body);
      sqlite3_finalize(body);
      rw.exec("UPDATE contadoroid SET ultimooid = ultimooid + COALESCE((SELECT Delta FROM controlaoid LIMIT 1), 1)");
      sqlite3_stmt* last = rw.prepare("SELECT ultimooid AS novooid FROM contadoroid");
      sqlite3_step(last);
      benchmark::DoNotOptimize(sqlite3_column_int(last, 0));
      sqlite3_finalize(last);
      rw.exec("RELEASE p");
      rw.exec("COMMIT");
    }
    {
      RawDb ro(path);
      ro.exec("PRAGMA query_only=1");
      sqlite3_stmt* delta = ro.prepare("Select Delta from controlaoid");
      sqlite3_step(delta);
      benchmark::DoNotOptimize(sqlite3_column_int(delta, 0));
      sqlite3_finalize(delta);
    }
  }
}
BENCHMARK(BM_Raw_Reservation)->Unit(benchmark::kMicrosecond);

// ---- items ----

std::string store_of(int64_t items) {
  return database("items_" + std::to_string(items), [&](RawDb& raw) { fill_items(raw, static_cast<int>(items)); });
}

void BM_CadastrarItem(benchmark::State& state) {
  const std::string path = store_of(state.range(0));
  Page page(path);
  for (auto _ : state) benchmark::DoNotOptimize(page.base->cadastrar_item(1, "Empresa de teste", 46));
}
BENCHMARK(BM_CadastrarItem)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The same with the OID brought by the caller: the layer's own cost, without the share of a
// range reservation (one in Delta calls) that the call above carries.
void BM_CadastrarItem_GivenOid(benchmark::State& state) {
  const std::string path = store_of(state.range(0));
  Page page(path);
  static int32_t oid = 1600000000;  // runs of the benchmark share the file
  for (auto _ : state) benchmark::DoNotOptimize(page.base->cadastrar_item(1, "Empresa de teste", 46, oid++));
}
BENCHMARK(BM_CadastrarItem_GivenOid)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The same row inserted with a prepared statement, values bound, on the same store.
void BM_Raw_InsertItem(benchmark::State& state) {
  const std::string path = store_of(state.range(0));
  RawDb raw(path);
  sqlite3_stmt* stmt = raw.prepare(
      "INSERT INTO item (RESCOPO, CRIADOPOR, ATUALIZADOPOR, CODIGO, CRIADOEM, ATUALIZADOEM, OBSERVACAO, NOME,"
      " EXCLUIDO, CID, OID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  static int oid = 1500000000;  // runs of the benchmark share the file
  for (auto _ : state) {
    sqlite3_bind_int(stmt, 1, 7);
    sqlite3_bind_int(stmt, 2, 1);
    sqlite3_bind_int(stmt, 3, 1);
    sqlite3_bind_text(stmt, 4, "", 0, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 5, "2024-05-10 14:00:00", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 6, "2024-05-10 14:00:00", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 7, "", 0, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 8, "Empresa de teste", -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, 9, 0);
    sqlite3_bind_int(stmt, 10, 46);
    sqlite3_bind_int(stmt, 11, oid++);
    step_done(stmt);
  }
  sqlite3_finalize(stmt);
}
BENCHMARK(BM_Raw_InsertItem)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// ---- sequence numbers ----

std::string numbers_of(int64_t taken) {
  return database("numbers_" + std::to_string(taken), [&](RawDb& raw) { fill_numbers(raw, static_cast<int>(taken)); });
}

// Each call takes the next number; the number is given back (untimed) so that the count of
// numbers taken stays as the argument says.
void BM_FObterNovoNumOrd(benchmark::State& state) {
  const std::string path = numbers_of(state.range(0));
  Page page(path);
  RawDb raw(path);
  const std::string give_back = "DELETE FROM chaveunica WHERE DESCRICAO = '##PED##" + std::to_string(state.range(0) + 1) + "'";
  for (auto _ : state) {
    benchmark::DoNotOptimize(page.base->fObterNovoNumOrd("PED"));
    state.PauseTiming();
    raw.exec(give_back);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FObterNovoNumOrd)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same read and insert with raw calls.
void BM_Raw_NovoNumOrd(benchmark::State& state) {
  const std::string path = numbers_of(state.range(0));
  RawDb raw(path);
  sqlite3_stmt* read = raw.prepare(
      "SELECT ifnull(MAX(CAST(substr(DESCRICAO, 8, 8000) AS INTEGER)) + 1, 1) AS nNumOrd FROM chaveunica"
      " WHERE DESCRICAO >= ? AND DESCRICAO < ?");
  sqlite3_stmt* insert = raw.prepare("INSERT INTO chaveunica (OID, DESCRICAO) VALUES (?, ?)");
  const std::string give_back = "DELETE FROM chaveunica WHERE DESCRICAO = '##PED##" + std::to_string(state.range(0) + 1) + "'";
  for (auto _ : state) {
    sqlite3_bind_text(read, 1, "##PED##", -1, SQLITE_STATIC);
    sqlite3_bind_text(read, 2, "##PED#$", -1, SQLITE_STATIC);
    sqlite3_step(read);
    const int n = sqlite3_column_int(read, 0);
    sqlite3_reset(read);
    sqlite3_bind_int(insert, 1, 1700000000);
    const std::string d = "##PED##" + std::to_string(n);
    sqlite3_bind_text(insert, 2, d.c_str(), -1, SQLITE_TRANSIENT);
    step_done(insert);
    state.PauseTiming();
    raw.exec(give_back);
    state.ResumeTiming();
  }
  sqlite3_finalize(read);
  sqlite3_finalize(insert);
}
BENCHMARK(BM_Raw_NovoNumOrd)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---- durability ----

const char* durability_option(int64_t normal) { return normal ? ";Synchronous=Normal" : ""; }

// Every cadastrar_item commits on its own: with Full each commit waits for the disk.
void BM_CadastrarItem_OnDisk(benchmark::State& state) {
  const std::string path = database("on_disk", {}, true);
  Page page(path, durability_option(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(page.base->cadastrar_item(1, "Empresa de teste", 46));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CadastrarItem_OnDisk)->ArgName("normal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Raw_InsertItem_OnDisk(benchmark::State& state) {
  const std::string path = database("on_disk", {}, true);
  RawDb raw(path);
  raw.exec(state.range(0) ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
  sqlite3_stmt* stmt = raw.prepare(
      "INSERT INTO item (RESCOPO, CRIADOPOR, ATUALIZADOPOR, CODIGO, CRIADOEM, ATUALIZADOEM, OBSERVACAO, NOME,"
      " EXCLUIDO, CID, OID) VALUES (7, 1, 1, '', '2024-05-10 14:00:00', '2024-05-10 14:00:00', '',"
      " 'Empresa de teste', 0, 46, ?)");
  static int oid = 1400000000;  // runs of the benchmark share the file
  for (auto _ : state) {
    sqlite3_bind_int(stmt, 1, oid++);
    step_done(stmt);
  }
  sqlite3_finalize(stmt);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raw_InsertItem_OnDisk)->ArgName("normal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return nexolum::bench::run_benchmarks(argc, argv, {bench_dir(), disk_dir()}); }
