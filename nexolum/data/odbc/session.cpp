#include "nexolum/data/odbc/session.h"

#include <sql.h>
#include <sqlext.h>

#include "nexolum/data/odbc/errors.h"
#include "nexolum/data/odbc/postgresql_dialect.h"
#include "nexolum/data/odbc/scanner.h"
#include "nexolum/data/odbc/schema_info.h"
#include "nexolum/data/odbc/values.h"
#include "nexolum/frame/text.h"

namespace nexolum::odbc {
namespace {

constexpr size_t kStatementCacheSize = 96;
constexpr size_t kAdaptedCacheSize = 512;
constexpr size_t kMetOnceSize = 1024;

// The parameter markers of a statement text, outside literals, quoted names and comments.
size_t count_markers(std::string_view sql) {
  scan::Lexer lexer(sql);
  size_t count = 0;
  for (scan::Token t = lexer.next(); t.kind != scan::Kind::End; t = lexer.next()) {
    if (t.kind == scan::Kind::Punct && sql[t.begin] == '?') ++count;
  }
  return count;
}

// A statement that creates, changes or drops a table, view or function.
bool changes_schema(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  for (std::string_view word : {"create", "alter", "drop"}) {
    if (s.size() >= word.size() && text::iequals(s.substr(0, word.size()), word)) return true;
  }
  return false;
}

Engine engine_named(std::string_view dbms) {
  const std::string name = text::ascii_lower(dbms);
  if (name.find("postgresql") != std::string::npos) return Engine::PostgreSQL;
  if (name.find("sql server") != std::string::npos) return Engine::SqlServer;
  return Engine::Other;
}

// Closes the statement's cursor and unbinds its parameters when the scope ends.
struct CloseOnExit {
  SQLHSTMT stmt;
  ~CloseOnExit() {
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeStmt(stmt, SQL_RESET_PARAMS);
  }
};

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
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(settings.connection_timeout)), 0);
  }
  if (settings.mode == db::mode::kRead) {
    SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  }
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
  set_up_session(settings);
}

// Read committed, and on PostgreSQL the session settings that make the server read and run
// statements as the libraries expect: day/month/year dates (as "set language portuguese" does
// on SQL Server) and the command time-out as the server's statement time-out, set once instead
// of a time-out per statement.
void Session::set_up_session(const db::SessionSettings& settings) {
  if (settings.isolation_level == db::kReadCommitted) {
    check(SQLSetConnectAttr(dbc_.get(), SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(SQL_TXN_READ_COMMITTED), 0),
          SQL_HANDLE_DBC, dbc_.get());
  }
  if (engine_ != Engine::PostgreSQL) {
    command_timeout_ = settings.command_timeout;
    return;
  }
  const int64_t ms = settings.command_timeout <= 0 ? 0 : int64_t{settings.command_timeout} * 1000;
  std::string setup = "SET DateStyle = 'ISO, DMY'; SET statement_timeout = " + std::to_string(ms);
  if (settings.mode == db::mode::kRead) setup += "; SET default_transaction_read_only = on";
  Handle stmt = new_statement(dbc_.get());
  std::u16string wide = to_utf16(setup);
  check(SQLExecDirectW(stmt.get(), reinterpret_cast<SQLWCHAR*>(wide.data()), static_cast<SQLINTEGER>(wide.size())),
        SQL_HANDLE_STMT, stmt.get());
}

Session::~Session() { close(); }

void Session::close() {
  statements_.clear();
  tables_.clear();
  adapted_.clear();
  dbc_.reset();
  lost_ = false;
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
  throw to_error(d, secret_, lost_);
}

const std::string& Session::adapted(std::string_view sql) {
  std::string key(sql);
  auto it = adapted_.find(key);
  if (it != adapted_.end()) return it->second;
  if (adapted_.size() >= kAdaptedCacheSize) adapted_.clear();
  std::string engine_sql = engine_ == Engine::PostgreSQL ? adapt_to_postgresql(sql) : std::string(sql);
  return adapted_.emplace(std::move(key), std::move(engine_sql)).first->second;
}

PreparedStatement& Session::prepared(const std::string& engine_sql) {
  if (PreparedStatement* hit = statements_.find(engine_sql)) return *hit;
  Handle stmt = new_statement(dbc_.get());
  if (command_timeout_ > 0) {
    SQLSetStmtAttr(stmt.get(), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(command_timeout_)), 0);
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
  const std::string& engine_sql = adapted(sql);
  if (changes) *changes = 0;
  if (engine_sql.find_first_not_of(" \t\r\n;") == std::string::npos) return {};
  return execute(engine_sql, params, max_rows, changes);
}

