// What the engine tells of result columns and tables: names, declared kinds, base tables and
// keys, kept per session.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "nexolum/data/db/engine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nexolum::sqlite {

// The result columns of a prepared statement: name, kind of the declared type, base table and
// column; the last `identities` of them are row identities. Null for a statement without result
// columns.
db::ColumnsRef describe_columns(sqlite3_stmt* stmt, size_t identities);

// Table descriptions of one connection, read on first use.
class SchemaInfo {
 public:
  // The table's columns, key and row id; `refresh` reads them again. Raises the engine's error
  // for a table that does not exist.
  std::shared_ptr<const db::TableInfo> table(sqlite3* db, std::string_view name, bool refresh);
  // Forgets every description (the schema changed).
  void clear() { tables_.clear(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<const db::TableInfo>> tables_;  // by lower-case name
};

}  // namespace nexolum::sqlite
