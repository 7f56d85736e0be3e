// The identity columns that an updatable query reads with its rows, so that Update and Delete on
// its record set reach exactly the row read even where its columns hold no key (two items of the
// same name, "select nome from item where oid = 200002"). Each table that the FROM clause names
// exactly once gets its key columns appended to the select list (all its columns when it has no
// key: its rows are found by their values); the record set hides them from Fields. A view, or a
// table named twice, gets none: its rows cannot be told apart, and Update refuses them (3251)
// unless the record set holds the whole key.
#include "nexolum/data/db/row_statements.h"
#include "nexolum/data/odbc/session.h"
#include "nexolum/data/sql_tables.h"
#include "nexolum/frame/text.h"

namespace nexolum::odbc {

Session::ForUpdate& Session::for_update(const std::string& engine_sql) {
  if (auto it = for_update_.find(engine_sql); it != for_update_.end()) return it->second;
  ForUpdate entry;
  std::string appended;
  entry.identities = identity_columns(engine_sql, appended);
  if (entry.identities.empty()) {
    entry.text = engine_sql;
  } else {
    const size_t from = sql::simple_select(engine_sql)->from_at;
    entry.text = engine_sql.substr(0, from) + appended + " " + engine_sql.substr(from);
  }
  if (for_update_.size() >= 256) for_update_.clear();
  return for_update_.emplace(engine_sql, std::move(entry)).first->second;
}

std::vector<db::ColumnInfo> Session::identity_columns(const std::string& engine_sql, std::string& appended) {
  std::vector<db::ColumnInfo> identities;
  const auto shape = sql::simple_select(engine_sql);
  if (!shape) return identities;
  for (const sql::TableReference& reference : shape->tables) {
    size_t named = 0;
    for (const auto& r : shape->tables) named += text::iequals(r.name, reference.name) ? 1 : 0;
    if (named != 1) continue;  // named twice: which row would it be?
    const auto info = table(reference.name, false);
    std::vector<size_t> telling = info->key;
    if (telling.empty() && info->found_by_values) {
      for (size_t k = 0; k < info->columns->size(); ++k) telling.push_back(k);
    }
    for (size_t k : telling) {
      db::ColumnInfo column = (*info->columns)[k];
      column.identity = true;
      appended.append(", ").append(reference.reference).append(".").append(db::quote_name(column.name));
      identities.push_back(std::move(column));
    }
  }
  return identities;
}

}  // namespace nexolum::odbc
