// The server over HTTP: pages, sessions, form tokens, refused paths and failing scripts.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <sstream>
#include <thread>

#include "server_support.h"

namespace quorvane::serve {
namespace {

using testing::TestServer;
using testing::Visitor;

class WebServerTest : public ::testing::Test {
 protected:
  std::string item_count() const { return nexolum::testing::query_text(server_.db(), "SELECT COUNT(*) FROM item"); }
  TestServer server_;
};

TEST_F(WebServerTest, TheDemoPageListsItemsAndGivesASafeSessionCookie) {
  auto client = server_.client();
  auto res = client->Get("/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_NE(res->body.find("<span id=\"total\">" + item_count() + "</span>"), std::string::npos) << res->body;
  EXPECT_NE(res->body.find("<td class=\"name\">Empresas</td>"), std::string::npos);
  EXPECT_NE(res->body.find("<td>01/01/2000</td>"), std::string::npos);  // a Date, written as the components write it
  const std::string cookie = res->get_header_value("Set-Cookie");
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("SameSite=Lax"), std::string::npos);
  EXPECT_NE(cookie.find("Path=/"), std::string::npos);
  EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
}

TEST_F(WebServerTest, APostWithoutItsSessionsTokenIsRefusedAndChangesNothing) {
  Visitor visitor(server_);
  ASSERT_TRUE(visitor.get("/"));
  const std::string before = item_count();
  auto without = visitor.post("/", {{"nome", "sem token"}}, false);
  ASSERT_TRUE(without);
  EXPECT_EQ(without->status, 403);
  auto wrong = visitor.post("/", {{"nome", "token errado"}, {"_token", std::string(64, 'a')}}, false);
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 403);
  // Another session's token does not do either.
  Visitor other(server_);
  auto other_page = other.get("/");
  auto foreign = visitor.post("/", {{"nome", "token alheio"}, {"_token", testing::form_token(other_page->body)}}, false);
  EXPECT_EQ(foreign->status, 403);
  EXPECT_EQ(item_count(), before);

  auto with = visitor.post("/", {{"nome", "com token"}});
  ASSERT_TRUE(with);
  EXPECT_EQ(with->status, 302);
  EXPECT_EQ(with->get_header_value("Location"), "/");
  EXPECT_EQ(item_count(), std::to_string(std::stoi(before) + 1));
}

TEST_F(WebServerTest, AScriptTagInANameShowsAsText) {
  Visitor visitor(server_);
  ASSERT_EQ(visitor.post("/", {{"nome", "<script>alert('x')</script> & \"co\""}})->status, 302);
  auto page = visitor.get("/");
  EXPECT_EQ(page->body.find("<script>alert"), std::string::npos);
  EXPECT_NE(page->body.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;co&quot;"), std::string::npos);
}

TEST_F(WebServerTest, PathsOutsideThePagesAreRefused) {
  auto client = server_.client();
  struct Case {
    const char* path;
    int status;
  };
  for (const Case& c : {Case{"/../CMakeLists", 403}, Case{"/%2e%2e/%2e%2e/etc/passwd", 403}, Case{"/index.js", 403},
                        Case{"/pages/index", 404}, Case{"/static/../pages/index.js", 403}, Case{"/lib/html", 404},
                        Case{"/nothing-here", 404}}) {
    auto res = client->Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    EXPECT_EQ(res->body.find("Server.CreateObject"), std::string::npos) << c.path;  // no script text leaks
  }
  EXPECT_EQ(client->Get("/static/site.css")->status, 200);
}

TEST_F(WebServerTest, AFailingScriptGivesAnErrorPageAndTheServerGoesOn) {
  auto client = server_.client();
  auto boom = client->Get("/test/boom");
  ASSERT_TRUE(boom);
  EXPECT_EQ(boom->status, 500);
  EXPECT_NE(boom->body.find("Erro na p\xc3\xa1gina"), std::string::npos);
  EXPECT_NE(boom->body.find("on purpose"), std::string::npos);  // the test server shows errors
  EXPECT_EQ(boom->body.find("half a page"), std::string::npos);
  auto loop = client->Get("/test/loop");
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->status, 500);
  EXPECT_NE(loop->body.find("300 ms"), std::string::npos);
  auto offsite = client->Get("/test/offsite");
  EXPECT_EQ(offsite->status, 500);
  EXPECT_TRUE(offsite->get_header_value("Location").empty());
  EXPECT_EQ(client->Get("/")->status, 200);
}

