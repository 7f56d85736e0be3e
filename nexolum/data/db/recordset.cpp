/*
 * Keeps rows in memory, moves a position over them, and buffers changes to one row until they are
 * written to the engine. Opening a table stores only its description and sets lazy_, and
 * ensure_loaded() reads the rows when something needs them; a query's rows arrive at once through
 * attach(). Setting a field or calling AddNew() starts an edit, and Update() writes it:
 * write_table() picks the table, table_columns() maps the columns and locate_current() finds the
 * row. rows_ and deleted_ share one index, as does rowids_ where it is filled, and pos_ points
 * into them.
 */
#include "nexolum/data/db/recordset.h"

#include <algorithm>

#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::db {
namespace {

constexpr std::string_view kSource = "Nexolum.Recordset";

[[noreturn]] void fail(int32_t number) { raise_runtime(number, kSource); }

}  // namespace

// ---- settings ----

void Recordset::CursorLocation(int32_t v) {
  check_closed();
  cursor_location_ = v;
}

void Recordset::PageSize(int32_t v) {
  if (v < 1) fail(err::kArgumentsWrongType);
  page_size_ = v;
}

void Recordset::CacheSize(int32_t v) {
  if (v < 1) fail(err::kArgumentsWrongType);
  cache_size_ = v;
}

void Recordset::MaxRecords(int32_t v) {
  check_closed();
  // Zero is allowed and means no limit when a table is read, since ensure_loaded() cuts rows only
  // for a value above zero.
  if (v < 0) fail(err::kArgumentsWrongType);
  max_records_ = v;
}

void Recordset::check_open() const {
  if (!open_) fail(err::kObjectClosed);
}

void Recordset::check_closed() const {
  if (open_) fail(err::kObjectOpen);
}

void Recordset::check_updatable() const {
  // The open check comes first, so a closed record set reports that it is closed rather than that
  // it is read-only.
  check_open();
  if (lock_type_ == lock::kReadOnly) fail(err::kNotUpdatable);
}

// ---- opening and closing ----

void Recordset::Open(const CommandRef& source, int32_t cursor_type, int32_t lock_type) {
  check_closed();
  if (!source) fail(err::kObjectRequired);
  auto session = source->session();
  cursor_type_ = cursor_type;
  lock_type_ = lock_type;
  switch (source->CommandType()) {
    case command_type::kTable: {
      table_ = session->get().table(source->CommandText());
      session_ = std::move(session);
      table_name_ = table_->name;
      table_columns_ready_ = false;
      columns_ = table_->columns;
      rows_.clear();
      rowids_.clear();
      deleted_.clear();
      pos_ = 0;
      // No rows are read yet, so a record set opened only to add rows never reads the table. open_
      // is set last: if fetching the description raises, the record set stays closed.
      lazy_ = true;
      open_ = true;
      break;
    }
    case command_type::kStoredProc: {
      source->Execute();
      break;  // a procedure without rows leaves the record set closed
    }
    default: {
      ResultSet result = lock_type == lock::kReadOnly
                             ? session->get().run(source->CommandText(), source->input_values(), max_records_, nullptr)
                             : session->get().run_for_update(source->CommandText(), source->input_values(), max_records_);
      if (!result.has_columns()) break;  // a statement without rows leaves it closed
      attach(std::move(session), std::move(result), cursor_type, lock_type);
    }
  }
}

void Recordset::Open(std::string_view source, const ConnectionRef& connection, int32_t cursor_type,
                     int32_t lock_type, int32_t options) {
  auto cmd = std::make_shared<Command>();
  cmd->ActiveConnection(connection);
  cmd->CommandText(std::string(source));
  // Only kTable is passed on; every other options value is opened as command text.
  cmd->CommandType(options == command_type::kTable ? command_type::kTable : command_type::kText);
  Open(cmd, cursor_type, lock_type);
}

void Recordset::attach(LeaseRef session, ResultSet rows, int32_t cursor_type, int32_t lock_type) {
  session_ = std::move(session);
  cursor_type_ = cursor_type;
  lock_type_ = lock_type;
  table_.reset();
  // An empty table_name_ marks a query result, for which write_table() must work out the table
  // from the columns.
  table_name_.clear();
  table_columns_ready_ = false;
  lazy_ = false;
  set_result(std::move(rows));
  open_ = true;
}

void Recordset::set_result(ResultSet result) {
  columns_ = std::move(result.columns);
  rows_ = std::move(result.rows);
  rowids_ = std::move(result.rowids);
  // One flag per row, because Delete() marks rows instead of removing them. An empty result starts
  // at both ends: bof_ is true and pos_ 0 is already past the last row.
  deleted_.assign(rows_.size(), false);
  pos_ = 0;
  bof_ = rows_.empty();
}

