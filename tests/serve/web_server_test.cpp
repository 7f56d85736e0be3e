// The server over HTTP: pages, sessions, form tokens, refused paths and failing scripts.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "demo_data.h"
#include "nexolum/frame/date.h"
#include "server_support.h"

namespace quorvane::serve {
namespace {

using testing::TestServer;
using testing::Visitor;

// Each test gets a fixture object of its own, and with it a fresh server, database and web folder,
// so changes to them end with the test.
class WebServerTest : public ::testing::Test {
 protected:
  // Reads the count straight from the database, so it can confirm what a page shows or whether a
  // post changed anything.
  std::string item_count() const { return nexolum::testing::query_text(server_.db(), "SELECT COUNT(*) FROM item"); }
  // A visitor logged in as the demonstration manager.
  Visitor manager() {
    Visitor v(server_);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this method must return a
    // visitor.
    EXPECT_EQ(v.log_in(kDemoManager)->status, 302);
    return v;
  }
  TestServer server_;
};

TEST_F(WebServerTest, TheItemsPageListsItemsAndGivesASafeSessionCookie) {
  Visitor visitor(server_);
  auto first = visitor.get("/login");
  ASSERT_TRUE(first);
  const std::string cookie = first->get_header_value("Set-Cookie");
  ASSERT_EQ(visitor.log_in(kDemoManager)->status, 302);
  auto res = visitor.get("/itens");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_NE(res->body.find("<span id=\"total\">" + item_count() + "</span>"), std::string::npos) << res->body;
  // The newest item, with its creation Date written as the components write it.
  const std::string newest = " FROM item WHERE OID = (SELECT MAX(OID) FROM item)";
  const auto created = nexolum::date::parse_iso(nexolum::testing::query_text(server_.db(), "SELECT CRIADOEM" + newest));
  ASSERT_TRUE(created);
  // The name goes into the expected HTML unescaped, so the newest demonstration item must not
  // contain characters that the page escapes.
  EXPECT_NE(res->body.find("<td class=\"name\">" + nexolum::testing::query_text(server_.db(), "SELECT NOME" + newest) +
                           "</td><td>" + nexolum::date::to_text(*created) + "</td>"),
            std::string::npos);
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("SameSite=Lax"), std::string::npos);
  EXPECT_NE(cookie.find("Path=/"), std::string::npos);
  EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
}

TEST_F(WebServerTest, APostWithoutItsSessionsTokenIsRefusedAndChangesNothing) {
  Visitor visitor = manager();
  const std::string before = item_count();
  // The false keeps post() from adding the right token, here and in the two refused posts below.
  auto without = visitor.post("/itens", {{"nome", "sem token"}}, false);
  ASSERT_TRUE(without);
  EXPECT_EQ(without->status, 403);
  // 64 characters is the length of a real token, so only the value is wrong.
  auto wrong = visitor.post("/itens", {{"nome", "token errado"}, {"_token", std::string(64, 'a')}}, false);
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 403);
  // Another session's token does not do either.
  Visitor other = manager();
  auto other_page = other.get("/itens");
  auto foreign = visitor.post("/itens", {{"nome", "token alheio"}, {"_token", testing::form_token(other_page->body)}}, false);
  EXPECT_EQ(foreign->status, 403);
  EXPECT_EQ(item_count(), before);

  auto with = visitor.post("/itens", {{"nome", "com token"}});
  ASSERT_TRUE(with);
  EXPECT_EQ(with->status, 302);
  EXPECT_EQ(with->get_header_value("Location"), "/itens");
  EXPECT_EQ(item_count(), std::to_string(std::stoi(before) + 1));
}

