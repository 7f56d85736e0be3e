// The server engines as the provider of connection strings that name none, and as "MSDASQL",
// the ODBC provider's own name: sessions through the ODBC driver manager, and the schema of a
// new database made on an empty server database.
#include "nexolum/data/db/engine.h"
#include "nexolum/data/odbc/errors.h"
#include "nexolum/data/odbc/session.h"
#include "nexolum/frame/convert.h"
#include "nexolum/frame/error.h"

namespace nexolum::odbc {
namespace {

constexpr int32_t kDatabaseNotEmpty = 58;

class Provider final : public db::Provider {
 public:
  std::shared_ptr<db::Session> open(const db::SessionSettings& settings) override {
    return std::make_shared<Session>(settings);
  }

  // `location` is the whole connection string: the server database must exist (created by its
  // administrator) and hold no table yet.
  void create_database(const std::string& location, std::string_view script) override {
    db::SessionSettings settings;
    settings.connection_string = location;
    settings.command_timeout = 0;
    Session session(settings);
    if (session.has_tables()) {
      throw ComError(kDatabaseNotEmpty, std::string(kSource),
                     "The database already has tables; the schema is created only on an empty database.");
    }
    if (session.engine() == Engine::PostgreSQL && !treats_texts_as_the_libraries(session)) {
      throw ComError(err::kInvalidCall, std::string(kSource),
                     "The database must have the encoding UTF8 with LC_CTYPE and LC_COLLATE C.UTF-8 (CREATE DATABASE "
                     "... TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'); the schema "
                     "is created only on such a database.");
    }
    session.run_script(std::string(script));
  }

 private:
  // Texts are UTF-8, upper() and lower() map accented letters, and texts sort by their
  // characters' numbers, as on the embedded engine.
  static bool treats_texts_as_the_libraries(Session& session) {
    const db::ResultSet rs = session.run(
        "SELECT current_setting('server_encoding') = 'UTF8' AND upper('ação') = 'AÇÃO' AND lower('AÇÃO') = 'ação' "
        "AND 'Z' < 'a' AND 'z' < 'á'",
        {}, 0, nullptr);
    return !rs.rows.empty() && !rs.rows[0].empty() && to_bool(rs.rows[0][0]);
  }
};

const auto kProvider = std::make_shared<Provider>();
const db::ProviderRegistration kDefault("", kProvider);
const db::ProviderRegistration kNamed("MSDASQL", kProvider);

}  // namespace
}  // namespace nexolum::odbc
