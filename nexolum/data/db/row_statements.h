// The statements that write one row of a table for a record set, as every engine writes them:
// names in double quotes exactly as the table spells them, values as "?" parameters in order.
// How the row to change is found is the engine's: it appends its condition.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nexolum/data/db/engine.h"

namespace nexolum::db {

// A table or column name quoted ("a""b" for a"b).
std::string quote_name(std::string_view name);

// INSERT INTO "t" ("c1", ...) VALUES (?, ...), or INSERT INTO "t" DEFAULT VALUES without columns.
std::string insert_sql(const TableInfo& table, const std::vector<size_t>& columns);
// UPDATE "t" SET "c1" = ?, ... followed by `where`.
std::string update_sql(const TableInfo& table, const std::vector<size_t>& columns, std::string_view where);
// DELETE FROM "t" followed by `where`.
std::string delete_sql(const TableInfo& table, std::string_view where);

}  // namespace nexolum::db
