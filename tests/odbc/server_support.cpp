#include "tests/odbc/server_support.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/convert.h"
#include "nexolum/store/schema.h"

namespace nexolum::testing::odbc_tests {
namespace {

std::atomic<int> g_counter{0};

std::string admin(const std::string& sql) {
  db::Connection c;
  c.ConnectionString(*server_connection_string());
  c.Open();
  c.Execute(sql);
  c.Close();
  return {};
}

std::string text_of(const Variant& v) { return v.is_null() ? "NULL" : to_text(v); }

}  // namespace

std::optional<std::string> server_connection_string() {
  const char* value = std::getenv("NEXOLUM_TEST_ODBC");
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

std::string with_database(const std::string& connection_string, const std::string& database) {
  std::string out;
  size_t pos = 0;
  while (pos < connection_string.size()) {
    size_t end = connection_string.find(';', pos);
    if (end == std::string::npos) end = connection_string.size();
    const std::string part = connection_string.substr(pos, end - pos);
    if (!part.empty() && !db::parse_connection_string(part).count("database")) out += part + ";";
    pos = end + 1;
  }
  return out + "Database=" + database;
}

ServerDatabase::ServerDatabase(bool with_schema)
    : name_("nx_test_" + std::to_string(::getpid()) + "_" + std::to_string(g_counter++)),
      connection_string_(with_database(*server_connection_string(), name_)) {
  admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  admin("CREATE DATABASE " + name_ +
        " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'");
  if (with_schema) exec(std::string(schema::postgresql_script()));
}

ServerDatabase::~ServerDatabase() {
  try {
    admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (...) {
  }
}

std::shared_ptr<db::Connection> ServerDatabase::connect() const {
  auto c = std::make_shared<db::Connection>();
  c->ConnectionString(connection_string_);
  c->Open();
  return c;
}

void ServerDatabase::exec(const std::string& sql) const {
  auto c = connect();
  c->Execute(sql);
  c->Close();
}

std::string ServerDatabase::query_text(const std::string& sql) const {
  auto c = connect();
  auto rs = c->Execute(sql);
  std::string out;
  if (rs && !rs->IsEOF()) out = text_of(rs->value_at(0));
  c->Close();
  return out;
}

std::string ServerDatabase::list(const std::string& sql) const {
  auto c = connect();
  auto rs = c->Execute(sql);
  std::string out;
  for (; rs && !rs->IsEOF(); rs->MoveNext()) {
    if (!out.empty()) out += ",";
    out += text_of(rs->value_at(0));
  }
  c->Close();
  return out;
}

}  // namespace nexolum::testing::odbc_tests
