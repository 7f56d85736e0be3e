// What the demonstration data writes where no operation of the components writes it: rows of a
// table through the thread's table record sets, and the OIDs it reads back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "nexolum/data/conn.h"
#include "nexolum/frame/variant.h"

namespace quorvane::serve::demo {

struct Column {
  const char* name;
  nexolum::Variant value;
};

// One new row of `table`, through the thread's table record set.
void add_row(nexolum::Conn& conn, const std::string& table, std::initializer_list<Column> columns);

// The column "id" of the first row of `sql`, whose `?` take `params`.
int32_t first_id(nexolum::Conn& conn, std::string sql, const std::vector<nexolum::Variant>& params);

// Sets the columns of the one row of `table` whose `key` column is `oid`, through an updatable
// record set of that row.
void set_columns(nexolum::Conn& conn, const std::string& table, const std::string& key, int32_t oid,
                 std::initializer_list<Column> columns);

}  // namespace quorvane::serve::demo
