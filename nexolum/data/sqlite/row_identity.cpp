// The row ids that an updatable query reads with its rows, so that Update and Delete on its
// record set reach exactly the row read even where its columns hold no key (two items of the
// same name, "select nome from item where oid = 200002"). Each table whose columns the result
// holds gets its row id appended to the select list, when the FROM clause names it exactly once
// and it has a row id; the record set hides those columns from Fields.
#include <sqlite3.h>

#include <algorithm>

#include "nexolum/data/sql_tables.h"
#include "nexolum/data/sqlite/session.h"
#include "nexolum/frame/text.h"

namespace nexolum::sqlite {
namespace {

// A name under which the table's row id can be read: one of its aliases that no column of the
// table takes for itself; null when every alias is a column's name.
const char* rowid_name(const db::TableInfo& t) {
  for (const char* alias : {"rowid", "_rowid_", "oid"}) {
    const auto& columns = t.columns->list();
    const bool taken = std::any_of(columns.begin(), columns.end(), [&](const db::ColumnInfo& c) {
      return text::iequals(c.name, alias) && !(t.rowid_alias >= 0 && &c == &columns[static_cast<size_t>(t.rowid_alias)]);
    });
    if (!taken) return alias;
  }
  return nullptr;
}

// The base tables of the result's columns, in the order they first appear.
std::vector<std::string> result_tables(sqlite3_stmt* stmt) {
  std::vector<std::string> tables;
  for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
    const char* t = sqlite3_column_table_name(stmt, i);
    if (!t) continue;
    const bool known = std::any_of(tables.begin(), tables.end(), [&](const std::string& x) { return text::iequals(x, t); });
    if (!known) tables.emplace_back(t);
  }
  return tables;
}

}  // namespace

std::string Session::with_row_identities(std::string_view engine_sql, sqlite3_stmt* plain) {
  const auto shape = sql::simple_select(engine_sql);
  if (!shape) return {};
  std::string appended;
  for (const std::string& table : result_tables(plain)) {
    const sql::TableReference* reference = nullptr;
    size_t named = 0;
    for (const auto& r : shape->tables) {
      if (!text::iequals(r.name, table)) continue;
      reference = &r;
      ++named;
    }
    if (named != 1) continue;  // not named, or named twice (which row would it be?)
    const auto info = schema_.table(db_.get(), table, false);
    const char* rowid = info->has_rowid ? rowid_name(*info) : nullptr;
    if (!rowid) continue;
    appended.append(", ").append(reference->reference).append(".").append(rowid);
  }
  if (appended.empty()) return {};
  std::string out(engine_sql.substr(0, shape->from_at));
  out.append(appended).append(" ").append(engine_sql.substr(shape->from_at));
  return out;
}

}  // namespace nexolum::sqlite
