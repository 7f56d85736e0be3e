// The menu script of a large menu next to the engine reading the same rows directly, in the same
// run and on the same database file: 500 options over four levels, every option governed by an
// object list, for a user in five groups with rights of its own, of its groups and of the
// general entry (a few denials on the lists of the last level, so every row is read).
//
// Counters per call: statements the engine ran (counted by the engine itself, through a trace
// on every connection of the process) and bytes written to the response.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <string>

#include "bench_support.h"
#include "nexolum/main/cmain.h"
#include "nexolum/host/inprocess.h"
#include "nexolum/store/schema.h"
#include "nexolum/web/menus.h"

namespace {

using namespace nexolum;

using bench::RawDb;

// ---- statements counted by the engine ----

std::atomic<int64_t> g_statements{0};

int count_statement(unsigned, void*, void*, void*) {
  g_statements.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

int trace_connection(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, count_statement, nullptr);
  return SQLITE_OK;
}

// Every connection opened from here on counts its statements.
[[maybe_unused]] const bool kTracing = [] {
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(trace_connection));
  return true;
}();

// ---- the menu ----

constexpr int32_t kUser = 50001;
constexpr int32_t kFirstGroup = 51001;
constexpr int kGroups = 5;
constexpr int32_t kFirstList = 61001;
constexpr int kLists = 60;
constexpr int kOptions = 500;

