/*
 * Starts a complete web server inside the test process and gives tests a client that keeps its
 * session as a browser does. The constructor copies the web folder, adds small test pages, writes
 * the demonstration data, binds a port and serves from a second thread until the destructor stops
 * it. Each request of a visitor sends the kept session cookie, then takes over any new one from
 * the answer. Posts normally fetch the session's token from one of the added pages first, so the
 * visitor depends on those pages too.
 */
#include "server_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "demo_data.h"

namespace quorvane::serve::testing {
namespace {

void write_page(const std::filesystem::path& dir, const std::string& name, const std::string& code) {
  std::ofstream(dir / (name + ".js")) << code;
}

}  // namespace

TestServer::TestServer() {
  std::filesystem::copy(std::filesystem::path(NEXOLUM_SOURCE_DIR) / "web", web_.path(),
                        std::filesystem::copy_options::recursive);
  const auto test_pages = web_.path() / "pages" / "test";
  std::filesystem::create_directories(test_pages);
  write_page(test_pages, "globals", "out(Object.getOwnPropertyNames(this).sort().join(','));");
  write_page(test_pages, "boom", "out('half a page'); throw new Error('on purpose');");
  // Visitor::post reads the session's token from this page, so the output must be the token alone.
  write_page(test_pages, "token", "out(Session.Token());");
  // What a page leaves in its globals and in the library's: the next page must not see it.
  write_page(test_pages, "leave", "out(typeof left, '|', esc('<'), '|', typeof [].left);"
                                  "left = 1; esc = function (x) { return x; }; Array.prototype.left = 1;");
  write_page(test_pages, "library", "out(typeof libraryMark === 'function' ? libraryMark() : 'none');");
  write_page(test_pages, "loop", "while (true) {}");
  write_page(test_pages, "abandon", "Session.Abandon(); out('bye');");
  write_page(test_pages, "status", "Response.SetStatus(404); out('gone');");
  write_page(test_pages, "offsite", "Response.Redirect('http://elsewhere.example/');");
  write_page(test_pages, "echo", "out(esc(Request.QueryString('q')), '|', esc(Request.Form('f')), '|', Request.Method, '|', Request.QueryString());");
  // Each refused call adds its error number; a call that went through would add none, and the list
  // would come out shorter.
  write_page(test_pages, "refusals",
             "var said = [];"
             "try { Server.CreateObject('Scripting.FileSystemObject'); } catch (e) { said.push(e.number); }"
             "try { Session.SetValue('o', [Server.CreateObject('Nexolum.CMain')]); } catch (e) { said.push(e.number); }"
             "try { Response.SetStatus(99); } catch (e) { said.push(e.number); }"
             "out(said.join(','));");

  ServeSettings settings;
  // Port 0 lets the system choose a free port; bind() returns the real one, which the clients
  // need.
  settings.port = 0;
  // Fewer page threads than the pages some tests request in a row, so that threads have to be
  // reused.
  settings.threads = 4;
  settings.connections = 32;
  settings.web_dir = web_.path();
  settings.db_path = db_.path();
  settings.script_time_limit = std::chrono::milliseconds(300);
  settings.show_errors = true;
  settings.set_application_value("dataconn_ConnectionString", db_.connection_string());
  complete_settings(settings);
  write_demo_data(db_.connection_string(), Visitor::kPassword);
  server_ = std::make_unique<WebServer>(settings);
  port_ = server_->bind();
  serving_ = std::thread([this] { server_->serve(); });
  while (!server_->running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TestServer::~TestServer() {
  // stop() comes first because join() waits for serve() to return.
  server_->stop();
  serving_.join();
}

std::unique_ptr<httplib::Client> TestServer::client() const {
  auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
  c->set_read_timeout(20);
  return c;
}

httplib::Result Visitor::keep_cookie(httplib::Result result) {
  if (result) {
    const std::string set = result->get_header_value("Set-Cookie");
    const std::string prefix = std::string(WebServer::kSessionCookie) + "=";
    // The value runs from the equals sign to the first semicolon, or to the end when there is
    // none. Attributes such as Max-Age are dropped and not acted on.
    if (set.rfind(prefix, 0) == 0) cookie_ = set.substr(prefix.size(), set.find(';') - prefix.size());
  }
  return result;
}

httplib::Result Visitor::get(const std::string& path) {
  httplib::Headers headers;
  if (!cookie_.empty()) headers.emplace("Cookie", std::string(WebServer::kSessionCookie) + "=" + cookie_);
  return keep_cookie(client_->Get(path.c_str(), headers));
}

httplib::Result Visitor::log_in(const std::string& login, const std::string& password) {
  auto form = get("/login");
  // The token is already in the form, so post() is told not to add one. The GET above also brought
  // the session cookie that the token belongs to.
  return post("/login", {{"usuario", login}, {"senha", password}, {"_token", form ? form_token(form->body) : ""}}, false);
}

httplib::Result Visitor::post(const std::string& path, httplib::Params form, bool with_token) {
  if (with_token) {
    auto token = get("/test/token");
    form.emplace(WebServer::kTokenField, token ? token->body : "");
  }
  // Built after the token request, since that answer may have changed the cookie.
  httplib::Headers headers;
  if (!cookie_.empty()) headers.emplace("Cookie", std::string(WebServer::kSessionCookie) + "=" + cookie_);
  return keep_cookie(client_->Post(path.c_str(), headers, form));
}

std::string form_token(const std::string& html) {
  const std::string before = "name=\"_token\" value=\"";
  const size_t at = html.find(before);
  if (at == std::string::npos) return "";
  const size_t start = at + before.size();
  return html.substr(start, html.find('"', start) - start);
}

}  // namespace quorvane::serve::testing
