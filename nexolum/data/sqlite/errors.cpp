/*
 * Turns engine result codes into the interface's error numbers and throws them with the engine's
 * message.
 */
#include "nexolum/data/sqlite/errors.h"

#include <sqlite3.h>

#include <string>

#include "nexolum/frame/error.h"

namespace nexolum::sqlite {

int32_t error_number(int code) {
  // The low byte is the primary code: extended 2067 (unique constraint) gives 19,
  // SQLITE_CONSTRAINT.
  switch (code & 0xFF) {
    case SQLITE_CONSTRAINT: return err::kIntegrityViolation;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return err::kTimeout;
    case SQLITE_CANTOPEN: return err::kCannotConnect;
    default: return err::kStatementRefused;
  }
}

void raise_engine_error(sqlite3* db, int code) {
  throw ComError(error_number(code), std::string(kSource), db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

}  // namespace nexolum::sqlite
