// A page served over HTTP against the component calls that it makes, timed alone in the same run.
//
// The company list (web/pages/empresas.js) with 1,000 companies that the manager sees: the log-in
// check, the menu option's right, the CRM's visibility subquery in the page's count and list
// queries (a page of 100 rows, each with four values), and the layout's menu. Its baseline is the
// same calls by name in the same order, inside a request of the in-process host.
//
// The page lists 1,000 items of one class for a logged-in user: it takes the page's
// Nexolum.CMain with the connection open, runs one query and writes every row (three values,
// escaped) with the page library's row writer (and, as a second page, with a loop of its own)
// into the page library's layout, which draws the user's menu (Montar_Menu after the
// menu's properties). The same calls by name, without HTTP, script engine or HTML, are the
// baseline. Both run with 1 and
// with 8 clients at once (the server has 8 page threads); the page's figures are requests per
// second and the 50th and 99th percentile of latency. The page's cost over the baseline is what
// the HTTP layer, the script engine and the HTML writing add.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "nexolum/frame/factory.h"
#include "nexolum/host/inprocess.h"
#include "demo_data.h"
#include "nexolum/store/schema.h"
#include "web_server.h"

namespace {

using namespace nexolum;

constexpr int kItems = 1000;
constexpr int kCompanies = 1000;
constexpr int kClass = 99;
constexpr const char* kPassword = "demo";
constexpr const char* kListQuery = "SELECT OID, NOME, CRIADOEM FROM item WHERE CID = 99 ORDER BY NOME";

struct Site {
  std::filesystem::path dir = bench::bench_dir("serve");
  std::string db = (dir / "store.db").string();
  std::unique_ptr<quorvane::serve::WebServer> server;
  std::thread serving;
  int port = 0;

