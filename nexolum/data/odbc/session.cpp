#include "nexolum/data/odbc/session.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cmath>

#include "nexolum/data/odbc/errors.h"
#include "nexolum/data/odbc/schema_info.h"
#include "nexolum/data/odbc/values.h"
#include "nexolum/data/sql_adaptation.h"
#include "nexolum/data/sql_lexer.h"
#include "nexolum/frame/text.h"

namespace nexolum::odbc {
namespace {

constexpr size_t kStatementCacheSize = 96;
constexpr size_t kAdaptedCacheSize = 512;
constexpr size_t kMetOnceSize = 1024;

// The parameter markers of a statement text, outside literals, quoted names and comments.
size_t count_markers(std::string_view sql) {
  sql::Lexer lexer(sql);
  size_t count = 0;
  for (sql::Token t = lexer.next(); t.kind != sql::TokenKind::End; t = lexer.next()) {
    if (sql::is_punct(sql, t, '?')) ++count;
  }
  return count;
}

// A number with a fraction among the parameters: the server takes a parameter without a type
// from its context (an integer column for "oid = ?"), and would refuse 12.5 there.
bool has_fraction(const std::vector<Variant>& params) {
  return std::any_of(params.begin(), params.end(), [](const Variant& v) {
    return v.type() == VarType::Double && v.as_double() != std::trunc(v.as_double());
  });
}

// The text with each marker whose value has a fraction cast to double precision, so that the
// server compares and stores it as the number it is (SQL Server's int = float compares too).
std::string with_typed_fractions(const std::string& sql, const std::vector<Variant>& params) {
  sql::Lexer lexer(sql);
  std::string out;
  size_t copied = 0;
  size_t index = 0;
  for (sql::Token t = lexer.next(); t.kind != sql::TokenKind::End; t = lexer.next()) {
    if (!sql::is_punct(sql, t, '?')) continue;
    const bool fraction = index < params.size() && params[index].type() == VarType::Double &&
                          params[index].as_double() != std::trunc(params[index].as_double());
    ++index;
    if (!fraction) continue;
    out.append(sql, copied, t.begin - copied).append("CAST(? AS double precision)");
    copied = t.end;
  }
  return out.append(sql, copied, std::string::npos);
}

// Statements that change the connection itself rather than the database: settings, temporary
// objects, prepared statements and cursors of the caller's own, notifications, a transaction the
// text opens. A session that ran one is not handed to another open.
bool changes_session(std::string_view sql) {
  if (sql::is_session_language(sql)) return false;  // the same on every connection
  const auto [first, second] = sql::leading_words(sql);
  for (std::string_view word : {"set", "reset", "discard", "listen", "unlisten", "prepare", "deallocate", "declare",
                                "load", "begin", "start"}) {
    if (first == word) return true;
  }
  return first == "create" && (second == "temp" || second == "temporary");
}

// Closes the statement's cursor and unbinds its parameters when the scope ends.
struct CloseOnExit {
  SQLHSTMT stmt;
  ~CloseOnExit() {
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeStmt(stmt, SQL_RESET_PARAMS);
  }
};

SQLPOINTER as_pointer(SQLULEN value) { return reinterpret_cast<SQLPOINTER>(value); }

}  // namespace

Session::Session(const db::SessionSettings& settings) : statements_(kStatementCacheSize) {
  const auto parts = db::parse_connection_string(settings.connection_string);
  for (const char* key : {"pwd", "password"}) {
    if (auto it = parts.find(key); it != parts.end() && !it->second.empty()) secret_ = it->second;
  }
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment(), &dbc))) {
    raise_diagnostics(SQL_HANDLE_ENV, environment(), secret_);
  }
  Handle owner(SQL_HANDLE_DBC, dbc);
  if (settings.connection_timeout > 0) {
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, as_pointer(static_cast<SQLULEN>(settings.connection_timeout)), 0);
  }
  if (settings.mode == db::mode::kRead) SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE, as_pointer(SQL_MODE_READ_ONLY), 0);
  std::u16string text = to_utf16(settings.connection_string);
  const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()),
                                         static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                                         SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    ComError e = to_error(first_diagnostic(SQL_HANDLE_DBC, dbc), secret_);
    // Nothing the connection string holds gets into the error, so the number says connecting.
    throw ComError(err::kCannotConnect, e.source(), e.description());
  }
  // From here on the handle disconnects when it goes.
  dbc_ = std::move(owner);
  SQLWCHAR dbms[128] = {0};
  SQLSMALLINT length = 0;
  SQLGetInfoW(dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &length);
  engine_ = engine_named(from_utf16(reinterpret_cast<const char16_t*>(dbms), static_cast<size_t>(length) / sizeof(SQLWCHAR)));
  try {
    set_up_session(settings);
  } catch (const ComError& e) {
    dbc_.reset();
    throw ComError(err::kCannotConnect, e.source(), e.description());
  }
}

