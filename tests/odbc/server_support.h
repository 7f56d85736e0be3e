// The PostgreSQL server that the server-engine tests run on (tests/support/fixtures.h): without
// NEXOLUM_TEST_ODBC the tests that need a server are skipped.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "nexolum/data/db/connection.h"
#include "tests/support/fixtures.h"

namespace nexolum::testing::odbc_tests {

// Skips the test when no server is configured.
#define REQUIRE_SERVER()                                                                       \
  do {                                                                                         \
    if (!::nexolum::testing::server_connection_string()) {                                     \
      GTEST_SKIP() << "No PostgreSQL server configured (NEXOLUM_TEST_ODBC is not set); run "   \
                      "scripts/test-postgresql to run these tests.";                           \
    }                                                                                          \
  } while (0)

// A new database on the server, with the schema when `with_schema`, dropped at the end.
class ServerDatabase : public TestDatabase {
 public:
  explicit ServerDatabase(bool with_schema = true) : TestDatabase(Engine::Server, with_schema) {}

  // An open connection of its own on the database.
  std::shared_ptr<db::Connection> connect() const;
  // Runs statements (in the server's own dialect too) on a connection of their own.
  void exec(const std::string& sql) const { exec_sql(*this, sql); }
  // query_text and query_list of the fixtures.
  std::string query_text(const std::string& sql) const { return testing::query_text(*this, sql); }
  std::string list(const std::string& sql) const { return query_list(*this, sql); }
  int64_t number(const std::string& sql) const { return std::stoll(query_text(sql)); }
};

}  // namespace nexolum::testing::odbc_tests
