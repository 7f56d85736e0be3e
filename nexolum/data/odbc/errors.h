// Errors of the server engine: the driver's diagnostics turned into the library's error numbers,
// the same numbers the embedded engine raises for the same kind of failure. The description is
// the server's own text followed by the SQLSTATE ("... (SQLSTATE 23505)"); the password of the
// connection string never appears in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nexolum/frame/error.h"

namespace nexolum::odbc {

constexpr std::string_view kSource = "Nexolum.ODBC";

// One diagnostic record: the SQLSTATE and the driver's message.
struct Diagnostic {
  std::string state;
  std::string message;
};

// The first diagnostic record of a handle; a general "HY000" one when the driver left none.
Diagnostic first_diagnostic(short handle_type, void* handle);

// The error number for a SQLSTATE: a refused constraint or a value the column's type refuses
// (classes 23 and 22, division by zero apart) is -2147217873; a lock wait, a cancelled command or
// a time-out -2147217871; a connection that cannot be made or is lost -2147467259; any other
// refusal -2147217900.
int32_t error_number(std::string_view state);

// True for the SQLSTATEs after which the connection is gone (link failure, server shut down).
bool connection_lost(std::string_view state);

// The error for a diagnostic: number by error_number, source "Nexolum.ODBC", description the
// message with every occurrence of `secret` (when not empty) blanked out, and the SQLSTATE.
// `lost` (the connection is gone) makes the number -2147467259 whatever the SQLSTATE.
ComError to_error(const Diagnostic& diagnostic, std::string_view secret, bool lost = false);

// Raises the error of the handle's first diagnostic record.
[[noreturn]] void raise_diagnostics(short handle_type, void* handle, std::string_view secret);

}  // namespace nexolum::odbc
