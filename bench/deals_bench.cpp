// Deals next to the engine doing the same work with raw SQLite calls, in the same run and on the
// same database file (100,000 deals of 20,000 companies, 1,000 sellers in a tree of groups):
//   the deal list a page builds from String_Negocio_Vendedor, for a director (who sees every
//   seller) and for a regional lead (who sees about a hundred): the list call with the page's query
//   run through Conn.RunSQL and read to the end, the page's query alone on the engine, and the
//   same selection written by hand as joins;
//   Fechar_Negocio and Cadastrar_Negocio (with two product classes) end to end, against their
//   rows written directly with prepared statements.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "crm_page.h"
#include "nexolum/store/schema.h"

namespace {

using namespace nexolum;
using bench::CrmPage;
using bench::RawDb;
using bench::step_done;

const std::filesystem::path& bench_dir() { return bench::bench_dir("deals-bench"); }

constexpr int kSellers = 1000;
constexpr int kCompanies = 20000;
constexpr int kDeals = 100000;
constexpr int32_t kSeller0 = 2000000;    // sellers 2,000,000 ...
constexpr int32_t kGroup0 = 2100000;     // groups: 1 direction, 10 regions, 100 teams
constexpr int32_t kCompany0 = 2200000;
constexpr int32_t kDeal0 = 2300000;
constexpr int32_t kDirector = kSeller0;        // member of the direction: sees every seller
constexpr int32_t kRegionLead = kSeller0 + 1;  // member of a region: ten teams, about 100 sellers

// Seller i: 0 directs, 1-10 lead the regions, the others are in team (i % 100).
int32_t group_of(int i) {
  if (i == 0) return kGroup0;
  if (i <= 10) return kGroup0 + i;
  return kGroup0 + 11 + i % 100;
}

void fill(RawDb& raw) {
  std::mt19937 rnd(16075);
  auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
  std::vector<int32_t> owner(kCompanies);
  raw.exec("BEGIN");
  sqlite3_stmt* item = raw.prepare(
      "INSERT INTO item (OID, CID, RESCOPO, NOME, CODIGO, OBSERVACAO, CRIADOPOR, CRIADOEM, ATUALIZADOPOR,"
      " ATUALIZADOEM, EXCLUIDO) VALUES (?, ?, ?, ?, '', '', ?, '2024-01-01 10:00:00', ?, '2024-01-01 10:00:00', 0)");
  auto add_item = [&](int32_t oid, int32_t cid, int32_t scope, const std::string& name, int32_t owner) {
    sqlite3_bind_int(item, 1, oid);
    sqlite3_bind_int(item, 2, cid);
    sqlite3_bind_int(item, 3, scope);
    sqlite3_bind_text(item, 4, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(item, 5, owner);
    sqlite3_bind_int(item, 6, owner);
    step_done(item);
  };
  // Groups: the direction, ten regions below it, a hundred teams below the regions.
  add_item(kGroup0, 18, 7, "Diretoria", 7);
  for (int r = 1; r <= 10; ++r) add_item(kGroup0 + r, 18, kGroup0, "Regional", 7);
  for (int t = 0; t < 100; ++t) add_item(kGroup0 + 11 + t, 18, kGroup0 + 1 + (t % 10), "Equipe", 7);
  sqlite3_stmt* member = raw.prepare("INSERT INTO agrupamento (OID, RPAPEL, RGRUPO, RITEM) VALUES (?, 26735, ?, ?)");
  for (int i = 0; i < kSellers; ++i) {
    add_item(kSeller0 + i, 45, 7, "Vendedor " + std::to_string(i), 7);
    sqlite3_bind_int(member, 1, 2400000 + i);
    sqlite3_bind_int(member, 2, group_of(i));
    sqlite3_bind_int(member, 3, kSeller0 + i);
    step_done(member);
  }
  // Companies: 6 of 10 prospects, 3 customers, 1 not classified; each owned by a seller.
  sqlite3_stmt* classify = raw.prepare("INSERT INTO classificacao (OID, RITEM, RCATEGORIA) VALUES (?, ?, ?)");
  for (int c = 0; c < kCompanies; ++c) {
    owner[static_cast<size_t>(c)] = kSeller0 + pick(kSellers);
    add_item(kCompany0 + c, 46, 7, "Empresa " + std::to_string(c), owner[static_cast<size_t>(c)]);
    const int kind = pick(10);
    if (kind == 9) continue;
    sqlite3_bind_int(classify, 1, 2500000 + c);
    sqlite3_bind_int(classify, 2, kCompany0 + c);
    sqlite3_bind_int(classify, 3, kind < 6 ? 2127 : 2121);
    step_done(classify);
  }
  // Deals: mostly worked by the company's owner; a fifth closed with a value, a fifth lost, the
  // rest open.
  sqlite3_stmt* deal = raw.prepare(
      "INSERT INTO crm_pos_negocio (Oid, rPessoa, rContato, rVendedor, ValorProvavel, Fechamento, ValorFechamento,"
      " rMotivo) VALUES (?, ?, 0, ?, 100, ?, ?, ?)");
  for (int d = 0; d < kDeals; ++d) {
    const int c = pick(kCompanies);
    const int32_t seller = pick(10) == 0 ? kSeller0 + pick(kSellers) : owner[static_cast<size_t>(c)];
    const int state = pick(5);
    add_item(kDeal0 + d, 16075, 7, "Negócio " + std::to_string(d), seller);
    sqlite3_bind_int(deal, 1, kDeal0 + d);
    sqlite3_bind_int(deal, 2, kCompany0 + c);
    sqlite3_bind_int(deal, 3, seller);
    if (state <= 1) {
      sqlite3_bind_text(deal, 4, "2024-02-01 00:00:00", -1, SQLITE_STATIC);
    } else {
      sqlite3_bind_null(deal, 4);
    }
    if (state == 0) sqlite3_bind_double(deal, 5, 90); else sqlite3_bind_null(deal, 5);
    if (state == 1) sqlite3_bind_int(deal, 6, 3); else sqlite3_bind_null(deal, 6);
    step_done(deal);
  }
  for (sqlite3_stmt* s : {item, member, classify, deal}) sqlite3_finalize(s);
  raw.exec("COMMIT");
}

const std::string& deals_database() {
  static const std::string path = [] {
    const std::string p = (bench_dir() / "deals.db").string();
    schema::create_database(p);
    RawDb raw(p);
    fill(raw);
    return p;
  }();
  return path;
}

// ---- The deal list ----

// The page's query around the subquery: the visible open and lost deals with their names.
std::string page_query(const std::string& subquery) {
  return "SELECT n.Oid, i.NOME, n.ValorProvavel FROM crm_pos_negocio n, item i WHERE i.OID = n.Oid AND n.Oid IN (" +
         subquery + ")";
}

// The same selection by hand: the deals of the sellers in L whose company is a prospect of a
// seller in L or a customer, open or lost.
std::string joins_query(const std::string& sellers) {
  return "SELECT n.Oid, i.NOME, n.ValorProvavel FROM crm_pos_negocio n JOIN item i ON i.OID = n.Oid"
         " JOIN item e ON e.OID = n.rPessoa"
         " WHERE n.rVendedor IN (" + sellers + ") AND ((e.CRIADOPOR IN (" + sellers + ") AND EXISTS"
         " (SELECT 1 FROM classificacao p WHERE p.RITEM = e.OID AND p.RCATEGORIA = 2127)) OR EXISTS"
         " (SELECT 1 FROM classificacao c WHERE c.RITEM = e.OID AND c.RCATEGORIA = 2121))"
         " AND (n.Fechamento IS NULL OR n.rMotivo IS NOT NULL)";
}

int64_t read_all(RawDb& raw, const std::string& sql) {
  sqlite3_stmt* stmt = raw.prepare(sql);
  int64_t rows = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    benchmark::DoNotOptimize(sqlite3_column_int(stmt, 0));
    benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
    benchmark::DoNotOptimize(sqlite3_column_double(stmt, 2));
    ++rows;
  }
  sqlite3_finalize(stmt);
  return rows;
}

// The seller list and the subquery, as the component gives them (computed once, outside).
struct Selection {
  std::string sellers;
  std::string subquery;
};
Selection selection(int32_t seller) {
  CrmPage page(deals_database());
  Selection s;
  s.subquery = page.crm->String_Negocio_Vendedor(seller, Variant::null(), true, false, true, 3);
  s.sellers = to_text(page.crm->sValor());
  return s;
}

// End to end: the list call (which asks GrupoUsuarios for the seller list), the page's query
// through Conn.RunSQL, every row read through the record set.
void BM_DealList(benchmark::State& state) {
  const int32_t seller = static_cast<int32_t>(state.range(0));
  CrmPage page(deals_database());
  int64_t rows = 0;
  for (auto _ : state) {
    std::string query = page_query(page.crm->String_Negocio_Vendedor(seller, Variant::null(), true, false, true, 3));
    db::RecordsetRef rs = page.crm->NexConn()->RunSQL(query);
    rows = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) {
      benchmark::DoNotOptimize(rs->Field("NOME"));
      ++rows;
    }
    rs->Close();
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DealList)->Arg(kDirector)->Arg(kRegionLead)->Unit(benchmark::kMillisecond);

// A query of the selection, run by the engine alone and read to the end.
template <std::string (*query)(const Selection&)>
void raw_deal_list(benchmark::State& state) {
  const Selection s = selection(static_cast<int32_t>(state.range(0)));
  RawDb raw(deals_database());
  const std::string sql = query(s);
  int64_t rows = 0;
  for (auto _ : state) rows = read_all(raw, sql);
  state.counters["rows"] = static_cast<double>(rows);
}

// The page's query with the component's subquery.
std::string with_subquery(const Selection& s) { return page_query(s.subquery); }
void BM_Raw_DealListSubquery(benchmark::State& state) { raw_deal_list<&with_subquery>(state); }
BENCHMARK(BM_Raw_DealListSubquery)->Arg(kDirector)->Arg(kRegionLead)->Unit(benchmark::kMillisecond);

// The same selection written by hand as joins.
std::string with_joins(const Selection& s) { return joins_query(s.sellers); }
void BM_Raw_DealListJoins(benchmark::State& state) { raw_deal_list<&with_joins>(state); }
BENCHMARK(BM_Raw_DealListJoins)->Arg(kDirector)->Arg(kRegionLead)->Unit(benchmark::kMillisecond);

// ---- Fechar_Negocio ----

void BM_Fechar_Negocio(benchmark::State& state) {
  CrmPage page(deals_database());
  const Variant date(Date{45000.0});
  int d = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(page.crm->Fechar_Negocio(date, Variant(kDeal0 + (d++ * 37) % kDeals)));
  }
}
BENCHMARK(BM_Fechar_Negocio)->Unit(benchmark::kMicrosecond);