// Read committed, and on PostgreSQL the session settings that make the server read and run
// statements as the libraries expect: day/month/year dates (as "set language portuguese" does
// on SQL Server), and read-only transactions for a read-only open.
void Session::set_up_session(const db::SessionSettings& settings) {
  if (settings.isolation_level == db::kReadCommitted) {
    check(SQLSetConnectAttr(dbc_.get(), SQL_ATTR_TXN_ISOLATION, as_pointer(SQL_TXN_READ_COMMITTED), 0), SQL_HANDLE_DBC,
          dbc_.get());
  }
  if (engine_ == Engine::PostgreSQL) {
    std::string setup = "SET DateStyle = 'ISO, DMY'";
    if (settings.mode == db::mode::kRead) setup += "; SET default_transaction_read_only = on";
    execute_own(setup);
  }
  apply_timeout(settings.command_timeout);
}

// On PostgreSQL the server's statement time-out, set once for the session instead of a time-out
// per statement; elsewhere the query time-out of each statement handle, so the statements
// prepared with another one go.
void Session::apply_timeout(int32_t seconds) {
  if (seconds < 0) seconds = 0;
  if (seconds == command_timeout_) return;
  if (engine_ == Engine::PostgreSQL) {
    execute_own("SET statement_timeout = " + std::to_string(int64_t{seconds} * 1000));
  } else {
    statements_.clear();
  }
  command_timeout_ = seconds;
}

void Session::execute_own(const std::string& engine_sql) {
  Handle stmt = new_statement(dbc_.get());
  std::u16string wide = to_utf16(engine_sql);
  check(SQLExecDirectW(stmt.get(), reinterpret_cast<SQLWCHAR*>(wide.data()), static_cast<SQLINTEGER>(wide.size())),
        SQL_HANDLE_STMT, stmt.get());
}

Session::~Session() { close(); }

void Session::close() {
  forget_schema();
  adapted_.clear();
  met_once_.clear();
  dbc_.reset();
  lost_ = false;
  in_transaction_ = false;
}

void Session::forget_schema() {
  statements_.clear();
  tables_.clear();
  for_update_.clear();
}

void Session::check_open() const {
  if (!is_open()) raise_runtime(err::kObjectClosed, kSource);
}

