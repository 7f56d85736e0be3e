// The engine behind a connection: what the connection, command and record-set objects need of a
// database. One implementation per engine (data/sqlite/ for the embedded one), each registered
// by name as a provider; the connection string's Provider picks it. Callers above this layer
// never see which engine runs.
//
// Sessions are pooled: closing a connection hands its session back to a pool kept per
// connection string (data/db/pool.h), and the next open of the same string takes it again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "nexolum/data/db/transaction.h"
#include "nexolum/data/db/types.h"
#include "nexolum/frame/variant.h"

namespace nexolum::db {

struct ColumnInfo {
  std::string name;                  // as the result names it
  FieldKind kind = FieldKind::Any;   // from the declared type of the base column
  std::string table;                 // base table; empty for an expression
  std::string origin;                // the column's name in its base table
  // Part of the row identity of `table` (its row id, or one of the columns that tell its rows
  // apart: its key), read with the rows of an updatable query so that Update and Delete reach
  // exactly the row read. Identity columns come after all the others and are hidden from Fields.
  bool identity = false;
};

// The columns of a result or table with their index by name, made once per statement or table
// and shared by every record set that reads it.
class Columns {
 public:
  Columns() = default;
  explicit Columns(std::vector<ColumnInfo> list);

  // Every column, identities included.
  size_t size() const { return list_.size(); }
  // The columns Fields shows: all but the identities at the end.
  size_t visible() const { return visible_; }
  const ColumnInfo& operator[](size_t i) const { return list_[i]; }
  const std::vector<ColumnInfo>& list() const { return list_; }
  // The first visible column named `name`, found without regard to letter case (the simple case
  // mapping of the text functions, accented letters included); nullopt when there is none.
  std::optional<size_t> find(std::string_view name) const;

 private:
  std::vector<ColumnInfo> list_;
  size_t visible_ = 0;
  std::unordered_map<std::string, size_t> by_name_;  // case-folded name -> first index
};

using ColumnsRef = std::shared_ptr<const Columns>;

// The key under which Columns finds a name: the name in lower case, every letter mapped.
std::string fold_name(std::string_view name);

using Row = std::vector<Variant>;

struct ResultSet {
  ColumnsRef columns;                // null or empty for a statement without rows
  std::vector<Row> rows;             // one value per column of `columns`, identities included
  std::vector<int64_t> rowids;       // table reads only: the row id of each row

  bool has_columns() const { return columns && columns->size() > 0; }
};

struct TableInfo {
  std::string name;                  // as the database spells it
  ColumnsRef columns;                // in table order; `table` and `origin` filled
  std::vector<size_t> key;           // primary-key columns, empty when there is none
  int rowid_alias = -1;              // the column that is the row id, or -1
  bool has_rowid = true;
  // A table without key or row id whose rows are found by the values of all their columns (of
  // several equal rows, one).
  bool found_by_values = false;
};

// How the row to change or delete is found: by its row id, or by the values of the table's whole
// primary key (either names exactly one row), or of all its columns (TableInfo::found_by_values).
struct RowLocator {
  std::optional<int64_t> rowid;
  std::vector<std::pair<size_t, Variant>> match;  // key column index in the table, value
};

struct ProcedureParameter {
  std::string name;                  // "@novooid"
  int32_t direction = direction::kInput;
  Variant value;
};

struct SessionSettings {
  std::string connection_string;
  int32_t connection_timeout = 15;   // seconds
  int32_t command_timeout = 30;      // seconds to wait for a lock; 0 waits without limit
  int32_t mode = mode::kUnknown;     // mode::kRead opens the session read-only
  int32_t isolation_level = kReadCommitted;
};

// One engine connection. Used by one thread at a time; the pool may hand it to another thread
// after it was given back.
class Session : public Undoable {
 public:
  virtual ~Session() = default;

  virtual bool is_open() const = 0;
  // Closes the engine connection; later calls raise 3704 (object closed).
  virtual void close() = 0;

  // Runs `sql`, written in the SQL Server dialect, with `?` parameters bound in order. Several
  // statements may be given; the result holds the rows of the last one that has columns, at
  // most `max_rows` of them (0 = all). `changes` (may be null) receives the rows the statements
  // changed. Every row is read before the call returns: no statement stays open. Raises the
  // engine's error (-2147217900 for a statement it refuses).
  virtual ResultSet run(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                        int64_t* changes) = 0;
  // As run, for a record set that will change its rows: where the engine can tell them, the
  // result's columns end with the identity columns (ColumnInfo::identity) of each table whose
  // rows it reads. An engine that cannot tell them returns run's result; Update then needs the
  // table's whole primary key among the columns.
  virtual ResultSet run_for_update(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows) {
    return run(sql, params, max_rows, nullptr);
  }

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

