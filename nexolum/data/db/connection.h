// The connection object: settings, Open, Execute, transactions, State, Close.
#pragma once

#include <memory>
#include <string>

#include "nexolum/data/db/engine.h"
#include "nexolum/frame/dispatch.h"

namespace nexolum::db {

class Recordset;

class Connection : public Dispatch {
 public:
  Connection() = default;
  ~Connection() override;

  // Settings; written before Open. The connection string picks the engine.
  const std::string& ConnectionString() const { return settings_.connection_string; }
  void ConnectionString(std::string value);
  int32_t ConnectionTimeout() const { return settings_.connection_timeout; }
  void ConnectionTimeout(int32_t seconds) { settings_.connection_timeout = seconds; }
  int32_t CommandTimeout() const { return settings_.command_timeout; }
  void CommandTimeout(int32_t seconds) { settings_.command_timeout = seconds; }
  int32_t CursorLocation() const { return cursor_location_; }
  void CursorLocation(int32_t value) { cursor_location_ = value; }
  int32_t Mode() const { return settings_.mode; }
  void Mode(int32_t value);
  int32_t IsolationLevel() const { return settings_.isolation_level; }
  void IsolationLevel(int32_t value) { settings_.isolation_level = value; }

  // Opens the database. Raises 3705 when already open, the engine's error when it cannot open.
  void Open();
  // Runs a statement; returns a forward-only, read-only record set for a statement with rows,
  // nothing (nullptr) for one without. `records_affected` receives the rows changed.
  // Raises 3704 when closed, the engine's error when the database refuses the statement.
  std::shared_ptr<Recordset> Execute(std::string_view text, int64_t* records_affected = nullptr,
                                     int32_t options = -1);
  int32_t BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  // 1 when open, 0 when closed.
  int32_t State() const;
  // Closes the connection; raises 3704 when it is not open.
  void Close();

  // The engine session of the open connection; raises 3704 when closed.
  const std::shared_ptr<Session>& session() const;

  std::string_view class_name() const override { return "Connection"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;

 private:
  SessionSettings settings_;
  int32_t cursor_location_ = location::kServer;
  std::shared_ptr<Session> session_;
  int32_t transaction_level_ = 0;
};

using ConnectionRef = std::shared_ptr<Connection>;

}  // namespace nexolum::db
