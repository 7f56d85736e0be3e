// Table reads and single-row writes of record sets. A row is found by its key (the row id being
// the single whole-number key) or, in a table without a key, by all the values read: a NULL one
// with IS NULL, the others with "="; on PostgreSQL one such row at most (two rows may be equal),
// through its physical row address, taken and used within the one statement.
#include <sql.h>

#include <algorithm>

#include "nexolum/data/db/row_statements.h"
#include "nexolum/data/odbc/errors.h"
#include "nexolum/data/odbc/session.h"
#include "nexolum/frame/convert.h"

namespace nexolum::odbc {
namespace {

// The match covers exactly the table's key: it finds one row at most.
bool matches_key(const db::TableInfo& t, const db::RowLocator& where) {
  if (t.key.empty() || where.match.size() != t.key.size()) return false;
  return std::all_of(where.match.begin(), where.match.end(), [&](const auto& m) {
    return std::find(t.key.begin(), t.key.end(), m.first) != t.key.end();
  });
}

}  // namespace

std::string Session::where_clause(const db::TableInfo& t, const db::RowLocator& where,
                                  std::vector<Variant>& params) const {
  if (where.rowid && t.has_rowid) {
    params.emplace_back(static_cast<double>(*where.rowid));
    return " WHERE " + db::quote_name((*t.columns)[static_cast<size_t>(t.rowid_alias)].name) + " = ?";
  }
  if (where.match.empty()) raise_runtime(err::kNotUpdatable, kSource);
  std::string cond;
  for (const auto& [index, value] : where.match) {
    if (!cond.empty()) cond += " AND ";
    cond += db::quote_name((*t.columns)[index].name);
    if (value.is_null() || value.is_empty()) {
      cond += " IS NULL";
    } else {
      cond += " = ?";
      params.push_back(value);
    }
  }
  if (engine_ == Engine::PostgreSQL && !matches_key(t, where)) {
    return " WHERE ctid = (SELECT ctid FROM " + db::quote_name(t.name) + " WHERE " + cond + " LIMIT 1)";
  }
  return " WHERE " + cond;
}

db::ResultSet Session::read_table(const db::TableInfo& t) {
  check_open();
  db::ResultSet result = execute("SELECT * FROM " + db::quote_name(t.name), {}, 0, nullptr);
  result.columns = t.columns;
  if (t.has_rowid) {
    const auto key = static_cast<size_t>(t.rowid_alias);
    result.rowids.reserve(result.rows.size());
    for (const auto& row : result.rows) result.rowids.push_back(row[key].is_null() ? 0 : to_long(row[key]));
  }
  return result;
}

int64_t Session::insert(const db::TableInfo& t, const std::vector<size_t>& columns, const db::Row& values) {
  check_open();
  const std::string sql = db::insert_sql(t, columns);
  if (!t.has_rowid) {
    execute(sql, values, 0, nullptr);
    return 0;
  }
  const auto key = static_cast<size_t>(t.rowid_alias);
  if (engine_ == Engine::PostgreSQL) {
    // The key as stored, also when the database assigned it.
    const db::ResultSet stored =
        execute(sql + " RETURNING " + db::quote_name((*t.columns)[key].name), values, 0, nullptr);
    if (stored.rows.empty() || stored.rows[0][0].is_null()) return 0;
    return to_long(stored.rows[0][0]);
  }
  execute(sql, values, 0, nullptr);
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] == key && !values[i].is_null()) return to_long(values[i]);
  }
  return 0;
}

int64_t Session::update(const db::TableInfo& t, const std::vector<size_t>& columns, const db::Row& values,
                        const db::RowLocator& where) {
  check_open();
  if (columns.empty()) return 1;
  std::vector<Variant> params(values);
  const std::string condition = where_clause(t, where, params);
  int64_t changed = 0;
  execute(db::update_sql(t, columns, condition), params, 0, &changed);
  return changed;
}

int64_t Session::remove(const db::TableInfo& t, const db::RowLocator& where) {
  check_open();
  std::vector<Variant> params;
  const std::string condition = where_clause(t, where, params);
  int64_t changed = 0;
  execute(db::delete_sql(t, condition), params, 0, &changed);
  return changed;
}

}  // namespace nexolum::odbc
