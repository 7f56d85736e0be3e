// Adapting statements written in the SQL Server dialect to the embedded engine, outside string
// literals: ISNULL(, GETDATE(), CONVERT(INTEGER,, SUBSTRING(, LEFT(, DATEPART(, TOP n,
// @@identity, the ODBC literals { d '...' } and { ts '...' }, and the session statement
// "set language portuguese" (accepted, no effect). The functions the adapted text calls are
// registered on every connection by register_functions.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace nexolum::sqlite {

// The statement as the engine runs it. Text inside string literals, quoted identifiers and
// comments is never changed.
std::string adapt_sql(std::string_view sql);

// Registers on `db` the functions that adapted statements call, and upper()/lower() that map
// every letter, accented ones included.
void register_functions(sqlite3* db);

}  // namespace nexolum::sqlite
