// Connecting to the server: bad connection strings fail clearly and never show the password; a
// connection the server dropped is closed from the failed call on, and Conn opens a new one.
#include <gtest/gtest.h>

#include "nexolum/data/conn.h"
#include "nexolum/main/cmain.h"
#include "nexolum/data/db/engine.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/convert.h"
#include "tests/odbc/server_support.h"
#include "tests/support/fixtures.h"

namespace nexolum::testing::odbc_tests {
namespace {

std::string password_of(const std::string& connection_string) {
  const auto parts = db::parse_connection_string(connection_string);
  auto it = parts.find("pwd");
  return it == parts.end() ? std::string() : it->second;
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

ComError open_error(const std::string& connection_string) {
  db::Connection c;
  c.ConnectionString(connection_string);
  return raised([&] { c.Open(); });
}

TEST(OdbcConnection, NamingNoDriverFailsWithTheDriverManagersReason) {
  const ComError e = open_error("Server=localhost;Database=x;Uid=u;Pwd=segredo123");
  EXPECT_EQ(e.number(), err::kCannotConnect);
  EXPECT_NE(e.description().find("(SQLSTATE IM002)"), std::string::npos) << e.description();
  EXPECT_EQ(e.description().find("segredo123"), std::string::npos);
}

TEST(OdbcConnection, UnreachableServerAndWrongPasswordFailWithTheServersReason) {
  REQUIRE_SERVER();
  const std::string good = *server_connection_string();
  const std::string password = password_of(good);
  ASSERT_FALSE(password.empty());
  const std::string wrong = "wrong" + password.substr(0, 6) + "pass";
  const struct {
    std::string connection_string;
    std::string secret;
    std::string reason;
  } cases[] = {
      {replaced(good, "Pwd=" + password, "Pwd=" + wrong), wrong, "password authentication failed"},
      {with_database(good, "no_such_database"), password, "does not exist"},
      {"Driver={PostgreSQL Unicode};Server=/nonexistent/folder;Port=5432;Database=x;Uid=u;Pwd=" + wrong, wrong,
       "/nonexistent/folder"},
  };
  for (const auto& c : cases) {
    const ComError e = open_error(c.connection_string);
    EXPECT_EQ(e.number(), err::kCannotConnect) << e.description();
    EXPECT_NE(e.description().find(c.reason), std::string::npos) << e.description();
    EXPECT_NE(e.description().find("SQLSTATE"), std::string::npos) << e.description();
    EXPECT_EQ(e.description().find(c.secret), std::string::npos) << "the password shows in: " << e.description();
  }
}

// The server ends the connection's backend, as a restart or a network failure would.
void drop_backend_of(const ServerDatabase& db, const std::shared_ptr<db::Connection>& victim) {
  auto rs = victim->Execute("SELECT pg_backend_pid()");
  const std::string pid = to_text(rs->value_at(0));
  db.exec("SELECT pg_terminate_backend(" + pid + ")");
}

TEST(OdbcConnection, DroppedConnectionIsClosedAfterTheFailedCall) {
  REQUIRE_SERVER();
  ServerDatabase db;
  auto c = db.connect();
  drop_backend_of(db, c);
  const ComError e = raised([&] { c->Execute("SELECT 1"); });
  EXPECT_EQ(e.number(), err::kCannotConnect) << e.description();
  EXPECT_EQ(c->State(), db::state::kClosed);
}

TEST(OdbcConnection, OpenConnReconnectsAfterTheServerDroppedTheConnection) {
  REQUIRE_SERVER();
  ServerDatabase db;
  CMainRef main = make_cmain();
  ConnRef conn = main->CConn();
  conn->ConfigureConn(false, db.connection_string(), 30, 30, 1, "");
  ASSERT_TRUE(conn->OpenConn(2));
  drop_backend_of(db, conn->Conex());
  std::string sql = "SELECT nome FROM item WHERE oid = 1";
  EXPECT_EQ(raised([&] { conn->RunSQL(sql); }).source(), "Nexolum.Conn.RunSQL");
  ASSERT_TRUE(conn->OpenConn(2));
  auto rs = conn->RunSQL(sql);
  EXPECT_EQ(to_text(rs->Field("NOME")), "Geral");
  rs->Close();
  conn->CloseConn();
}

// A pooled connection that the server ended while it was idle is not handed out again: the next
// open reaches the server on a new one.
TEST(OdbcConnection, APooledConnectionThatDiedIsReplaced) {
  REQUIRE_SERVER();
  ServerDatabase db;
  auto first = db.connect();
  const std::string pid = to_text(first->Execute("SELECT pg_backend_pid()")->value_at(0));
  first->Close();  // back to the pool
  db.exec("SELECT pg_terminate_backend(" + pid + ")");
  const int64_t opens = db::engine_opens();
  auto next = db.connect();
  EXPECT_NE(to_text(next->Execute("SELECT pg_backend_pid()")->value_at(0)), pid);
  EXPECT_EQ(db::engine_opens(), opens + 1);
  next->Close();
  // A live one is handed out again.
  auto again = db.connect();
  EXPECT_EQ(db::engine_opens(), opens + 1);
  again->Close();
}

// The error of OpenConn, as a page sees it, names the reason and never the password.
TEST(OdbcConnection, OpenConnFailuresLeaveThePasswordOut) {
  REQUIRE_SERVER();
  const std::string good = *server_connection_string();
  const std::string password = password_of(good);
  CMainRef main = make_cmain();
  ConnRef conn = main->CConn();
  conn->ConfigureConn(false, replaced(good, "Pwd=" + password, "Pwd=x" + password), 5, 5, 1, "");
  const ComError e = raised([&] { conn->OpenConn(2); });
  EXPECT_EQ(e.source(), "Nexolum.Conn.OpenConn");
  EXPECT_NE(e.description().find("password authentication failed"), std::string::npos) << e.description();
  EXPECT_EQ(e.description().find(password), std::string::npos) << "the password shows in: " << e.description();
}

}  // namespace
}  // namespace nexolum::testing::odbc_tests
