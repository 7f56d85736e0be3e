// Picks the engine that a connection string names.
#include "nexolum/data/db/engine.h"
#include "nexolum/data/odbc/session.h"
#include "nexolum/data/sqlite/session.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::db {

// "Provider=SQLite" is the embedded engine. A connection string that names no provider (or the
// ODBC one, MSDASQL) goes to the ODBC driver manager, which finds the driver it names
// (Driver={...} or DSN=...). Any other provider is unknown.
std::shared_ptr<Session> open_session(const SessionSettings& settings) {
  const auto parts = parse_connection_string(settings.connection_string);
  const auto provider = parts.find("provider");
  if (provider == parts.end() || text::iequals(provider->second, "MSDASQL")) {
    return std::make_shared<odbc::Session>(settings);
  }
  if (text::iequals(provider->second, "SQLite")) return std::make_shared<sqlite::Session>(settings);
  raise_runtime(err::kProviderNotFound, "Nexolum.Connection");
}

}  // namespace nexolum::db
