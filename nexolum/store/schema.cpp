/*
 * Tells a file path from a connection string and uses the answer to pick both the provider and the
 * script that builds a new database. Paths and SQLite strings get the embedded script, the rest
 * the PostgreSQL one.
 */
#include "nexolum/store/schema.h"

#include "nexolum/data/db/engine.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::schema {

bool is_connection_string(std::string_view target) {
  const auto parts = db::parse_connection_string(target);
  // One of these keys is enough, so "DSN=x" counts as a connection string.
  for (const char* key : {"provider", "driver", "dsn", "data source"}) {
    if (parts.count(key)) return true;
  }
  return false;
}

void create_database(const std::string& target) {
  try {
    if (!is_connection_string(target)) {
      db::find_provider("SQLite")->create_database(target, sqlite_script());
      return;
    }
    const auto parts = db::parse_connection_string(target);
    const auto provider = parts.find("provider");
    const std::string name = provider == parts.end() ? std::string() : provider->second;
    if (text::iequals(name, "SQLite")) {
      const auto source = parts.find("data source");
      // SQLite receives just the file path, empty when no data source is given, not the whole
      // string.
      db::find_provider(name)->create_database(source == parts.end() ? std::string() : source->second, sqlite_script());
      return;
    }
    db::find_provider(name)->create_database(target, postgresql_script());
  } catch (const ComError& e) {
    // Number and description are kept; only the source changes.
    throw ComError(e.number(), "Nexolum.Schema", e.description());
  }
}

}  // namespace nexolum::schema