// Replaces the rows held so far, including ones just added, with what the engine returns, and then
// finds the current row again by its row id.
void Recordset::ensure_loaded() {
  if (!lazy_) return;
  // Keep the current row (one just added) current after the read.
  std::optional<int64_t> current;
  if (pos_ < rowids_.size()) current = rowids_[pos_];
  ResultSet result = session().read_table(*table_);
  if (max_records_ > 0 && result.rows.size() > static_cast<size_t>(max_records_)) {
    result.rows.resize(static_cast<size_t>(max_records_));
    // Row ids are cut to the same length so that index i still means the same row in both vectors:
    // with a limit of 10 and 25 rows read, both keep the first 10.
    if (!result.rowids.empty()) result.rowids.resize(static_cast<size_t>(max_records_));
  }
  // set_result() takes its columns from the result, so the description already in use is put there
  // first and field indexes keep their meaning.
  result.columns = columns_;
  lazy_ = false;
  set_result(std::move(result));
  if (current) {
    for (size_t i = 0; i < rowids_.size(); ++i) {
      if (rowids_[i] == *current) pos_ = i;
    }
  }
}

void Recordset::Close() {
  check_open();
  // A pending edit is dropped here, not written; callers who want it saved must call Update()
  // before closing.
  reset_edit();
  rows_.clear();
  rowids_.clear();
  deleted_.clear();
  columns_.reset();
  session_.reset();
  table_.reset();
  table_name_.clear();
  table_columns_ready_ = false;
  lazy_ = false;
  open_ = false;
}

// ---- navigation ----

bool Recordset::has_current() const { return pos_ < rows_.size() && !deleted_[pos_] && !bof_; }

// Stops at the first row not deleted, or at rows_.size(), which is the end position, when none is
// left.
void Recordset::skip_deleted_forward() {
  while (pos_ < rows_.size() && deleted_[pos_]) ++pos_;
}

bool Recordset::IsEOF() {
  check_open();
  // A row being added counts as current although it isn't in rows_ yet. After Delete() this stays
  // false too, since pos_ remains on the deleted row until a move.
  if (edit_ == Edit::Add) return false;
  if (!has_current()) ensure_loaded();
  return pos_ >= rows_.size();
}

bool Recordset::IsBOF() {
  check_open();
  if (!has_current()) ensure_loaded();
  return bof_ || rows_.empty();
}

void Recordset::MoveNext() {
  check_open();
  // The pending edit is written before the read, so the rows read include a row just added and can
  // keep it current. If Update() raises, the position doesn't change.
  if (edit_ != Edit::None) Update();
  ensure_loaded();
  if (pos_ >= rows_.size()) fail(err::kNoCurrentRecord);
  // Before the first row pos_ is already 0, so stepping forward only clears bof_; adding one would
  // skip the first row.
  if (bof_) {
    bof_ = false;
    pos_ = 0;
  } else {
    ++pos_;
  }
  skip_deleted_forward();
}

void Recordset::MovePrevious() {
  check_open();
  if (edit_ != Edit::None) Update();
  ensure_loaded();
  if (bof_) fail(err::kNoCurrentRecord);
  // With rows 0 to 2 and row 1 deleted, a step back from 2 passes 1 and stops at 0, and the next
  // sets bof_. pos_ then stays 0, which is why has_current() also tests bof_. From the end, pos_
  // equals the row count and the first step reaches the last row.
  while (true) {
    if (pos_ == 0) {
      bof_ = true;
      return;
    }
    --pos_;
    if (!deleted_[pos_]) return;
  }
}

void Recordset::MoveFirst() {
  check_open();
  if (edit_ != Edit::None) Update();
  ensure_loaded();
  pos_ = 0;
  bof_ = false;
  skip_deleted_forward();
}

void Recordset::MoveLast() {
  check_open();
  if (edit_ != Edit::None) Update();
  ensure_loaded();
  bof_ = false;
  pos_ = rows_.size();
  while (pos_ > 0) {
    --pos_;
    if (!deleted_[pos_]) return;
  }
  // Every row is deleted or there are none, so the position goes to the end instead of staying on
  // a deleted row.
  pos_ = rows_.size();
}

int32_t Recordset::RecordCount() {
  check_open();
  ensure_loaded();
  int32_t n = 0;
  // Deleted rows are still in rows_ and have to be left out: three rows with one deleted give 2. A
  // row being added isn't counted until Update().
  for (bool d : deleted_) n += d ? 0 : 1;
  return n;
}

