// The server engine's session: one connection through the ODBC driver manager (unixODBC) and
// the driver that the connection string names ("Driver={PostgreSQL Unicode};Server=...", or
// "DSN=NAME"), with a cache of prepared statements.
//
// Statements arrive in the SQL Server dialect; they are adapted only when the engine, as the
// driver reports it, is not SQL Server (PostgreSQL: postgresql_dialect.h). Every row of a query
// is read before run() returns, so no cursor stays open. A connection that the server or the
// network dropped makes is_open() false from the failed call on, so the next OpenConn of the
// connection manager opens a new one.
//
// Methods are spread over the files of this folder by what they do: session.cpp (connecting,
// running statements, transactions), schema_info.cpp (describing results and tables),
// row_writing.cpp (table reads and single-row writes), procedures.cpp (stored procedures).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "nexolum/data/db/engine.h"
#include "nexolum/data/odbc/handles.h"
#include "nexolum/data/odbc/statement_cache.h"

namespace nexolum::odbc {

// The engines whose behaviour the session adapts to.
enum class Engine { SqlServer, PostgreSQL, Other };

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
  std::shared_ptr<const db::TableInfo> table(std::string_view name, bool refresh) override;
  db::ResultSet read_table(const db::TableInfo& table) override;
  int64_t insert(const db::TableInfo& table, const std::vector<size_t>& columns, const db::Row& values) override;
  int64_t update(const db::TableInfo& table, const std::vector<size_t>& columns, const db::Row& values,
                 const db::RowLocator& where) override;
  int64_t remove(const db::TableInfo& table, const db::RowLocator& where) override;
  void begin() override;
  void commit() override;
  void rollback() override;
  // Calls the procedure (on PostgreSQL a function: SELECT * FROM name(inputs)); each output
  // parameter takes the column of the same name, without its "@", of the first row returned.
  void call_procedure(std::string_view name, std::vector<db::ProcedureParameter>& params) override;

  Engine engine() const { return engine_; }

  // Raises the error of `handle` unless the driver call's result `rc` tells success. A lost
  // connection leaves the session closed.
  void check(short rc, short handle_type, void* handle);

 private:
  void check_open() const;
  void set_up_session(const db::SessionSettings& settings);
  const std::string& adapted(std::string_view sql);
  PreparedStatement& prepared(const std::string& engine_sql);
  // Runs a statement text already in the engine's dialect. `max_rows` 0 reads every row.
  db::ResultSet execute(const std::string& engine_sql, const std::vector<Variant>& params, int64_t max_rows,
                        int64_t* changes);
  // Runs `statement`, prepared, or with `direct_text` directly on its handle.
  db::ResultSet execute_on(PreparedStatement& statement, const std::string* direct_text,
                           const std::vector<Variant>& params, int64_t max_rows, int64_t* changes);
  std::string where_clause(const db::TableInfo& table, const db::RowLocator& where, std::vector<Variant>& params) const;

  Handle dbc_;
  Engine engine_ = Engine::Other;
  std::string secret_;          // the connection string's password, blanked out of messages
  int32_t command_timeout_ = 0;
  bool lost_ = false;
  StatementCache statements_;
  // Texts run once directly; the next run of one prepares it.
  std::unordered_set<std::string> met_once_;
  // Adapted texts of the statements callers sent, by their own text.
  std::unordered_map<std::string, std::string> adapted_;
  std::unordered_map<std::string, std::shared_ptr<const db::TableInfo>> tables_;
};

// A table or procedure name as a statement writes it: a plain (possibly qualified) name as it is,
// so the server folds its case as for any statement; anything else quoted.
std::string name_reference(std::string_view name);
// A column name quoted exactly as the server spells it.
std::string quote_identifier(std::string_view name);

}  // namespace nexolum::odbc
