/*
 * Runs SQL on one SQLite connection and keeps the prepared statements for the next call. A
 * caller's text has its numbers turned into parameters, is looked up or prepared in the cache, and
 * is then bound and stepped; text that holds several statements, or does not prepare once turned,
 * goes through a loop that prepares each statement in turn. Writes and transaction commands built
 * by the library share the cache under keys of their own. After each successful run of a caller's
 * text, a changed schema empties the table descriptions and a changed connection is barred from
 * the pool. A process-wide register of open sessions lets a transaction refuse a wait that its own
 * thread would block.
 */
#include "nexolum/data/sqlite/session.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>

#include "nexolum/data/db/row_statements.h"
#include "nexolum/data/sql_lexer.h"
#include "nexolum/data/sqlite/dialect.h"
#include "nexolum/data/sqlite/errors.h"
#include "nexolum/data/sqlite/numbering.h"
#include "nexolum/data/sqlite/values.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::sqlite {
namespace {

// The engine keeps memory statistics behind one process-wide lock taken on every allocation;
// with many threads opening connections (each parses the schema) that lock is the bottleneck.
// The statistics are not used, so they are switched off before the engine starts.
const bool kMemoryStatisticsOff = [] {
  // sqlite3_config takes effect only before the library is initialized, which is why this runs as
  // the initializer of a static.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  return true;
}();

constexpr size_t kStatementCacheSize = 128;
// Keys of the statements the session builds itself, apart from the callers' texts.
constexpr char kOwnStatement = '\x02';
// Leads the key of a query run for update, whose statement may carry extra row id columns. Without
// it the plain run of the same text would find that statement and return those columns too.
constexpr char kForUpdate = '\x01';

// Statements that change the connection itself rather than the database: settings, attached
// databases, temporary objects. A session that ran one is not handed to another open.
bool changes_session(std::string_view sql) {
  const auto [first, second] = sql::leading_words(sql);
  return first == "pragma" || first == "attach" || first == "detach" ||
         (first == "create" && (second == "temp" || second == "temporary"));
}

// The PRAGMA of the connection string's "Synchronous" option (Full when not given).
std::string synchronous_setting(const std::map<std::string, std::string>& parts) {
  const auto it = parts.find("synchronous");
  const std::string value = it == parts.end() ? "full" : text::ascii_lower(it->second);
  if (value != "full" && value != "normal") {
    throw ComError(err::kCannotConnect, std::string(kSource),
                   "Synchronous takes Full or Normal, not '" + it->second + "'.");
  }
  return "PRAGMA synchronous=" + value;
}

// `next` runs on from one statement to the next: with 3 values, a first statement with one
// parameter takes value 0 and a second with two takes values 1 and 2. Parameters left without a
// value are bound to null, and surplus values are ignored.
void bind_all(sqlite3_stmt* stmt, const std::vector<Variant>& params, size_t& next) {
  const int count = sqlite3_bind_parameter_count(stmt);
  for (int i = 1; i <= count; ++i, ++next) bind_value(stmt, i, next < params.size() ? params[next] : Variant::null());
}

// Reads the rows of a statement that was stepped once (`rc` is that step's result) into `rows`,
// at most `max_rows` of them (0 = all); every row is stepped through. Returns the last result.
int read_rows(sqlite3_stmt* stmt, int rc, const db::Columns& columns, int64_t max_rows, std::vector<db::Row>& rows) {
  const size_t n = columns.size();
  for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
    // Rows past the limit are stepped but not stored, so that the statement still reaches its end
    // and an error in a later row is not lost: with a limit of 2 and 5 rows, 2 are kept and 5
    // stepped.
    if (max_rows > 0 && static_cast<int64_t>(rows.size()) >= max_rows) continue;
    db::Row& row = rows.emplace_back(n);
    for (size_t c = 0; c < n; ++c) row[c] = read_value(stmt, static_cast<int>(c), columns[c].kind);
  }
  return rc;
}

// Device and inode tell files apart where the path cannot: another file may be put under the same
// path, and two paths may lead to one file. On failure the outputs are left as they were.
bool file_identity(const std::string& path, dev_t& device, ino_t& inode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  device = st.st_dev;
  inode = st.st_ino;
  return true;
}

