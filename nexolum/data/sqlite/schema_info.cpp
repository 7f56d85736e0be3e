#include "nexolum/data/sqlite/schema_info.h"

#include <sqlite3.h>

#include <algorithm>

#include "nexolum/data/db/row_statements.h"
#include "nexolum/data/sqlite/handles.h"
#include "nexolum/data/sqlite/values.h"
#include "nexolum/frame/text.h"

namespace nexolum::sqlite {
namespace {

std::string column_text(sqlite3_stmt* stmt, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return t ? t : "";
}

// A column computed by an expression has no declared type, base table or origin; the engine gives
// null for these and they become empty strings.
std::vector<db::ColumnInfo> column_list(sqlite3_stmt* stmt) {
  const int n = sqlite3_column_count(stmt);
  std::vector<db::ColumnInfo> cols(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto& c = cols[static_cast<size_t>(i)];
    const char* name = sqlite3_column_name(stmt, i);
    const char* decl = sqlite3_column_decltype(stmt, i);
    const char* table = sqlite3_column_table_name(stmt, i);
    const char* origin = sqlite3_column_origin_name(stmt, i);
    c.name = name ? name : "";
    c.kind = db::kind_of_declared_type(decl ? decl : "");
    c.table = table ? table : "";
    c.origin = origin ? origin : "";
  }
  return cols;
}

// Views have no row id; tables have one unless declared WITHOUT ROWID.
bool has_rowid(sqlite3* db, std::string_view name) {
  StatementHandle kind = prepare(db, "SELECT type, sql FROM sqlite_schema WHERE name = ? COLLATE NOCASE");
  bind_value(kind.get(), 1, Variant(name));
  // A name without an entry, such as that of the schema table itself, is taken to have a row id.
  if (sqlite3_step(kind.get()) != SQLITE_ROW) return true;
  if (column_text(kind.get(), 0) != "table") return false;
  const std::string sql = text::ascii_lower(column_text(kind.get(), 1));
  return sql.find("without rowid") == std::string::npos;
}

}  // namespace

db::ColumnsRef describe_columns(sqlite3_stmt* stmt, size_t identities) {
  if (sqlite3_column_count(stmt) == 0) return nullptr;
  std::vector<db::ColumnInfo> list = column_list(stmt);
  // The identities stand at the end of the list: with 5 columns and 2 identities, indexes 3 and 4
  // are marked. The min keeps the start from going below zero.
  for (size_t i = list.size() - std::min(identities, list.size()); i < list.size(); ++i) {
    list[i].identity = true;
    list[i].kind = db::FieldKind::Any;
  }
  return std::make_shared<const db::Columns>(std::move(list));
}

std::shared_ptr<const db::TableInfo> SchemaInfo::table(sqlite3* db, std::string_view name, bool refresh) {
  const std::string key = text::ascii_lower(name);
  if (auto it = tables_.find(key); it != tables_.end()) {
    if (!refresh) return it->second;
    // Dropped before the new read, so that a table that no longer exists leaves no old description
    // behind when the probe raises.
    tables_.erase(it);
  }
  // Running a statement makes the connection notice a schema changed by another one.
  if (refresh) execute(db, "SELECT count(*) FROM sqlite_schema");
  // Preparing a select of the table gives the engine's own message when it does not exist, and
  // makes the connection notice a schema changed elsewhere.
  StatementHandle probe = prepare(db, "SELECT * FROM " + db::quote_name(name));
  std::vector<db::ColumnInfo> columns = column_list(probe.get());

  auto info = std::make_shared<db::TableInfo>();
  // The engine's spelling of the name is preferred to the caller's, which may differ in case.
  info->name = columns.empty() || columns[0].table.empty() ? std::string(name) : columns[0].table;
  info->has_rowid = has_rowid(db, info->name);
  StatementHandle ti = prepare(db, "PRAGMA table_info(" + db::quote_name(info->name) + ")");
  // Pairs of the position within the primary key and the column index. Sorting them gives the key
  // in its declared order: for columns a, b with PRIMARY KEY (b, a) the pairs (2,0), (1,1) become
  // the key 1, 0.
  std::vector<std::pair<int, size_t>> keys;
  for (size_t index = 0; sqlite3_step(ti.get()) == SQLITE_ROW; ++index) {
    if (index >= columns.size()) continue;
    const int pk = sqlite3_column_int(ti.get(), 5);
    const std::string decl = column_text(ti.get(), 2);
    db::ColumnInfo& c = columns[index];
    c.kind = db::kind_of_declared_type(decl);
    c.table = info->name;
    if (c.origin.empty()) c.origin = c.name;
    if (pk > 0) keys.emplace_back(pk, index);
    // SQLite makes a key column another name of the row id only when its type is exactly INTEGER;
    // INT does not do it.
    if (pk > 0 && text::iequals(decl, "INTEGER") && info->has_rowid) info->rowid_alias = static_cast<int>(index);
  }
  std::sort(keys.begin(), keys.end());
  for (const auto& k : keys) info->key.push_back(k.second);
  // In a key of several columns an INTEGER column is an ordinary one, so the alias noted in the
  // loop is taken back.
  if (info->key.size() != 1) info->rowid_alias = -1;
  info->columns = std::make_shared<const db::Columns>(std::move(columns));
  tables_[key] = info;
  return info;
}

}  // namespace nexolum::sqlite
