#include "nexolum/data/sqlite/row_writer.h"

#include <sqlite3.h>

#include "nexolum/data/sql_lexer.h"
#include "nexolum/data/sqlite/errors.h"
#include "nexolum/data/sqlite/session.h"
#include "nexolum/frame/error.h"

namespace nexolum::sqlite {
namespace {

// " WHERE rowid = ?" or " WHERE k1 IS ? AND ...": exactly the row located.
std::string where_clause(const db::TableInfo& t, const db::RowLocator& where, std::vector<Variant>& params) {
  if (where.rowid) {
    params.emplace_back(static_cast<double>(*where.rowid));
    return " WHERE rowid = ?";
  }
  if (where.match.empty()) raise_runtime(err::kNotUpdatable, kSource);
  std::string cond;
  for (const auto& [index, value] : where.match) {
    if (!cond.empty()) cond += " AND ";
    cond += quote_identifier((*t.columns)[index].name) + " IS ?";
    params.push_back(value);
  }
  return " WHERE " + cond;
}

}  // namespace

std::string quote_identifier(std::string_view name) { return sql::quoted(name, '"'); }

std::string insert_sql(const db::TableInfo& t, const std::vector<size_t>& columns) {
  std::string sql = "INSERT INTO " + quote_identifier(t.name);
  if (columns.empty()) return sql + " DEFAULT VALUES";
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
  return sql + " (" + names + ") VALUES (" + marks + ")";
}

std::string update_sql(const db::TableInfo& t, const std::vector<size_t>& columns, const db::RowLocator& where,
                       std::vector<Variant>& params) {
  std::string sql = "UPDATE " + quote_identifier(t.name) + " SET ";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) sql += ", ";
    sql += quote_identifier((*t.columns)[columns[i]].name) + " = ?";
  }
  return sql + where_clause(t, where, params);
}

std::string delete_sql(const db::TableInfo& t, const db::RowLocator& where, std::vector<Variant>& params) {
  return "DELETE FROM " + quote_identifier(t.name) + where_clause(t, where, params);
}

int64_t Session::insert(const db::TableInfo& t, const std::vector<size_t>& columns, const db::Row& values) {
  check_open();
  write(insert_sql(t, columns), values);
  return t.has_rowid ? sqlite3_last_insert_rowid(db_.get()) : 0;
}

int64_t Session::update(const db::TableInfo& t, const std::vector<size_t>& columns, const db::Row& values,
                        const db::RowLocator& where) {
  check_open();
  if (columns.empty()) return 1;
  std::vector<Variant> params(values);
  const std::string sql = update_sql(t, columns, where, params);
  return write(sql, params);
}

int64_t Session::remove(const db::TableInfo& t, const db::RowLocator& where) {
  check_open();
  std::vector<Variant> params;
  const std::string sql = delete_sql(t, where, params);
  return write(sql, params);
}

}  // namespace nexolum::sqlite
