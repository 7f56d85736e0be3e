// The log-in and what hangs on it: pages closed to visitors, the session renewed at the log-in,
// the log-out that ends the usage session, and the menu options and pages of each user.
#include <gtest/gtest.h>

#include "demo_data.h"
#include "server_support.h"

namespace quorvane::serve {
namespace {

using testing::TestServer;
using testing::Visitor;

// GoogleTest builds a new fixture object for each test, so server_ starts anew every time. The row
// counts in the tests rely on that: they expect to see only the log-ins made by their own test.
class LogInTest : public ::testing::Test {
 protected:
  // Reads the server's database directly, past the pages, so a test can check what a request
  // really stored. Results come back as text, which is why counts are compared with "0" or "1".
  std::string sql(const std::string& query) const { return nexolum::testing::query_text(server_.db(), query); }
  TestServer server_;
};

TEST_F(LogInTest, EveryPageButTheLogInSendsAVisitorToTheLogIn) {
  struct Case {
    const char* path;
    const char* location;  // "" when the page is open
  };
  // The address asked for comes back in volta without its query: "/calendario?campo=retorno" gives
  // "/login?volta=/calendario". The start page "/" gets no volta at all.
  const Case cases[] = {
      {"/", "/login"},
      {"/session", "/login?volta=/session"},
      {"/agenda", "/login?volta=/agenda"},
      {"/itens", "/login?volta=/itens"},
      {"/calendario?campo=retorno", "/login?volta=/calendario"},
      {"/test/echo?q=1", "/login?volta=/test/echo"},
      {"/logout", "/login?volta=/logout"},
      {"/login", ""},
      {"/static/menu.js", ""},
  };
  Visitor visitor(server_);
  for (const Case& c : cases) {
    auto res = visitor.get(c.path);
    ASSERT_TRUE(res) << c.path;
    // The expected address also picks the expected status. For an open page location is "", its
    // first character is the terminating zero, and 200 is expected; any other text means 302.
    EXPECT_EQ(res->status, *c.location ? 302 : 200) << c.path;
    EXPECT_EQ(res->get_header_value("Location"), c.location) << c.path;
    if (*c.location) {
      EXPECT_EQ(res->body, "") << c.path;  // nothing of the page ran
    }
  }
  // A post goes nowhere either: the token is right, the log-in is missing.
  auto form = visitor.get("/login");
  // The token is taken from the log-in form and sent by hand, with false as the last argument, as
  // in the other posts here that carry their own token. With a valid token, the refusal can only
  // come from the missing log-in.
  auto post = visitor.post("/itens", {{"nome", "sem log-in"}, {"_token", testing::form_token(form->body)}}, false);
  EXPECT_EQ(post->status, 302);
  EXPECT_EQ(sql("SELECT COUNT(*) FROM item WHERE NOME = 'sem log-in'"), "0");
}

TEST_F(LogInTest, AWrongPasswordIsRefusedWithTheSystemsMessage) {
  Visitor visitor(server_);
  // The three cases are a known user with a wrong password, an unknown user with the right
  // password, and a known user with an empty one. All must get the same message, so the answer
  // does not tell which part was wrong.
  for (const auto& [login, password] : {std::pair{kDemoManager, "errada"}, std::pair{"ninguem", Visitor::kPassword},
                                        std::pair{kDemoManager, ""}}) {
    auto res = visitor.log_in(login, password);
    ASSERT_TRUE(res);
    // A refused log-in answers 200 with a page that holds the message, while an accepted one
    // answers 302. The status therefore tells the two apart.
    EXPECT_EQ(res->status, 200) << login;
    EXPECT_NE(res->body.find("Usu\xc3\xa1rio ou senha inv\xc3\xa1lidos!"), std::string::npos) << res->body;
    EXPECT_EQ(visitor.get("/")->status, 302) << login;
  }
  EXPECT_EQ(sql("SELECT COUNT(*) FROM sessaoaplicativo"), "0");
}

TEST_F(LogInTest, ALogInKeepsTheUsersInformationUnderANewSessionAndGoesBackWhereTheVisitorWas) {
  Visitor visitor(server_);
  visitor.get("/agenda");
  // Asking for a closed page already gives the visitor a cookie. It is kept here to be compared
  // with the one held after the log-in.
  const std::string before = visitor.cookie();
  auto form = visitor.get("/login?volta=/agenda");
  // The form has to carry the return address itself, because the post that follows goes to plain
  // "/login" and sends volta as a field.
  ASSERT_NE(form->body.find("name=\"volta\" value=\"/agenda\""), std::string::npos);
  auto res = visitor.post("/login", {{"usuario", "gerente"}, {"senha", Visitor::kPassword}, {"volta", "/agenda"},
                                     {"_token", testing::form_token(form->body)}}, false);
  EXPECT_EQ(res->status, 302);
  EXPECT_EQ(res->get_header_value("Location"), "/agenda");
  // A different cookie does not prove that the old id stopped working, so a second visitor
  // presents the old one below.
  EXPECT_NE(visitor.cookie(), before);
  auto start = visitor.get("/");
  EXPECT_EQ(start->status, 200);
  EXPECT_NE(start->body.find("<strong id=\"person\">Helena Duarte</strong> (GERENTE)"), std::string::npos);
  EXPECT_NE(start->body.find("<ul id=\"visible\"><li>Helena Duarte</li><li>Rui Tavares</li></ul>"), std::string::npos);
  // The id known before the log-in is worth nothing after it.
  Visitor stranger(server_);
  stranger.set_cookie(before);
  EXPECT_EQ(stranger.get("/")->status, 302);
  // The usage session that Logar opened, at the visitor's address.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM sessaoaplicativo WHERE ESTACAO = '127.0.0.1' AND TERMINO IS NULL"), "1");
}

TEST_F(LogInTest, AReturnAddressLeadsOnlyToAPageOfThisSite) {
  // The first two lead to another host, and browsers read the backslash in the fourth as a slash,
  // which makes it like the first. "/agenda?x=1" is on this site but has a query, and it falls
  // back to "/" too, although local_url accepts such an address. The empty one stands for no
  // address given.
  for (const char* volta : {"//elsewhere.example/", "http://elsewhere.example/", "/agenda?x=1", "/\\elsewhere", ""}) {
    Visitor visitor(server_);
    auto form = visitor.get("/login");
    auto res = visitor.post("/login", {{"usuario", kDemoSeller}, {"senha", Visitor::kPassword}, {"volta", volta},
                                       {"_token", testing::form_token(form->body)}}, false);
    EXPECT_EQ(res->status, 302) << volta;
    EXPECT_EQ(res->get_header_value("Location"), "/") << volta;
  }
}

TEST_F(LogInTest, TheLogOutEndsTheUsageSessionAndTheWebSession) {
  Visitor visitor(server_);
  ASSERT_EQ(visitor.log_in(kDemoSeller)->status, 302);
  // The OID has to be read before the log-out, since afterwards the row no longer matches TERMINO
  // IS NULL. The later queries use it to find this same row.
  const std::string session = sql("SELECT OID FROM sessaoaplicativo WHERE TERMINO IS NULL");
  // A log-out needs the session's own form: a link from elsewhere does nothing.
  EXPECT_EQ(visitor.post("/logout", {}, false)->status, 403);
  EXPECT_EQ(visitor.get("/")->status, 200);
  // Without the false argument post() supplies the token itself; the same address was answered
  // with 403 above when it was left out.
  auto out = visitor.post("/logout", {});
  EXPECT_EQ(out->status, 302);
  EXPECT_EQ(out->get_header_value("Location"), "/login");
  // The end of the session shows in two tables: its own row gets a TERMINO, and the sessaodeuso
  // row it points to through RSESSAODEUSO changes its SITUACAO.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM sessaoaplicativo WHERE OID = " + session + " AND TERMINO IS NOT NULL"), "1");
  EXPECT_EQ(sql("SELECT SITUACAO FROM sessaodeuso WHERE OID = (SELECT RSESSAODEUSO FROM sessaoaplicativo WHERE OID = " +
                session + ")"),
            "2");
  EXPECT_EQ(visitor.get("/")->status, 302);
}

TEST_F(LogInTest, ALogOutEndsTheWebSessionEvenWhenTheUsageSessionCannotBeEnded) {
  Visitor visitor(server_);
  ASSERT_EQ(visitor.log_in(kDemoSeller)->status, 302);
  const std::string logged_in = visitor.cookie();
  // RAISE(ABORT) makes SQLite fail the UPDATE and undo it, so the log-out cannot write TERMINO.
  // The trigger is created after the log-in, so that the log-in does not meet it.
  nexolum::testing::exec_sql(server_.db(), "CREATE TRIGGER recusa_termino BEFORE UPDATE ON sessaoaplicativo "
                                           "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
  auto out = visitor.post("/logout", {});
  EXPECT_EQ(out->status, 500);
  EXPECT_EQ(sql("SELECT COUNT(*) FROM sessaoaplicativo WHERE TERMINO IS NULL"), "1");
  // The page failed, but the visitor asked to leave: the id of the session is worth nothing.
  Visitor same_browser(server_);
  same_browser.set_cookie(logged_in);
  EXPECT_EQ(same_browser.get("/")->status, 302);
}

TEST_F(LogInTest, EachUserSeesTheMenuOptionsAndPagesThatTheirRightsAllow) {
  // Both users are logged in to one server at the same time, so a menu kept for the whole server
  // instead of for each user would show up here.
  Visitor manager(server_);
  Visitor seller(server_);
  ASSERT_EQ(manager.log_in(kDemoManager)->status, 302);
  ASSERT_EQ(seller.log_in(kDemoSeller)->status, 302);
  const std::string admin = "[\"&nbsp; Administra\xc3\xa7\xc3\xa3o &nbsp;|\",\"\",1,0,1]";
  const std::string items = "[\"Itens do banco\",\"/itens\",1,0,0]";
  const std::string for_manager = manager.get("/agenda")->body;
  const std::string for_seller = seller.get("/agenda")->body;
  // These parts must be in both pages. They prove that the seller's page has a menu at all,
  // without which the missing options checked below would mean nothing.
  for (const std::string* body : {&for_manager, &for_seller}) {
    EXPECT_NE(body->find("[\"&nbsp; Agenda &nbsp;|\",\"/agenda\",1,0,0]"), std::string::npos);
    EXPECT_NE(body->find("<script src=\"/static/menu.js\"></script>"), std::string::npos);
  }
  EXPECT_NE(for_manager.find(admin), std::string::npos);
  EXPECT_NE(for_manager.find(items), std::string::npos);
  EXPECT_EQ(for_seller.find(admin), std::string::npos);
  EXPECT_EQ(for_seller.find(items), std::string::npos);
  // The option the menu hides is closed by its address too.
  EXPECT_EQ(manager.get("/itens")->status, 200);
  auto refused = seller.get("/itens");
  EXPECT_EQ(refused->status, 403);
  EXPECT_EQ(refused->body.find("id=\"items\""), std::string::npos);
}

TEST_F(LogInTest, AgendaAndSessionOptionsClosedToAUserAreClosedByTheirAddressesToo) {
  // The administrator gives the two options the object list of "Administração", which only the
  // manager has rights on: the seller's menu loses them, and their pages refuse him.
  const std::string admin_list = sql("SELECT rListadeObjetos FROM TX_Menu WHERE Link = '/itens'");
  ASSERT_NE(admin_list, "");
  nexolum::testing::exec_sql(server_.db(), "UPDATE TX_Menu SET rListadeObjetos = " + admin_list +
                                               " WHERE Link IN ('/agenda', '/session')");
  Visitor manager(server_);
  Visitor seller(server_);
  ASSERT_EQ(manager.log_in(kDemoManager)->status, 302);
  ASSERT_EQ(seller.log_in(kDemoSeller)->status, 302);
  const std::string menu = seller.get("/")->body;
  EXPECT_EQ(menu.find("\"/agenda\""), std::string::npos);
  EXPECT_EQ(menu.find("\"/session\""), std::string::npos);
  for (const auto& [path, form_field] :
       {std::pair{"/agenda", "name=\"retorno\""}, std::pair{"/session", "name=\"nota\""}}) {
    EXPECT_EQ(manager.get(path)->status, 200) << path;
    auto refused = seller.get(path);
    EXPECT_EQ(refused->status, 403) << path;
    EXPECT_EQ(refused->body.find(form_field), std::string::npos) << path;
  }
  // Nor does a post of the seller reach the page: the note is not kept.
  EXPECT_EQ(seller.post("/session", {{"nota", "do vendedor"}})->status, 403);
  // The seller does not log in again after this change: the option must open within the session
  // already running. The page is then read to see whether the refused post left its note behind.
  nexolum::testing::exec_sql(server_.db(), "UPDATE TX_Menu SET rListadeObjetos = NULL WHERE Link = '/session'");
  auto open = seller.get("/session");
  EXPECT_EQ(open->status, 200);
  EXPECT_EQ(open->body.find("do vendedor"), std::string::npos);
}

TEST_F(LogInTest, TheCalendarPickerShowsTheAskedMonthWithDaysThatCallChoose) {
  Visitor visitor(server_);
  ASSERT_EQ(visitor.log_in(kDemoSeller)->status, 302);
  // The date is day/month/year with its slashes encoded, 13 May 2009. The checks below expect the
  // link to the month before to keep the field and the day, 13/04/2009, and the asked day, not the
  // current one, to carry the Today class.
  auto res = visitor.get("/calendario?campo=retorno&date=13%2F05%2F2009");
  ASSERT_EQ(res->status, 200);
  EXPECT_NE(res->body.find("<script src=\"/static/calendar.js\"></script></head><body style="), std::string::npos);
  EXPECT_NE(res->body.find("HREF=/calendario?campo=retorno&date=13/04/2009>"), std::string::npos);
  EXPECT_NE(res->body.find("<TD class=Today><a class=Today href=javascript:Choose('13/05/2009');>13</a></TD>"),
            std::string::npos);
  EXPECT_NE(res->body.find("</body>\r\n</html>\n"), std::string::npos);
}

}  // namespace
}  // namespace quorvane::serve
