#include "nexolum/data/sqlite/session.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>

#include "nexolum/data/sqlite/dialect.h"
#include "nexolum/data/sqlite/values.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::sqlite {
namespace {

// The engine keeps memory statistics behind one process-wide lock taken on every allocation;
// with many threads opening connections (each parses the schema) that lock is the bottleneck.
// The statistics are not used, so they are switched off before the engine starts.
const bool kMemoryStatisticsOff = [] {
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  return true;
}();

constexpr size_t kStatementCacheSize = 96;
constexpr size_t kAdaptedCacheSize = 512;
constexpr std::string_view kSource = "Nexolum.SQLite";

std::string quote_identifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// Resets a statement when the scope ends, so that no statement stays active.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

struct FinalizeOnExit {
  sqlite3_stmt* stmt;
  ~FinalizeOnExit() { sqlite3_finalize(stmt); }
};

std::vector<db::ColumnInfo> describe(sqlite3_stmt* stmt) {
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

std::string where_clause(const db::TableInfo& t, const db::RowLocator& where, std::vector<Variant>& params) {
  if (where.rowid) {
    params.emplace_back(static_cast<double>(*where.rowid));
    return " WHERE rowid = ?";
  }
  std::string cond;
  for (const auto& [index, value] : where.match) {
    if (!cond.empty()) cond += " AND ";
    cond += quote_identifier(t.columns[index].name) + " IS ?";
    params.push_back(value);
  }
  if (cond.empty()) cond = "1";
  if (t.has_rowid) {
    return " WHERE rowid = (SELECT rowid FROM " + quote_identifier(t.name) + " WHERE " + cond + " LIMIT 1)";
  }
  return " WHERE " + cond;
}

// A statement that creates, changes or drops a table or view.
bool changes_schema(const char* sql) {
  std::string_view s(sql ? sql : "");
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  for (std::string_view word : {"create", "alter", "drop"}) {
    if (s.size() >= word.size() && text::iequals(s.substr(0, word.size()), word)) return true;
  }
  return false;
}

}  // namespace

struct Session::Cached {
  sqlite3_stmt* stmt = nullptr;
  std::vector<db::ColumnInfo> columns;
  ~Cached() { sqlite3_finalize(stmt); }
};

Session::Session(const db::SessionSettings& settings) {
  const auto parts = db::parse_connection_string(settings.connection_string);
  auto source = parts.find("data source");
  if (source == parts.end()) source = parts.find("database");
  if (source == parts.end() || source->second.empty()) {
    throw ComError(err::kCannotConnect, std::string(kSource),
                   "The connection string names no database file (Data Source=PATH).");
  }
  const int rc = sqlite3_open_v2(source->second.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw ComError(err::kCannotConnect, std::string(kSource), message + ": " + source->second);
  }
  sqlite3_extended_result_codes(db_, 1);
  const int64_t ms = settings.command_timeout <= 0 ? INT_MAX : int64_t{settings.command_timeout} * 1000;
  sqlite3_busy_timeout(db_, static_cast<int>(std::min<int64_t>(ms, INT_MAX)));
  register_functions(db_);
  char* error = nullptr;
  std::string setup = "PRAGMA journal_mode=WAL;";
  if (settings.mode == db::mode::kRead) setup += "PRAGMA query_only=1;";
  if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "cannot set up the connection";
    sqlite3_free(error);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw ComError(err::kCannotConnect, std::string(kSource), message);
  }
}

Session::~Session() { close(); }

