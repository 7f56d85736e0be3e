// The connection object: settings, Open, Execute, transactions, State, Close.
//
// Errors are raised with "Nexolum.Connection" as source: 3704 for an operation that needs an open
// connection, 3705 for a setting that needs a closed one, 3219 for a commit or rollback without a
// transaction, and the engine's own errors with its message.
#pragma once

#include <memory>
#include <string>

#include "nexolum/data/db/engine.h"
#include "nexolum/frame/dispatch.h"

namespace nexolum::db {

class Recordset;

class Connection : public Dispatch, private Undoable {
 public:
  Connection() = default;
  // An open connection is closed (its session goes back to the pool, a transaction still open
  // rolled back).
  ~Connection() override;

  // Settings; written while closed (ConnectionString and Mode raise 3705 when open, the others
  // apply at the next Open). The connection string picks the engine and, for the embedded one,
  // the file and its durability ("Synchronous=Normal"; see data/sqlite/session.h).
  const std::string& ConnectionString() const { return settings_.connection_string; }
  void ConnectionString(std::string value);
  int32_t ConnectionTimeout() const { return settings_.connection_timeout; }
  void ConnectionTimeout(int32_t seconds) { settings_.connection_timeout = seconds; }
  // Seconds a statement waits for a lock held by another connection before it fails with
  // -2147217871; 0 waits without limit.
  int32_t CommandTimeout() const { return settings_.command_timeout; }
  void CommandTimeout(int32_t seconds) { settings_.command_timeout = seconds; }
  int32_t CursorLocation() const { return cursor_location_; }
  void CursorLocation(int32_t value) { cursor_location_ = value; }
  // mode::kRead opens a session that refuses every write.
  int32_t Mode() const { return settings_.mode; }
  void Mode(int32_t value);
  int32_t IsolationLevel() const { return settings_.isolation_level; }
  void IsolationLevel(int32_t value) { settings_.isolation_level = value; }

  // Opens the database: an idle pooled session of the same connection string and access when
  // there is one, else a new engine connection. Raises 3705 when already open, 3706 for an
  // unknown provider, the engine's error when the database cannot be opened.
  void Open();
  // Runs a statement (or several; see Session::run); returns a forward-only, read-only record set
  // for a statement with rows, nothing (nullptr) for one without. `records_affected` (may be
  // null) receives the rows changed. Raises 3704 when closed, the engine's error when the
  // database refuses the statement.
  std::shared_ptr<Recordset> Execute(std::string_view text, int64_t* records_affected = nullptr,
                                     int32_t options = -1);
  // Begins a transaction; returns its level (1). Raises 3704 when closed, the engine's error when
  // a transaction is open already or the database is locked past CommandTimeout.
  int32_t BeginTrans();
  // Commits or rolls back the open transaction. Raise 3219 without one, 3704 when closed.
  void CommitTrans();
  void RollbackTrans();
  // 1 when open, 0 when closed.
  int32_t State() const;
  // Closes the connection: a transaction still open is rolled back and the session goes back to
  // the pool. Record sets read from it keep their rows; their writes raise 3704 afterwards.
  // Raises 3704 when it is not open.
  void Close();

  // The engine session of the open connection; raises 3704 when closed.
  Session& session() const;
  // The same as lent to commands and record sets, whose uses raise 3704 once this connection
  // closed; raises 3704 when closed.
  const LeaseRef& lease() const;

  std::string_view class_name() const override { return "Connection"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;

  // A transaction of this connection for TransactionGuard: BeginTrans, CommitTrans, RollbackTrans.
  Undoable& transaction() { return *this; }

 private:
  void begin() override { BeginTrans(); }
  void commit() override { CommitTrans(); }
  void rollback() override { RollbackTrans(); }
  // Hands the session back to the pool and forgets it.
  void release() noexcept;

  SessionSettings settings_;
  int32_t cursor_location_ = location::kServer;
  LeaseRef lease_;
  int32_t transaction_level_ = 0;
};

using ConnectionRef = std::shared_ptr<Connection>;

}  // namespace nexolum::db
