/*
 * Prepares, runs and releases engine statements, with execute working through a script one
 * statement at a time by the tail prepare reports.
 */
#include "nexolum/data/sqlite/handles.h"

#include <sqlite3.h>

#include "nexolum/data/sqlite/errors.h"

namespace nexolum::sqlite {

// While statements remain unfinalized the engine defers the close, so handles may go in either
// order.
void DatabaseCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

void StatementFinalizer::operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }

StatementHandle prepare(sqlite3* db, std::string_view sql, bool persistent, const char** tail) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                    persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, tail);
  StatementHandle handle(stmt);
  if (rc != SQLITE_OK) raise_engine_error(db, rc);
  return handle;
}

ResetOnExit::~ResetOnExit() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

void execute(sqlite3* db, std::string_view sql) {
  while (!sql.empty()) {
    const char* tail = nullptr;
    // Prepared only after the preceding statement has run, so a script can use tables it just
    // created.
    StatementHandle stmt = prepare(db, sql, false, &tail);
    const size_t used = tail ? static_cast<size_t>(tail - sql.data()) : sql.size();
    // When nothing was consumed the rest is dropped, or the loop would never end.
    sql.remove_prefix(used == 0 ? sql.size() : used);
    if (!stmt) continue;
    int rc = sqlite3_step(stmt.get());
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_DONE) raise_engine_error(db, rc);
  }
}

}  // namespace nexolum::sqlite