  Site() {
    schema::create_database(db);
    bench::RawDb raw(db);
    raw.exec("BEGIN");
    for (int i = 0; i < kItems; ++i) {
      raw.exec("INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOPOR, CRIADOEM, ATUALIZADOPOR, ATUALIZADOEM, EXCLUIDO) "
               "VALUES (" + std::to_string(500000 + i) + ", " + std::to_string(kClass) + ", 7, 'Empresa " +
               std::to_string(i) + " & Filhos', 7, '2024-05-06 10:11:12', 7, '2024-05-06 10:11:12', 0)");
    }
    raw.exec("COMMIT");
    quorvane::serve::write_demo_data("Provider=SQLite;Data Source=" + db, kPassword);
    add_companies(raw);

    const auto web = dir / "web";
    std::filesystem::create_directories(web);
    std::filesystem::copy(std::filesystem::path(NEXOLUM_SOURCE_DIR) / "web" / "lib", web / "lib",
                          std::filesystem::copy_options::recursive);
    // The site's own pages (the log-in among them), and the two of the benchmark.
    std::filesystem::copy(std::filesystem::path(NEXOLUM_SOURCE_DIR) / "web" / "pages", web / "pages",
                          std::filesystem::copy_options::recursive);
    // The list as pages write it, with the page library's row writer, and the same list written
    // row by row in the script.
    std::ofstream(web / "pages" / "list.js")
        << "var conn = pageMain().CConn;\n"
           "page('Itens', function () {\n"
           "  out('<table><tbody>');\n"
           "  var rs = conn.RunSQL('" << kListQuery << "');\n"
           "  rows(rs, '<tr><td>{OID}</td><td>{NOME}</td><td>{CRIADOEM}</td></tr>');\n"
           "  rs.Close();\n"
           "  out('</tbody></table>');\n"
           "});\n";
    std::ofstream(web / "pages" / "list_by_row.js")
        << "var conn = pageMain().CConn;\n"
           "page('Itens', function () {\n"
           "  out('<table><tbody>');\n"
           "  var rs = conn.RunSQL('" << kListQuery << "');\n"
           "  while (!rs.EOF) {\n"
           "    out('<tr><td>', esc(rs.Collect('OID')), '</td><td>', esc(rs.Collect('NOME')), '</td><td>',\n"
           "        esc(rs.Collect('CRIADOEM')), '</td></tr>');\n"
           "    rs.MoveNext();\n"
           "  }\n"
           "  rs.Close();\n"
           "  out('</tbody></table>');\n"
           "});\n";

    std::ofstream(web / "pages" / "empty.js") << "page('Vazia', function () {});\n";

    quorvane::serve::ServeSettings settings;
    settings.port = 0;
    settings.threads = 8;
    settings.web_dir = web;
    settings.db_path = db;
    settings.set_application_value("dataconn_ConnectionString", "Provider=SQLite;Data Source=" + db);
    quorvane::serve::complete_settings(settings);
    server = std::make_unique<quorvane::serve::WebServer>(settings);
    port = server->bind();
    serving = std::thread([this] { server->serve(); });
    while (!server->running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Prospects of the manager, as Cadastrar_Empresa leaves them for the list: the item, its
  // person and company rows and the prospect classification.
  void add_companies(bench::RawDb& raw) {
    const std::string manager = raw.text("SELECT p.OID FROM pessoa_r p WHERE p.NOME = 'Helena Duarte'");
    // Two OIDs per company, from a range reserved as the allocator reserves one.
    raw.exec("UPDATE contadoroid SET ultimooid = ultimooid + " + std::to_string(2 * kCompanies));
    int32_t next = std::stoi(raw.text("SELECT ultimooid FROM contadoroid")) - 2 * kCompanies;
    raw.exec("BEGIN");
    for (int i = 0; i < kCompanies; ++i) {
      const std::string oid = std::to_string(++next);
      const std::string n = std::to_string(i);
      raw.exec("INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOPOR, CRIADOEM, ATUALIZADOPOR, ATUALIZADOEM, EXCLUIDO) VALUES (" +
               oid + ", 46, 7, 'Mercado " + n + " & Filhos', " + manager + ", '2024-05-06 10:11:12', " + manager +
               ", '2024-05-06 10:11:12', 0)");
      raw.exec("INSERT INTO pessoa (OID, RAZAOSOCIAL) VALUES (" + oid + ", 'Mercado " + n + " Ltda.')");
      raw.exec("INSERT INTO pessoajuridica (oid) VALUES (" + oid + ")");
      raw.exec("INSERT INTO classificacao (OID, RITEM, RCATEGORIA) VALUES (" + std::to_string(++next) + ", " + oid + ", 2127)");
    }
    raw.exec("COMMIT");
  }

  ~Site() {
    server->stop();
    serving.join();
    server.reset();
    bench::RemoveDirAtExit{dir};
  }
};

Site& site() {
  static Site s;
  return s;
}

void report_latencies(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = benchmark::Counter(ms[ms.size() / 2], benchmark::Counter::kAvgThreads);
  state.counters["p99_ms"] = benchmark::Counter(ms[std::min(ms.size() - 1, ms.size() * 99 / 100)],
                                                benchmark::Counter::kAvgThreads);
}

// The session cookie ("name=value") that `res` sets.
std::string cookie_of(const httplib::Result& res) {
  const std::string set = res ? res->get_header_value("Set-Cookie") : "";
  return set.substr(0, set.find(';'));
}

// A page over HTTP; each client thread keeps one connection and logs in as the manager once.
void get_page(benchmark::State& state, const char* path) {
  const int port = site().port;
  httplib::Client client("127.0.0.1", port);
  // The client keeps its session, as a browser does.
  auto form = client.Get("/login");
  const std::string body = form ? form->body : "";
  const std::string before = "name=\"_token\" value=\"";
  const size_t at = body.find(before) + before.size();
  httplib::Headers headers{{"Cookie", cookie_of(form)}};
  auto logged = client.Post("/login", headers,
                            httplib::Params{{"usuario", quorvane::serve::kDemoManager}, {"senha", kPassword},
                                            {"_token", body.substr(at, body.find('"', at) - at)}});
  if (!logged || logged->status != 302) {
    state.SkipWithError("the log-in failed");
    return;
  }
  headers = {{"Cookie", cookie_of(logged)}};
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto res = client.Get(path, headers);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!res || res->status != 200) {
      state.SkipWithError("the page failed");
      break;
    }
    benchmark::DoNotOptimize(res->body.size());
  }
  state.SetItemsProcessed(state.iterations());
  report_latencies(state, ms);
}
void BM_ListPage(benchmark::State& state) { get_page(state, "/list"); }
BENCHMARK(BM_ListPage)->Threads(1)->Threads(8)->UseRealTime()->MinTime(2.0);

// The same page with its loop in the script: every value crosses into the engine and back.
void BM_ListPageRowByRow(benchmark::State& state) { get_page(state, "/list_by_row"); }
BENCHMARK(BM_ListPageRowByRow)->Threads(1)->Threads(8)->UseRealTime()->MinTime(2.0);

// The company list: its first page of 100 of the 1,000 companies.
void BM_CompanyListPage(benchmark::State& state) { get_page(state, "/empresas"); }
BENCHMARK(BM_CompanyListPage)->Threads(1)->Threads(8)->UseRealTime()->MinTime(2.0);

// What every page costs whatever it does: the request, the session, a new script heap, the page
// library and the layout.
void BM_EmptyPage(benchmark::State& state) { get_page(state, "/empty"); }
BENCHMARK(BM_EmptyPage)->Threads(1)->Threads(8)->UseRealTime()->MinTime(1.0);

// What the layout sets on the thread's Menus before Montar_Menu, as web/lib/menu.js does.
const std::vector<std::pair<const char*, Variant>>& menu_properties() {
  static const std::vector<std::pair<const char*, Variant>> properties = {
      {"MENU_TARGET", Variant("_self")}, {"MENU_width", Variant(160)}, {"MENU_left_position", Variant(0)},
      {"MENU_top_position", Variant(0)}, {"MENU_font_color", Variant("#ffffff")},
      {"MENU_mouseover_font_color", Variant("#1f4e79")}, {"MENU_background_color", Variant("#1f4e79")},
      {"MENU_mouseover_background_color", Variant("#e9edf2")}, {"MENU_border_color", Variant("#15385a")},
      {"MENU_separator_color", Variant("#15385a")}, {"MENU_top_is_permanent", Variant(1)},
      {"MENU_top_is_horizontal", Variant(1)}, {"MENU_tree_is_horizontal", Variant(0)},
      {"MENU_position_under", Variant(1)}, {"MENU_top_more_images_visible", Variant(0)},
      {"MENU_tree_more_images_visible", Variant(0)}, {"MENU_top_is_variable_width", Variant("1")},
      {"MENU_tree_is_variable_width", Variant("1")}, {"MENU_evaluate_upon_tree_show", Variant("")},
      {"MENU_evaluate_upon_tree_hide", Variant("")}, {"MENU_right_to_left", Variant(0)},
      {"MENU_display_on_click", Variant(0)}};
  return properties;
}

// The page's component calls alone: the same calls by name, on this thread, inside a request.
void BM_ListComponentCalls(benchmark::State& state) {
  auto context = host::make_request();
  context->application()->SetValue("dataconn_ConnectionString", "Provider=SQLite;Data Source=" + site().db);
  context->application()->SetValue("dataconn_Database", 1);
  host::ContextScope scope(context);
  const int32_t manager = std::stoi(bench::RawDb(site().db).text(
      "SELECT OID FROM item WHERE CID = 65 AND NOME = '" + std::string(quorvane::serve::kDemoManager) + "'"));
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ObjectRef main = CreateObject("Nexolum.CMain");
    ObjectRef conn = main->get("CConn").as_object();
    conn->call("OpenConn");
    ObjectRef menus = main->get("Menu").as_object();
    for (const auto& [name, value] : menu_properties()) menus->let(name, value);
    menus->let("OIDFuncionario", Variant(manager));
    menus->call("Montar_Menu", {Variant(7), Variant(1)});
    conn = main->get("CConn").as_object();
    ObjectRef rs = conn->call("RunSQL", {Variant(kListQuery)}).as_object();
    size_t values = 0;
    while (!to_bool(rs->get("EOF"))) {
      for (const char* field : {"OID", "NOME", "CRIADOEM"}) values += to_text(rs->get("Collect", {Variant(field)})).size();
      rs->call("MoveNext");
    }
    rs->call("Close");
    rs.reset();
    conn.reset();
    main.reset();
    benchmark::DoNotOptimize(values);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetItemsProcessed(state.iterations());
  report_latencies(state, ms);
}
BENCHMARK(BM_ListComponentCalls)->Threads(1)->Threads(8)->UseRealTime()->MinTime(2.0);

// The queries of web/pages/empresas.js, with the visibility subquery where the page puts it.
std::string company_count(const std::string& visible) {
  return "SELECT COUNT(*) AS total FROM PessoaJuridica_r WHERE oid IN (" + visible + ")";
}
std::string company_rows(const std::string& visible) {
  return "SELECT TOP 100 j.oid, j.nome, j.razaosocial, v.nome AS vendedor FROM PessoaJuridica_r j JOIN item i ON i.oid = j.oid "
         "LEFT JOIN item v ON v.oid = i.criadopor WHERE j.oid IN (" + visible + ") ORDER BY j.nome, j.oid";
}

// The company list's component calls alone, in the page's order: the menu option's right, the
// CRM, its visibility subquery, the count, the menu, the rows and their values.
void BM_CompanyListComponentCalls(benchmark::State& state) {
  auto context = host::make_request();
  context->application()->SetValue("dataconn_ConnectionString", "Provider=SQLite;Data Source=" + site().db);
  context->application()->SetValue("dataconn_Database", 1);
  context->application()->SetValue("dataconn_ConnectionTimeout", 30);
  context->application()->SetValue("dataconn_CommandTimeout", 30);
  bench::RawDb raw(site().db);
  const int32_t user = std::stoi(raw.text("SELECT OID FROM item WHERE CID = 65 AND NOME = '" +
                                          std::string(quorvane::serve::kDemoManager) + "'"));
  const int32_t person = std::stoi(raw.text("SELECT OID FROM pessoa_r WHERE NOME = 'Helena Duarte'"));
  Array info(12);
  info[0] = Variant(person);
  info[2] = Variant(user);
  info[4] = Variant(std::to_string(person) + ", " + raw.text("SELECT OID FROM pessoa_r WHERE NOME = 'Rui Tavares'"));
  context->session()->SetValue("InformacoesUsuario", Variant(std::move(info)));
  host::ContextScope scope(context);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ObjectRef main = CreateObject("Nexolum.CMain");
    ObjectRef conn = main->get("CConn").as_object();
    conn->call("OpenConn");
    ObjectRef menus = main->get("Menu").as_object();
    ObjectRef option = conn->call("RunSQL", {Variant("SELECT id FROM TX_Menu WHERE Link = '/empresas'")}).as_object();
    bool allowed = false;
    while (!allowed && !to_bool(option->get("EOF"))) {
      allowed = to_long(menus->call("AcessoTotalOpcao", {Variant(user), option->get("Collect", {Variant("id")})})) == 1;
      option->call("MoveNext");
    }
    option->call("Close");
    ObjectRef crm = CreateObject("Quorvane.CRM");
    const std::string visible = to_text(crm->call("String_Empresa_Vendedor", {Variant(0), Variant(true)}));
    crm->call("Executar", {Variant(company_count(visible))});
    ObjectRef count = crm->get("rs").as_object();
    size_t values = to_text(count->get("Collect", {Variant("total")})).size();
    count->call("Close");
    for (const auto& [name, value] : menu_properties()) menus->let(name, value);
    menus->let("OIDFuncionario", Variant(user));
    menus->call("Montar_Menu", {Variant(7), Variant(1)});
    crm->call("Executar", {Variant(company_rows(visible))});
    ObjectRef rs = crm->get("rs").as_object();
    while (!to_bool(rs->get("EOF"))) {
      for (const char* field : {"oid", "nome", "razaosocial", "vendedor"}) {
        values += to_text(rs->get("Collect", {Variant(field)})).size();
      }
      rs->call("MoveNext");
    }
    rs->call("Close");
    rs.reset();
    count.reset();
    crm.reset();
    option.reset();
    menus.reset();
    conn.reset();
    main.reset();
    benchmark::DoNotOptimize(values);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetItemsProcessed(state.iterations());
  report_latencies(state, ms);
}
BENCHMARK(BM_CompanyListComponentCalls)->Threads(1)->Threads(8)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