// ---- fields ----

size_t Recordset::field_count() {
  check_open();
  return columns_->visible();
}

size_t Recordset::field_index(std::string_view name) {
  check_open();
  auto found = columns_->find(name);
  // A missing name may be a column added to the table since it was opened, so the description is
  // fetched again once before failing.
  if (!found && refresh_table_columns()) found = columns_->find(name);
  if (!found) fail(err::kItemNotFound);
  return *found;
}

bool Recordset::refresh_table_columns() {
  // Only a table record set that holds no rows yet can take columns added to the table since
  // its description was first read.
  if (table_name_.empty() || !lazy_ || !rows_.empty() || edit_ == Edit::InProgress) return false;
  auto fresh = session().table(table_name_, true);
  // Only columns added at the end are accepted, so that indexes already handed out stay right.
  // Going from id, name to id, name, email passes; id, email, name is refused because index 1
  // would change meaning.
  if (fresh->columns->size() <= columns_->size()) return false;
  for (size_t i = 0; i < columns_->size(); ++i) {
    if (!text::iequals((*fresh->columns)[i].name, (*columns_)[i].name)) return false;
  }
  table_ = fresh;
  columns_ = fresh->columns;
  table_columns_ready_ = false;
  if (edit_ == Edit::Add) {
    // A row being added grows with the columns, so that the new indexes are valid in both edit
    // vectors.
    edit_values_.resize(columns_->size(), Variant::null());
    dirty_.resize(columns_->size(), false);
  }
  return true;
}

const ColumnInfo& Recordset::column(size_t index) {
  check_open();
  // Columns from visible() on carry row identities for locate_by_identity() and can't be reached
  // by index from outside.
  if (index >= columns_->visible()) fail(err::kItemNotFound);
  return (*columns_)[index];
}

Variant Recordset::value_at(size_t index) {
  check_open();
  if (index >= columns_->visible()) fail(err::kItemNotFound);
  // Fields not set yet on a new row read as null. For an edit of an existing row, only the changed
  // fields come from the buffer and the rest from rows_.
  if (edit_ == Edit::Add) return edit_values_[index];
  if (!has_current()) ensure_loaded();
  if (!has_current()) fail(err::kNoCurrentRecord);
  if (edit_ == Edit::InProgress && dirty_[index]) return edit_values_[index];
  return rows_[pos_][index];
}

void Recordset::set_value_at(size_t index, const Variant& value) {
  check_updatable();
  if (index >= columns_->visible()) fail(err::kItemNotFound);
  // Converted before the edit begins, so a value that can't be converted leaves no edit open.
  Variant converted = to_column_value(value, (*columns_)[index].kind);
  begin_edit_if_needed();
  edit_values_[index] = std::move(converted);
  dirty_[index] = true;
}

Variant Recordset::Field(std::string_view name) { return value_at(field_index(name)); }

void Recordset::SetField(std::string_view name, const Variant& value) { set_value_at(field_index(name), value); }

std::shared_ptr<db::Fields> Recordset::Fields() {
  check_open();
  // The record set must already be owned by a shared_ptr, or shared_from_this() has no owner to
  // share.
  return std::make_shared<db::Fields>(std::static_pointer_cast<Recordset>(shared_from_this()));
}

// ---- changes ----

void Recordset::begin_edit_if_needed() {
  if (edit_ != Edit::None) return;
  if (!has_current()) ensure_loaded();
  if (!has_current()) fail(err::kNoCurrentRecord);
  // The whole row is copied, identity columns included, because Update() later moves this buffer
  // into rows_ as the complete row.
  edit_values_ = rows_[pos_];
  dirty_.assign(columns_->size(), false);
  edit_ = Edit::InProgress;
}

void Recordset::reset_edit() {
  edit_ = Edit::None;
  edit_values_.clear();
  dirty_.clear();
}

void Recordset::AddNew() {
  check_updatable();
  if (edit_ != Edit::None) Update();
  // Sized by size() rather than visible(), so the identity columns have slots that can be filled
  // once the row is inserted. pos_ is left alone, so Cancel() returns to the row that was current.
  edit_values_.assign(columns_->size(), Variant::null());
  dirty_.assign(columns_->size(), false);
  edit_ = Edit::Add;
}

