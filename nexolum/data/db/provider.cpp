// Picks the engine that a connection string names.
#include "nexolum/data/db/engine.h"
#include "nexolum/data/sqlite/session.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::db {

std::shared_ptr<Session> open_session(const SessionSettings& settings) {
  const auto parts = parse_connection_string(settings.connection_string);
  const auto provider = parts.find("provider");
  if (provider == parts.end() || text::iequals(provider->second, "SQLite")) {
    return std::make_shared<sqlite::Session>(settings);
  }
  raise_runtime(err::kProviderNotFound, "Nexolum.Connection");
}

}  // namespace nexolum::db
