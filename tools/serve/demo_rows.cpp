/*
 * Small record set helpers that each open a set, use it and close it again, so no caller has to
 * handle one.
 */
#include "demo_rows.h"

#include "nexolum/data/db/types.h"

namespace quorvane::serve::demo {

void add_row(nexolum::Conn& conn, const std::string& table, std::initializer_list<Column> columns) {
  auto rs = conn.OpenTable(table);
  rs->AddNew();
  // Fields are set between AddNew and Update, which stores them together as one row.
  for (const Column& c : columns) rs->SetField(c.name, c.value);
  rs->Update();
  rs->Close();
}

int32_t first_id(nexolum::Conn& conn, std::string sql, const std::vector<nexolum::Variant>& params) {
  auto rs = conn.RunSQLBound(sql, params);
  const int32_t id = nexolum::to_long(rs->Field("id"));
  rs->Close();
  return id;
}

void set_columns(nexolum::Conn& conn, const std::string& table, const std::string& key, int32_t oid,
                 std::initializer_list<Column> columns) {
  std::string sql = "SELECT * FROM " + table + " WHERE " + key + " = " + std::to_string(oid);
  // The set must be updatable, hence the explicit cursor and lock types. Table and key names enter
  // the SQL as plain text and cannot be bound parameters.
  auto rs = conn.RunSQL(sql, nexolum::db::cursor::kDynamic, nexolum::db::lock::kOptimistic);
  for (const Column& c : columns) rs->SetField(c.name, c.value);
  rs->Update();
  rs->Close();
}

}  // namespace quorvane::serve::demo
