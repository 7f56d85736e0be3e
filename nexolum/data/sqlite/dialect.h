// The embedded engine's form of statements written in the SQL Server dialect
// (data/sql_adaptation.h): ISNULL( becomes IFNULL(, SUBSTRING( substr(, LEFT( nexolum_left(,
// @@identity last_insert_rowid(), and an ODBC date literal the stored form 'yyyy-mm-dd
// HH:MM:SS'. The functions that the adapted text calls are registered on every connection by
// register_functions.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace nexolum::sqlite {

// The statement as the engine runs it (sql::adapt with the embedded engine's dialect).
std::string adapt_sql(std::string_view sql);

// Registers on `db` the functions that adapted statements call, and upper()/lower() that map
// every letter, accented ones included, in place of the engine's own. Raises nothing: a function
// that could not be registered (memory exhausted) shows as the engine's "no such function".
void register_functions(sqlite3* db);

}  // namespace nexolum::sqlite
