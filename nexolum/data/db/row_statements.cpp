/*
 * Builds the text that inserts, updates or deletes one row. Column lists hold indexes into the
 * table's columns, and their order is the order in which the values must be bound; parameters of
 * the appended condition come after them.
 */
#include "nexolum/data/db/row_statements.h"

#include "nexolum/data/sql_lexer.h"

namespace nexolum::db {

std::string quote_name(std::string_view name) { return sql::quoted(name, '"'); }

std::string insert_sql(const TableInfo& t, const std::vector<size_t>& columns) {
  std::string sql = "INSERT INTO " + quote_name(t.name);
  if (columns.empty()) return sql + " DEFAULT VALUES";
  std::string names;
  std::string marks;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) {
      names += ", ";
      marks += ", ";
    }
    names += quote_name((*t.columns)[columns[i]].name);
    marks += "?";
  }
  return sql + " (" + names + ") VALUES (" + marks + ")";
}

std::string update_sql(const TableInfo& t, const std::vector<size_t>& columns, std::string_view where) {
  std::string sql = "UPDATE " + quote_name(t.name) + " SET ";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) sql += ", ";
    sql += quote_name((*t.columns)[columns[i]].name) + " = ?";
  }
  // The condition is appended as it stands, so it brings its own leading space and WHERE. Without
  // one, the statement would change every row.
  return sql.append(where);
}

std::string delete_sql(const TableInfo& t, std::string_view where) {
  return ("DELETE FROM " + quote_name(t.name)).append(where);
}

}  // namespace nexolum::db