void Session::close() {
  lru_.clear();
  by_text_.clear();
  tables_.clear();
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void Session::check_open() const {
  if (!db_) raise_runtime(err::kObjectClosed, kSource);
}

void Session::raise_engine_error(int code) const {
  const int primary = code & 0xFF;
  int32_t number = err::kStatementRefused;
  if (primary == SQLITE_CONSTRAINT) number = err::kIntegrityViolation;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) number = err::kTimeout;
  if (primary == SQLITE_CANTOPEN) number = err::kCannotConnect;
  throw ComError(number, std::string(kSource), db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
}

Session::Cached* Session::cached(const std::string& engine_sql) {
  auto hit = by_text_.find(engine_sql);
  if (hit == by_text_.end()) return nullptr;
  lru_.splice(lru_.begin(), lru_, hit->second);
  return lru_.front().second.get();
}

Session::Cached& Session::adopt(const std::string& engine_sql, sqlite3_stmt* stmt) {
  auto entry = std::make_unique<Cached>();
  entry->stmt = stmt;
  entry->columns = describe(stmt);
  if (lru_.size() >= kStatementCacheSize) {
    by_text_.erase(lru_.back().first);
    lru_.pop_back();
  }
  lru_.emplace_front(engine_sql, std::move(entry));
  by_text_[engine_sql] = lru_.begin();
  return *lru_.front().second;
}

Session::Cached& Session::prepared(const std::string& engine_sql) {
  if (Cached* c = cached(engine_sql)) return *c;
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db_, engine_sql.data(), static_cast<int>(engine_sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) raise_engine_error(rc);
  return adopt(engine_sql, stmt);
}

db::ResultSet Session::run(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                           int64_t* changes) {
  check_open();
  std::string key(sql);
  auto adapted_it = adapted_.find(key);
  if (adapted_it == adapted_.end()) {
    if (adapted_.size() >= kAdaptedCacheSize) adapted_.clear();
    adapted_it = adapted_.emplace(std::move(key), adapt_sql(sql)).first;
  }
  const std::string& engine_sql = adapted_it->second;

  db::ResultSet result;
  int64_t changed = 0;
  size_t next_param = 0;
  const char* rest = engine_sql.c_str();
  const char* end = rest + engine_sql.size();
  bool first = true;
  while (rest < end) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    std::unique_ptr<FinalizeOnExit> own;
    std::vector<db::ColumnInfo>* cached_columns = nullptr;
    // A single statement is kept in the cache; the statements of a batch are prepared each time.
    if (first) {
      first = false;
      if (Cached* c = cached(engine_sql)) {
        stmt = c->stmt;
        cached_columns = &c->columns;
        tail = end;
      } else {
        const int rc = sqlite3_prepare_v2(db_, rest, static_cast<int>(end - rest), &stmt, &tail);
        if (rc != SQLITE_OK) raise_engine_error(rc);
        if (stmt && (tail == nullptr || *tail == '\0')) {
          Cached& adopted = adopt(engine_sql, stmt);
          cached_columns = &adopted.columns;
        } else if (stmt) {
          own = std::make_unique<FinalizeOnExit>(stmt);
        }
      }
    } else {
      const int rc = sqlite3_prepare_v2(db_, rest, static_cast<int>(end - rest), &stmt, &tail);
      if (rc != SQLITE_OK) raise_engine_error(rc);
      if (stmt) own = std::make_unique<FinalizeOnExit>(stmt);
    }
    rest = tail ? tail : end;
    if (!stmt) continue;  // only blanks or comments
    ResetOnExit reset{stmt};
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
      bind_value(*this, stmt, i, next_param < params.size() ? params[next_param] : Variant::null());
      ++next_param;
    }
    const int ncols = sqlite3_column_count(stmt);
    std::vector<db::ColumnInfo> columns;
    if (ncols > 0) columns = cached_columns ? *cached_columns : describe(stmt);
    std::vector<db::Row> rows;
    while (true) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) raise_engine_error(rc);
      if (max_rows > 0 && static_cast<int64_t>(rows.size()) >= max_rows) continue;
      db::Row row(static_cast<size_t>(ncols));
      for (int c = 0; c < ncols; ++c) row[static_cast<size_t>(c)] = read_value(stmt, c, columns[static_cast<size_t>(c)].kind);
      rows.push_back(std::move(row));
    }
    if (ncols > 0) {
      result.columns = std::move(columns);
      result.rows = std::move(rows);
    } else {
      changed += sqlite3_changes(db_);
      if (!sqlite3_stmt_readonly(stmt) && changes_schema(sqlite3_sql(stmt))) tables_.clear();
    }
  }
  if (changes) *changes = changed;
  return result;
}

