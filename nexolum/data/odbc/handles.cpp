/*
 * Makes the shared ODBC environment and the statement handles, raising an error when either cannot
 * be made, and frees owned handles.
 */
#include "nexolum/data/odbc/handles.h"

#include <sql.h>
#include <sqlext.h>

#include "nexolum/data/odbc/errors.h"
#include "nexolum/frame/error.h"

namespace nexolum::odbc {

void Handle::reset() {
  if (!handle_) return;
  // The driver manager refuses to free a connection handle that is still connected.
  if (type_ == SQL_HANDLE_DBC) SQLDisconnect(handle_);
  SQLFreeHandle(type_, handle_);
  handle_ = nullptr;
}

void* environment() {
  // Made once for the process and never freed: sessions of every thread share it.
  static void* const env = [] {
    SQLHENV h = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h))) return static_cast<void*>(nullptr);
    SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return static_cast<void*>(h);
  }();
  // A failed first attempt stays null, so later calls raise this again without retrying.
  if (!env) {
    throw ComError(err::kCannotConnect, std::string(kSource), "The ODBC driver manager could not be started.");
  }
  return env;
}

Handle new_statement(void* dbc) {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
  // With no statement made, the diagnostics are on the connection handle.
  if (!SQL_SUCCEEDED(rc)) raise_diagnostics(SQL_HANDLE_DBC, dbc, {});
  return Handle(SQL_HANDLE_STMT, stmt);
}

}  // namespace nexolum::odbc