  // A transaction (Undoable): begin, commit, roll back. Begin raises the engine's error when a
  // transaction is open already.
  void begin() override = 0;
  void commit() override = 0;
  void rollback() override = 0;

  // Runs a stored procedure of the database as one unit (all of its statements or none); output
  // parameters receive their values.
  virtual void call_procedure(std::string_view name, std::vector<ProcedureParameter>& params) = 0;

  // Pooling. When its connection closes, the pool calls release(): the session rolls back an open
  // transaction and drops what the caller left on it; false when it cannot serve another open,
  // and the pool closes it then. Before handing it out again the pool calls reuse(): the session
  // applies the time-outs of the new open; false when it can no longer serve (the database it
  // reaches was replaced), and the pool opens a new one. The defaults keep a session out of the
  // pool.
  virtual bool release() { return false; }
  virtual bool reuse(const SessionSettings& /*settings*/) { return false; }
};

// A session as an open connection lends it to its commands and record sets. When the connection
// closes it takes the session back (to the pool), and every later use of the lease raises 3704
// (object closed): a record set left open then keeps its rows, but reaches no database.
class SessionLease {
 public:
  explicit SessionLease(std::shared_ptr<Session> session) : session_(std::move(session)) {}
  SessionLease(const SessionLease&) = delete;
  SessionLease& operator=(const SessionLease&) = delete;

  // The session; raises 3704 once the lease ended or the session was closed.
  Session* operator->() const { return &get(); }
  Session& get() const;
  bool valid() const { return session_ && session_->is_open(); }
  // Ends the lease and hands the session to its connection.
  std::shared_ptr<Session> end() { return std::move(session_); }

 private:
  std::shared_ptr<Session> session_;
};

using LeaseRef = std::shared_ptr<SessionLease>;

// An engine: opens sessions and creates new databases.
class Provider {
 public:
  virtual ~Provider() = default;

  // A new session on the database the settings name. Raises the engine's error when the database
  // cannot be opened.
  virtual std::shared_ptr<Session> open(const SessionSettings& settings) = 0;
  // Creates a new database at `location` (what the connection string's Data Source names) from
  // the engine's schema `script`. Raises 58 when something is there already (and leaves it as it
  // was), 5 for a location that names no plain place for a database, and the engine's error
  // when the script fails (what this call created is removed then).
  virtual void create_database(const std::string& location, std::string_view script) = 0;
};

// Registers `provider` under `name` (compared without regard to case; a later registration
// replaces it). The empty name stands for connection strings that name no provider; while none
// is registered for it, they go to "SQLite".
void register_provider(std::string_view name, std::shared_ptr<Provider> provider);
// Registers a provider at library load: `static const ProviderRegistration r("SQLite", ...);`
struct ProviderRegistration {
  ProviderRegistration(std::string_view name, std::shared_ptr<Provider> provider) {
    register_provider(name, std::move(provider));
  }
};
// The provider registered under `name` ("" for the one of strings that name none). Raises 3706
// (provider not found) when there is none.
std::shared_ptr<Provider> find_provider(std::string_view name);

// Raises -2147217900 from `source` when `sql` holds a NUL character, which an engine would read
// as the end of the text: of such a statement nothing runs.
void refuse_nul(std::string_view sql, std::string_view source);

// The connection string's parts ("Provider=SQLite;Data Source=/x/y.db"), keys in lower case; a
// value in braces ("Pwd={a;b}") is one value, braces included.
std::map<std::string, std::string> parse_connection_string(std::string_view text);
// The connection string with the value of its Pwd or Password written as "***", to be shown.
std::string without_password(std::string_view text);

// A session on the engine that the connection string names: an idle one of the pool for the
// same string and access when there is one, else a new one. Raises 3706 for an unknown provider,
// and the engine's error when the database cannot be opened.
std::shared_ptr<Session> open_session(const SessionSettings& settings);
// Hands a session back when its connection closes: kept for the next open with the same
// settings when nothing else holds it and it comes back clean, closed otherwise. Never raises.
void release_session(const SessionSettings& settings, std::shared_ptr<Session> session) noexcept;
// How many sessions the engines really opened in this process (pooled opens do not count).
int64_t engine_opens();

// A value converted for a column of the given kind: Null and Empty become Null; a text that the
// kind refuses raises 13 (type mismatch), a number out of range 6; dates become Date values.
Variant to_column_value(const Variant& value, FieldKind kind);
// A whole number read from a column of the given kind: an Integer for 16-bit, a Byte, a Boolean,
// a Double for reals, a Long when it fits in 32 bits, a Double otherwise.
Variant whole_number(int64_t value, FieldKind kind);

}  // namespace nexolum::db
