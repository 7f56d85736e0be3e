#include "quorvane/crm/deal_rows.h"

#include "nexolum/frame/convert.h"

namespace quorvane::deal {
namespace {

nexolum::db::RecordsetRef for_update(nexolum::Conn& conn, std::string query) {
  return conn.RunSQL(query, nexolum::db::cursor::kDynamic, nexolum::db::lock::kOptimistic);
}

}  // namespace

int32_t oid_of(const nexolum::Variant& oid) { return nexolum::to_long(oid); }

nexolum::db::RecordsetRef row_for_update(nexolum::Conn& conn, int32_t oid) {
  return for_update(conn, "SELECT * FROM crm_pos_negocio WHERE oid = " + std::to_string(oid));
}

// The key is selected with the notes: a record set that does not hold the key finds the row to
// change by the values it read, which other items may share.
nexolum::db::RecordsetRef notes_for_update(nexolum::Conn& conn, int32_t oid) {
  return for_update(conn, "SELECT oid, observacao FROM item WHERE oid = " + std::to_string(oid));
}

}  // namespace quorvane::deal
