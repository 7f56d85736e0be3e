// The CRM component next to the engine doing the same work with raw SQLite calls, in the same
// run and on the same database files:
//   Logar end to end (digest, user lookup, usage session written, seller lookup) against the
//   same reads and writes with prepared statements;
//   fUsuariosVisiveis on a tree of 1,000 groups with 10,000 members, with the number of
//   statements it runs, against one recursive query that selects the same members.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "crm_page.h"
#include "nexolum/store/schema.h"
#include "nexolum/util/digest.h"
#include "quorvane/frame/oid_list.h"

namespace {

using namespace nexolum;
using bench::CrmPage;
using bench::RawDb;
using bench::step_done;

// Fixes the folder name in one place: the shared function keeps the folder of its first call and
// ignores later names, so both databases below and the clean-up in main get the same path.
const std::filesystem::path& bench_dir() { return bench::bench_dir("crm-bench"); }

// ---- Logar ----

constexpr const char* kUser = "ANA";
// The stored digest is made from the user name followed by this password, "ANAsenha-da-ana", so
// changing either constant changes both the row written and the digest looked up.
constexpr const char* kPassword = "senha-da-ana";

// One user linked to one person, and her row of the seller register.
const std::string& login_database() {
  // The lambda runs on the first call only. Both log-in benchmarks therefore work on one file, and
  // the session rows of earlier runs stay in it.
  static const std::string path = [] {
    const std::string p = (bench_dir() / "login.db").string();
    schema::create_database(p);
    RawDb raw(p);
    // BM_Raw_Logar computes its digest with the same text and the same second argument; if the two
    // calls differ, its user query finds no row.
    const std::string digest = util::password_digest(std::string(kUser) + kPassword, 11);
    raw.exec("INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOEM) VALUES (500001, 45, 7, 'Ana Lima', "
             "'2020-01-01 00:00:00'), (500101, 65, 26736, 'ANA', '2020-01-01 00:00:00')");
    raw.exec("INSERT INTO pessoa (OID) VALUES (500001)");
    raw.exec("INSERT INTO usuario (OID, SENHA) VALUES (500101, '" + digest + "')");
    // This row links the person (RITEM 500001) to the user (RENDERECO 500101). The raw user query
    // joins the two through it and asks for RTIPO 1121.
    raw.exec("INSERT INTO comunicacao (OID, RITEM, RTIPO, RENDERECO) VALUES (500201, 500001, 1121, 500101)");
    raw.exec("INSERT INTO vendedocad (codVend, senhaven, nome, rpessoa, relaciona, codger) VALUES "
             "(10, 'v-ana', 'Ana Vendas', 500001, 'R1', 3)");
    return p;
  }();
  return path;
}

// Each log-in at a workstation of its own, so that every call writes its two session rows.
void BM_Logar(benchmark::State& state) {
  CrmPage page(login_database());
  Variant info;
  // Starts again at 0 each time the library calls the function, which it may do several times
  // while it settles the number of iterations, so names repeat between runs but not within one.
  int workstation = 0;
  for (auto _ : state) {
    const std::string estacao = "CAIXA-" + std::to_string(workstation++);
    benchmark::DoNotOptimize(page.crm->Logar("ana", kPassword, info, estacao, true, "v-ana"));
  }
}
BENCHMARK(BM_Logar)->Unit(benchmark::kMicrosecond);

// The same with raw calls: the digest, the user query, the search for a reusable session, the
// two session rows (OIDs from a range of 1,000 reserved in a transaction of its own, as the
// allocator does), the seller query.
void BM_Raw_Logar(benchmark::State& state) {
  RawDb raw(login_database());
  sqlite3_stmt* user = raw.prepare(
      "SELECT p.oid, p.nome, u.oid, u.nome FROM comunicacao c, pessoa_r p, usuario_v u WHERE u.oid <> 7 AND"
      " c.rtipo = 1121 AND p.oid = c.ritem AND c.rendereco = u.oid AND u.nome = ? AND u.senha = ?");
  // Looks for an open session that has a row of another application at this workstation and no
  // open row of application 20090 there. The loop below writes rows of 20090 only, so its own
  // sessions do not match, even when a later run repeats a workstation name.
  sqlite3_stmt* reuse = raw.prepare(
      "SELECT sessaodeuso.OID FROM sessaodeuso, sessaoaplicativo WHERE sessaodeuso.OID > 7 AND"
      " sessaodeuso.SITUACAO = 1 AND sessaodeuso.TERMINO IS NULL AND sessaoaplicativo.RSESSAODEUSO ="
      " sessaodeuso.OID AND sessaoaplicativo.ESTACAO = ? AND sessaoaplicativo.RAPLICATIVO <> 20090 AND NOT"
      " EXISTS (SELECT 1 FROM sessaoaplicativo aberta WHERE aberta.RSESSAODEUSO = sessaodeuso.OID AND"
      " aberta.ESTACAO = sessaoaplicativo.ESTACAO AND aberta.RAPLICATIVO = 20090 AND aberta.TERMINO IS NULL)");
  // No transaction is opened around the two session inserts, so each one commits on its own.
  sqlite3_stmt* usage = raw.prepare("INSERT INTO sessaodeuso (TERMINO, INICIO, SITUACAO, OID) VALUES (NULL, ?, 1, ?)");
  sqlite3_stmt* application = raw.prepare(
      "INSERT INTO sessaoaplicativo (RSESSAODEUSO, RAPLICATIVO, RUSUARIO, ESTACAO, INICIO, TERMINO, OID)"
      " VALUES (?, 20090, ?, ?, ?, NULL, ?)");
  sqlite3_stmt* seller = raw.prepare(
      "SELECT codVend, nome, rpessoa, relaciona, codger FROM vendedocad WHERE senhaven = ?");
  // An iteration that writes its session takes two OIDs, so a range of 1,000 lasts 500 iterations
  // and the reserving transaction is paid once in that many.
  bench::RawOidRange oids(raw);
  auto new_oid = [&] { return oids.next(); };
  int workstation = 0;
  for (auto _ : state) {
    const std::string estacao = "RAW-" + std::to_string(workstation++);
    const std::string digest = util::password_digest(std::string(kUser) + kPassword, 11);
    // The constant outlives the statement, so SQLite may keep the pointer (SQLITE_STATIC). The
    // digest is a local of the iteration and is copied (SQLITE_TRANSIENT).
    sqlite3_bind_text(user, 1, kUser, -1, SQLITE_STATIC);
    sqlite3_bind_text(user, 2, digest.c_str(), -1, SQLITE_TRANSIENT);
    int rows = 0;
    int32_t user_oid = 0;
    // Reads to the last row but keeps the user of the first. Result columns count from 0, so
    // column 2 is u.oid; with no row the OID stays 0.
    while (sqlite3_step(user) == SQLITE_ROW) {
      if (rows++ == 0) user_oid = sqlite3_column_int(user, 2);
    }
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so each
    // query is reset before the next iteration binds it again.
    sqlite3_reset(user);
    sqlite3_bind_text(reuse, 1, estacao.c_str(), -1, SQLITE_TRANSIENT);
    const bool reused = sqlite3_step(reuse) == SQLITE_ROW;
    sqlite3_reset(reuse);
    if (!reused) {
      const std::string now = date::to_iso(date::now());
      // Kept in a variable because both rows need it: as the OID of the usage session and as
      // RSESSAODEUSO of the application row.
      const int32_t usage_oid = new_oid();
      sqlite3_bind_text(usage, 1, now.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(usage, 2, usage_oid);
      step_done(usage);
      sqlite3_bind_int(application, 1, usage_oid);
      sqlite3_bind_int(application, 2, user_oid);
      sqlite3_bind_text(application, 3, estacao.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(application, 4, now.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(application, 5, new_oid());
      step_done(application);
    }
    sqlite3_bind_text(seller, 1, "v-ana", -1, SQLITE_STATIC);
    if (sqlite3_step(seller) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(seller, 0));
    sqlite3_reset(seller);
  }
  // Statements have to be finalized before their connection closes, and `raw` is destroyed when
  // the function returns.
  for (sqlite3_stmt* s : {user, reuse, usage, application, seller}) sqlite3_finalize(s);
}
BENCHMARK(BM_Raw_Logar)->Unit(benchmark::kMicrosecond);

// ---- fUsuariosVisiveis ----

constexpr int32_t kDirector = 900000;
// The number ranges stay apart: groups take 300001 to 301000, membership rows 1000000 to 1009999,
// members 1100001 to 1109999, and the director is 900000.
constexpr int32_t kFirstGroup = 300001;
constexpr int kGroups = 1000;
constexpr int kMembersPerGroup = 10;

// 1,000 groups, each with up to nine children (levels of 1, 9, 81, 729 and 180 groups); ten
// members in every group (10,000), the director in the top one.
const std::string& groups_database() {
  static const std::string path = [] {
    const std::string p = (bench_dir() / "groups.db").string();
    schema::create_database(p);
    RawDb raw(p);
    // One transaction holds all 11,000 inserts; otherwise each would commit by itself and slow the
    // set-up.
    raw.exec("BEGIN");
    sqlite3_stmt* item = raw.prepare(
        "INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOEM) VALUES (?, 18, ?, 'grupo', '2020-01-01 00:00:00')");
    sqlite3_stmt* member = raw.prepare("INSERT INTO agrupamento (OID, RPAPEL, RGRUPO, RITEM) VALUES (?, 26735, ?, ?)");
    int32_t link = 1000000;
    for (int g = 0; g < kGroups; ++g) {
      sqlite3_bind_int(item, 1, kFirstGroup + g);
      // RESCOPO holds the parent group. Integer division gives nine children to a parent: g = 1 to
      // 9 go under 300001, g = 10 under 300002 and g = 999 under 300111. A parent has a lower
      // index than its children, so it is already inserted.
      sqlite3_bind_int(item, 2, g == 0 ? 7 : kFirstGroup + (g - 1) / 9);
      step_done(item);
      for (int m = 0; m < kMembersPerGroup; ++m) {
        sqlite3_bind_int(member, 1, link++);
        sqlite3_bind_int(member, 2, kFirstGroup + g);
        // The first place in the top group goes to the director. Elsewhere the number follows from
        // both indexes, as g = 2, m = 3 gives 1100023, so no member is in two groups.
        sqlite3_bind_int(member, 3, g == 0 && m == 0 ? kDirector : 1100000 + g * kMembersPerGroup + m);
        step_done(member);
      }
    }
    sqlite3_finalize(item);
    sqlite3_finalize(member);
    raw.exec("COMMIT");
    return p;
  }();
  return path;
}

// The thread's Conn, counting the statements the groups send through it.
class CountingConn final : public Conn {
 public:
  explicit CountingConn(ConnRef conn) : conn_(std::move(conn)) {}
  // Goes up on each OpenTable, RunSQL and RunSQLBound call, before the call is passed on, so one
  // that throws counts too. It is not reset between iterations.
  int64_t statements = 0;

  // Passed straight on, like the other members that do not count: a statement run directly on the
  // connection returned here is not in the total.
  db::ConnectionRef Conex() override { return conn_->Conex(); }
  void Conex(db::ConnectionRef c) override { conn_->Conex(std::move(c)); }
  db::ConnectionRef Conex2() override { return conn_->Conex2(); }
  void Conex2(db::ConnectionRef c) override { conn_->Conex2(std::move(c)); }
  void ODBC_COM_TIMEOUT(int16_t s) override { conn_->ODBC_COM_TIMEOUT(s); }
  int16_t ODBC_COM_TIMEOUT() override { return conn_->ODBC_COM_TIMEOUT(); }
  void ODBC_CONN_TIMEOUT(int16_t s) override { conn_->ODBC_CONN_TIMEOUT(s); }
  int16_t ODBC_CONN_TIMEOUT() override { return conn_->ODBC_CONN_TIMEOUT(); }
  void ODBC_STR(const std::string& v) override { conn_->ODBC_STR(v); }
  std::string ODBC_STR() override { return conn_->ODBC_STR(); }
  void LastSQL(const std::string& v) override { conn_->LastSQL(v); }
  std::string LastSQL() override { return conn_->LastSQL(); }
  void Database(int16_t v) override { conn_->Database(v); }
  int16_t Database() override { return conn_->Database(); }
  void AuxDatabase(const std::string& v) override { conn_->AuxDatabase(v); }
  std::string AuxDatabase() override { return conn_->AuxDatabase(); }
  void ConfigureConn(bool w, const std::string& s, int16_t ct, int16_t mt, int16_t d, const std::string& a) override {
    conn_->ConfigureConn(w, s, ct, mt, d, a);
  }
  bool OpenConn(int32_t l) override { return conn_->OpenConn(l); }
  bool OpenConn2(int32_t l) override { return conn_->OpenConn2(l); }
  void CloseConn() override { conn_->CloseConn(); }
  void CloseConn2() override { conn_->CloseConn2(); }
  db::RecordsetRef OpenTable(const std::string& t, int32_t c, int32_t l) override {
    ++statements;
    return conn_->OpenTable(t, c, l);
  }
  // `q` is a reference to the caller's own string and is handed on as such, so a change the inner
  // Conn makes to the text reaches the caller.
  db::RecordsetRef RunSQL(std::string& q, int32_t c, int32_t l, int32_t cl, int32_t m, int32_t cs,
                          int32_t ps) override {
    ++statements;
    return conn_->RunSQL(q, c, l, cl, m, cs, ps);
  }
  bool traduzsql(std::string& s, std::string& p) override { return conn_->traduzsql(s, p); }
  db::RecordsetRef RunSQLBound(std::string& q, const std::vector<Variant>& p, int32_t c, int32_t l) override {
    ++statements;
    return conn_->RunSQLBound(q, p, c, l);
  }

 private:
  ConnRef conn_;
};

void BM_FUsuariosVisiveis(benchmark::State& state) {
  CrmPage page(groups_database());
  // The groups object is built here on the counting wrapper, with the page's own Conn inside it,
  // so that its statements pass through the counter.
  auto counting = std::make_shared<CountingConn>(page.crm->NexConn());
  quorvane::GrupoUsuariosRef groups = quorvane::make_grupo_usuarios(counting, page.crm->NexBase());
  size_t members = 0;
  for (auto _ : state) {
    const std::string list = groups->fUsuariosVisiveis(kDirector, 3);
    // The parse is inside the timed loop, so its cost is part of the measured time.
    members = quorvane::parse_oid_list(list)->size();
  }
  // The wrapper is new for each run, so its total belongs to these iterations alone: 40 calls in
  // 10 iterations would show as 4.
  state.counters["statements"] = static_cast<double>(counting->statements) / static_cast<double>(state.iterations());
  state.counters["members"] = static_cast<double>(members);
}
BENCHMARK(BM_FUsuariosVisiveis)->Unit(benchmark::kMillisecond);

// One recursive query selecting the members of every group below the director's own, the list
// written as the operation writes it.
void BM_Raw_RecursiveVisibleUsers(benchmark::State& state) {
  RawDb raw(groups_database());
  // Starts from the groups directly under the director's own and goes down level by level through
  // rescopo. UNION ALL drops no repeated rows, so the query relies on the groups forming a tree; a
  // cycle would keep it from ending.
  sqlite3_stmt* query = raw.prepare(
      "WITH RECURSIVE abaixo(oid) AS ("
      " SELECT i.oid FROM item_r i JOIN agrupamento a ON i.rescopo = a.rgrupo WHERE a.ritem = ? AND a.rpapel = 26735"
      " UNION ALL SELECT i.oid FROM item_r i JOIN abaixo b ON i.rescopo = b.oid)"
      " SELECT a.ritem FROM agrupamento a JOIN abaixo b ON a.rgrupo = b.oid");
  size_t members = 0;
  for (auto _ : state) {
    // The query leaves out the director's own group, so the director is put in the list first and
    // counted as 1. The 999 groups below hold 9,990 members, which makes 9,991.
    std::string list = std::to_string(kDirector);
    members = 1;
    sqlite3_bind_int(query, 1, kDirector);
    while (sqlite3_step(query) == SQLITE_ROW) {
      quorvane::append_oid(list, sqlite3_column_int(query, 0));
      ++members;
    }
    sqlite3_reset(query);
    benchmark::DoNotOptimize(list);
  }
  sqlite3_finalize(query);
  state.counters["statements"] = 1;
  state.counters["members"] = static_cast<double>(members);
}
BENCHMARK(BM_Raw_RecursiveVisibleUsers)->Unit(benchmark::kMillisecond);

}  // namespace

// The folder argument is evaluated before the call, so the folder exists even if no selected
// benchmark uses it, and it is removed after the run with both databases.
int main(int argc, char** argv) { return nexolum::bench::run_benchmarks(argc, argv, {bench_dir()}); }