// The row read and the closing date written, by key.
void BM_Raw_Fechar_Negocio(benchmark::State& state) {
  RawDb raw(deals_database());
  sqlite3_stmt* read = raw.prepare("SELECT * FROM crm_pos_negocio WHERE Oid = ?");
  sqlite3_stmt* write = raw.prepare("UPDATE crm_pos_negocio SET Fechamento = ? WHERE Oid = ?");
  int d = 0;
  for (auto _ : state) {
    const int32_t oid = kDeal0 + (d++ * 37) % kDeals;
    sqlite3_bind_int(read, 1, oid);
    step_done(read);
    sqlite3_bind_text(write, 1, "2023-03-15 00:00:00", -1, SQLITE_STATIC);
    sqlite3_bind_int(write, 2, oid);
    step_done(write);
  }
  sqlite3_finalize(read);
  sqlite3_finalize(write);
}
BENCHMARK(BM_Raw_Fechar_Negocio)->Unit(benchmark::kMicrosecond);

// ---- Cadastrar_Negocio ----

// A new deal of an existing company each time (a name of its own), with two product classes.
void BM_Cadastrar_Negocio(benchmark::State& state) {
  CrmPage page(deals_database());
  static int n = 0;
  for (auto _ : state) {
    int16_t nErro = 0;
    const int32_t company = kCompany0 + n % kCompanies;
    benchmark::DoNotOptimize(page.crm->Cadastrar_Negocio(company, 0, kSeller0 + n % kSellers, "15/03/2024", "3, 5",
                                                         0, "Notas", "Novo " + std::to_string(n), 250.0, nErro));
    ++n;
  }
}
BENCHMARK(BM_Cadastrar_Negocio)->Unit(benchmark::kMicrosecond);

