// The embedded engine's errors as the record-set interface numbers them.
#pragma once

#include <cstdint>
#include <string_view>

struct sqlite3;

namespace nexolum::sqlite {

// "Nexolum.SQLite": the source of the errors the engine raises.
constexpr std::string_view kSource = "Nexolum.SQLite";

// The interface's number of an engine result code: a constraint is -2147217873 (integrity
// violation), a lock not granted in time -2147217871 (time-out), a file that cannot be opened
// -2147467259, anything else -2147217900 (statement refused).
int32_t error_number(int code);

// Raises the engine's error `code` with the connection's message (the code's own text when the
// connection is null).
[[noreturn]] void raise_engine_error(sqlite3* db, int code);

}  // namespace nexolum::sqlite
