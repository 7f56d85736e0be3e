/*
 * Answers GET and POST requests through one catch-all handler that turns a path into a page script
 * and the script's result into a response. A request goes through page lookup, session lookup and,
 * for a post, the token check; then the page pool runs the script and its status, headers and body
 * are copied out. The settings, session store, pool and runner live in Impl and are shared by the
 * connection threads. bind() has to succeed before serve() is called.
 */
#include "web_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <stdexcept>

#include "apartment_pool.h"
#include "html_escape.h"
#include "http_values.h"
#include "page_paths.h"
#include "page_runner.h"
#include "random_token.h"
#include "server_log.h"
#include "session_store.h"

namespace quorvane::serve {
namespace {

// Connections waiting to be accepted; the library's own default is a handful.
constexpr int kListenBacklog = 1024;

std::shared_ptr<nexolum::host::InProcessApplication> application_of(const ServeSettings& settings) {
  auto application = std::make_shared<nexolum::host::InProcessApplication>();
  for (const auto& [name, value] : settings.application) application->SetValue(name, value);
  return application;
}

// Title and text are escaped here, so callers pass raw text, as the 404 answer does with the
// request path.
void status_page(httplib::Response& res, int status, const std::string& title, const std::string& text) {
  res.status = status;
  res.set_content("<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>" + html_escape(title) +
                      "</title></head><body><h1>" + html_escape(title) + "</h1><p>" + html_escape(text) +
                      "</p></body></html>\n",
                  "text/html; charset=utf-8");
}

std::string session_cookie(const std::string& id) {
  return std::string(WebServer::kSessionCookie) + "=" + id + "; Path=/; HttpOnly; SameSite=Lax";
}

// Name and Path match those of session_cookie, so the browser replaces that cookie; Max-Age=0
// makes it expire at once.
std::string ended_session_cookie() {
  return std::string(WebServer::kSessionCookie) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax";
}

Pairs form_of(const httplib::Request& req) {
  // Only the start is compared, so a parameter such as "; charset=utf-8" may follow the type.
  if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
    return parse_url_encoded(req.body);
  }
  Pairs form;
  for (const auto& [name, part] : req.files) {
    // Parts with a file name are uploads and are left out of the form values.
    if (part.filename.empty()) form.emplace_back(name, part.content);
  }
  return form;
}

// The first form field of that name wins, even when empty; the header is read only if the form has
// none.
std::string posted_token(const httplib::Request& req, const Pairs& form) {
  for (const auto& [name, value] : form) {
    if (name == WebServer::kTokenField) return value;
  }
  return req.get_header_value(WebServer::kTokenHeader);
}

}  // namespace

struct WebServer::Impl {
  explicit Impl(const ServeSettings& s)
      : settings(s),
        sessions(s.session_idle),
        pool(s.threads),
        runner(PageRunnerOptions{s.lib(), ScriptLimits{s.script_time_limit, s.script_memory}, s.show_errors},
               application_of(s)) {}

  void handle(const httplib::Request& req, httplib::Response& res);
  // The request's session: the one its cookie names, or a new one (then `created`).
  std::shared_ptr<UserSession> session_of(const httplib::Request& req, bool& created);

  ServeSettings settings;
  SessionStore sessions;
  ApartmentPool pool;
  PageRunner runner;
  // Declared after the members its handlers use, so it is destroyed before them.
  httplib::Server http;
  int listen_socket = -1;
};

// Sets `created` only to true, so the caller must start it at false. An id the store does not find
// is dropped, and the new session is created without it.
std::shared_ptr<UserSession> WebServer::Impl::session_of(const httplib::Request& req, bool& created) {
  const std::string id = cookie_value(req.get_header_value("Cookie"), kSessionCookie);
  if (!id.empty()) {
    if (auto session = sessions.find(id)) return session;
  }
  created = true;
  return sessions.create();
}

