// The selection trees next to the engine reading the same rows with raw SQLite calls, in the
// same run and on the same database file:
//   a classification tree of 5,000 categories (10 at the first level, 100 below them, 4,890
//   below those), written by Montar_Arv_Classif;
//   a seller tree of 2,000 nodes below one person (10 branches, 200 sellers below them, 1,790
//   sellers below those), written by Montar_Arv_Vendedor;
//   the raw reading of each tree's rows with the statements the tree runs, depth first on one
//   connection (each row read once), and in one statement over the whole table.
// The trees open a read-only connection per node; "opens" counts the engine connections that
// were really opened per tree (db::engine_opens(): the opens the session pool did not serve).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "nexolum/data/db/engine.h"
#include "nexolum/frame/factory.h"
#include "nexolum/host/inprocess.h"
#include "nexolum/store/schema.h"
#include "quorvane/crm/crm.h"

namespace {

using nexolum::bench::RawDb;

constexpr int kCategories = 5000;
constexpr int32_t kSellerRoot = 5000;
constexpr int kSellerNodes = 2000;

const std::filesystem::path& bench_dir() { return nexolum::bench::bench_dir("trees-bench"); }
const nexolum::bench::RemoveDirAtExit kCleanup{bench_dir()};

// Inserts rows with one statement per row in one transaction; `bind` binds row i.
void insert_rows(RawDb& raw, const std::string& sql, int count, const std::function<void(sqlite3_stmt*, int)>& bind) {
  sqlite3_stmt* stmt = raw.prepare(sql);
  for (int i = 0; i < count; ++i) {
    bind(stmt, i);
    nexolum::bench::step_done(stmt);
  }
  sqlite3_finalize(stmt);
}

// The parent of node i of a tree with 10 nodes at the first level, 10 below each of them and
// the rest spread evenly below those (nodes numbered in the order of their levels).
int parent_index(int i) {
  if (i < 10) return -1;
  if (i < 110) return (i - 10) / 10;
  return 10 + (i - 110) % 100;
}

// Categories 200000.. below the root 46, and persons 600000.. below the seller root: the first
// ten of these are branches, the others sellers (linked to a login user each).
std::string database() {
  static const std::string path = [] {
    const std::string p = (bench_dir() / "trees.db").string();
    nexolum::schema::create_database(p);
    RawDb raw(p);
    raw.exec("BEGIN");
    insert_rows(raw, "INSERT INTO item (OID, NOME) VALUES (?, ?)", kCategories, [](sqlite3_stmt* s, int i) {
      sqlite3_bind_int(s, 1, 200000 + i);
      sqlite3_bind_text(s, 2, ("Categoria " + std::to_string(kCategories - i)).c_str(), -1, SQLITE_TRANSIENT);
    });
    insert_rows(raw, "INSERT INTO categoria (OID, RSUPER) VALUES (?, ?)", kCategories, [](sqlite3_stmt* s, int i) {
      sqlite3_bind_int(s, 1, 200000 + i);
      sqlite3_bind_int(s, 2, parent_index(i) < 0 ? 46 : 200000 + parent_index(i));
    });
    raw.exec("INSERT INTO item (OID, NOME) VALUES (" + std::to_string(kSellerRoot) + ", 'Diretoria')");
    insert_rows(raw, "INSERT INTO item (OID, NOME, RESCOPO) VALUES (?, ?, ?)", kSellerNodes, [](sqlite3_stmt* s, int i) {
      sqlite3_bind_int(s, 1, 600000 + i);
      sqlite3_bind_text(s, 2, ("Vendedor " + std::to_string(i)).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(s, 3, parent_index(i) < 0 ? kSellerRoot : 600000 + parent_index(i));
    });
    insert_rows(raw, "INSERT INTO filial (OID) VALUES (?)", 10, [](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, 1, 600000 + i); });
    const int sellers = kSellerNodes - 10;
    insert_rows(raw, "INSERT INTO pessoa (OID) VALUES (?)", sellers, [](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, 1, 600010 + i); });
    insert_rows(raw, "INSERT INTO item (OID, NOME, CID, RESCOPO) VALUES (?, ?, 65, 26736)", sellers, [](sqlite3_stmt* s, int i) {
      sqlite3_bind_int(s, 1, 700010 + i);
      sqlite3_bind_text(s, 2, ("USR" + std::to_string(i)).c_str(), -1, SQLITE_TRANSIENT);
    });
    insert_rows(raw, "INSERT INTO usuario (OID, SENHA) VALUES (?, 'x')", sellers, [](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, 1, 700010 + i); });
    insert_rows(raw, "INSERT INTO comunicacao (OID, RITEM, RTIPO, RENDERECO) VALUES (?, ?, 1121, ?)", sellers,
                [](sqlite3_stmt* s, int i) {
                  sqlite3_bind_int(s, 1, 800010 + i);
                  sqlite3_bind_int(s, 2, 600010 + i);
                  sqlite3_bind_int(s, 3, 700010 + i);
                });
    raw.exec("COMMIT");
    raw.exec("ANALYZE");
    return p;
  }();
  return path;
}

// One page request with its CRM; the tree writes into the request's response.
struct Page {
  Page() : context(request()), scope(context), crm(std::dynamic_pointer_cast<quorvane::CRM>(nexolum::CreateObject("Quorvane.CRM"))) {}

  static std::shared_ptr<nexolum::host::InProcessRequestContext> request() {
    auto context = nexolum::host::make_request();
    context->application()->SetValue("dataconn_ConnectionString", "Provider=SQLite;Data Source=" + database());
    context->application()->SetValue("Link_local", "/crm");
    return context;
  }

