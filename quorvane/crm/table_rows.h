// Rows written through table record sets, the way the CRM's registrations write companion rows:
// the table opened for update on the thread's Conn (dynamic cursor, optimistic locking), one row
// added, its columns written in the order given (each converted to its column's type by the
// record set), saved, and the record set closed.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "nexolum/data/conn.h"
#include "quorvane/frame/working_set.h"

namespace quorvane {

using ColumnValues = std::initializer_list<std::pair<std::string_view, nexolum::Variant>>;

// Adds one row to `table` through a table record set held in `rs`, which is left holding the
// closed record set. Raises what opening, writing or saving raises (the database's refusal of
// the row included); `rs` then holds the record set as it was, for the caller's WorkingSet to
// release. Needs the thread's connection open.
void add_row(nexolum::Conn& conn, WorkingSet& rs, const std::string& table, ColumnValues columns);

// The thread's connection, for statements run on it directly (no record set). Raises 91 when
// the Conn holds none (the page never opened it, or set Conex to nothing), as calling a member
// of nothing does.
nexolum::db::Connection& conex(nexolum::Conn& conn);

}  // namespace quorvane
