// Registering a contact and an address through Base next to the engine doing the same inserts
// with raw SQLite calls, in the same run and on the same database files, on stores of 10,000
// and of 1,000,000 items:
//   cadastrar_contato  vs  item + pessoa + pessoafisica + classificacao + agrupamento rows;
//   cadastrar_endereco vs  item + endereco + classificacao rows.
// Every statement runs on its own (no transaction on either side), as the operations run them.
// The Base side also reserves OID ranges (100 OIDs a range, the schema's setting).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "nexolum/main/cmain.h"
#include "nexolum/store/schema.h"
#include "bench_support.h"

namespace {

using namespace nexolum;

using bench::RawDb;

const std::filesystem::path& bench_dir() { return bench::bench_dir("people-bench"); }

void run(sqlite3_stmt* stmt) { bench::step_done(stmt); }

void bind_text(sqlite3_stmt* stmt, int i, const char* text) { sqlite3_bind_text(stmt, i, text, -1, SQLITE_STATIC); }

// The inserts of a contact and of an address, prepared once on a raw connection. Values are
// bound as the record sets write them.
class RawInserts {
 public:
  explicit RawInserts(RawDb& raw)
      : item_(raw.prepare("INSERT INTO item (RESCOPO, CRIADOPOR, ATUALIZADOPOR, CODIGO, CRIADOEM, ATUALIZADOEM,"
                          " OBSERVACAO, NOME, EXCLUIDO, CID, OID) VALUES (7, ?, ?, '', ?, ?, '', ?, 0, ?, ?)")),
        pessoa_(raw.prepare("INSERT INTO pessoa (RAZAOSOCIAL, OID, IDENTIFICADOR) VALUES ('', ?, NULL)")),
        pessoafisica_(raw.prepare("INSERT INTO pessoafisica (OID) VALUES (?)")),
        classificacao_(raw.prepare("INSERT INTO classificacao (RITEM, RCATEGORIA, OID) VALUES (?, ?, ?)")),
        agrupamento_(raw.prepare("INSERT INTO agrupamento (RPAPEL, RGRUPO, RITEM, OID) VALUES (?, ?, ?, ?)")),
        endereco_(raw.prepare("INSERT INTO endereco (RITEM, RCIDADE, CEP, BAIRRO, COMPLEMENTO, NUMERO, RUA, OID,"
                              " REFERENCIA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")) {}
  ~RawInserts() {
    for (sqlite3_stmt* s : {item_, pessoa_, pessoafisica_, classificacao_, agrupamento_, endereco_}) sqlite3_finalize(s);
  }
  RawInserts(const RawInserts&) = delete;
  RawInserts& operator=(const RawInserts&) = delete;

  void contact(int32_t& next_oid, const char* name) {
    const int32_t oid = next_oid++;
    item(oid, name, 45);
    sqlite3_bind_int(pessoa_, 1, oid);
    run(pessoa_);
    sqlite3_bind_int(pessoafisica_, 1, oid);
    run(pessoafisica_);
    classify(oid, 1000, next_oid++);
    sqlite3_bind_int(agrupamento_, 1, 5);
    sqlite3_bind_int(agrupamento_, 2, 100);
    sqlite3_bind_int(agrupamento_, 3, oid);
    sqlite3_bind_int(agrupamento_, 4, next_oid++);
    run(agrupamento_);
  }

  void address(int32_t& next_oid, const char* name, int32_t owner) {
    const int32_t oid = next_oid++;
    item(oid, name, 26);
    sqlite3_bind_int(endereco_, 1, owner);
    sqlite3_bind_int(endereco_, 2, 19001);
    bind_text(endereco_, 3, "01310-100");
    bind_text(endereco_, 4, "Centro");
    bind_text(endereco_, 5, "apto 3");
    bind_text(endereco_, 6, "10");
    bind_text(endereco_, 7, "Rua A");
    sqlite3_bind_int(endereco_, 8, oid);
    bind_text(endereco_, 9, "");
    run(endereco_);
    classify(oid, 1066, next_oid++);
  }

