// The embedded engine's session: one SQLite connection on a database file, with a busy time-out
// from the command time-out and a cache of prepared statements. Its members are defined by area:
//   session.cpp          opening, settings, running statements, transactions, pooling
//   row_writer.cpp       insert, update, remove
//   procedures.cpp       stored procedures
//   row_identity.cpp     the row ids that updatable queries read with their rows
//   parameter_check.cpp  the check mode of the parameterization, for the test suites
//
// Connection-string options besides "Data Source=PATH" (the file, which must exist):
//   "Synchronous=Normal"  commits without waiting for the disk: the database stays consistent,
//                         and a power loss may lose the last commits. The default, "Full", waits
//                         for the disk on every commit.
// The journal mode (WAL) is set when a database is created and kept in the file; an open does
// not change it, so that a file that only allows reading opens for reading.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "nexolum/data/db/engine.h"
#include "nexolum/data/sqlite/handles.h"
#include "nexolum/data/sqlite/schema_info.h"
#include "nexolum/data/sqlite/statement_cache.h"
#include "nexolum/data/sql_literals.h"

namespace nexolum::sqlite {

class Session final : public db::Session {
 public:
  // Opens the file named by the connection string's "Data Source". Raises -2147467259 when no
  // file is named or it cannot be opened, -2147217900 for an option value it does not know.
  explicit Session(const db::SessionSettings& settings);
  ~Session() override;

  bool is_open() const override { return db_ != nullptr; }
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
  // BEGIN IMMEDIATE: the transaction takes the single writer at once, waiting for it at most the
  // command time-out. When this thread holds the writer already on another session of the same
  // file (an open write transaction), that wait could never end: raises -2147217871 at once.
  void begin() override;
  void commit() override;
  void rollback() override;
  void call_procedure(std::string_view name, std::vector<db::ProcedureParameter>& params) override;
  bool release() override;
  bool reuse(const db::SessionSettings& settings) override;

 private:
  // Raises 3704 when closed; notes the calling thread as the session's user.
  void check_open() const;
  // Raises when another session of this thread holds the database's writer (see begin).
  void refuse_waiting_on_this_thread() const;
  // Applies the time-out and the options of the connection string.
  void configure(const db::SessionSettings& settings);
  // The cached statement of `key`, prepared from `text` (the caller's, numbers turned into
  // parameters) on first use; null when the text is more than one statement, or when the
  // turned text does not prepare (the caller's own text then runs, to fail as it is).
  CachedStatement* cached(std::string_view key, std::string_view text, bool turned, bool identities);
  CachedStatement make_entry(StatementHandle stmt, std::string_view engine_sql);
  db::ResultSet run_text(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                        int64_t* changes, bool identities);
  // Steps a cached statement with `params` bound in order.
  db::ResultSet step_cached(CachedStatement& entry, const std::vector<Variant>& params, int64_t max_rows,
                            int64_t* changes);
  // Runs every statement of `sql` (the caller's text, adapted), each prepared for this call.
  db::ResultSet run_each(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                         int64_t* changes);
  // The check mode of the test suites (parameter_check.cpp): runs the statement both as written
  // and with its numbers bound, and raises 51 when the two differ.
  static bool checks_parameters();
  db::ResultSet run_checked(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                            int64_t* changes, CachedStatement& entry, const std::vector<Variant>& turned);
  // A statement the libraries build (writes, transactions), cached by its text.
  int64_t write(const std::string& sql, const std::vector<Variant>& params);
  // The adapted statement with the row id of each table it reads appended to its select list
  // (row_identity.cpp); empty when it reads none that can be told.
  std::string with_row_identities(std::string_view engine_sql, sqlite3_stmt* plain);
  // After a statement ran: forget table descriptions when it changed the schema, keep the
  // session out of the pool when it changed the connection's own state.
  void after_run(bool changes_schema, bool changes_session);

  DatabaseHandle db_;
  std::string path_;
  dev_t device_ = 0;   // the file opened, to tell it from one put in its place later
  ino_t inode_ = 0;
  StatementCache cache_;
  SchemaInfo schema_;
  bool changed_session_ = false;
  mutable std::atomic<std::thread::id> user_;  // the thread that called it last
};

}  // namespace nexolum::sqlite