// The open sessions of the process by database file, so that a session can tell whether the
// thread calling it holds the file's single writer on another one.
class OpenSessions {
 public:
  // Never destroyed: sessions still pooled when the process ends close after other statics.
  static OpenSessions& instance() {
    static OpenSessions* const sessions = new OpenSessions;
    return *sessions;
  }
  void add(dev_t device, ino_t inode, const Session* s) {
    std::lock_guard lock(mutex_);
    by_file_[{device, inode}].push_back(s);
  }
  void remove(dev_t device, ino_t inode, const Session* s) {
    std::lock_guard lock(mutex_);
    auto it = by_file_.find({device, inode});
    if (it == by_file_.end()) return;
    // A file's entry goes with its last session, so the map holds only files that are open.
    std::erase(it->second, s);
    if (it->second.empty()) by_file_.erase(it);
  }
  // True when `test` holds for one of the other sessions of the file.
  template <class Test>
  bool any_other(dev_t device, ino_t inode, const Session* self, Test&& test) {
    // The lock is held while `test` runs. Session::close removes itself here before it drops its
    // connection, so a session being tested cannot lose it meanwhile. `test` must not open or
    // close a session, which would take the same mutex again.
    std::lock_guard lock(mutex_);
    auto it = by_file_.find({device, inode});
    if (it == by_file_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const Session* s) { return s != self && test(*s); });
  }

 private:
  std::mutex mutex_;
  // The pointers are not owned; a session must take itself out before it is destroyed.
  std::map<std::pair<dev_t, ino_t>, std::vector<const Session*>> by_file_;
};

}  // namespace

Session::Session(const db::SessionSettings& settings) : cache_(kStatementCacheSize) {
  const auto parts = db::parse_connection_string(settings.connection_string);
  // "Data Source" wins when both it and "Database" are given.
  auto source = parts.find("data source");
  if (source == parts.end()) source = parts.find("database");
  if (source == parts.end() || source->second.empty()) {
    throw ComError(err::kCannotConnect, std::string(kSource),
                   "The connection string names no database file (Data Source=PATH).");
  }
  path_ = source->second;
  const std::string synchronous = synchronous_setting(parts);
  sqlite3* opened = nullptr;
  // Without the CREATE flag a missing file is an error rather than a new empty database. NOMUTEX
  // leaves out the engine's lock on the connection, so two threads must not use a session at the
  // same time.
  const int rc = sqlite3_open_v2(path_.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                                 nullptr);
  // The engine usually gives a handle even when the open fails. It is taken over first, to supply
  // the message and to be closed.
  db_.reset(opened);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
    db_.reset();
    throw ComError(err::kCannotConnect, std::string(kSource), message + ": " + path_);
  }
  sqlite3_extended_result_codes(db_.get(), 1);
  register_functions(db_.get());
  if (!file_identity(path_, device_, inode_)) device_ = inode_ = 0;  // a URI: not checked on reuse
  user_ = std::this_thread::get_id();
  try {
    // The time-out is set before the first statements run, so that they wait on a busy database as
    // later ones do.
    configure(settings);
    execute(db_.get(), synchronous);
    // The file itself is opened for writing in every mode; this setting makes the engine refuse
    // changes.
    if (settings.mode == db::mode::kRead) execute(db_.get(), "PRAGMA query_only=1");
  } catch (const ComError& e) {
    db_.reset();
    throw ComError(err::kCannotConnect, e.source(), e.description());
  }
  // Registered last: when a constructor throws, the destructor does not run, and an earlier entry
  // would be left pointing at a dead session.
  if (inode_ != 0) OpenSessions::instance().add(device_, inode_, this);
}

Session::~Session() { close(); }

// The session leaves the register while its connection is still there, and the cached statements
// go before the connection they belong to. A second call finds no connection and changes nothing.
void Session::close() {
  if (db_ && inode_ != 0) OpenSessions::instance().remove(device_, inode_, this);
  cache_.clear();
  schema_.clear();
  db_.reset();
}

