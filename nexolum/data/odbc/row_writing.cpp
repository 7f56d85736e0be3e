// Table reads and single-row writes. A row is found by its row id (the single whole-number key)
// when the record set knows it, else by the values it read: a NULL one with IS NULL, the others
// with "="; on PostgreSQL one such row at most (a table without a key may hold two equal rows),
// through its physical row address.
#include <sql.h>

#include <algorithm>

#include "nexolum/data/odbc/errors.h"
#include "nexolum/data/odbc/session.h"
#include "nexolum/frame/convert.h"

namespace nexolum::odbc {
namespace {

// The match covers exactly the table's key: it finds one row at most.
bool matches_key(const db::TableInfo& t, const db::RowLocator& where) {
  if (t.key.empty() || where.match.size() != t.key.size()) return false;
  for (const auto& [index, value] : where.match) {
    if (std::find(t.key.begin(), t.key.end(), index) == t.key.end()) return false;
  }
  return true;
}

}  // namespace

std::string Session::where_clause(const db::TableInfo& t, const db::RowLocator& where,
                                  std::vector<Variant>& params) const {
  if (where.rowid && t.has_rowid) {
    params.emplace_back(static_cast<double>(*where.rowid));
    return " WHERE " + quote_identifier((*t.columns)[static_cast<size_t>(t.rowid_alias)].name) + " = ?";
  }
  std::string cond;
  for (const auto& [index, value] : where.match) {
    if (!cond.empty()) cond += " AND ";
    cond += quote_identifier((*t.columns)[index].name);
    if (value.is_null() || value.is_empty()) {
      cond += " IS NULL";
    } else {
      cond += " = ?";
      params.push_back(value);
    }
  }
  if (cond.empty()) cond = "1 = 1";
  if (engine_ == Engine::PostgreSQL && !matches_key(t, where)) {
    return " WHERE ctid = (SELECT ctid FROM " + name_reference(t.name) + " WHERE " + cond + " LIMIT 1)";
  }
  return " WHERE " + cond;
}

db::ResultSet Session::read_table(const db::TableInfo& t) {
  check_open();
  db::ResultSet result = execute("SELECT * FROM " + name_reference(t.name), {}, 0, nullptr);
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
  std::string sql = "INSERT INTO " + name_reference(t.name);
  if (columns.empty()) {
    sql += " DEFAULT VALUES";
  } else {
    std::string names;
    std::string marks;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i) {
        names += ", ";
        marks += ", ";
      }
      names += quote_identifier((*t.columns)[columns[i]].name);
      marks += "?";
    }
    sql += " (" + names + ") VALUES (" + marks + ")";
  }
  if (!t.has_rowid) {
    execute(sql, values, 0, nullptr);
    return 0;
  }
  const auto key = static_cast<size_t>(t.rowid_alias);
  if (engine_ == Engine::PostgreSQL) {
    // The key as stored, also when the database assigned it.
    const db::ResultSet stored = execute(sql + " RETURNING " + quote_identifier((*t.columns)[key].name), values, 0, nullptr);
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
  std::string sql = "UPDATE " + name_reference(t.name) + " SET ";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) sql += ", ";
    sql += quote_identifier((*t.columns)[columns[i]].name) + " = ?";
  }
  std::vector<Variant> params(values);
  sql += where_clause(t, where, params);
  int64_t changed = 0;
  execute(sql, params, 0, &changed);
  return changed;
}

int64_t Session::remove(const db::TableInfo& t, const db::RowLocator& where) {
  check_open();
  std::vector<Variant> params;
  const std::string sql = "DELETE FROM " + name_reference(t.name) + where_clause(t, where, params);
  int64_t changed = 0;
  execute(sql, params, 0, &changed);
  return changed;
}

}  // namespace nexolum::odbc
