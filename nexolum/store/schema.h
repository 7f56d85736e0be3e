// Creating a new embedded database from the schema script.
#pragma once

#include <string>
#include <string_view>

namespace nexolum::schema {

// The embedded engine's schema script (tables, views, triggers, procedures and fixed rows).
std::string_view sqlite_script();
// The PostgreSQL server's schema script (the same tables, views and fixed rows; atualoid as a
// function), run once on an empty database.
std::string_view postgresql_script();

// Creates a new database file at `path` from the script, through the embedded engine's
// provider. Raises 58 ("File already exists") when a file or link of that name is there already
// (it is left as it is), 5 for a name that is no plain file path ("", ":memory:", a "file:" URI),
// and the engine's error when the script fails; what the call created is removed then.
void create_database(const std::string& path);

}  // namespace nexolum::schema
