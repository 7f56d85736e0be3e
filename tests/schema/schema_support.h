// Helpers of the schema tests: numbers and lists read with plain SQL, a connection and the
// atualoid call through the engine layer, and a search for references to an OID.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "nexolum/data/db/command.h"
#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/data/db/types.h"
#include "nexolum/frame/convert.h"
#include "nexolum/frame/text.h"
#include "tests/support/fixtures.h"

namespace nexolum::testing::schema_tests {

// What a new database holds: the last OID reserved, and the size of the ranges.
constexpr int64_t kCounterStart = 100000;
constexpr int64_t kDelta = 1000;

// The first column of the first row as a number (the statement must return one).
inline int64_t number(const TestDatabase& db, const std::string& sql) {
  return std::stoll(query_text(db, sql));
}

// The first column of every row, joined with "," in the order the statement gives ("" for none).
inline std::string list(const TestDatabase& db, const std::string& sql) {
  return query_text(db, "WITH t(v) AS (" + sql + ") SELECT COALESCE(group_concat(v, ','), '') FROM t");
}

// An open engine connection on the database.
inline std::shared_ptr<db::Connection> open_connection(const std::string& connection_string) {
  auto connection = std::make_shared<db::Connection>();
  connection->ConnectionString(connection_string);
  connection->Open();
  return connection;
}

// Runs atualoid on `connection` as the allocator does (command type 4, output parameter
// "@novooid", 32-bit integer, size 0) and returns the parameter's value.
inline int32_t call_atualoid(const std::shared_ptr<db::Connection>& connection) {
  auto command = std::make_shared<db::Command>();
  command->ActiveConnection(connection);
  command->CommandType(db::command_type::kStoredProc);
  command->CommandText("atualoid");
  auto parameter = command->CreateParameter("@novooid", 3, 2, 0);
  command->Parameters()->Append(parameter);
  command->Execute();
  return to_long(parameter->Value());
}

// "table.column" (lower case) of every integer column of every table whose rows hold `oid`,
// leaving out the columns in `ignored`.
inline std::vector<std::string> references_to(const TestDatabase& db, int64_t oid,
                                              const std::set<std::string>& ignored) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.path().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    throw std::runtime_error("cannot open " + db.path());
  }
  auto rows = [&](const std::string& sql, auto&& each) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(h));
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) each(stmt);
    sqlite3_finalize(stmt);
  };
  auto text_at = [](sqlite3_stmt* s, int i) {
    const auto* t = sqlite3_column_text(s, i);
    return std::string(t ? reinterpret_cast<const char*>(t) : "");
  };
  std::vector<std::string> found;
  std::vector<std::string> tables;
  rows("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
       [&](sqlite3_stmt* s) { tables.push_back(text_at(s, 0)); });
  for (const auto& table : tables) {
    std::vector<std::string> columns;
    rows("SELECT name, type FROM pragma_table_info('" + table + "')", [&](sqlite3_stmt* s) {
      const std::string type = text::ascii_lower(text_at(s, 1));
      if (type.find("int") != std::string::npos) columns.push_back(text_at(s, 0));
    });
    for (const auto& column : columns) {
      const std::string key = text::ascii_lower(table + "." + column);
      if (ignored.count(key)) continue;
      rows("SELECT 1 FROM \"" + table + "\" WHERE \"" + column + "\" = " + std::to_string(oid) + " LIMIT 1",
           [&](sqlite3_stmt*) { found.push_back(key); });
    }
  }
  sqlite3_close(h);
  return found;
}

}  // namespace nexolum::testing::schema_tests
