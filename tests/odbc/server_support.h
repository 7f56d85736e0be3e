// The PostgreSQL server that the server-engine tests run on. NEXOLUM_TEST_ODBC holds the ODBC
// connection string of a database on it whose role may create databases (scripts/test-postgresql
// starts such a server); without it the tests that need a server are skipped.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "nexolum/data/db/connection.h"

namespace nexolum::testing::odbc_tests {

// The connection string of the server's own database, when one is configured.
std::optional<std::string> server_connection_string();

// Skips the test when no server is configured.
#define REQUIRE_SERVER()                                                                       \
  do {                                                                                         \
    if (!::nexolum::testing::odbc_tests::server_connection_string()) {                         \
      GTEST_SKIP() << "No PostgreSQL server configured (NEXOLUM_TEST_ODBC is not set); run "   \
                      "scripts/test-postgresql to run these tests.";                           \
    }                                                                                          \
  } while (0)

// A new database on the server, with the schema when `with_schema`, dropped at the end (its
// connections are ended first).
class ServerDatabase {
 public:
  explicit ServerDatabase(bool with_schema = true);
  ~ServerDatabase();
  ServerDatabase(const ServerDatabase&) = delete;
  ServerDatabase& operator=(const ServerDatabase&) = delete;

  const std::string& connection_string() const { return connection_string_; }
  const std::string& name() const { return name_; }

  // An open connection of its own on the database.
  std::shared_ptr<db::Connection> connect() const;
  // Runs statements (in the server's own dialect too) on a connection of their own.
  void exec(const std::string& sql) const;
  // The first column of the first row as text ("" for no row, "NULL" for a null).
  std::string query_text(const std::string& sql) const;
  // The first column of every row, joined with ",".
  std::string list(const std::string& sql) const;
  int64_t number(const std::string& sql) const { return std::stoll(query_text(sql)); }

 private:
  std::string name_;
  std::string connection_string_;
};

// `connection_string` with its Database (or a new one) set to `database`.
std::string with_database(const std::string& connection_string, const std::string& database);

}  // namespace nexolum::testing::odbc_tests
