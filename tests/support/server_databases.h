// The test databases on the server that NEXOLUM_TEST_ODBC names. Each is a copy of a template
// database that holds the schema: the template is made once per server and schema script (its
// name carries a digest of the script, so a changed script makes a new one), by one process at a
// time, and copying it is far cheaper than running the script for every test.
#pragma once

#include <string>

namespace nexolum::testing::server_databases {

// A new database on the server, with the schema or empty; returns its name.
std::string create(bool with_schema);
// The connection string of the server database `name`.
std::string connection_string(const std::string& name);
// Drops the database, ending the connections still on it. Never raises.
void drop(const std::string& name) noexcept;

}  // namespace nexolum::testing::server_databases
