// The server engine's session: one connection through the ODBC driver manager (unixODBC) and
// the driver that the connection string names ("Driver={PostgreSQL Unicode};Server=...", or
// "DSN=NAME"), with a cache of prepared statements. Its members are defined by area:
//   session.cpp          connecting, settings, running statements, transactions, pooling
//   schema_info.cpp      describing results and tables
//   row_writer.cpp       table reads, insert, update, remove
//   row_identity.cpp     the key columns that updatable queries read with their rows
//   procedures.cpp       stored procedures
//
// Statements arrive in the SQL Server dialect; they are adapted only when the engine, as the
// driver reports it, is not SQL Server (dialect.h). Every row of a query is read before run()
// returns, so no cursor stays open. A connection that the server or the network dropped makes
// is_open() false from the failed call on, so the next OpenConn of the connection manager opens
// a new one; the pool checks that an idle connection still reaches the server before it hands
// it out again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "nexolum/data/db/engine.h"
#include "nexolum/data/odbc/dialect.h"
#include "nexolum/data/odbc/handles.h"
#include "nexolum/data/odbc/statement_cache.h"

namespace nexolum::odbc {

class Session final : public db::Session {
 public:
  // Connects with the connection string, waiting at most the connection time-out. Raises
  // -2147467259 with the driver manager's or the server's reason (no driver named, server
  // unreachable, password refused); the password never appears in it.
  explicit Session(const db::SessionSettings& settings);
  ~Session() override;

  bool is_open() const override { return static_cast<bool>(dbc_) && !lost_; }
  void close() override;

  db::ResultSet run(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                    int64_t* changes) override;
  db::ResultSet run_for_update(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows) override;
  std::shared_ptr<const db::TableInfo> table(std::string_view name, bool refresh) override;
  db::ResultSet read_table(const db::TableInfo& table) override;
  int64_t insert(const db::TableInfo& table, const std::vector<size_t>& columns, const db::Row& values) override;
  int64_t update(const db::TableInfo& table, const std::vector<size_t>& columns, const db::Row& values,
                 const db::RowLocator& where) override;
  int64_t remove(const db::TableInfo& table, const db::RowLocator& where) override;
  // Autocommit off until commit or rollback. Raises -2147217900 when a transaction is open.
  void begin() override;
  void commit() override;
  void rollback() override;
  // Calls the procedure (on PostgreSQL a function: SELECT * FROM name(inputs)); each output
  // parameter takes the column of the same name, without its "@", of the first row returned.
  void call_procedure(std::string_view name, std::vector<db::ProcedureParameter>& params) override;
  // Rolls back an open transaction; false after the caller changed the connection's own state
  // (SET, a temporary table, a prepared statement of its own) or when the connection is lost.
  bool release() override;
  // True when the server still answers on the connection; applies the command time-out.
  bool reuse(const db::SessionSettings& settings) override;

  Engine engine() const { return engine_; }

  // Runs `script`, statements in the engine's own dialect taken as they are, in one
  // transaction: all of them or, when one fails, none (its error is raised).
  void run_script(const std::string& script);
  // True when the database holds a base table of its own (the catalog lists one).
  bool has_tables();

  // Raises the error of `handle` unless the driver call's result `rc` tells success. A lost
  // connection leaves the session closed.
  void check(short rc, short handle_type, void* handle);

 private:
  // The text the caller's text becomes for a record set that changes its rows, and the
  // identity columns it appends (row_identity.cpp).
  struct ForUpdate {
    std::string text;
    std::vector<db::ColumnInfo> identities;
    db::ColumnsRef described;  // the result columns as described,
    db::ColumnsRef marked;     // and with the identities marked
  };

  // Raises 3704 for a connection that is closed or lost.
  void check_open() const;
  // Read committed, and the settings each engine needs (below) from the start.
  void set_up_session(const db::SessionSettings& settings);
  // The command time-out as the server's statement time-out (PostgreSQL) or each statement's
  // query time-out (other engines).
  void apply_timeout(int32_t seconds);
  const std::string& adapted(std::string_view sql);
  PreparedStatement& prepared(const std::string& engine_sql);
  // Runs a statement text already in the engine's dialect. `max_rows` 0 reads every row.
  db::ResultSet execute(const std::string& engine_sql, const std::vector<Variant>& params, int64_t max_rows,
                        int64_t* changes);
  // Runs `statement`, prepared, or with `direct_text` directly on its handle.
  db::ResultSet execute_on(PreparedStatement& statement, const std::string* direct_text,
                           const std::vector<Variant>& params, int64_t max_rows, int64_t* changes);
  // Runs a statement of the session's own (settings), directly.
  void execute_own(const std::string& engine_sql);
  void end_transaction(short completion);
  // The engine text for an updatable query with its tables' identity columns appended.
  ForUpdate& for_update(const std::string& engine_sql);
  std::vector<db::ColumnInfo> identity_columns(const std::string& engine_sql, std::string& appended);
  // " WHERE ..." for exactly the row located; `params` receives its values.
  std::string where_clause(const db::TableInfo& table, const db::RowLocator& where, std::vector<Variant>& params) const;
  // Forgets what the caches knew of tables and statements (the schema changed).
  void forget_schema();

  Handle dbc_;
  Engine engine_ = Engine::Other;
  std::string secret_;            // the connection string's password, blanked out of messages
  int32_t command_timeout_ = -1;  // as applied; -1 before the first time
  bool lost_ = false;
  bool in_transaction_ = false;
  bool changed_session_ = false;  // not pooled after it
  bool in_query_ = false;         // the statement running is a query (SELECT)
  StatementCache statements_;
  // Texts run once directly; the next run of one prepares it.
  std::unordered_set<std::string> met_once_;
  // Adapted texts of the statements callers sent, by their own text.
  std::unordered_map<std::string, std::string> adapted_;
  std::unordered_map<std::string, ForUpdate> for_update_;  // by adapted text
  std::unordered_map<std::string, std::shared_ptr<const db::TableInfo>> tables_;  // by lower-case name
};

// A table or procedure name as a statement writes it: a plain (possibly qualified) name as it is,
// so the server folds its case as for any statement; anything else quoted.
std::string name_reference(std::string_view name);

}  // namespace nexolum::odbc