const TableInfo& Recordset::write_table() {
  if (!table_name_.empty()) return *table_;
  // A query's rows may come from several tables: the one written is that of the first column
  // changed (of the first column that has one, for a delete).
  const Columns& cols = *columns_;
  std::string name;
  // In a join showing a.id and b.city, changing only city picks b. Delete() clears dirty_ first,
  // so there the first column that names a table decides.
  for (size_t i = 0; i < cols.visible() && name.empty(); ++i) {
    if ((dirty_.empty() || dirty_[i]) && !cols[i].table.empty()) name = cols[i].table;
  }
  for (size_t i = 0; i < cols.visible() && name.empty(); ++i) name = cols[i].table;
  if (name.empty()) fail(err::kNotUpdatable);
  if (!table_ || !text::iequals(table_->name, name)) {
    table_ = session().table(name);
    // The column map belongs to the previous table and must be built again for the new one.
    table_columns_ready_ = false;
  }
  return *table_;
}

// For each column of the record set, gives its position in the written table or -1. Writing table
// a (id, name) from columns b.city, a.id gives -1, 0. The result is cached, so write_table() must
// run for the current change first, as Update() and Delete() see to.
const std::vector<int>& Recordset::table_columns() {
  if (table_columns_ready_) return table_columns_;
  const TableInfo& t = write_table();
  const Columns& cols = *columns_;
  table_columns_.assign(cols.size(), -1);
  for (size_t i = 0; i < cols.visible(); ++i) {
    const ColumnInfo& c = cols[i];
    if (!c.table.empty() && !text::iequals(c.table, t.name)) continue;
    if (const auto k = table_column(t, c)) table_columns_[i] = static_cast<int>(*k);
  }
  table_columns_ready_ = true;
  return table_columns_;
}

std::vector<size_t> Recordset::identities_of(const TableInfo& t) const {
  const Columns& cols = *columns_;
  std::vector<size_t> found;
  for (size_t i = cols.visible(); i < cols.size(); ++i) {
    if (cols[i].identity && text::iequals(cols[i].table, t.name)) found.push_back(i);
  }
  return found;
}

std::optional<size_t> Recordset::table_column(const TableInfo& t, const ColumnInfo& c) {
  // The origin wins over the shown name, so a column shown as title whose origin is name maps to
  // the table's name column.
  const std::string& origin = c.origin.empty() ? c.name : c.origin;
  for (size_t k = 0; k < t.columns->size(); ++k) {
    if (text::iequals((*t.columns)[k].name, origin)) return k;
  }
  return std::nullopt;
}

// The row's identity as the engine read it: its row id, or the columns that tell it (its key,
// or all of its columns for a table found by values).
bool Recordset::locate_by_identity(const TableInfo& t, RowLocator& where) {
  const std::vector<size_t> identities = identities_of(t);
  if (identities.empty()) return false;
  const Row& original = rows_[pos_];
  // For a table whose rows are found by their values, a row of nulls can be a real row, so nulls
  // there don't prove that the join found nothing.
  const bool told_by_key = t.has_rowid || !t.key.empty();
  if (told_by_key && std::all_of(identities.begin(), identities.end(), [&](size_t i) { return original[i].is_null(); })) {
    // An outer join that found no row of this table: there is no row to change.
    throw ComError(err::kNotUpdatable, std::string(kSource),
                   "The current row holds no row of table '" + t.name + "' to change.");
  }
  if (identities.size() == 1 && t.has_rowid) {
    where.rowid = static_cast<int64_t>(to_double(original[identities[0]]));
    return true;
  }
  for (size_t i : identities) {
    const auto k = table_column(t, (*columns_)[i]);
    if (!k) return false;
    where.match.emplace_back(*k, original[i]);
  }
  return true;
}

// Tries the stored row id, then the identity columns, then the key or all the values. The values
// come from rows_ and not from the edit buffer, so changing a key from 5 to 7 still looks for 5.
RowLocator Recordset::locate_current(const TableInfo& t) {
  RowLocator where;
  if (pos_ < rowids_.size() && t.has_rowid) {
    where.rowid = rowids_[pos_];
    return where;
  }
  if (locate_by_identity(t, where)) return where;
  // By the primary key, when the record set holds all of it; by every column of a table whose
  // rows are found by their values.
  const Row& original = rows_[pos_];
  const auto& map = table_columns();
  std::vector<size_t> telling = t.key;
  if (t.key.empty() && t.found_by_values) {
    for (size_t k = 0; k < t.columns->size(); ++k) telling.push_back(k);
  }
  for (size_t k : telling) {
    const auto at = std::find(map.begin(), map.end(), static_cast<int>(k));
    if (at == map.end()) break;
    where.match.emplace_back(k, original[static_cast<size_t>(at - map.begin())]);
  }
  // A partial key could match several rows: with a key of two columns and only one in the record
  // set, one match against two raises instead.
  if (telling.empty() || where.match.size() != telling.size()) {
    throw ComError(err::kNotUpdatable, std::string(kSource),
                   "The row of table '" + t.name +
                       "' to change cannot be identified: the record set holds neither its row id nor its whole "
                       "primary key.");
  }
  return where;
}