  std::shared_ptr<nexolum::host::InProcessRequestContext> context;
  nexolum::host::ContextScope scope;
  std::shared_ptr<quorvane::CRM> crm;
};

// Runs `tree` once per iteration, each in a request of its own (made and ended untimed).
void run_tree(benchmark::State& state, int nodes, const std::function<void(quorvane::CRM&)>& tree) {
  database();
  int64_t opens = 0;
  size_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<Page>();
    const int64_t before = nexolum::db::engine_opens();
    state.ResumeTiming();
    tree(*page->crm);
    state.PauseTiming();
    opens += nexolum::db::engine_opens() - before;
    written = page->context->response()->size();
    page.reset();
    state.ResumeTiming();
  }
  state.counters["nodes"] = nodes;
  state.counters["connections"] = nodes + 1;
  state.counters["bytes"] = static_cast<double>(written);
  state.counters["opens"] = benchmark::Counter(static_cast<double>(opens), benchmark::Counter::kAvgIterations);
}

void BM_Montar_Arv_Classif(benchmark::State& state) {
  run_tree(state, kCategories, [](quorvane::CRM& crm) {
    crm.cPessoaJuridica()->Montar_Arv_Classif("classif", 5, nexolum::Variant("200120, 200400"), nexolum::Variant::missing());
  });
}
BENCHMARK(BM_Montar_Arv_Classif)->Unit(benchmark::kMillisecond);

void BM_Montar_Arv_Vendedor(benchmark::State& state) {
  run_tree(state, kSellerNodes, [](quorvane::CRM& crm) { crm.cVendedor()->Montar_Arv_Vendedor("vend", kSellerRoot, "Diretoria", 5); });
}
BENCHMARK(BM_Montar_Arv_Vendedor)->Unit(benchmark::kMillisecond);

// ---- raw reading ----

// Reads the rows (oid, nome) of `sql` into `rows`.
void read_rows(RawDb& raw, const std::string& sql, std::vector<std::pair<int, std::string>>& rows) {
  rows.clear();
  sqlite3_stmt* stmt = raw.prepare(sql);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    rows.emplace_back(sqlite3_column_int(stmt, 0), reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
  }
  sqlite3_finalize(stmt);
}

// The statements of a tree run depth first on one connection: the first level, then for each
// node the nodes below it; returns the number of nodes read.
int read_depth_first(RawDb& raw, const std::string& first, const std::function<std::string(int)>& below) {
  std::vector<std::pair<int, std::string>> rows;
  read_rows(raw, first, rows);
  int count = 0;
  std::function<void(const std::vector<std::pair<int, std::string>>&)> walk = [&](const auto& level) {
    for (const auto& [oid, nome] : level) {
      ++count;
      benchmark::DoNotOptimize(nome.data());
      std::vector<std::pair<int, std::string>> children;
      read_rows(raw, below(oid), children);
      walk(children);
    }
  };
  walk(rows);
  return count;
}

void BM_Raw_Classif_SameStatements(benchmark::State& state) {
  RawDb raw(database());
  for (auto _ : state) {
    const int n = read_depth_first(raw, "Select oid, nome from categoria_r where rsuper = 46 and oid > 100000 order by nome",
                                   [](int oid) { return "Select oid, nome from categoria_r where rsuper = " + std::to_string(oid) + " order by nome"; });
    if (n != kCategories) throw std::runtime_error("classification tree read " + std::to_string(n) + " nodes");
  }
}
BENCHMARK(BM_Raw_Classif_SameStatements)->Unit(benchmark::kMillisecond);

void raw_seller_tree(benchmark::State& state, const std::string& condition) {
  RawDb raw(database());
  const auto below = [&](int oid) { return "select oid,nome from item where rescopo= " + std::to_string(oid) + condition; };
  for (auto _ : state) {
    const int n = read_depth_first(raw, below(kSellerRoot), below);
    if (n != kSellerNodes) throw std::runtime_error("seller tree read " + std::to_string(n) + " nodes");
  }
}

void BM_Raw_Seller_SameStatements(benchmark::State& state) {
  raw_seller_tree(state, " and (exists (select 1 from vendedor_r v where v.oid = item.oid)"
                         " or exists (select 1 from filial_r f where f.oid = item.oid))");
}
BENCHMARK(BM_Raw_Seller_SameStatements)->Unit(benchmark::kMillisecond);

// The same rows with every seller and branch listed again for each node.
void BM_Raw_Seller_ListPerNode(benchmark::State& state) {
  raw_seller_tree(state, " and oid in  (select oid from vendedor_r union select oid from filial_r)");
}
BENCHMARK(BM_Raw_Seller_ListPerNode)->Unit(benchmark::kMillisecond);

// Each tree's rows in one statement.
void read_in_one_statement(benchmark::State& state, const std::string& sql) {
  RawDb raw(database());
  std::vector<std::pair<int, std::string>> rows;
  for (auto _ : state) {
    read_rows(raw, sql, rows);
    benchmark::DoNotOptimize(rows.data());
  }
}

void BM_Raw_Classif_OneStatement(benchmark::State& state) {
  read_in_one_statement(state, "Select oid, nome from categoria_r where oid >= 200000 order by rsuper, nome");
}
BENCHMARK(BM_Raw_Classif_OneStatement)->Unit(benchmark::kMillisecond);

void BM_Raw_Seller_OneStatement(benchmark::State& state) {
  read_in_one_statement(state,
                        "select oid,nome from item where oid >= 600000 and oid < 700000 and oid in  (select oid from "
                        "vendedor_r union select oid from filial_r)");
}
BENCHMARK(BM_Raw_Seller_OneStatement)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
