#include "nexolum/store/schema.h"

#include "nexolum/data/db/engine.h"
#include "nexolum/frame/error.h"

namespace nexolum::schema {

void create_database(const std::string& path) {
  try {
    db::find_provider("SQLite")->create_database(path, sqlite_script());
  } catch (const ComError& e) {
    throw ComError(e.number(), "Nexolum.Schema", e.description());
  }
}

}  // namespace nexolum::schema