std::shared_ptr<const db::TableInfo> Session::table(std::string_view name, bool refresh) {
  check_open();
  const std::string key = text::ascii_lower(name);
  if (auto it = tables_.find(key); it != tables_.end()) {
    if (!refresh) return it->second;
    tables_.erase(it);
  }
  if (refresh) {
    // Running any statement makes the connection notice a schema changed elsewhere.
    sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  }

  // Preparing a select of the table gives the engine's own message when it does not exist.
  const std::string probe = "SELECT * FROM " + quote_identifier(name);
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db_, probe.c_str(), -1, &stmt, nullptr);
  FinalizeOnExit fin{stmt};
  if (rc != SQLITE_OK) raise_engine_error(rc);

  auto info = std::make_shared<db::TableInfo>();
  info->columns = describe(stmt);
  info->name = info->columns.empty() || info->columns[0].table.empty() ? std::string(name) : info->columns[0].table;
  {
    sqlite3_stmt* kind = nullptr;
    sqlite3_prepare_v2(db_, "SELECT type FROM sqlite_schema WHERE name = ? COLLATE NOCASE", -1, &kind, nullptr);
    FinalizeOnExit fk{kind};
    sqlite3_bind_text(kind, 1, std::string(name).c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(kind) == SQLITE_ROW) {
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(kind, 0));
      info->has_rowid = type && std::string_view(type) == "table";
    }
  }
  {
    const std::string pragma = "PRAGMA table_info(" + quote_identifier(info->name) + ")";
    sqlite3_stmt* ti = nullptr;
    sqlite3_prepare_v2(db_, pragma.c_str(), -1, &ti, nullptr);
    FinalizeOnExit ft{ti};
    std::vector<std::pair<int, size_t>> keys;
    size_t index = 0;
    while (sqlite3_step(ti) == SQLITE_ROW) {
      const int pk = sqlite3_column_int(ti, 5);
      if (index < info->columns.size()) {
        const auto* decl = reinterpret_cast<const char*>(sqlite3_column_text(ti, 2));
        info->columns[index].kind = db::kind_of_declared_type(decl ? decl : "");
        info->columns[index].table = info->name;
        if (info->columns[index].origin.empty()) info->columns[index].origin = info->columns[index].name;
        if (pk > 0) keys.emplace_back(pk, index);
        if (pk > 0 && decl && text::iequals(decl, "INTEGER")) info->rowid_alias = static_cast<int>(index);
      }
      ++index;
    }
    std::sort(keys.begin(), keys.end());
    for (const auto& k : keys) info->key.push_back(k.second);
    if (info->key.size() != 1) info->rowid_alias = -1;
  }
  tables_[key] = info;
  return info;
}

db::ResultSet Session::read_table(const db::TableInfo& t) {
  check_open();
  const std::string sql = (t.has_rowid ? "SELECT rowid, * FROM " : "SELECT * FROM ") + quote_identifier(t.name);
  Cached& c = prepared(sql);
  ResetOnExit reset{c.stmt};
  db::ResultSet result;
  result.columns = t.columns;
  const int offset = t.has_rowid ? 1 : 0;
  const size_t ncols = t.columns.size();
  while (true) {
    const int rc = sqlite3_step(c.stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) raise_engine_error(rc);
    db::Row row(ncols);
    for (size_t i = 0; i < ncols; ++i) row[i] = read_value(c.stmt, static_cast<int>(i) + offset, t.columns[i].kind);
    if (t.has_rowid) result.rowids.push_back(sqlite3_column_int64(c.stmt, 0));
    result.rows.push_back(std::move(row));
  }
  return result;
}

int64_t Session::write(const std::string& sql, const std::vector<Variant>& params) {
  Cached& c = prepared(sql);
  ResetOnExit reset{c.stmt};
  for (size_t i = 0; i < params.size(); ++i) bind_value(*this, c.stmt, static_cast<int>(i) + 1, params[i]);
  const int rc = sqlite3_step(c.stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) raise_engine_error(rc);
  return sqlite3_changes(db_);
}

int64_t Session::insert(const db::TableInfo& t, const std::vector<size_t>& columns, const db::Row& values) {
  check_open();
  std::string sql = "INSERT INTO " + quote_identifier(t.name);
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
      names += quote_identifier(t.columns[columns[i]].name);
      marks += "?";
    }
    sql += " (" + names + ") VALUES (" + marks + ")";
  }
  write(sql, values);
  return t.has_rowid ? sqlite3_last_insert_rowid(db_) : 0;
}

