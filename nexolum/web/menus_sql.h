// What the menu's statements share: reading the rows of a query into the caller's hands with the
// record set closed on every path, and numbers written into statement texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "nexolum/data/conn.h"
#include "nexolum/store/working_recordset.h"

namespace nexolum::menu {

// Runs `sql` through Conn.RunSQL with its default options and hands the open record set to
// `read`, which moves through its rows; the record set is closed afterwards, or when anything
// raises.
template <class Read>
void read_rows(Conn& conn, std::string sql, Read&& read) {
  db::RecordsetRef slot;
  WorkingRecordset rs(slot);
  rs = conn.RunSQL(sql);
  read(*rs.get());
  rs.close();
}

// As read_rows, calling `row(recordset)` for each row.
template <class Row>
void each_row(Conn& conn, std::string sql, Row&& row) {
  read_rows(conn, std::move(sql), [&](db::Recordset& rs) {
    for (; !rs.IsEOF(); rs.MoveNext()) row(rs);
  });
}

// As each_row for the first row only; false when the query returned none.
template <class Row>
bool first_row(Conn& conn, std::string sql, Row&& row) {
  bool found = false;
  read_rows(conn, std::move(sql), [&](db::Recordset& rs) {
    found = !rs.IsEOF();
    if (found) row(rs);
  });
  return found;
}

// Numbers as statements take them: decimal, a minus sign when negative.
inline std::string decimal(int64_t n) { return std::to_string(n); }

// The longest list of numbers that one "in (...)" holds (the limit of the strictest engine).
constexpr size_t kMaxInList = 1000;

// `numbers` in pieces of at most kMaxInList, each as "n1, n2, ..." for an "in (...)".
std::vector<std::string> in_lists(const std::vector<int32_t>& numbers);

}  // namespace nexolum::menu
