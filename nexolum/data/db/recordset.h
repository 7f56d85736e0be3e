// The record set: a cursor over a query's rows or a table, with fields read and written by name.
//
// A query's rows are all read when Open returns, so no statement stays open. A table record set
// (command type table) reads nothing until it is navigated, so AddNew on a large table costs
// what it costs on an empty one. Writes are converted to the column's declared type when they
// are made; Update inserts (after AddNew) or changes the current row, found by its row identity
// (read with the rows; see Session::run_for_update) or by the table's whole primary key among
// the columns. A row that cannot be told from the others is not written at all, and a row that
// can no longer be found is an error: Update and Delete change exactly the row read, or fail.
//
// Errors are raised with "Nexolum.Recordset" as source: 3704 on a closed record set, 3705 for
// settings that need it closed, 3021 without a current row, 3265 for an unknown field, 3251 for
// writes to a read-only record set or to a row it cannot identify, -2147217864 when the row to
// change is gone, and the engine's error when the database refuses a write.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nexolum/data/db/command.h"
#include "nexolum/data/db/engine.h"

namespace nexolum::db {

class Recordset;

class Field : public Dispatch {
 public:
  Field(std::shared_ptr<Recordset> owner, size_t index) : owner_(std::move(owner)), index_(index) {}

  const std::string& Name() const;
  // The interface's data type: from the declared type, else from the current value.
  int32_t Type() const;
  // The current row's value (the pending one while editing). Raises 3021 without a current row.
  Variant Value() const;
  // Writes the current or new row's value (see Recordset::SetField).
  void Value(const Variant& v);

  std::string_view class_name() const override { return "Field"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
  Variant default_value() override { return Value(); }

 private:
  std::shared_ptr<Recordset> owner_;
  size_t index_;
};

class Fields : public Dispatch {
 public:
  explicit Fields(std::shared_ptr<Recordset> owner) : owner_(std::move(owner)) {}

  int32_t Count() const;
  // By name (without regard to case) or by 0-based index; raises 3265 when absent.
  std::shared_ptr<Field> Item(const Variant& key) const;

  std::string_view class_name() const override { return "Fields"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;

 private:
  std::shared_ptr<Recordset> owner_;
};

class Recordset : public Dispatch {
 public:
  Recordset() = default;

  // Settings before Open. CursorLocation and MaxRecords raise 3705 while open; PageSize and
  // CacheSize raise 3001 below 1, MaxRecords below 0. MaxRecords (0 = no limit) caps the rows
  // read.
  int32_t CursorLocation() const { return cursor_location_; }
  void CursorLocation(int32_t v);
  int32_t PageSize() const { return page_size_; }
  void PageSize(int32_t v);
  int32_t CacheSize() const { return cache_size_; }
  void CacheSize(int32_t v);
  int32_t MaxRecords() const { return max_records_; }
  void MaxRecords(int32_t v);
  int32_t CursorType() const { return cursor_type_; }
  int32_t LockType() const { return lock_type_; }

  // Opens on a command: a statement's rows (all read now), a table (read when first navigated),
  // or a stored procedure (run; the record set stays closed, as it does for a statement without
  // rows). With a lock type other than read-only, a statement's rows are read with their row
  // identities. Needs the command's connection open (raises 3709). Raises 3705 when already open,
  // 424 without a command, and the engine's error for the statement or table.
  void Open(const CommandRef& source, int32_t cursor_type, int32_t lock_type);
  // Opens on a statement text (or table name, with options command_type::kTable) and a
  // connection, as the command version does.
  void Open(std::string_view source, const ConnectionRef& connection, int32_t cursor_type,
            int32_t lock_type, int32_t options = command_type::kUnknown);

  // Opens on rows already read (what Connection.Execute and Command.Execute return); writes go
  // through `session`.
  void attach(LeaseRef session, ResultSet rows, int32_t cursor_type, int32_t lock_type);

  // 1 when open, 0 when closed.
  int32_t State() const { return open_ ? state::kOpen : state::kClosed; }
  // Closes; a pending new row or change is dropped, not saved. Raises 3704 when already closed.
  void Close();

  // "EOF" by name: past the last row, at once for an empty result; false while a new row is
  // pending. Reads a table record set's rows when it holds none yet. Raises 3704 when closed.
  bool IsEOF();
  // "BOF" by name: before the first row (also for an empty result).
  bool IsBOF();
  // The moves save a pending new row or change first (as Update does, raising what it raises),
  // then move, skipping deleted rows. MoveNext and MovePrevious raise 3021 past EOF or BOF.
  void MoveNext();
  void MovePrevious();
  void MoveFirst();
  void MoveLast();
  // The rows not deleted; reads a table record set's rows.
  int32_t RecordCount();

