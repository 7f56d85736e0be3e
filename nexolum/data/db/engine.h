// The engine behind a connection: what the connection, command and record-set objects need of a
// database. One implementation per engine (data/sqlite/ for the embedded one); the connection
// string's Provider picks it. Callers above this layer never see which engine runs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nexolum/data/db/types.h"
#include "nexolum/frame/variant.h"

namespace nexolum::db {

struct ColumnInfo {
  std::string name;                  // as the result names it
  FieldKind kind = FieldKind::Any;   // from the declared type of the base column
  std::string table;                 // base table; empty for an expression
  std::string origin;                // the column's name in its base table
};

using Row = std::vector<Variant>;

struct ResultSet {
  std::vector<ColumnInfo> columns;   // empty for a statement without rows
  std::vector<Row> rows;
  std::vector<int64_t> rowids;       // table reads only: the row id of each row
};

struct TableInfo {
  std::string name;                  // as the database spells it
  std::vector<ColumnInfo> columns;   // in table order; `table` and `origin` filled
  std::vector<size_t> key;           // primary-key columns, empty when there is none
  int rowid_alias = -1;              // the column that is the row id, or -1
  bool has_rowid = true;
};

// How the row to change or delete is found: by row id when known, else by the original values
// of the given columns (the primary key, or every column read).
struct RowLocator {
  std::optional<int64_t> rowid;
  std::vector<std::pair<size_t, Variant>> match;  // table column index, original value
};

struct ProcedureParameter {
  std::string name;                  // "@novooid"
  int32_t direction = direction::kInput;
  Variant value;
};

struct SessionSettings {
  std::string connection_string;
  int32_t connection_timeout = 15;   // seconds
  int32_t command_timeout = 30;      // seconds; 0 waits without limit
  int32_t mode = mode::kUnknown;     // mode::kRead opens the session read-only
  int32_t isolation_level = kReadCommitted;
};

class Session {
 public:
  virtual ~Session() = default;

  virtual bool is_open() const = 0;
  // Closes the engine connection; later calls raise 3704 (object closed).
  virtual void close() = 0;

  // Runs `sql`, written in the SQL Server dialect, with `?` parameters bound in order. Several
  // statements may be given; the result holds the rows of the last one that has columns, at
  // most `max_rows` of them (0 = all). `changes` receives the rows the statements changed.
  // Every row is read before the call returns: no statement stays open.
  virtual ResultSet run(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                        int64_t* changes) = 0;

  // The table's columns and key, kept from the first read; `refresh` reads them again (the
  // schema was changed by another connection). Raises the engine's error for a table that does
  // not exist.
  virtual std::shared_ptr<const TableInfo> table(std::string_view name, bool refresh = false) = 0;
  // Every row of the table, with row ids when it has them.
  virtual ResultSet read_table(const TableInfo& table) = 0;

  // Inserts a row with the given columns; returns its row id (0 when the table has none).
  virtual int64_t insert(const TableInfo& table, const std::vector<size_t>& columns, const Row& values) = 0;
  // Changes one row; returns the number of rows changed (0 when the row is gone).
  virtual int64_t update(const TableInfo& table, const std::vector<size_t>& columns, const Row& values,
                         const RowLocator& where) = 0;
  // Deletes one row; returns the number of rows deleted.
  virtual int64_t remove(const TableInfo& table, const RowLocator& where) = 0;

  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;

  // Runs a stored procedure of the database; output parameters receive their values.
  virtual void call_procedure(std::string_view name, std::vector<ProcedureParameter>& params) = 0;
};

// The connection string's parts ("Provider=SQLite;Data Source=/x/y.db"), keys in lower case.
std::map<std::string, std::string> parse_connection_string(std::string_view text);

// Opens a session on the engine that the connection string names: "Provider=SQLite" the
// embedded one, no provider (or MSDASQL) the ODBC driver manager with the driver it names.
// Raises 3706 for an unknown provider, and the engine's error when the database cannot be opened.
std::shared_ptr<Session> open_session(const SessionSettings& settings);

// A value converted for a column of the given kind: Null and Empty become Null; a text that the
// kind refuses raises 13 (type mismatch), a number out of range 6; dates become Date values.
Variant to_column_value(const Variant& value, FieldKind kind);

}  // namespace nexolum::db