void Session::check_open() const {
  if (!db_) raise_runtime(err::kObjectClosed, kSource);
  // Relaxed order is enough, since the id is only compared and guards no other data.
  user_.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void Session::refuse_waiting_on_this_thread() const {
  // A session opened by URI is not in the register, so there is nothing to compare.
  if (inode_ == 0) return;
  const auto me = std::this_thread::get_id();
  // Only sessions this thread uses are looked at: no other thread calls them meanwhile.
  const bool held = OpenSessions::instance().any_other(device_, inode_, this, [&](const Session& s) {
    // The thread is compared first, so the connection of a session that another thread uses is not
    // touched.
    return s.user_.load(std::memory_order_relaxed) == me && s.db_ &&
           sqlite3_txn_state(s.db_.get(), "main") == SQLITE_TXN_WRITE;
  });
  if (!held) return;
  throw ComError(err::kTimeout, std::string(kSource),
                 "This thread holds an open write transaction on the same database on another connection; the "
                 "database has a single writer, so this transaction would wait for that one for ever. Commit or "
                 "roll back the other transaction first.");
}

void Session::configure(const db::SessionSettings& settings) {
  // SQLite takes a time-out of zero or less as no waiting at all, so "no limit" is passed as the
  // largest int. 30 seconds give 30000; 3000000 seconds would be 3000000000 ms, which the 64-bit
  // product holds and the min below cuts to INT_MAX.
  const int64_t ms = settings.command_timeout <= 0 ? INT_MAX : int64_t{settings.command_timeout} * 1000;
  sqlite3_busy_timeout(db_.get(), static_cast<int>(std::min<int64_t>(ms, INT_MAX)));
}

// ---- running statements ----

db::ResultSet Session::run(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                           int64_t* changes) {
  return run_text(sql, params, max_rows, changes, false);
}

db::ResultSet Session::run_for_update(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows) {
  return run_text(sql, params, max_rows, nullptr, true);
}

db::ResultSet Session::run_text(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                                int64_t* changes, bool identities) {
  check_open();
  db::refuse_nul(sql, kSource);
  const sql::Parameterized turned = sql::parameterize(sql, params);
  // With the numbers turned into parameters, "where oid = 5" and "where oid = 6" have the same
  // text and share one cached statement.
  const std::string_view text = turned.changed ? std::string_view(turned.text) : sql;
  std::string prefixed;
  if (identities) prefixed.append(1, kForUpdate).append(text);
  CachedStatement* entry = cached(identities ? std::string_view(prefixed) : text, text, turned.changed, identities);
  // The caller's own text and values are used here, not the turned ones.
  if (!entry) return run_each(sql, params, max_rows, changes);
  if (turned.changed && checks_parameters()) return run_checked(sql, params, max_rows, changes, *entry, turned.params);
  return step_cached(*entry, turned.changed ? turned.params : params, max_rows, changes);
}

CachedStatement* Session::cached(std::string_view key, std::string_view text, bool turned, bool identities) {
  if (CachedStatement* hit = cache_.find(key)) return hit;
  std::string engine_sql = indexed_numbering(text).value_or(adapt_sql(text));
  const char* tail = nullptr;
  StatementHandle stmt;
  try {
    stmt = prepare(db_.get(), engine_sql, true, &tail);
  } catch (const ComError&) {
    // Nothing has been stepped yet, so the caller can start over with the text as written. Text
    // that was not turned has no other form to try, and its error goes out.
    if (turned) return nullptr;
    throw;
  }
  // The first statement has only been prepared, so run_each can run them all from the start
  // without repeating one.
  if (tail && !sql::nothing_to_run(std::string_view(tail))) return nullptr;  // several statements
  size_t identity_count = 0;
  if (identities && stmt) {
    // The plain statement has to be prepared first, because the tables to extend are found from
    // its result columns.
    std::string rewritten = with_row_identities(engine_sql, stmt.get());
    if (!rewritten.empty()) {
      StatementHandle with_ids = prepare(db_.get(), rewritten, true);
      // The appended columns are the difference of the two counts: 3 columns before and 4 after
      // make 1 identity.
      identity_count = static_cast<size_t>(sqlite3_column_count(with_ids.get()) - sqlite3_column_count(stmt.get()));
      stmt = std::move(with_ids);
      engine_sql = std::move(rewritten);
    }
  }
  CachedStatement entry = make_entry(std::move(stmt), engine_sql);
  entry.identities = identity_count;
  // Describes the columns again, now with the identities marked; make_entry counts none.
  if (entry.stmt) entry.columns = describe_columns(entry.stmt.get(), identity_count);
  return &cache_.insert(std::string(key), std::move(entry));
}

// `stmt` is null for text that holds only blanks or comments; such an entry is kept and yields an
// empty result. What the text changes is worked out once here, not on every run.
CachedStatement Session::make_entry(StatementHandle stmt, std::string_view engine_sql) {
  CachedStatement entry;
  if (stmt) {
    entry.columns = describe_columns(stmt.get(), 0);
    entry.reprepared = sqlite3_stmt_status(stmt.get(), SQLITE_STMTSTATUS_REPREPARE, 0);
  }
  entry.stmt = std::move(stmt);
  entry.changes_schema = sql::changes_schema(engine_sql);
  entry.changes_session = changes_session(engine_sql);
  return entry;
}

db::ResultSet Session::step_cached(CachedStatement& entry, const std::vector<Variant>& params, int64_t max_rows,
                                   int64_t* changes) {
  db::ResultSet result;
  // Set before the early return, so that a text with nothing to run reports 0.
  if (changes) *changes = 0;
  sqlite3_stmt* stmt = entry.stmt.get();
  if (!stmt) return result;
  // Resets the statement on every way out, errors included; a cached statement left active would
  // keep its read lock on the database.
  ResetOnExit reset(stmt);
  size_t next = 0;
  bind_all(stmt, params, next);
  int rc = sqlite3_step(stmt);
  // A schema change (here or on another connection) prepares the statement again, and its
  // columns may differ from those described.
  const int reprepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
  // The counter only grows, as it is read without being reset, so any difference means a new
  // preparation. If "select * from item" gains a column, the rows below are read with the new
  // list.
  if (reprepared != entry.reprepared) {
    entry.columns = describe_columns(stmt, entry.identities);
    entry.reprepared = reprepared;
  }
  if (entry.columns) {
    result.columns = entry.columns;
    rc = read_rows(stmt, rc, *entry.columns, max_rows, result.rows);
  } else {
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
  }
  if (rc != SQLITE_DONE) raise_engine_error(db_.get(), rc);
  // The engine's counter still holds the count of an earlier write after a select, so a statement
  // with result columns leaves `changes` at 0.
  if (changes && !entry.columns) *changes = sqlite3_changes64(db_.get());
  after_run(entry.changes_schema, entry.changes_session);
  return result;
}

// Each statement is prepared only after the one before it has run, so "create table x ...; insert
// into x ..." works. An error stops the loop, and what earlier statements did is not undone here.
db::ResultSet Session::run_each(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                                int64_t* changes) {
  const std::string engine_sql = adapt_sql(sql);
  db::ResultSet result;
  int64_t changed = 0;
  size_t next = 0;
  std::string_view rest = engine_sql;
  while (!rest.empty()) {
    const char* tail = nullptr;
    StatementHandle stmt = prepare(db_.get(), rest, false, &tail);
    const size_t used = tail ? static_cast<size_t>(tail - rest.data()) : rest.size();
    // Moves on before the blank check below, so that `continue` cannot repeat the same text. A
    // tail that has not advanced ends the loop.
    rest.remove_prefix(used == 0 ? rest.size() : used);  // always forward
    if (!stmt) continue;  // only blanks or comments
    bind_all(stmt.get(), params, next);
    int rc = sqlite3_step(stmt.get());
    if (db::ColumnsRef columns = describe_columns(stmt.get(), 0)) {
      std::vector<db::Row> rows;
      rc = read_rows(stmt.get(), rc, *columns, max_rows, rows);
      // The last statement with result columns gives the result: "select 1; select 2" returns the
      // 2, and an update after them leaves it in place.
      result.columns = std::move(columns);
      result.rows = std::move(rows);
    } else {
      while (rc == SQLITE_ROW) rc = sqlite3_step(stmt.get());
    }
    if (rc != SQLITE_DONE) raise_engine_error(db_.get(), rc);
    // Counts add up over the statements: updates of 2 and 3 rows report 5.
    if (sqlite3_column_count(stmt.get()) == 0) changed += sqlite3_changes64(db_.get());
    const std::string_view ran = sqlite3_sql(stmt.get());
    after_run(sql::changes_schema(ran), changes_session(ran));
  }
  if (changes) *changes = changed;
  return result;
}

// The mark is only set here, not taken back: once release has seen it, the session is refused for
// the pool.
void Session::after_run(bool schema_changed, bool session_changed) {
  if (schema_changed) schema_.clear();
  if (session_changed) changed_session_ = true;
}

// Runs the statement with a single step and returns the rows changed, so an update or delete whose
// row is gone gives 0. For transaction commands the number means nothing and the callers drop it.
int64_t Session::write(const std::string& sql, const std::vector<Variant>& params) {
  std::string key;
  key.reserve(sql.size() + 1);
  key.append(1, kOwnStatement).append(sql);
  CachedStatement* entry = cache_.find(key);
  if (!entry) entry = &cache_.insert(std::move(key), make_entry(prepare(db_.get(), sql, true), sql));
  sqlite3_stmt* stmt = entry->stmt.get();
  ResetOnExit reset(stmt);
  size_t next = 0;
  bind_all(stmt, params, next);
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) raise_engine_error(db_.get(), rc);
  return sqlite3_changes64(db_.get());
}

