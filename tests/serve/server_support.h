// A web server of our own for the tests: on a fresh database with the demonstration data, a free
// port and a copy of the web folder with a few pages of the tests' own under pages/test/.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "fixtures.h"
#include "web_server.h"

namespace quorvane::serve::testing {

class TestServer {
 public:
  TestServer();
  ~TestServer();

  int port() const { return port_; }
  const nexolum::testing::TestDatabase& db() const { return db_; }
  // The server's web folder (a copy of web/ with the tests' pages), which tests may change.
  const std::filesystem::path& web_dir() const { return web_.path(); }
  std::unique_ptr<httplib::Client> client() const;

 private:
  nexolum::testing::EmbeddedDatabase db_;  // quorvane serve opens a database file
  nexolum::testing::TempDir web_;
  std::unique_ptr<WebServer> server_;
  std::thread serving_;
  int port_ = 0;
};

// A browser's view of the site: keeps its session cookie between requests.
class Visitor {
 public:
  explicit Visitor(const TestServer& server) : client_(server.client()) {}
  httplib::Result get(const std::string& path);
  // Posts the form values, with the session's token unless `with_token` is false.
  httplib::Result post(const std::string& path, httplib::Params form, bool with_token = true);
  // Logs in through the log-in page; the password is the demonstration one unless given.
  // Returns the log-in post's answer (a redirect when it succeeded).
  httplib::Result log_in(const std::string& login, const std::string& password = kPassword);
  const std::string& cookie() const { return cookie_; }

  // The demonstration password of the test server.
  static constexpr const char* kPassword = "senha de teste";
  void set_cookie(std::string cookie) { cookie_ = std::move(cookie); }

 private:
  httplib::Result keep_cookie(httplib::Result result);
  std::unique_ptr<httplib::Client> client_;
  std::string cookie_;
};

// The session token that the page's form carries ("" when it has none).
std::string form_token(const std::string& html);

}  // namespace quorvane::serve::testing