void Recordset::set_current_rowid(const TableInfo& t, int64_t rowid) {
  if (pos_ < rowids_.size()) rowids_[pos_] = rowid;
  const std::vector<size_t> identities = identities_of(t);
  // The identity column is kept in step with rowids_, so a later change to this row finds it by
  // its new id.
  if (identities.size() == 1 && t.has_rowid) rows_[pos_][identities[0]] = Variant(static_cast<double>(rowid));
}

// After a key column is written, its identity copy takes the new value, or the next Update() would
// search for the old key. columns and values run in parallel, so a position found in one indexes
// the other.
void Recordset::set_current_identities(const TableInfo& t, const std::vector<size_t>& columns, const Row& values) {
  const std::vector<size_t> identities = identities_of(t);
  if (identities.size() == 1 && t.has_rowid) return;  // the row id: set_current_rowid
  for (size_t i : identities) {
    const auto k = table_column(t, (*columns_)[i]);
    if (!k) continue;
    const auto written = std::find(columns.begin(), columns.end(), *k);
    if (written != columns.end()) rows_[pos_][i] = values[static_cast<size_t>(written - columns.begin())];
  }
}

void Recordset::Update() {
  check_open();
  if (edit_ == Edit::None) return;
  check_updatable();
  const TableInfo& t = write_table();
  const auto& map = table_columns();
  std::vector<size_t> columns;
  Row values;
  std::optional<int64_t> new_rowid;
  for (size_t i = 0; i < columns_->visible(); ++i) {
    if (!dirty_[i]) continue;
    // Raised before anything reaches the engine, so the edit stays pending and can be corrected or
    // cancelled.
    if (map[i] < 0) fail(err::kNotUpdatable);
    columns.push_back(static_cast<size_t>(map[i]));
    values.push_back(edit_values_[i]);
    // Writing the column that stands for the row id moves the row to that id, so the value is kept
    // to refresh the stored id after the update.
    if (map[i] == t.rowid_alias && !edit_values_[i].is_null()) {
      new_rowid = static_cast<int64_t>(to_double(edit_values_[i]));
    }
  }
  if (edit_ == Edit::Add) {
    const int64_t rowid = session().insert(t, columns, values);
    if (t.rowid_alias >= 0) {
      for (size_t i = 0; i < map.size(); ++i) {
        // The id the engine gave is copied into the new row's id column unless the caller set that
        // column.
        if (map[i] == t.rowid_alias && !dirty_[i]) {
          edit_values_[i] = to_column_value(Variant(static_cast<double>(rowid)), (*columns_)[i].kind);
        }
      }
    }
    rows_.push_back(std::move(edit_values_));
    deleted_.push_back(false);
    if (t.has_rowid && (lazy_ || !rowids_.empty() || rows_.size() == 1) && table_name_ == t.name) {
      rowids_.resize(rows_.size() - 1, 0);
      rowids_.push_back(rowid);
    }
    pos_ = rows_.size() - 1;
    bof_ = false;
    if (t.has_rowid) set_current_rowid(t, rowid);
    set_current_identities(t, columns, values);
  } else {
    // The row is located before rows_ is overwritten, because the search needs the values as they
    // were read.
    const RowLocator where = locate_current(t);
    // No row matched, for example because it was deleted meanwhile. The old values and the pending
    // edit are both kept.
    if (session().update(t, columns, values, where) == 0) fail(err::kRowNotFound);
    rows_[pos_] = std::move(edit_values_);
    // Must follow the replacement of the row, since both calls write into rows_[pos_] and would
    // otherwise be overwritten.
    if (new_rowid) set_current_rowid(t, *new_rowid);
    set_current_identities(t, columns, values);
  }
  reset_edit();
}

void Recordset::Delete() {
  check_updatable();
  if (edit_ == Edit::Add) {
    // The new row was never inserted, so dropping the buffer is enough and the engine isn't
    // called.
    reset_edit();
    return;
  }
  reset_edit();
  if (!has_current()) ensure_loaded();
  if (!has_current()) fail(err::kNoCurrentRecord);
  const TableInfo& t = write_table();
  if (session().remove(t, locate_current(t)) == 0) fail(err::kRowNotFound);
  // Marked rather than erased, so the other rows keep their indexes; the move functions skip it.
  deleted_[pos_] = true;
}

void Recordset::Cancel() {
  check_open();
  reset_edit();
}

}  // namespace nexolum::db