void WebServer::Impl::handle(const httplib::Request& req, httplib::Response& res) {
  // Looked up before the session, so a refused or unknown path creates none.
  const PageFile page = find_page(settings.pages(), req.path);
  if (page.result == PageLookup::Refused) return status_page(res, 403, "Acesso recusado", "Este endere\xc3\xa7o n\xc3\xa3o \xc3\xa9 uma p\xc3\xa1gina.");
  if (page.result == PageLookup::NotFound) return status_page(res, 404, "P\xc3\xa1gina n\xc3\xa3o encontrada", req.path);

  bool created = false;
  auto session = session_of(req, created);
  // Set before the token check, so a refused post that arrived without a known session still
  // receives its new cookie.
  if (created) res.set_header("Set-Cookie", session_cookie(session->id));

  PageRequest request{req.method, req.path, {}, {}};
  // The path carries no query, so it is cut from the raw target: "/orders?id=7" has its '?' at 7,
  // leaving "id=7".
  const size_t question = req.target.find('?');
  if (question != std::string::npos) request.query = parse_url_encoded(std::string_view(req.target).substr(question + 1));
  if (req.method == "POST") {
    request.form = form_of(req);
    if (!same_token(posted_token(req, request.form), session->token)) {
      log_line("refused a post without its session's token: " + req.path);
      return status_page(res, 403, "Acesso recusado", "O formul\xc3\xa1rio expirou ou n\xc3\xa3o veio desta p\xc3\xa1gina. Abra a p\xc3\xa1gina de novo.");
    }
  }

  // "/" becomes "pages/index.js" and "/a/b" becomes "pages/a/b.js".
  const std::string name = "pages" + (req.path == "/" ? std::string("/index") : req.path) + ".js";
  PageResult result;
  // The task holds references to this function's locals, and `result` is read right after, so
  // run() must not return before the task ends. Exceptions are caught inside the task and become
  // an ordinary 500 result.
  pool.run([&] {
    try {
      result = runner.run(page.file, name, request, *session);
    } catch (const std::exception& e) {
      log_line("error in " + name + ": " + e.what());
      result = PageResult{500, "text/plain; charset=utf-8", "", "Erro interno.\n", false};
    }
  });

  if (result.end_session) {
    sessions.end(session->id);
    // set_header adds a line instead of replacing one, so a session created and ended in the same
    // request sends both cookies, the expiring one last.
    res.set_header("Set-Cookie", ended_session_cookie());
  }
  res.status = result.status;
  if (!result.location.empty()) res.set_header("Location", result.location);
  res.set_header("Cache-Control", "no-store");
  res.set_content(std::move(result.body), result.content_type.c_str());
}

WebServer::WebServer(const ServeSettings& settings) : impl_(std::make_unique<Impl>(settings)) {
  auto& http = impl_->http;
  const size_t connections = settings.connections;
  // The server owns the returned pool. These threads serve connections; page scripts run on the
  // separate pool in Impl.
  http.new_task_queue = [connections] { return new httplib::ThreadPool(connections); };
  // Replaces the library's own callback, hence the explicit call for the default options. The
  // socket is kept so that bind() can call listen on it again.
  http.set_socket_options([this](socket_t sock) {
    httplib::default_socket_options(sock);
    impl_->listen_socket = sock;
  });
  http.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                            {"X-Frame-Options", "SAMEORIGIN"},
                            {"Referrer-Policy", "same-origin"}});
  // An open connection occupies a pool thread, so the request count and the idle seconds limit how
  // long it is held.
  http.set_keep_alive_max_count(20);
  http.set_keep_alive_timeout(3);
  http.set_read_timeout(10);
  http.set_write_timeout(10);
  // 8 << 20 is 8,388,608 bytes (8 MiB); larger bodies are rejected.
  http.set_payload_max_length(8u << 20);
  // Mounted files are tried before the handlers, so a page is looked up under /static only when no
  // file matches.
  if (std::filesystem::is_directory(settings.static_files())) http.set_mount_point("/static", settings.static_files().string());
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl_->handle(req, res); };
  http.Get(".*", handler);
  http.Post(".*", handler);
  // Covers what is thrown outside the page run, for instance during lookup or form parsing.
  http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
    log_line("internal error while serving " + req.path);
    status_page(res, 500, "Erro", "Erro interno.");
  });
}

WebServer::~WebServer() { stop(); }

int WebServer::bind() {
  // Both branches yield the bound port, or -1 on failure.
  const int port = impl_->settings.port == 0 ? impl_->http.bind_to_any_port(impl_->settings.address)
                                             : (impl_->http.bind_to_port(impl_->settings.address, impl_->settings.port)
                                                    ? impl_->settings.port
                                                    : -1);
  if (port < 0) {
    throw std::runtime_error("cannot listen on " + impl_->settings.address + ":" + std::to_string(impl_->settings.port));
  }
  // Listening again only widens the queue of waiting connections.
  if (impl_->listen_socket >= 0) ::listen(impl_->listen_socket, kListenBacklog);
  return port;
}

bool WebServer::serve() { return impl_->http.listen_after_bind(); }

bool WebServer::running() const { return impl_->http.is_running(); }

void WebServer::stop() {
  // Has no effect unless the server is running, so the destructor can call it after an earlier
  // stop().
  if (impl_->http.is_running()) impl_->http.stop();
}

}  // namespace quorvane::serve
