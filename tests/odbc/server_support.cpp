/*
 * Opens a new connection for each call, which the caller shares and a test can use as a separate
 * client.
 */
#include "tests/odbc/server_support.h"

namespace nexolum::testing::odbc_tests {

std::shared_ptr<db::Connection> ServerDatabase::connect() const {
  auto c = std::make_shared<db::Connection>();
  c->ConnectionString(connection_string());
  c->Open();
  return c;
}

}  // namespace nexolum::testing::odbc_tests