 private:
  void item(int32_t oid, const char* name, int32_t cid) {
    sqlite3_bind_int(item_, 1, 1);
    sqlite3_bind_int(item_, 2, 1);
    bind_text(item_, 3, "2024-05-10 14:00:00");
    bind_text(item_, 4, "2024-05-10 14:00:00");
    bind_text(item_, 5, name);
    sqlite3_bind_int(item_, 6, cid);
    sqlite3_bind_int(item_, 7, oid);
    run(item_);
  }
  void classify(int32_t item, int32_t categoria, int32_t oid) {
    sqlite3_bind_int(classificacao_, 1, item);
    sqlite3_bind_int(classificacao_, 2, categoria);
    sqlite3_bind_int(classificacao_, 3, oid);
    run(classificacao_);
  }

  sqlite3_stmt* item_;
  sqlite3_stmt* pessoa_;
  sqlite3_stmt* pessoafisica_;
  sqlite3_stmt* classificacao_;
  sqlite3_stmt* agrupamento_;
  sqlite3_stmt* endereco_;
};

// The next OID of a row the raw side writes, kept across the runs of each benchmark: far from
// the fill and from the allocator's ranges.
int32_t next_raw_oid = 1500000000;

// A store of `items` items made once: half contacts and half addresses (of those contacts),
// with all their companion and link rows, written in one transaction. The allocator's counters
// of the files lie far apart, so that a range the thread still holds from one file never meets
// the rows or the ranges of another.
std::string store_of(int64_t items) {
  static std::map<int64_t, std::string> made;
  if (auto it = made.find(items); it != made.end()) return it->second;
  const std::string path = (bench_dir() / ("store_" + std::to_string(items) + ".db")).string();
  schema::create_database(path);
  RawDb raw(path);
  raw.exec("BEGIN");
  RawInserts inserts(raw);
  int32_t oid = 200000;
  for (int64_t i = 0; i < items / 2; ++i) {
    const int32_t contato = oid;
    inserts.contact(oid, "Contato");
    inserts.address(oid, "Rua A apto 3 10", contato);
  }
  raw.exec("COMMIT");
  raw.exec("UPDATE contadoroid SET ultimooid = " + std::to_string(100000000 * (made.size() + 1)));
  made[items] = path;
  return path;
}

// The thread's CMain, Conn (configured for `path`, opened) and Base.
struct Page {
  explicit Page(const std::string& path) : main(make_cmain()), conn(main->CConn()), base(main->CBase()) {
    conn->ConfigureConn(false, "Provider=SQLite;Data Source=" + path, 30, 30, 1, "");
    conn->OpenConn();
  }
  ~Page() { conn->CloseConn(); }
  CMainRef main;
  ConnRef conn;
  BaseRef base;
};

void BM_CadastrarContato(benchmark::State& state) {
  Page page(store_of(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(page.base->cadastrar_contato("Contato de teste", 5, 100, 1));
}

void BM_Raw_Contato(benchmark::State& state) {
  RawDb raw(store_of(state.range(0)));
  RawInserts inserts(raw);
  for (auto _ : state) inserts.contact(next_raw_oid, "Contato de teste");
}

void BM_CadastrarEndereco(benchmark::State& state) {
  Page page(store_of(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        page.base->cadastrar_endereco(100, 19001, "01310-100", "Centro", "apto 3", "10", "Rua A", "", 1));
  }
}

void BM_Raw_Endereco(benchmark::State& state) {
  RawDb raw(store_of(state.range(0)));
  RawInserts inserts(raw);
  for (auto _ : state) inserts.address(next_raw_oid, "Rua A apto 3 10", 100);
}

// The pairs run side by side on each store, so that each ratio compares runs made at the same
// moment on the same file.
BENCHMARK(BM_CadastrarContato)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_Contato)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CadastrarEndereco)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_Endereco)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CadastrarContato)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_Contato)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CadastrarEndereco)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_Endereco)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return nexolum::bench::run_benchmarks(argc, argv, {bench_dir()}); }