// 8 top options (ids from 100), 4 below each (32), 4 below each of those (128), and the
// remaining 332 spread over the third level; every option has one of the lists.
void fill_menu(RawDb& raw) {
  raw.exec("BEGIN");
  raw.exec("INSERT INTO item (OID, CID, RESCOPO, NOME) VALUES (" + std::to_string(kUser) + ", 65, 7, 'MARIA')");
  raw.exec("INSERT INTO usuario (OID, SENHA) VALUES (" + std::to_string(kUser) + ", '')");
  for (int g = 0; g < kGroups; ++g) {
    const std::string group = std::to_string(kFirstGroup + g);
    raw.exec("INSERT INTO item (OID, CID, RESCOPO, NOME) VALUES (" + group + ", 18, 7, 'Grupo')");
    raw.exec("INSERT INTO agrupamento (OID, RPAPEL, RGRUPO, RITEM) VALUES (" + std::to_string(52001 + g) +
             ", 26735, " + group + ", " + std::to_string(kUser) + ")");
  }
  for (int l = 0; l < kLists; ++l) {
    const std::string list = std::to_string(kFirstList + l);
    raw.exec("INSERT INTO listadeobjetos (oid, especificacao, rdominio) VALUES (" + list + ", 'x', 7)");
    // The lists of the first levels are allowed; of the last 20, five are denied.
    if (l % 3 == 0) raw.exec("INSERT INTO permissao VALUES (" + std::to_string(kUser) + ", " + list + ", 1)");
    if (l % 3 == 1) raw.exec("INSERT INTO permissao VALUES (" + std::to_string(kFirstGroup + l % kGroups) + ", " + list + ", 1)");
    raw.exec("INSERT INTO permissao VALUES (1, " + list + ", " + (l >= 40 && l % 4 == 0 ? "0" : "1") + ")");
  }
  sqlite3_stmt* add = raw.prepare(
      "INSERT INTO TX_Menu (id, Nome, Link, rEscopo, Ordem, rListadeObjetos) VALUES (?, ?, ?, ?, ?, ?)");
  std::vector<int32_t> level_ids{7};
  int32_t id = 100;
  const int widths[] = {8, 4, 4};
  int written = 0;
  auto insert = [&](int32_t parent, int ordem, int list) {
    sqlite3_bind_int(add, 1, id);
    const std::string nome = "Opção " + std::to_string(id);
    const std::string link = "pagina" + std::to_string(id) + ".asp";
    sqlite3_bind_text(add, 2, nome.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(add, 3, link.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(add, 4, parent);
    sqlite3_bind_int(add, 5, ordem);
    sqlite3_bind_int(add, 6, kFirstList + list);
    bench::step_done(add);
    ++written;
    return id++;
  };
  for (int level = 0; level < 3; ++level) {
    std::vector<int32_t> next;
    for (int32_t parent : level_ids) {
      for (int k = 1; k <= widths[level]; ++k) next.push_back(insert(parent, k, (id * 7) % 40));
    }
    level_ids = next;
  }
  for (int k = 0; written < kOptions; ++k) {
    insert(level_ids[static_cast<size_t>(k) % level_ids.size()], 1 + k / static_cast<int>(level_ids.size()),
           40 + k % 20);
  }
  sqlite3_finalize(add);
  raw.exec("COMMIT");
}

const std::string& menu_database() {
  static const std::string path = [] {
    const std::string p = (bench::bench_dir("menu-bench") / "menu.db").string();
    schema::create_database(p);
    RawDb raw(p);
    fill_menu(raw);
    return p;
  }();
  return path;
}

bench::RemoveDirAtExit g_cleanup{bench::bench_dir("menu-bench")};

// A response that only counts what it receives, so that the page does not grow over the run.
class CountingResponse : public host::Response {
 public:
  void Write(std::string_view text) override { bytes += static_cast<int64_t>(text.size()); }
  int64_t bytes = 0;
};

class BenchContext : public host::ObjectContext {
 public:
  ObjectRef Item(std::string_view name) override {
    if (name == "Response") return response;
    return nullptr;
  }
  std::shared_ptr<CountingResponse> response = std::make_shared<CountingResponse>();
};

void BM_MontarMenu(benchmark::State& state) {
  const std::string& path = menu_database();
  auto context = std::make_shared<BenchContext>();
  host::ContextScope scope(context);
  CMainRef main = make_cmain();
  ConnRef conn = main->CConn();
  conn->ConfigureConn(false, "Provider=SQLite;Data Source=" + path, 30, 30, 1, "");
  conn->OpenConn();
  MenusRef menus = main->Menu();
  menus->MENU_TARGET("conteudo");
  menus->OIDFuncionario(static_cast<int32_t>(state.range(0)));
  const auto root = static_cast<int32_t>(state.range(1));
  const int64_t statements_before = g_statements.load();
  for (auto _ : state) menus->Montar_Menu(root, 1);
  const auto calls = static_cast<double>(state.iterations());
  state.counters["statements"] = static_cast<double>(g_statements.load() - statements_before) / calls;
  state.counters["bytes"] = static_cast<double>(context->response->bytes) / calls;
}
// The whole menu (top level 7, all 500 options), for the user and for 0 (no rights read); and
// the menu below the first top option (62 options, read a level at a time).
BENCHMARK(BM_MontarMenu)
    ->ArgNames({"user", "menu"})
    ->Args({kUser, 7})
    ->Args({0, 7})
    ->Args({kUser, 100})
    ->Unit(benchmark::kMicrosecond);

// The same rows read once with raw calls: every option, and the rights of the user, its groups
// and the general entry on every list; statements prepared anew on each call, as a page would.
void BM_Raw_ReadRows(benchmark::State& state) {
  RawDb raw(menu_database());
  std::string holders = std::to_string(kUser) + ", 1";
  for (int g = 0; g < kGroups; ++g) holders += ", " + std::to_string(kFirstGroup + g);
  const std::string options = "SELECT id, Nome, Link, rListadeObjetos, rEscopo FROM TX_Menu ORDER BY Ordem, id";
  const std::string rights = "SELECT rusuario, rescopo, Acesso FROM permissao WHERE rusuario IN (" + holders + ")";
  const int64_t statements_before = g_statements.load();
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& sql : {options, rights}) {
      sqlite3_stmt* stmt = raw.prepare(sql);
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
          const unsigned char* text = sqlite3_column_text(stmt, c);
          bytes += text ? sqlite3_column_bytes(stmt, c) : 0;
        }
      }
      sqlite3_finalize(stmt);
    }
  }
  benchmark::DoNotOptimize(bytes);
  const auto calls = static_cast<double>(state.iterations());
  state.counters["statements"] = static_cast<double>(g_statements.load() - statements_before) / calls;
}
BENCHMARK(BM_Raw_ReadRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
