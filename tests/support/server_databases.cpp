#include "server_databases.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "fixtures.h"
#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/engine.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/store/schema.h"

namespace nexolum::testing::server_databases {
namespace {

constexpr const char* kCollation = " ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'";
// The advisory lock under which a process makes the template.
constexpr int64_t kTemplateLock = 72170011;

std::atomic<int> g_counter{0};

// The database that NEXOLUM_TEST_ODBC names, where the databases are created and dropped from.
std::string database_of_server() {
  const auto parts = db::parse_connection_string(*server_connection_string());
  const auto it = parts.find("database");
  return it == parts.end() ? std::string("postgres") : it->second;
}

// A connection to the server database `name` that is not pooled: a template must have no
// session left on it when it is copied or renamed.
std::shared_ptr<db::Connection> admin(const std::string& name) {
  auto c = std::make_shared<db::Connection>();
  c->ConnectionString(with_database(*server_connection_string(), name) + ";Pooling=false");
  c->CommandTimeout(120);
  c->Open();
  return c;
}

bool exists(const std::shared_ptr<db::Connection>& c, const std::string& name) {
  auto rs = c->Execute("SELECT 1 FROM pg_database WHERE datname = '" + name + "'");
  return rs && !rs->IsEOF();
}

// The template's name: a digest of the schema script (FNV-1a), so that each script has its own.
std::string template_name() {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : schema::postgresql_script()) hash = (hash ^ c) * 1099511628211ull;
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("nx_template_") + digits;
}

// Makes the template unless it is there: a database built under another name and renamed when
// whole, so a copy never starts from half a schema.
const std::string& schema_template() {
  static const std::string name = [] {
    const std::string ready = template_name();
    const std::string building = ready + "_new";
    auto c = admin(database_of_server());
    c->Execute("SELECT pg_advisory_lock(" + std::to_string(kTemplateLock) + ")");
    if (!exists(c, ready)) {
      c->Execute("DROP DATABASE IF EXISTS " + building + " WITH (FORCE)");
      c->Execute("CREATE DATABASE " + building + " TEMPLATE template0" + kCollation);
      schema::create_database(with_database(*server_connection_string(), building));
      c->Execute("ALTER DATABASE " + building + " RENAME TO " + ready);
    }
    c->Execute("SELECT pg_advisory_unlock(" + std::to_string(kTemplateLock) + ")");
    c->Close();
    return ready;
  }();
  return name;
}

}  // namespace

std::string create(bool with_schema) {
  const std::string name = "nx_test_" + std::to_string(::getpid()) + "_" + std::to_string(g_counter++);
  const std::string source = with_schema ? schema_template() : std::string("template0");
  auto c = admin(database_of_server());
  c->Execute("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
  c->Execute("CREATE DATABASE " + name + " TEMPLATE " + source + kCollation);
  c->Close();
  return name;
}

std::string connection_string(const std::string& name) { return with_database(*server_connection_string(), name); }

void drop(const std::string& name) noexcept {
  try {
    auto c = admin(database_of_server());
    c->Execute("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    c->Close();
  } catch (...) {
  }
}

}  // namespace nexolum::testing::server_databases