  // The field collection (its fields read and write through this record set).
  std::shared_ptr<db::Fields> Fields();
  // The current row's value of a field, found by name without regard to case (accented letters
  // included); the pending value while editing. Raises 3265 for an unknown name, 3021 without a
  // current row.
  Variant Field(std::string_view name);
  // Writes a field of the current or new row, converted to the column's type now (raising 13 or
  // 6 for a value the type refuses, nothing written then); starts an edit of the current row
  // when none is pending. Raises 3251 on a read-only record set, 3021 without a current row.
  void SetField(std::string_view name, const Variant& value);

  // Starts a new row (saving a pending one first); its fields are Null until written. Raises
  // 3251 on a read-only record set.
  void AddNew();
  // Saves the pending new row (an insert; it becomes the current row) or the pending changes of
  // the current row (an update of exactly that row). Nothing pending: nothing happens. Raises
  // 3251 for a column that is not of the written table or a row it cannot identify,
  // -2147217864 when the row is gone, and the engine's error (the edit stays pending then).
  void Update();
  // Deletes the current row (or drops a pending new one). Raises 3021 without a current row and
  // what Update raises for locating it.
  void Delete();
  // Drops the pending new row or the pending changes of the current row.
  void Cancel();
  // 0 none, 1 changes pending on the current row, 2 a new row pending.
  int32_t EditMode() const { return static_cast<int32_t>(edit_); }

  // Field access by index, for Field and Fields; indexes count the visible fields only. Raise
  // 3704 when closed, 3265 for an index or name that is not there.
  size_t field_count();
  size_t field_index(std::string_view name);
  const ColumnInfo& column(size_t index);
  Variant value_at(size_t index);
  void set_value_at(size_t index, const Variant& value);

  std::string_view class_name() const override { return "Recordset"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;

 private:
  enum class Edit : int32_t { None = 0, InProgress = 1, Add = 2 };

  void check_open() const;
  void check_closed() const;
  // The session rows are written through; raises 3704 once its connection closed.
  Session& session() const { return session_->get(); }
  void check_updatable() const;
  void ensure_loaded();
  void set_result(ResultSet result);
  // Reads the table's columns again when a field is not found; true when new ones came.
  bool refresh_table_columns();
  bool has_current() const;
  void skip_deleted_forward();
  void begin_edit_if_needed();
  void reset_edit();
  // The table that Update and Delete write to, loaded on first need.
  const TableInfo& write_table();
  // How the written table finds the current row; raises 3251 when nothing tells it.
  RowLocator locate_current(const TableInfo& table);
  // Index in the table of each record-set column that belongs to it (or -1).
  const std::vector<int>& table_columns();
  // The record set's identity columns of `table` (none, its row id, or the columns that tell
  // its rows apart).
  std::vector<size_t> identities_of(const TableInfo& table) const;
  // The column of `table` that the record-set column `c` reads, if any.
  static std::optional<size_t> table_column(const TableInfo& table, const ColumnInfo& c);
  // Fills `where` from the current row's identity columns of `table`; false when it has none.
  // Raises 3251 when they hold no row (an outer join that found none).
  bool locate_by_identity(const TableInfo& table, RowLocator& where);
  // After a write changed the row id of the current row (a new row, a changed key that is the
  // row id), the identity the record set keeps for it.
  void set_current_rowid(const TableInfo& table, int64_t rowid);
  // After a write of `columns` with `values`, the identity columns that read them take them.
  void set_current_identities(const TableInfo& table, const std::vector<size_t>& columns, const Row& values);

  int32_t cursor_location_ = location::kServer;
  int32_t page_size_ = 10;
  int32_t cache_size_ = 1;
  int32_t max_records_ = 0;
  int32_t cursor_type_ = cursor::kForwardOnly;
  int32_t lock_type_ = lock::kReadOnly;

  bool open_ = false;
  bool lazy_ = false;        // a table record set not read yet
  LeaseRef session_;
  std::string table_name_;   // table record sets
  std::shared_ptr<const TableInfo> table_;
  std::vector<int> table_columns_;
  bool table_columns_ready_ = false;

  ColumnsRef columns_;       // set while open
  std::vector<Row> rows_;
  std::vector<int64_t> rowids_;
  std::vector<bool> deleted_;
  size_t pos_ = 0;           // rows_.size() is EOF
  bool bof_ = false;

  Edit edit_ = Edit::None;
  Row edit_values_;
  std::vector<bool> dirty_;
};

using RecordsetRef = std::shared_ptr<Recordset>;

}  // namespace nexolum::db