// ---- tables ----

std::shared_ptr<const db::TableInfo> Session::table(std::string_view name, bool refresh) {
  check_open();
  return schema_.table(db_.get(), name, refresh);
}

db::ResultSet Session::read_table(const db::TableInfo& t) {
  check_open();
  const std::string sql = (t.has_rowid ? "SELECT rowid, * FROM " : "SELECT * FROM ") + db::quote_name(t.name);
  std::string key(1, kOwnStatement);
  key += sql;
  CachedStatement* entry = cache_.find(key);
  if (!entry) entry = &cache_.insert(std::move(key), make_entry(prepare(db_.get(), sql, true), sql));
  sqlite3_stmt* stmt = entry->stmt.get();
  ResetOnExit reset(stmt);
  db::ResultSet result;
  result.columns = t.columns;
  // The row id comes first in the select, so the table's columns start at 1: with 3 columns,
  // statement columns 1 to 3 fill row[0] to row[2].
  const int offset = t.has_rowid ? 1 : 0;
  const size_t n = t.columns->size();
  int rc = sqlite3_step(stmt);
  for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
    db::Row& row = result.rows.emplace_back(n);
    for (size_t i = 0; i < n; ++i) row[i] = read_value(stmt, static_cast<int>(i) + offset, (*t.columns)[i].kind);
    // Kept beside the rows rather than in them: rowids[i] belongs to rows[i], and the list stays
    // empty for a table without row ids.
    if (t.has_rowid) result.rowids.push_back(sqlite3_column_int64(stmt, 0));
  }
  if (rc != SQLITE_DONE) raise_engine_error(db_.get(), rc);
  return result;
}

