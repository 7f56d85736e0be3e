// The statements that write one row of a table for a record set: INSERT, UPDATE and DELETE,
// the row found by its row id or its whole primary key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nexolum/data/db/engine.h"

namespace nexolum::sqlite {

// A name quoted for the engine ("a""b" for a"b).
std::string quote_identifier(std::string_view name);

// INSERT INTO t (c1, ...) VALUES (?, ...), or DEFAULT VALUES without columns.
std::string insert_sql(const db::TableInfo& table, const std::vector<size_t>& columns);
// UPDATE t SET c1 = ?, ... WHERE <the row>; `params` receives the values of the WHERE after
// those of the columns.
std::string update_sql(const db::TableInfo& table, const std::vector<size_t>& columns, const db::RowLocator& where,
                       std::vector<Variant>& params);
// DELETE FROM t WHERE <the row>; `params` receives the values of the WHERE.
std::string delete_sql(const db::TableInfo& table, const db::RowLocator& where, std::vector<Variant>& params);

}  // namespace nexolum::sqlite