TEST_F(WebServerTest, AScriptTagInANameShowsAsText) {
  Visitor visitor = manager();
  ASSERT_EQ(visitor.post("/itens", {{"nome", "<script>alert('x')</script> & \"co\""}})->status, 302);
  auto page = visitor.get("/itens");
  EXPECT_EQ(page->body.find("<script>alert"), std::string::npos);
  EXPECT_NE(page->body.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;co&quot;"), std::string::npos);
}

TEST_F(WebServerTest, PathsOutsideThePagesAreRefused) {
  auto client = server_.client();
  struct Case {
    const char* path;
    int status;
  };
  // Climbing with .. gives 403, whether plain or percent-encoded (%2e is a dot), and so does a
  // path that ends in .js. Names without an extension that match no page, such as /lib/html, give
  // 404.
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
  Visitor client = manager();
  auto boom = client.get("/test/boom");
  ASSERT_TRUE(boom);
  EXPECT_EQ(boom->status, 500);
  // The bytes c3 a1 are the UTF-8 form of á. A hex escape takes in every hex digit that follows
  // it, so a letter from a to f right after one would need a split literal.
  EXPECT_NE(boom->body.find("Erro na p\xc3\xa1gina"), std::string::npos);
  EXPECT_NE(boom->body.find("on purpose"), std::string::npos);  // the test server shows errors
  // What the page wrote before the exception must not reach the browser; the error page replaces
  // it.
  EXPECT_EQ(boom->body.find("half a page"), std::string::npos);
  auto loop = client.get("/test/loop");
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->status, 500);
  // The number is the script_time_limit that TestServer sets, so the two must change together.
  EXPECT_NE(loop->body.find("300 ms"), std::string::npos);
  auto offsite = client.get("/test/offsite");
  EXPECT_EQ(offsite->status, 500);
  EXPECT_TRUE(offsite->get_header_value("Location").empty());
  EXPECT_EQ(client.get("/")->status, 200);
}

TEST_F(WebServerTest, PagesReachOnlyTheLanguageTheHostObjectsAndThePageLibrary) {
  auto res = manager().get("/test/globals");
  ASSERT_EQ(res->status, 200);
  // Names may be missing from the answer, but none may be extra: a new global in the page library
  // has to be added here, or this test fails.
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
      "MENU_NUMBER", "MENU_TOP", "OPEN_PAGES", "esc", "formEnd", "formStart", "hiddenField", "message", "out", "page",
      "pageMain", "ref", "requireOption", "returnPath", "rows", "submitButton", "textField", "url", "userInfo", "writeMenu",
      "ACTIVITY_KINDS", "FREE_INPUT", "MAX_LONG", "activityForm", "additionalDefinitions", "categoriesOf", "checkBoxes",
      "choices", "contactsOf", "currentSeller", "dateField", "dateValue", "formScripts", "formText", "intList", "intValue",
      "isNumberText", "isPost", "money", "notFound", "pageCRM", "pager", "postedAdditional", "query", "queryRows",
      "queryValue", "requireVisible", "saveAdditional", "selectField", "textArea", "typedValue", "visibleCompanies",
      "visibleDeals", "visiblePeople", "startPage", "nextSellers"};
  std::stringstream names(res->body);
  std::string name;
  int count = 0;
  while (std::getline(names, name, ',')) {
    ++count;
    EXPECT_TRUE(allowed.count(name)) << "a page reaches " << name;
  }
  // An empty or cut answer would pass the loop above; the count catches it.
  EXPECT_GT(count, 40);
}

TEST_F(WebServerTest, NothingAPageLeavesReachesTheNextPage) {
  Visitor visitor = manager();
  // More pages than page threads, one after the other: the threads run several each.
  for (int i = 0; i < 12; ++i) {
    auto res = visitor.get("/test/leave");
    ASSERT_TRUE(res);
    // The page prints before it changes anything. If its changes lived on, the next run would
    // answer number|<|number: left is 1, esc returns its argument, and arrays find left in their
    // prototype. With four page threads, twelve runs make at least one thread serve three of them.
    EXPECT_EQ(res->body, "undefined|&lt;|undefined") << "page " << i;
  }
}

