// `quorvane init-db` with a connection string: the schema on an empty server database, a database
// that has tables refused as it is, and never the password in what the command writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/convert.h"
#include "tests/odbc/server_support.h"

namespace nexolum::testing::odbc_tests {
namespace {

// Runs `quorvane init-db -` with `target` on its standard input (kept in a file of the test's
// own folder, so that the password is on no command line); standard output and error together.
CommandOutcome init_db(const TestDatabase& db, const std::string& target) {
  const auto input = db.dir() / "target";
  std::ofstream(input) << target << "\n";
  return run_shell(std::string("'") + QUORVANE_PROGRAM + "' init-db - < '" + input.string() + "' 2>&1");
}

std::string password_of(const std::string& connection_string) {
  return db::parse_connection_string(connection_string)["pwd"];
}

TEST(ServerInitDb, CreatesTheSchemaOnAnEmptyDatabaseAndRefusesItThen) {
  REQUIRE_SERVER();
  ServerDatabase db(false);
  const std::string password = password_of(db.connection_string());
  const CommandOutcome created = init_db(db, db.connection_string());
  ASSERT_EQ(created.status, 0) << created.output;
  EXPECT_NE(created.output.find("created"), std::string::npos) << created.output;
  EXPECT_EQ(created.output.find(password), std::string::npos) << created.output;
  EXPECT_EQ(db.query_text("SELECT nome FROM item_r WHERE oid = 26736"), "Usuários do CRM");
  EXPECT_EQ(db.query_text("SELECT novooid FROM atualoid()"), "101000");

  db.exec("INSERT INTO item (OID, CID, NOME) VALUES (200001, 46, 'ACME')");
  const CommandOutcome again = init_db(db, db.connection_string());
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.output.find("already has tables"), std::string::npos) << again.output;
  EXPECT_EQ(again.output.find(password), std::string::npos) << again.output;
  EXPECT_EQ(db.query_text("SELECT nome FROM item WHERE oid = 200001"), "ACME");
}

TEST(ServerInitDb, AServerThatRefusesTheConnectionIsAClearFailure) {
  REQUIRE_SERVER();
  ServerDatabase db(false);
  const std::string password = password_of(db.connection_string());
  std::string wrong = db.connection_string();
  wrong.replace(wrong.find("Pwd=" + password), 4 + password.size(), "Pwd=" + password + "x");
  const CommandOutcome out = init_db(db, wrong);
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(out.output.find("cannot create"), std::string::npos) << out.output;
  EXPECT_NE(out.output.find("password authentication failed"), std::string::npos) << out.output;
  EXPECT_EQ(out.output.find(password), std::string::npos) << out.output;
  EXPECT_EQ(db.query_text("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), "0");
}

TEST(ServerInitDb, APasswordInBracesIsLeftOutWhole) {
  REQUIRE_SERVER();
  ServerDatabase db(false);
  const std::string password = password_of(db.connection_string());
  // A braced value may hold the ';' that otherwise ends it: all of it is the password.
  std::string wrong = db.connection_string();
  wrong.replace(wrong.find("Pwd=" + password), 4 + password.size(), "Pwd={" + password + ";Tail7Q}");
  const CommandOutcome out = init_db(db, wrong);
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(out.output.find("password authentication failed"), std::string::npos) << out.output;
  EXPECT_NE(out.output.find("Pwd=***"), std::string::npos) << out.output;
  EXPECT_EQ(out.output.find(password), std::string::npos) << out.output;
  EXPECT_EQ(out.output.find("Tail7Q"), std::string::npos) << out.output;
  EXPECT_EQ(db.query_text("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), "0");
}

// A database whose texts the server would not treat as the libraries' (UTF-8, every letter
// upper-cased, the embedded engine's order) is refused, and left without tables.
TEST(ServerInitDb, ADatabaseOfOtherTextSettingsIsRefused) {
  REQUIRE_SERVER();
  ServerDatabase db(false);
  const std::string password = password_of(db.connection_string());
  const std::string name = "nx_initdb_" + std::to_string(::getpid());
  const std::string target = with_database(db.connection_string(), name);
  for (const char* settings : {"ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C'",
                               "ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"}) {
    SCOPED_TRACE(settings);
    db.exec("DROP DATABASE IF EXISTS " + name);
    db.exec("CREATE DATABASE " + name + " TEMPLATE template0 " + settings);
    const CommandOutcome out = init_db(db, target);
    EXPECT_EQ(out.status, 1) << out.output;
    EXPECT_NE(out.output.find("UTF8"), std::string::npos) << out.output;
    EXPECT_EQ(out.output.find(password), std::string::npos) << out.output;
    auto c = std::make_shared<db::Connection>();
    c->ConnectionString(target + ";Pooling=false");
    c->Open();
    EXPECT_EQ(to_text(c->Execute("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")->value_at(0)), "0");
    c->Close();
  }
  db.exec("DROP DATABASE IF EXISTS " + name);
}

}  // namespace
}  // namespace nexolum::testing::odbc_tests
