/*
 * Asks the driver what results and tables look like and turns the answers into the column lists
 * and keys the session works with. Session::table() runs a query that yields no rows, hands its
 * statement to describe_result(), then reads the primary key from the catalog and, only without
 * one, checks for a base table. The finished description stays in tables_ until a refresh or
 * forget_schema() drops it. Session::execute_on() also uses describe_result() for its results.
 * Driver failures throw through Session::check(), so a lookup that fails part way stores nothing.
 */
#include "nexolum/data/odbc/schema_info.h"

#include <sqlext.h>

#include <algorithm>

#include "nexolum/data/db/row_statements.h"
#include "nexolum/data/odbc/errors.h"
#include "nexolum/data/odbc/session.h"
#include "nexolum/data/odbc/values.h"
#include "nexolum/frame/text.h"

namespace nexolum::odbc {
namespace {

// ASCII only: a name with an accented letter is not plain, so name_reference() quotes it.
bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// A plain name: letters, digits, "_" and "$", not starting with a digit, parts joined by ".".
bool is_plain_name(std::string_view name) {
  if (name.empty()) return false;
  // True while the next character would begin a part. It refuses ".a", "a..b" and "a.2b" inside
  // the loop, and "a." at the end, where the last dot leaves it set.
  bool part_start = true;
  for (char c : name) {
    if (c == '.') {
      if (part_start) return false;
      part_start = true;
      continue;
    }
    if (!is_name_char(c) || (part_start && c >= '0' && c <= '9')) return false;
    part_start = false;
  }
  return !part_start;
}

std::string wide_attribute(Session& session, SQLHSTMT stmt, SQLUSMALLINT column, SQLUSMALLINT field) {
  SQLWCHAR buffer[256] = {0};
  SQLSMALLINT length = 0;
  session.check(SQLColAttributeW(stmt, column, field, buffer, sizeof buffer, &length, nullptr), SQL_HANDLE_STMT, stmt);
  // The driver reports the length in bytes, and the full length even when it cut the text. A name
  // of 300 characters gives 600 bytes, 300 units, capped here at 255; a negative length counts as
  // empty.
  const size_t n = std::min(static_cast<size_t>(std::max<SQLSMALLINT>(length, 0)) / sizeof(SQLWCHAR), std::size(buffer) - 1);
  return from_utf16(reinterpret_cast<const char16_t*>(buffer), n);
}

// The primary-key columns of `table`, in key order, as indexes of its columns.
std::vector<size_t> primary_key(Session& session, void* dbc, const db::TableInfo& table) {
  Handle stmt = new_statement(dbc);
  std::u16string name = to_utf16(table.name);
  session.check(SQLPrimaryKeysW(stmt.get(), nullptr, 0, nullptr, 0, reinterpret_cast<SQLWCHAR*>(name.data()),
                                static_cast<SQLSMALLINT>(name.size())),
                SQL_HANDLE_STMT, stmt.get());
  std::vector<std::pair<int64_t, size_t>> keys;
  while (true) {
    const SQLRETURN rc = SQLFetch(stmt.get());
    if (rc == SQL_NO_DATA) break;
    session.check(rc, SQL_HANDLE_STMT, stmt.get());
    // Columns 4 and 5 of this catalog result are the key column's name and its position in the
    // key, counted from 1.
    const Variant column = read_column(stmt.get(), 4, SQL_WVARCHAR, db::FieldKind::Text);
    const Variant sequence = read_column(stmt.get(), 5, SQL_SMALLINT, db::FieldKind::Integer16);
    for (size_t i = 0; i < table.columns->size(); ++i) {
      // The match is exact, case included; a name not found among the table's columns adds nothing
      // to the key.
      if (column.is_string() && (*table.columns)[i].name == column.as_string()) {
        keys.emplace_back(sequence.is_null() ? 0 : sequence.as_integer(), i);
      }
    }
  }
  // Pairs sort by key position first: (2, column 0) and (1, column 3) give the key 3, 0.
  std::sort(keys.begin(), keys.end());
  std::vector<size_t> key;
  for (const auto& k : keys) key.push_back(k.second);
  return key;
}

// The base tables (not views) that the catalog lists: those whose name matches `pattern` ("_"
// matches any character), or all of them.
std::vector<std::string> catalog_tables(Session& session, void* dbc, const std::string* pattern) {
  Handle stmt = new_statement(dbc);
  std::u16string name = pattern ? to_utf16(*pattern) : std::u16string();
  std::u16string type = to_utf16("TABLE");
  session.check(SQLTablesW(stmt.get(), nullptr, 0, nullptr, 0, pattern ? reinterpret_cast<SQLWCHAR*>(name.data()) : nullptr,
                           pattern ? static_cast<SQLSMALLINT>(name.size()) : 0, reinterpret_cast<SQLWCHAR*>(type.data()),
                           static_cast<SQLSMALLINT>(type.size())),
                SQL_HANDLE_STMT, stmt.get());
  std::vector<std::string> tables;
  while (true) {
    const SQLRETURN rc = SQLFetch(stmt.get());
    if (rc == SQL_NO_DATA) return tables;
    session.check(rc, SQL_HANDLE_STMT, stmt.get());
    const Variant listed = read_column(stmt.get(), 3, SQL_WVARCHAR, db::FieldKind::Text);
    if (listed.is_string()) tables.push_back(listed.as_string());
  }
}

// The exact comparison is needed because the name serves as a pattern: "order_item" would also
// list "orderXitem".
bool is_base_table(Session& session, void* dbc, const std::string& table) {
  const auto listed = catalog_tables(session, dbc, &table);
  return std::find(listed.begin(), listed.end(), table) != listed.end();
}

}  // namespace

bool Session::has_tables() {
  check_open();
  return !catalog_tables(*this, dbc_.get(), nullptr).empty();
}

// "dbo.Orders" passes unchanged, while "Order Details" goes to db::quote_name() as one name.
std::string name_reference(std::string_view name) {
  if (is_plain_name(name)) return std::string(name);
  return db::quote_name(name);
}

ResultShape describe_result(Session& session, SQLHSTMT stmt, SQLSMALLINT count) {
  ResultShape shape;
  std::vector<db::ColumnInfo> columns(static_cast<size_t>(count));
  shape.types.resize(static_cast<size_t>(count));
  for (SQLSMALLINT i = 1; i <= count; ++i) {
    SQLWCHAR name[256] = {0};
    SQLSMALLINT name_length = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    session.check(SQLDescribeColW(stmt, static_cast<SQLUSMALLINT>(i), name, static_cast<SQLSMALLINT>(std::size(name)),
                                  &name_length, &type, &size, &digits, &nullable),
                  SQL_HANDLE_STMT, stmt);
    auto& column = columns[static_cast<size_t>(i - 1)];
    // Here the length counts characters, not bytes as in wide_attribute(), so it is capped without
    // a division.
    column.name = from_utf16(reinterpret_cast<const char16_t*>(name),
                             std::min(static_cast<size_t>(std::max<SQLSMALLINT>(name_length, 0)), std::size(name) - 1));
    column.kind = kind_of_sql_type(type);
    column.table = wide_attribute(session, stmt, static_cast<SQLUSMALLINT>(i), SQL_DESC_BASE_TABLE_NAME);
    // A column without a base table, such as a computed one, keeps an empty origin.
    column.origin = column.table.empty() ? std::string() : wide_attribute(session, stmt, static_cast<SQLUSMALLINT>(i), SQL_DESC_BASE_COLUMN_NAME);
    shape.types[static_cast<size_t>(i - 1)] = type;
  }
  // Session::run_for_update() compares this pointer to tell whether a result was described anew.
  shape.columns = std::make_shared<const db::Columns>(std::move(columns));
  return shape;
}

// The table's columns from a query that returns none of its rows, its name as the server
// spells it (the base table of the columns, or the name folded as the server folds plain
// names), and its key. A single whole-number key serves as the row id: rows are found by it,
// and an insert reports the key it stored, the one the database assigned included. The rows of a
// base table without a key are found by all their values.
std::shared_ptr<const db::TableInfo> Session::table(std::string_view name, bool refresh) {
  check_open();
  const std::string key = text::ascii_lower(name);
  if (auto it = tables_.find(key); it != tables_.end()) {
    if (!refresh) return it->second;
    // Dropped before the server is asked, so a failed refresh leaves no old entry behind; callers
    // holding the old description keep it.
    tables_.erase(it);
  }
  Handle stmt = new_statement(dbc_.get());
  std::u16string probe = to_utf16("SELECT * FROM " + name_reference(name) + " WHERE 1 = 0");
  check(SQLExecDirectW(stmt.get(), reinterpret_cast<SQLWCHAR*>(probe.data()), static_cast<SQLINTEGER>(probe.size())),
        SQL_HANDLE_STMT, stmt.get());
  SQLSMALLINT count = 0;
  check(SQLNumResultCols(stmt.get(), &count), SQL_HANDLE_STMT, stmt.get());
  ResultShape shape = describe_result(*this, stmt.get(), count);
  // Frees the probe and its cursor before the catalog calls below, since some drivers allow one
  // active statement per connection.
  stmt.reset();

  auto info = std::make_shared<db::TableInfo>();
  const bool plain = is_plain_name(name);
  info->name = plain && engine_ == Engine::PostgreSQL ? key : std::string(name);
  std::vector<db::ColumnInfo> columns = shape.columns->list();
  for (const auto& column : columns) {
    // Only a difference in case is taken over: "ORDERS" becomes "Orders" if the driver says so,
    // but a view keeps its name when its columns come from other tables.
    if (text::iequals(column.table, info->name)) info->name = column.table;
  }
  for (auto& column : columns) {
    column.table = info->name;
    column.origin = column.name;
  }
  info->columns = std::make_shared<const db::Columns>(std::move(columns));
  // Needs the name and columns set above: the catalog is searched by that name, and the key holds
  // indexes into those columns.
  info->key = primary_key(*this, dbc_.get(), *info);
  info->has_rowid = false;
  info->found_by_values = info->key.empty() && is_base_table(*this, dbc_.get(), info->name);
  // With columns (name, id) and an integer key id, rowid_alias is 1. A key of several columns or
  // of another kind leaves has_rowid false.
  if (info->key.size() == 1) {
    const db::FieldKind kind = (*info->columns)[info->key[0]].kind;
    if (kind == db::FieldKind::Integer32 || kind == db::FieldKind::Integer16) {
      info->has_rowid = true;
      info->rowid_alias = static_cast<int>(info->key[0]);
    }
  }
  tables_[key] = info;
  return info;
}

}  // namespace nexolum::odbc
