// Helpers of the tests of contacts, addresses, communications, usage sessions and account
// lookups, on top of the object-store fixtures.
#pragma once

#include <string>

#include "../store/store_fixture.h"

namespace nexolum::testing {

// The columns of the first row of `table` that `where` selects, each as the engine quotes it
// ('text', NULL, numbers as digits), separated by '|'; "" when there is no such row.
inline std::string row(const TestDatabase& db, const std::string& table, const std::string& columns,
                       const std::string& where) {
  return quoted_row(db, "SELECT " + columns + " FROM " + table + " WHERE " + where, "|");
}

inline std::string oid_is(int32_t oid) { return "OID = " + std::to_string(oid); }

// A column of `row` that is 1 where `condition` holds and 0 where it does not, on every engine.
inline std::string holds(const std::string& condition) { return "CASE WHEN " + condition + " THEN 1 ELSE 0 END"; }
inline std::string is_null(const std::string& column) { return holds(column + " IS NULL"); }
inline std::string is_not_null(const std::string& column) { return holds(column + " IS NOT NULL"); }

// An item row of class `cid` with OID `oid` below `scope`, written directly.
inline void add_item(const TestDatabase& db, int32_t oid, int32_t cid, const std::string& name, int32_t scope = 7) {
  exec_sql(db, "INSERT INTO item (OID, CID, RESCOPO, NOME, CODIGO, OBSERVACAO, CRIADOPOR, CRIADOEM, ATUALIZADOPOR,"
               " ATUALIZADOEM, EXCLUIDO) VALUES (" + std::to_string(oid) + ", " + std::to_string(cid) + ", " +
                   std::to_string(scope) + ", '" + name + "', '', '', 1, '2020-01-01 00:00:00', 1,"
                   " '2020-01-01 00:00:00', 0)");
}

// A job role of contacts: its item and its cargo row.
inline void add_role(const TestDatabase& db, int32_t oid) {
  add_item(db, oid, 3, "Cargo " + std::to_string(oid));
  exec_sql(db, "INSERT INTO cargo (OID) VALUES (" + std::to_string(oid) + ")");
}

// Makes the allocator yield 0 (no range can be reserved).
inline void no_more_oids(const TestDatabase& db) {
  replace_atualoid(db, "SELECT 0 AS novooid");
}

}  // namespace nexolum::testing
