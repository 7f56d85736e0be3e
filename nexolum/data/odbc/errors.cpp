/*
 * Turns the first diagnostic record of an ODBC handle into a ComError. The record is read and its
 * message tidied, the SQLSTATE selects the error number, and the secret is masked before the text
 * goes into the exception. The diagnostics must be read before another ODBC call on the same
 * handle, which would discard them.
 */
#include "nexolum/data/odbc/errors.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <vector>

#include "nexolum/data/odbc/values.h"
#include "nexolum/frame/text.h"

namespace nexolum::odbc {
namespace {

// What the PostgreSQL driver appends to a server message: a line saying what it was doing.
constexpr std::string_view kDriverTrailer = ";\nError while ";

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string tidy(std::string message) {
  const size_t trailer = message.rfind(kDriverTrailer);
  // Cut only when the trailer starts the last line: the search begins after its own ";\n", and a
  // further line break means that server text follows. "duplicate key;\nError while executing"
  // becomes "duplicate key".
  if (trailer != std::string::npos && message.find('\n', trailer + 2) == std::string::npos) message.resize(trailer);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ' || message.back() == ';')) {
    message.pop_back();
  }
  return message;
}

}  // namespace

Diagnostic first_diagnostic(short handle_type, void* handle) {
  SQLWCHAR state[6] = {0};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  std::vector<SQLWCHAR> message(1024);
  SQLRETURN rc = SQLGetDiagRecW(handle_type, handle, 1, state, &native, message.data(),
                                static_cast<SQLSMALLINT>(message.size()), &length);
  // On truncation the driver reports the full length without the terminator, so a message of 1500
  // units is read again into a buffer of 1501.
  if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
    message.resize(static_cast<size_t>(length) + 1);
    rc = SQLGetDiagRecW(handle_type, handle, 1, state, &native, message.data(),
                        static_cast<SQLSMALLINT>(message.size()), &length);
  }
  if (!SQL_SUCCEEDED(rc)) return {"HY000", "The ODBC driver reported an error without a description."};
  const auto n = std::min(static_cast<size_t>(length), message.size() - 1);
  return {from_utf16(reinterpret_cast<const char16_t*>(state), 5),
          tidy(from_utf16(reinterpret_cast<const char16_t*>(message.data()), n))};
}

int32_t error_number(std::string_view state) {
  if (starts_with(state, "23")) return err::kIntegrityViolation;
  // Division by zero must be tested before the general "22" class, which would report it as an
  // integrity violation.
  if (state == "22012") return err::kStatementRefused;
  if (starts_with(state, "22")) return err::kIntegrityViolation;
  if (starts_with(state, "HYT") || state == "57014" || state == "55P03" || state == "40P01" || state == "40001") {
    return err::kTimeout;
  }
  // Class 08 already covers the lost-connection states that start with 08; connection_lost adds
  // the 57P ones, which PostgreSQL sends when it shuts down or is not ready.
  if (starts_with(state, "08") || starts_with(state, "28") || starts_with(state, "IM") || connection_lost(state)) {
    return err::kCannotConnect;
  }
  return err::kStatementRefused;
}

bool connection_lost(std::string_view state) {
  return state == "08S01" || state == "08003" || state == "08006" || state == "08007" || state == "57P01" ||
         state == "57P02" || state == "57P03";
}

ComError to_error(const Diagnostic& diagnostic, std::string_view secret, bool lost) {
  std::string message = diagnostic.message;
  if (!secret.empty()) message = text::replace_all(message, secret, "***");
  // A lost connection overrides the number the state would give; the state itself stays readable
  // at the end of the message.
  return ComError(lost ? err::kCannotConnect : error_number(diagnostic.state), std::string(kSource),
                  message + " (SQLSTATE " + diagnostic.state + ")");
}

void raise_diagnostics(short handle_type, void* handle, std::string_view secret) {
  throw to_error(first_diagnostic(handle_type, handle), secret);
}

}  // namespace nexolum::odbc