// ---- transactions ----

void Session::begin() {
  check_open();
  // Checked before the engine is asked, since the busy wait would block the very thread that has
  // to end the other transaction.
  refuse_waiting_on_this_thread();
  write("BEGIN IMMEDIATE", {});
}

void Session::commit() {
  check_open();
  write("COMMIT", {});
}

// As with commit, the engine raises an error when no transaction is open.
void Session::rollback() {
  check_open();
  write("ROLLBACK", {});
}

// ---- pooling ----

bool Session::release() {
  // Returns whether the session may serve another open; false is also the answer for one that is
  // closed.
  if (!db_ || changed_session_) return false;
  // No statement stays active; a transaction left open is rolled back now, so that its locks
  // go with the connection that closed.
  for (sqlite3_stmt* s = sqlite3_next_stmt(db_.get(), nullptr); s; s = sqlite3_next_stmt(db_.get(), s)) {
    // Busy means stepped but neither finished nor reset.
    if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
  }
  // Autocommit is off exactly while a transaction is open.
  if (!sqlite3_get_autocommit(db_.get())) {
    try {
      execute(db_.get(), "ROLLBACK");
    } catch (const ComError&) {
      return false;
    }
  }
  return sqlite3_get_autocommit(db_.get()) != 0;
}

bool Session::reuse(const db::SessionSettings& settings) {
  if (!db_) return false;
  if (device_ != 0 || inode_ != 0) {
    dev_t device = 0;
    ino_t inode = 0;
    // The path is looked up again: if the file was removed or replaced since the open, this
    // connection still points at the old one and must not be handed out.
    if (!file_identity(path_, device, inode) || device != device_ || inode != inode_) return false;
  }
  // Only the time-out follows the new settings; the synchronous setting and the read mode stay as
  // the constructor made them.
  configure(settings);
  return true;
}

}  // namespace nexolum::sqlite
