// Owning handles of the engine's connection and statements, and the one way statements are
// prepared. A handle closes or finalizes what it owns when it goes, on every path.
#pragma once

#include <memory>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace nexolum::sqlite {

struct DatabaseCloser {
  void operator()(sqlite3* db) const noexcept;
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* stmt) const noexcept;
};

using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Prepares the first statement of `sql` on `db`. `tail` (may be null) receives where the text
// after it begins. The handle is empty when the text holds only blanks and comments. `persistent`
// marks a statement that a cache keeps. Raises the engine's error for a text it refuses.
StatementHandle prepare(sqlite3* db, std::string_view sql, bool persistent = false, const char** tail = nullptr);

// Resets a statement and clears its bindings when the scope ends, so that no statement stays
// active (holding a read snapshot) after a call returns.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;
  ~ResetOnExit();

 private:
  sqlite3_stmt* stmt_;
};

// Runs statements that return nothing the caller reads (PRAGMA settings, SAVEPOINT, ...).
// Raises the engine's error.
void execute(sqlite3* db, std::string_view sql);

}  // namespace nexolum::sqlite
