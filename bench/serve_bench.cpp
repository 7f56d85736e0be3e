// A page served over HTTP against the component calls that it makes, timed alone in the same run.
//
// The page lists 1,000 items of one class: it creates Nexolum.CMain, opens the connection, runs
// one query and writes every row (three values, escaped) into the page library's layout. The
// same calls by name, without HTTP, script engine or HTML, are the baseline. Both run with 1 and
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
#include "nexolum/store/schema.h"
#include "web_server.h"

namespace {

using namespace nexolum;

constexpr int kItems = 1000;
constexpr int kClass = 99;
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

    const auto web = dir / "web";
    std::filesystem::create_directories(web);
    std::filesystem::copy(std::filesystem::path(NEXOLUM_SOURCE_DIR) / "web" / "lib", web / "lib",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(web / "pages");
    std::ofstream(web / "pages" / "list.js")
        << "var main = Server.CreateObject('Nexolum.CMain');\n"
           "var conn = main.CConn();\n"
           "conn.OpenConn();\n"
           "page('Itens', function () {\n"
           "  out('<table><tbody>');\n"
           "  var rs = conn.RunSQL('" << kListQuery << "');\n"
           "  while (!rs.EOF()) {\n"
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

// A page over HTTP; each client thread keeps one connection.
void get_page(benchmark::State& state, const char* path) {
  const int port = site().port;
  httplib::Client client("127.0.0.1", port);
  // The client keeps its session, as a browser does.
  httplib::Headers headers;
  if (auto first = client.Get(path)) {
    const std::string cookie = first->get_header_value("Set-Cookie");
    headers.emplace("Cookie", cookie.substr(0, cookie.find(';')));
  }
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

// What every page costs whatever it does: the request, the session, a new script heap, the page
// library and the layout.
void BM_EmptyPage(benchmark::State& state) { get_page(state, "/empty"); }
BENCHMARK(BM_EmptyPage)->Threads(1)->Threads(8)->UseRealTime()->MinTime(1.0);

// The page's component calls alone: the same calls by name, on this thread, inside a request.
void BM_ListComponentCalls(benchmark::State& state) {
  auto context = host::make_request();
  context->application()->SetValue("dataconn_ConnectionString", "Provider=SQLite;Data Source=" + site().db);
  context->application()->SetValue("dataconn_Database", 1);
  host::ContextScope scope(context);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ObjectRef main = CreateObject("Nexolum.CMain");
    ObjectRef conn = main->get("CConn").as_object();
    conn->call("OpenConn");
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

}  // namespace

BENCHMARK_MAIN();