TEST_F(WebServerTest, PagesReachOnlyTheLanguageTheHostObjectsAndThePageLibrary) {
  auto res = server_.client()->Get("/test/globals");
  ASSERT_EQ(res->status, 200);
  const std::set<std::string> allowed = {
      // the language
      "Array", "ArrayBuffer", "Boolean", "Buffer", "CBOR", "DataView", "Date", "Error", "EvalError", "Float32Array",
      "Float64Array", "Function", "Infinity", "Int16Array", "Int32Array", "Int8Array", "JSON", "Math", "NaN",
      "Number", "Object", "Proxy", "RangeError", "ReferenceError", "Reflect", "RegExp", "String", "Symbol",
      "SyntaxError", "TextDecoder", "TextEncoder", "TypeError", "URIError", "Uint16Array", "Uint32Array",
      "Uint8Array", "Uint8ClampedArray", "decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent",
      "escape", "eval", "globalThis", "isFinite", "isNaN", "parseFloat", "parseInt", "performance", "undefined",
      "unescape",
      // the host
      "Application", "Request", "Response", "ScriptingContext", "Server", "Session",
      // the page library
      "esc", "formEnd", "formStart", "out", "page", "ref", "submitButton", "textField", "url"};
  std::stringstream names(res->body);
  std::string name;
  int count = 0;
  while (std::getline(names, name, ',')) {
    ++count;
    EXPECT_TRUE(allowed.count(name)) << "a page reaches " << name;
  }
  EXPECT_GT(count, 40);
}

TEST_F(WebServerTest, HostObjectsRefuseWhatPagesMayNotDo) {
  auto res = server_.client()->Get("/test/refusals");
  ASSERT_EQ(res->status, 200) << res->body;
  EXPECT_EQ(res->body, "429,13,5");
}

TEST_F(WebServerTest, RequestValuesAndStatus) {
  Visitor visitor(server_);
  auto get = visitor.get("/test/echo?q=a%20b%26%3Cc%3E&x=1");
  EXPECT_EQ(get->body, "a b&amp;&lt;c&gt;||GET|2");
  auto post = visitor.post("/test/echo?q=1", {{"f", "\xc3\xa7\xc3\xa3o <b>"}});
  EXPECT_EQ(post->body, "1|\xc3\xa7\xc3\xa3o &lt;b&gt;|POST|1");
  EXPECT_EQ(visitor.get("/test/status")->status, 404);
}

TEST_F(WebServerTest, SessionsAreKeptApartAndAbandonEndsOne) {
  Visitor a(server_);
  Visitor b(server_);
  ASSERT_EQ(a.post("/session", {{"nota", "nota de A"}})->status, 302);
  EXPECT_NE(a.get("/session")->body.find("<span id=\"note\">nota de A</span>"), std::string::npos);
  EXPECT_EQ(b.get("/session")->body.find("nota de A"), std::string::npos);
  EXPECT_NE(a.cookie(), b.cookie());

  const std::string old = a.cookie();
  auto bye = a.get("/test/abandon");
  EXPECT_NE(bye->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);
  a.set_cookie(old);
  auto after = a.get("/session");
  EXPECT_EQ(after->body.find("nota de A"), std::string::npos);
  EXPECT_NE(a.cookie(), old);  // a new session
}

TEST_F(WebServerTest, ConcurrentClientsSeeOnlyTheirOwnSession) {
  constexpr int kClients = 16;
  std::atomic<int> wrong{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      Visitor v(server_);
      const std::string note = "cliente " + std::to_string(i);
      if (v.post("/session", {{"nota", note}})->status != 302) ++wrong;
      for (int round = 0; round < 10; ++round) {
        auto page = v.get("/session");
        if (!page || page->body.find("<span id=\"note\">" + note + "</span>") == std::string::npos) ++wrong;
      }
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace quorvane::serve