int64_t Session::update(const db::TableInfo& t, const std::vector<size_t>& columns, const db::Row& values,
                        const db::RowLocator& where) {
  check_open();
  if (columns.empty()) return 1;
  std::string sql = "UPDATE " + quote_identifier(t.name) + " SET ";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) sql += ", ";
    sql += quote_identifier(t.columns[columns[i]].name) + " = ?";
  }
  std::vector<Variant> params(values);
  sql += where_clause(t, where, params);
  return write(sql, params);
}

int64_t Session::remove(const db::TableInfo& t, const db::RowLocator& where) {
  check_open();
  std::vector<Variant> params;
  const std::string sql = "DELETE FROM " + quote_identifier(t.name) + where_clause(t, where, params);
  return write(sql, params);
}

void Session::begin() {
  check_open();
  write("BEGIN IMMEDIATE", {});
}

void Session::commit() {
  check_open();
  write("COMMIT", {});
}

void Session::rollback() {
  check_open();
  write("ROLLBACK", {});
}

void Session::call_procedure(std::string_view name, std::vector<db::ProcedureParameter>& params) {
  check_open();
  std::string body;
  {
    Cached& c = prepared("SELECT corpo FROM procedimento WHERE nome = ? COLLATE NOCASE");
    ResetOnExit reset{c.stmt};
    bind_value(*this, c.stmt, 1, Variant(name));
    const int rc = sqlite3_step(c.stmt);
    if (rc == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(c.stmt, 0));
      body = t ? t : "";
    } else if (rc == SQLITE_DONE) {
      throw ComError(err::kStatementRefused, std::string(kSource),
                     "Could not find stored procedure '" + std::string(name) + "'.");
    } else {
      raise_engine_error(rc);
    }
  }
  // The body runs as one unit: all of its statements or none.
  write("SAVEPOINT nexolum_procedure", {});
  try {
    std::vector<Variant> last_row;
    std::vector<std::string> last_names;
    const char* rest = body.c_str();
    const char* end = rest + body.size();
    while (rest < end) {
      sqlite3_stmt* stmt = nullptr;
      const char* tail = nullptr;
      const int rc = sqlite3_prepare_v2(db_, rest, static_cast<int>(end - rest), &stmt, &tail);
      if (rc != SQLITE_OK) raise_engine_error(rc);
      rest = tail ? tail : end;
      if (!stmt) continue;
      FinalizeOnExit fin{stmt};
      for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
        const char* pname = sqlite3_bind_parameter_name(stmt, i);
        Variant value = Variant::null();
        for (const auto& p : params) {
          if (pname && text::iequals(p.name, pname) && p.direction != db::direction::kOutput) value = p.value;
        }
        bind_value(*this, stmt, i, value);
      }
      int step = sqlite3_step(stmt);
      if (step == SQLITE_ROW) {
        const int n = sqlite3_column_count(stmt);
        last_row.assign(static_cast<size_t>(n), Variant());
        last_names.assign(static_cast<size_t>(n), std::string());
        for (int c = 0; c < n; ++c) {
          last_names[static_cast<size_t>(c)] = sqlite3_column_name(stmt, c);
          last_row[static_cast<size_t>(c)] = read_value(stmt, c, db::FieldKind::Any);
        }
        while (step == SQLITE_ROW) step = sqlite3_step(stmt);
      }
      if (step != SQLITE_DONE) raise_engine_error(step);
    }
    for (auto& p : params) {
      if (p.direction == db::direction::kInput) continue;
      std::string_view bare = p.name;
      if (!bare.empty() && (bare.front() == '@' || bare.front() == ':')) bare.remove_prefix(1);
      for (size_t c = 0; c < last_names.size(); ++c) {
        if (text::iequals(last_names[c], bare)) p.value = last_row[c];
      }
    }
    write("RELEASE nexolum_procedure", {});
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK TO nexolum_procedure; RELEASE nexolum_procedure;", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace nexolum::sqlite
