// Creating a new database from the schema script of its engine.
#pragma once

#include <string>
#include <string_view>

namespace nexolum::schema {

// The embedded engine's schema script (tables, views, triggers, procedures and fixed rows).
std::string_view sqlite_script();
// The PostgreSQL server's schema script (the same tables, views and fixed rows; atualoid as a
// function), run once on an empty database.
std::string_view postgresql_script();

// True when `target` is a connection string (it names a Provider, a Driver, a DSN or a Data
// Source) rather than the path of an embedded database file.
bool is_connection_string(std::string_view target);

// Creates a new database from the schema script, through the provider that `target` names:
// - a path, or "Provider=SQLite;Data Source=PATH": a new embedded database file. Raises 58 ("File
//   already exists") when a file or link of that name is there already (it is left as it is), 5
//   for a name that is no plain file path ("", ":memory:", a "file:" URI);
// - any other connection string: the server database it names, which must exist and hold no
//   table (58 otherwise), gets the server's schema, in one transaction.
// Raises the engine's error when the script fails; what the call created is removed then. The
// errors' source is "Nexolum.Schema"; no password of the connection string appears in them.
void create_database(const std::string& target);

}  // namespace nexolum::schema