// A text met for the first time runs directly, in one exchange with the server; met again, it is
// prepared and kept, so the statements sent over and over are parsed and planned once while
// one-off texts (numbers written into them) cost no more than a plain query. A schema change
// runs directly and then forgets what the caches knew: the tables and the statements prepared
// on them.
db::ResultSet Session::execute(const std::string& engine_sql, const std::vector<Variant>& params, int64_t max_rows,
                               int64_t* changes) {
  if (PreparedStatement* hit = statements_.find(engine_sql)) return execute_on(*hit, nullptr, params, max_rows, changes);
  const bool schema = changes_schema(engine_sql);
  if (!schema && met_once_.erase(engine_sql)) return execute_on(prepared(engine_sql), nullptr, params, max_rows, changes);
  if (!schema) {
    if (met_once_.size() >= kMetOnceSize) met_once_.clear();
    met_once_.insert(engine_sql);
  }
  PreparedStatement direct;
  direct.stmt = new_statement(dbc_.get());
  direct.parameters = static_cast<short>(count_markers(engine_sql));
  db::ResultSet result = execute_on(direct, &engine_sql, params, max_rows, changes);
  if (schema) {
    statements_.clear();
    tables_.clear();
  }
  return result;
}

db::ResultSet Session::execute_on(PreparedStatement& statement, const std::string* direct_text,
                                  const std::vector<Variant>& params, int64_t max_rows, int64_t* changes) {
  SQLHSTMT stmt = statement.stmt.get();
  CloseOnExit closer{stmt};
  ParameterBuffers buffers;
  std::vector<Variant> bound(static_cast<size_t>(std::max<short>(statement.parameters, 0)), Variant::null());
  for (size_t i = 0; i < bound.size() && i < params.size(); ++i) bound[i] = params[i];
  buffers.bind(stmt, bound);
  SQLRETURN rc = SQL_SUCCESS;
  if (direct_text) {
    std::u16string wide = to_utf16(*direct_text);
    rc = SQLExecDirectW(stmt, reinterpret_cast<SQLWCHAR*>(wide.data()), static_cast<SQLINTEGER>(wide.size()));
  } else {
    rc = SQLExecute(stmt);
  }
  if (rc != SQL_NO_DATA) check(rc, SQL_HANDLE_STMT, stmt);

  if (!statement.described) statement.results.clear();
  db::ResultSet result;
  int64_t changed = 0;
  for (size_t index = 0;; ++index) {
    SQLSMALLINT ncols = 0;
    check(SQLNumResultCols(stmt, &ncols), SQL_HANDLE_STMT, stmt);
    if (!statement.described) statement.results.push_back(ncols > 0 ? describe_result(*this, stmt, ncols) : ResultShape{});
    if (ncols > 0 && index < statement.results.size()) {
      const ResultShape& shape = statement.results[index];
      std::vector<db::Row> rows;
      while (max_rows <= 0 || static_cast<int64_t>(rows.size()) < max_rows) {
        rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA) break;
        check(rc, SQL_HANDLE_STMT, stmt);
        db::Row row(shape.columns->size());
        for (size_t c = 0; c < row.size(); ++c) {
          row[c] = read_column(stmt, static_cast<SQLUSMALLINT>(c + 1), shape.types[c], (*shape.columns)[c].kind);
        }
        rows.push_back(std::move(row));
      }
      result.columns = shape.columns;
      result.rows = std::move(rows);
    } else if (ncols == 0) {
      SQLLEN count = 0;
      if (SQL_SUCCEEDED(SQLRowCount(stmt, &count)) && count > 0) changed += count;
    }
    rc = SQLMoreResults(stmt);
    if (rc == SQL_NO_DATA) break;
    check(rc, SQL_HANDLE_STMT, stmt);
  }
  statement.described = true;
  if (changes) *changes = changed;
  return result;
}

void Session::begin() {
  check_open();
  check(SQLSetConnectAttr(dbc_.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
        SQL_HANDLE_DBC, dbc_.get());
}

void Session::commit() {
  check_open();
  check(SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), SQL_COMMIT), SQL_HANDLE_DBC, dbc_.get());
  check(SQLSetConnectAttr(dbc_.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0),
        SQL_HANDLE_DBC, dbc_.get());
}

void Session::rollback() {
  check_open();
  check(SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), SQL_ROLLBACK), SQL_HANDLE_DBC, dbc_.get());
  check(SQLSetConnectAttr(dbc_.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0),
        SQL_HANDLE_DBC, dbc_.get());
}

}  // namespace nexolum::odbc
