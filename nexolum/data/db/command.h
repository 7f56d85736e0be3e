// The command object: a statement, table name or stored procedure on a connection, with
// parameters (`?` placeholders in order for statements; by name for procedures).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "nexolum/data/db/connection.h"

namespace nexolum::db {

class Recordset;

class Parameter : public Dispatch {
 public:
  Parameter(std::string name, int32_t type, int32_t direction, int32_t size, Variant value)
      : name_(std::move(name)), type_(type), direction_(direction), size_(size), value_(std::move(value)) {}

  const std::string& Name() const { return name_; }
  int32_t Type() const { return type_; }
  int32_t Direction() const { return direction_; }
  int32_t Size() const { return size_; }
  const Variant& Value() const { return value_; }
  void Value(Variant v) { value_ = std::move(v); }

  std::string_view class_name() const override { return "Parameter"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
  Variant default_value() override { return value_; }

 private:
  std::string name_;
  int32_t type_;
  int32_t direction_;
  int32_t size_;
  Variant value_;
};

using ParameterRef = std::shared_ptr<Parameter>;

class Parameters : public Dispatch {
 public:
  void Append(ParameterRef p);
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // By name (without regard to case) or by 0-based index; raises 3265 when absent.
  ParameterRef Item(const Variant& key) const;
  const std::vector<ParameterRef>& items() const { return items_; }

  std::string_view class_name() const override { return "Parameters"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;

 private:
  std::vector<ParameterRef> items_;
};

class Command : public Dispatch {
 public:
  Command() : parameters_(std::make_shared<db::Parameters>()) {}

  const ConnectionRef& ActiveConnection() const { return connection_; }
  void ActiveConnection(ConnectionRef c) { connection_ = std::move(c); }
  int32_t CommandType() const { return type_; }
  void CommandType(int32_t t) { type_ = t; }
  const std::string& CommandText() const { return text_; }
  void CommandText(std::string t) { text_ = std::move(t); }
  int32_t CommandTimeout() const { return timeout_; }
  void CommandTimeout(int32_t t) { timeout_ = t; }
  const std::shared_ptr<db::Parameters>& Parameters() const { return parameters_; }

  ParameterRef CreateParameter(std::string name, int32_t type, int32_t direction, int32_t size,
                               Variant value = Variant()) const;

  // Runs the command: a statement's rows (forward-only, read-only) or nothing; a table's rows;
  // a stored procedure, filling its output parameters. Raises 3704 without an open connection.
  std::shared_ptr<Recordset> Execute(int64_t* records_affected = nullptr);

  // The engine session of the active connection as lent to record sets; raises 3709 when there
  // is no open connection.
  const LeaseRef& session() const;
  // Values of the input parameters, in order.
  std::vector<Variant> input_values() const;

  std::string_view class_name() const override { return "Command"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;

 private:
  ConnectionRef connection_;
  int32_t type_ = command_type::kUnknown;
  std::string text_;
  int32_t timeout_ = 30;
  std::shared_ptr<db::Parameters> parameters_;
};

using CommandRef = std::shared_ptr<Command>;

}  // namespace nexolum::db