TEST_F(WebServerTest, PagesRunTheLibraryAsItIsOnDisk) {
  Visitor visitor = manager();
  const auto file = server_.web_dir() / "lib" / "zz_mark.js";
  // What eight pages in a row answer (every page thread's ready heap is met).
  auto library_says = [&] {
    std::string said;
    for (int i = 0; i < 8; ++i) {
      auto res = visitor.get("/test/library");
      // Status and body of all eight answers are joined, as in 200:one;200:one; and so on, so a
      // single stale answer spoils the whole text.
      said += res ? std::to_string(res->status) + ":" + res->body + ";" : "none;";
    }
    return said;
  };
  auto eight = [](const std::string& answer) {
    std::string all;
    for (int i = 0; i < 8; ++i) all += "200:" + answer + ";";
    return all;
  };
  EXPECT_EQ(library_says(), eight("none"));
  std::ofstream(file) << "function libraryMark() { return 'one'; }\n";
  EXPECT_EQ(library_says(), eight("one"));
  // Longer than the text before, so the file differs in size even if both writes get the same
  // timestamp.
  std::ofstream(file) << "function libraryMark() { return 'two, changed'; }\n";
  EXPECT_EQ(library_says(), eight("two, changed"));
  // The library runs before a request is known: its own code cannot reach the request.
  std::ofstream(file) << "var kept = Session.Value('nota');\n";
  auto failing = visitor.get("/test/library");
  ASSERT_TRUE(failing);
  EXPECT_EQ(failing->status, 500);
  EXPECT_NE(failing->body.find("only while a page runs"), std::string::npos) << failing->body;
  std::filesystem::remove(file);
  // With the file removed, pages work again and libraryMark is gone: the failed library run leaves
  // no lasting effect.
  EXPECT_EQ(visitor.get("/test/library")->body, "none");
}

TEST_F(WebServerTest, HostObjectsRefuseWhatPagesMayNotDo) {
  auto res = manager().get("/test/refusals");
  ASSERT_EQ(res->status, 200) << res->body;
  // In the order of the page's calls: 429 for CreateObject, 13 for storing an array that holds an
  // object, 5 for status 99.
  EXPECT_EQ(res->body, "429,13,5");
}

TEST_F(WebServerTest, RequestValuesAndStatus) {
  Visitor visitor = manager();
  auto get = visitor.get("/test/echo?q=a%20b%26%3Cc%3E&x=1");
  // q decodes to a b&<c> and is escaped for output. The form value is empty on a GET, and the last
  // field counts the query values, q and x.
  EXPECT_EQ(get->body, "a b&amp;&lt;c&gt;||GET|2");
  auto post = visitor.post("/test/echo?q=1", {{"f", "\xc3\xa7\xc3\xa3o <b>"}});
  // Query and form are kept apart: q comes from the address, f from the body, and the token in the
  // form does not raise the query count above 1.
  EXPECT_EQ(post->body, "1|\xc3\xa7\xc3\xa3o &lt;b&gt;|POST|1");
  EXPECT_EQ(visitor.get("/test/status")->status, 404);
}

TEST_F(WebServerTest, SessionsAreKeptApartAndAbandonEndsOne) {
  Visitor a = manager();
  Visitor b = manager();
  ASSERT_EQ(a.post("/session", {{"nota", "nota de A"}})->status, 302);
  EXPECT_NE(a.get("/session")->body.find("<span id=\"note\">nota de A</span>"), std::string::npos);
  EXPECT_EQ(b.get("/session")->body.find("nota de A"), std::string::npos);
  EXPECT_NE(a.cookie(), b.cookie());

  const std::string old = a.cookie();
  auto bye = a.get("/test/abandon");
  EXPECT_NE(bye->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);
  // The visitor may have taken over another value from the answer. Putting the old id back shows
  // that the server itself has forgotten the session.
  a.set_cookie(old);
  auto after = a.get("/session");
  EXPECT_EQ(after->status, 302);  // the session is gone, and its log-in with it
  EXPECT_EQ(after->get_header_value("Location"), "/login?volta=/session");
  EXPECT_NE(a.cookie(), old);  // a new session
}

TEST_F(WebServerTest, ConcurrentClientsSeeOnlyTheirOwnSession) {
  constexpr int kClients = 16;
  // The threads only count failures; the check is made once, in the test's own thread, after all
  // of them have ended.
  std::atomic<int> wrong{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    // i is captured by value because the loop goes on changing it while the threads run. The rest
    // is shared by reference and must live until the join.
    clients.emplace_back([&, i] {
      Visitor v(server_);
      // Odd clients log in as the manager and even ones as the seller, so sixteen clients share
      // two accounts and only the session can keep their notes apart.
      if (v.log_in(i % 2 ? kDemoManager : kDemoSeller)->status != 302) ++wrong;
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
