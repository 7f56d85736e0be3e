// Helpers of the tests of contacts, addresses, communications, usage sessions and account
// lookups, on top of the object-store fixtures.
#pragma once

#include <sstream>
#include <string>

#include "../store/store_fixture.h"

namespace nexolum::testing {

// The columns of the first row of `table` that `where` selects, each as the engine quotes it
// ('text', NULL, numbers as digits), separated by '|'; "" when there is no such row.
inline std::string row(const TestDatabase& db, const std::string& table, const std::string& columns,
                       const std::string& where) {
  std::string select;
  std::stringstream list(columns);
  for (std::string column; std::getline(list, column, ',');) {
    select += (select.empty() ? "" : " || '|' || ") + std::string("quote(") + column + ")";
  }
  return query_text(db, "SELECT " + select + " FROM " + table + " WHERE " + where);
}

inline std::string oid_is(int32_t oid) { return "OID = " + std::to_string(oid); }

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

// Makes every insert into `table` fail with the engine's refusal.
inline void refuse_inserts(const TestDatabase& db, const std::string& table) {
  exec_sql(db, "CREATE TRIGGER recusa_" + table + " BEFORE INSERT ON " + table +
                   " BEGIN SELECT RAISE(ABORT, 'recusado'); END");
}

// Makes the allocator yield 0 (no range can be reserved).
inline void no_more_oids(const TestDatabase& db) {
  exec_sql(db, "UPDATE procedimento SET corpo = 'SELECT 0 AS novooid' WHERE nome = 'atualoid'");
}

}  // namespace nexolum::testing