void Session::check(short rc, short handle_type, void* handle) {
  if (SQL_SUCCEEDED(rc)) return;
  const Diagnostic d = first_diagnostic(handle_type, handle);
  // The driver knows when the server or the network ended the connection, whatever the state
  // it reports for the call that found out.
  SQLUINTEGER dead = SQL_CD_FALSE;
  if (dbc_ && SQL_SUCCEEDED(SQLGetConnectAttr(dbc_.get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
      dead == SQL_CD_TRUE) {
    lost_ = true;
  }
  if (connection_lost(d.state)) lost_ = true;
  ComError e = to_error(d, secret_, lost_);
  // A value that an expression of a query refuses (a text that is no number, a number out of
  // range, a date that does not exist) refuses the statement, as the embedded engine's functions
  // do; only where a row is written is it the refusal of the column's type, a constraint's.
  if (in_query_ && e.number() == err::kIntegrityViolation && d.state.rfind("22", 0) == 0) {
    throw ComError(err::kStatementRefused, e.source(), e.description());
  }
  throw e;
}

const std::string& Session::adapted(std::string_view sql) {
  std::string key(sql);
  auto it = adapted_.find(key);
  if (it != adapted_.end()) return it->second;
  if (adapted_.size() >= kAdaptedCacheSize) adapted_.clear();
  std::string engine_sql = adapt_sql(sql, engine_);
  return adapted_.emplace(std::move(key), std::move(engine_sql)).first->second;
}

PreparedStatement& Session::prepared(const std::string& engine_sql) {
  if (PreparedStatement* hit = statements_.find(engine_sql)) return *hit;
  Handle stmt = new_statement(dbc_.get());
  if (engine_ != Engine::PostgreSQL && command_timeout_ > 0) {
    SQLSetStmtAttr(stmt.get(), SQL_ATTR_QUERY_TIMEOUT, as_pointer(static_cast<SQLULEN>(command_timeout_)), 0);
  }
  std::u16string wide = to_utf16(engine_sql);
  check(SQLPrepareW(stmt.get(), reinterpret_cast<SQLWCHAR*>(wide.data()), static_cast<SQLINTEGER>(wide.size())),
        SQL_HANDLE_STMT, stmt.get());
  SQLSMALLINT markers = 0;
  check(SQLNumParams(stmt.get(), &markers), SQL_HANDLE_STMT, stmt.get());
  PreparedStatement& entry = statements_.add(engine_sql, std::move(stmt));
  entry.parameters = markers;
  return entry;
}

db::ResultSet Session::run(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                           int64_t* changes) {
  check_open();
  db::refuse_nul(sql, kSource);
  const std::string& engine_sql = adapted(sql);
  if (changes) *changes = 0;
  if (sql::nothing_to_run(engine_sql)) return {};
  return execute(engine_sql, params, max_rows, changes);
}

db::ResultSet Session::run_for_update(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows) {
  check_open();
  db::refuse_nul(sql, kSource);
  const std::string& engine_sql = adapted(sql);
  if (sql::nothing_to_run(engine_sql)) return {};
  ForUpdate& entry = for_update(engine_sql);
  db::ResultSet result = execute(entry.text, params, max_rows, nullptr);
  if (entry.identities.empty() || !result.columns) return result;
  if (result.columns != entry.described) {
    std::vector<db::ColumnInfo> list = result.columns->list();
    const size_t first = list.size() - std::min(entry.identities.size(), list.size());
    for (size_t i = first; i < list.size(); ++i) list[i] = entry.identities[i - first];
    entry.described = result.columns;
    entry.marked = std::make_shared<const db::Columns>(std::move(list));
  }
  result.columns = entry.marked;
  return result;
}

// A text met for the first time runs directly, in one exchange with the server; met again, it is
// prepared and kept, so the statements sent over and over are parsed and planned once while
// one-off texts (numbers written into them) cost no more than a plain query. A schema change
// runs directly and then forgets what the caches knew: the tables and the statements prepared
// on them. A change to the connection's own state runs directly and keeps it out of the pool.
db::ResultSet Session::execute(const std::string& text, const std::vector<Variant>& params, int64_t max_rows,
                               int64_t* changes) {
  struct QueryScope {
    bool& flag;
    ~QueryScope() { flag = false; }
  } query{in_query_};
  in_query_ = sql::leading_words(text).first == "select";
  std::string typed;
  if (engine_ == Engine::PostgreSQL && has_fraction(params)) typed = with_typed_fractions(text, params);
  const std::string& engine_sql = typed.empty() ? text : typed;
  if (PreparedStatement* hit = statements_.find(engine_sql)) return execute_on(*hit, nullptr, params, max_rows, changes);
  const bool schema = sql::changes_schema(engine_sql);
  const bool session = changes_session(engine_sql);
  const bool once = schema || session;
  if (!once && met_once_.erase(engine_sql)) return execute_on(prepared(engine_sql), nullptr, params, max_rows, changes);
  if (!once) {
    if (met_once_.size() >= kMetOnceSize) met_once_.clear();
    met_once_.insert(engine_sql);
  }
  PreparedStatement direct;
  direct.stmt = new_statement(dbc_.get());
  direct.parameters = static_cast<short>(count_markers(engine_sql));
  if (session) changed_session_ = true;
  db::ResultSet result = execute_on(direct, &engine_sql, params, max_rows, changes);
  if (schema) forget_schema();
  return result;
}

db::ResultSet Session::execute_on(PreparedStatement& statement, const std::string* direct_text,
                                  const std::vector<Variant>& params, int64_t max_rows, int64_t* changes) {
  SQLHSTMT stmt = statement.stmt.get();
  CloseOnExit closer{stmt};
  ParameterBuffers buffers;
  std::vector<Variant> bound(static_cast<size_t>(std::max<short>(statement.parameters, 0)), Variant::null());
  for (size_t i = 0; i < bound.size() && i < params.size(); ++i) bound[i] = params[i];
  buffers.bind(stmt, bound, max_value_bytes(engine_));
  SQLRETURN rc = SQL_SUCCESS;
  if (direct_text) {
    std::u16string wide = to_utf16(*direct_text);
    rc = SQLExecDirectW(stmt, reinterpret_cast<SQLWCHAR*>(wide.data()), static_cast<SQLINTEGER>(wide.size()));
  } else {
    rc = SQLExecute(stmt);
  }
  if (rc != SQL_NO_DATA) check(rc, SQL_HANDLE_STMT, stmt);

  db::ResultSet result;
  int64_t changed = 0;
  for (size_t index = 0;; ++index) {
    SQLSMALLINT ncols = 0;
    check(SQLNumResultCols(stmt, &ncols), SQL_HANDLE_STMT, stmt);
    // Described at the first execution, and again when the table under it changed its columns.
    if (index >= statement.results.size()) statement.results.emplace_back();
    ResultShape& shape = statement.results[index];
    const size_t count = static_cast<size_t>(std::max<SQLSMALLINT>(ncols, 0));
    if (count > 0 && (!shape.columns || shape.columns->size() != count)) shape = describe_result(*this, stmt, ncols);
    if (count > 0) {
      std::vector<db::Row> rows;
      while (max_rows <= 0 || static_cast<int64_t>(rows.size()) < max_rows) {
        rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA) break;
        check(rc, SQL_HANDLE_STMT, stmt);
        db::Row& row = rows.emplace_back(count);
        for (size_t c = 0; c < count; ++c) {
          row[c] = read_column(stmt, static_cast<SQLUSMALLINT>(c + 1), shape.types[c], (*shape.columns)[c].kind);
        }
      }
      result.columns = shape.columns;
      result.rows = std::move(rows);
    } else {
      SQLLEN rows = 0;
      if (SQL_SUCCEEDED(SQLRowCount(stmt, &rows)) && rows > 0) changed += rows;
    }
    rc = SQLMoreResults(stmt);
    if (rc == SQL_NO_DATA) break;
    check(rc, SQL_HANDLE_STMT, stmt);
  }
  if (changes) *changes = changed;
  return result;
}

void Session::run_script(const std::string& script) {
  check_open();
  begin();
  try {
    execute_own(script);
    commit();
  } catch (...) {
    try {
      rollback();
    } catch (const ComError&) {
    }
    throw;
  }
  forget_schema();
}

// ---- transactions ----

void Session::begin() {
  check_open();
  if (in_transaction_) {
    throw ComError(err::kStatementRefused, std::string(kSource), "A transaction is open already on this connection.");
  }
  check(SQLSetConnectAttr(dbc_.get(), SQL_ATTR_AUTOCOMMIT, as_pointer(SQL_AUTOCOMMIT_OFF), 0), SQL_HANDLE_DBC,
        dbc_.get());
  in_transaction_ = true;
}

void Session::commit() {
  check_open();
  end_transaction(SQL_COMMIT);
}

void Session::rollback() {
  check_open();
  end_transaction(SQL_ROLLBACK);
}

void Session::end_transaction(short completion) {
  check(SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), completion), SQL_HANDLE_DBC, dbc_.get());
  in_transaction_ = false;
  check(SQLSetConnectAttr(dbc_.get(), SQL_ATTR_AUTOCOMMIT, as_pointer(SQL_AUTOCOMMIT_ON), 0), SQL_HANDLE_DBC,
        dbc_.get());
}

// ---- pooling ----

bool Session::release() {
  if (!is_open() || changed_session_) return false;
  if (!in_transaction_) return true;
  try {
    end_transaction(SQL_ROLLBACK);
  } catch (const ComError&) {
    return false;
  }
  return is_open();
}

// An idle connection may have been ended meanwhile (the server restarted, an administrator or a
// time-out of the network ended it): one short exchange tells, before the connection is handed
// out, rather than failing the caller's first statement.
bool Session::reuse(const db::SessionSettings& settings) {
  if (!is_open()) return false;
  try {
    if (engine_ == Engine::Other) {
      // No statement that every engine runs: the driver's own knowledge of the connection.
      SQLUINTEGER dead = SQL_CD_FALSE;
      if (SQL_SUCCEEDED(SQLGetConnectAttr(dbc_.get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
          dead == SQL_CD_TRUE) {
        return false;
      }
    } else {
      execute("SELECT 1", {}, 0, nullptr);
    }
    apply_timeout(settings.command_timeout);
  } catch (const ComError&) {
    return false;
  }
  return is_open();
}

}  // namespace nexolum::odbc
