// Single-row writes of record sets: the row found by its row id or its whole primary key.
#include <sqlite3.h>

#include "nexolum/data/db/row_statements.h"
#include "nexolum/data/sqlite/errors.h"
#include "nexolum/data/sqlite/session.h"
#include "nexolum/frame/error.h"

namespace nexolum::sqlite {
namespace {

// " WHERE rowid = ?" or " WHERE k1 IS ? AND ...": exactly the row located.
std::string where_clause(const db::TableInfo& t, const db::RowLocator& where, std::vector<Variant>& params) {
  // A row id takes precedence over key values when the locator holds both.
  if (where.rowid) {
    params.emplace_back(static_cast<double>(*where.rowid));
    return " WHERE rowid = ?";
  }
  // With neither a row id nor key values there is no condition that finds one row, so nothing is
  // written.
  if (where.match.empty()) raise_runtime(err::kNotUpdatable, kSource);
  std::string cond;
  for (const auto& [index, value] : where.match) {
    if (!cond.empty()) cond += " AND ";
    // IS also matches a null key value, where = would give null and find no row.
    cond += db::quote_name((*t.columns)[index].name) + " IS ?";
    params.push_back(value);
  }
  return " WHERE " + cond;
}

}  // namespace

// An insert into a table WITHOUT ROWID does not set the engine's last row id, so 0 is returned
// rather than the id of some earlier insert.
int64_t Session::insert(const db::TableInfo& t, const std::vector<size_t>& columns, const db::Row& values) {
  check_open();
  write(db::insert_sql(t, columns), values);
  return t.has_rowid ? sqlite3_last_insert_rowid(db_.get()) : 0;
}

int64_t Session::update(const db::TableInfo& t, const std::vector<size_t>& columns, const db::Row& values,
                        const db::RowLocator& where) {
  check_open();
  // An UPDATE needs something to set, so no statement runs and the row counts as written.
  if (columns.empty()) return 1;
  std::vector<Variant> params(values);
  // The condition stands last in the statement, so its values go behind those of the columns: two
  // columns and one key bind v1, v2, k.
  const std::string condition = where_clause(t, where, params);
  return write(db::update_sql(t, columns, condition), params);
}

int64_t Session::remove(const db::TableInfo& t, const db::RowLocator& where) {
  check_open();
  std::vector<Variant> params;
  const std::string condition = where_clause(t, where, params);
  return write(db::delete_sql(t, condition), params);
}

}  // namespace nexolum::sqlite