// The name lookup, the item row, the deal row and the two class rows, written by prepared
// statements (OIDs taken from a range of their own).
void BM_Raw_Cadastrar_Negocio(benchmark::State& state) {
  RawDb raw(deals_database());
  sqlite3_stmt* lookup = raw.prepare(
      "SELECT oid FROM crm_pos_negocio WHERE rpessoa = ? AND oid IN (SELECT oid FROM item WHERE nome = ?)");
  sqlite3_stmt* item = raw.prepare(
      "INSERT INTO item (OID, CID, RESCOPO, NOME, CODIGO, OBSERVACAO, CRIADOPOR, CRIADOEM, ATUALIZADOPOR,"
      " ATUALIZADOEM, EXCLUIDO) VALUES (?, 16075, 7, ?, '', 'Notas', ?, ?, ?, ?, 0)");
  sqlite3_stmt* deal = raw.prepare(
      "INSERT INTO crm_pos_negocio (Oid, rPessoa, rContato, rVendedor, DataProvavel, ValorProvavel, rIndicador)"
      " VALUES (?, ?, 0, ?, '2024-03-15 00:00:00', 250, NULL)");
  sqlite3_stmt* classe = raw.prepare("INSERT INTO CRM_CLASSEPRODUTOS_NEGOCIO (rClasseProduto, rNegocio) VALUES (?, ?)");
  // Kept from one run of the benchmark to the next, as the rows are.
  static int32_t oid = 90000000;
  static int n = 0;
  for (auto _ : state) {
    const int32_t company = kCompany0 + n % kCompanies;
    const int32_t seller = kSeller0 + n % kSellers;
    const std::string name = "Direto " + std::to_string(n++);
    sqlite3_bind_int(lookup, 1, company);
    sqlite3_bind_text(lookup, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(lookup) == SQLITE_ROW) state.SkipWithError("duplicate");
    sqlite3_reset(lookup);
    ++oid;
    sqlite3_bind_int(item, 1, oid);
    sqlite3_bind_text(item, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(item, 3, seller);
    sqlite3_bind_text(item, 4, "2024-03-01 10:00:00", -1, SQLITE_STATIC);
    sqlite3_bind_int(item, 5, seller);
    sqlite3_bind_text(item, 6, "2024-03-01 10:00:00", -1, SQLITE_STATIC);
    step_done(item);
    sqlite3_bind_int(deal, 1, oid);
    sqlite3_bind_int(deal, 2, company);
    sqlite3_bind_int(deal, 3, seller);
    step_done(deal);
    for (int c : {3, 5}) {
      sqlite3_bind_int(classe, 1, c);
      sqlite3_bind_int(classe, 2, oid);
      step_done(classe);
    }
  }
  for (sqlite3_stmt* s : {lookup, item, deal, classe}) sqlite3_finalize(s);
}
BENCHMARK(BM_Raw_Cadastrar_Negocio)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return nexolum::bench::run_benchmarks(argc, argv, {bench_dir()}); }
