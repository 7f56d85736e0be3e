/*
 * Inserts single rows through record sets and fetches the connection underlying a Conn.
 */
#include "quorvane/crm/table_rows.h"

namespace quorvane {

void add_row(nexolum::Conn& conn, WorkingSet& rs, const std::string& table, ColumnValues columns) {
  // The assignment first closes whatever rs held, so a caller can reuse one WorkingSet.
  rs = conn.OpenTable(table, nexolum::db::cursor::kDynamic, nexolum::db::lock::kOptimistic);
  rs->AddNew();
  for (const auto& [column, value] : columns) rs->SetField(column, value);
  rs->Update();
  rs.close();
}

nexolum::db::Connection& conex(nexolum::Conn& conn) { return nexolum::conex_of(conn, "Quorvane"); }

}  // namespace quorvane
