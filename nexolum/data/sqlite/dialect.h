// The embedded engine's form of statements written in the SQL Server dialect
// (data/sql_adaptation.h): ISNULL( becomes IFNULL(, SUBSTRING( substr(, LEFT( nexolum_left(,
// @@identity last_insert_rowid(), an ODBC date literal the stored form 'yyyy-mm-dd HH:MM:SS', and
// UPPER( outside a select list nexolum_upper(, the function of the index on item names, so that a
// condition on upper(nome) finds its rows through that index (in a select list it stays as
// written, so that an unnamed column keeps its name). The functions that the adapted text calls
// are registered on every connection by register_functions.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace nexolum::sqlite {

// The function of the index on item names: x in upper case, every letter (the engine's upper()).
namespace function_name {
constexpr const char* kUpper = "nexolum_upper";
}  // namespace function_name

// The statement as the engine runs it (sql::adapt with the embedded engine's dialect).
std::string adapt_sql(std::string_view sql);

// Registers on `db` the functions that adapted statements call, and upper()/lower() that map
// every letter, accented ones included, in place of the engine's own. Raises nothing: a function
// that could not be registered (memory exhausted) shows as the engine's "no such function".
void register_functions(sqlite3* db);

// Registers on `db` the functions that the schema's indexes are built with (nexolum_upper), which
// every connection that writes the indexed tables needs. Connections that this process opens
// with the engine's own calls get them at open, so a tool or test working on the file directly
// keeps the indexes right; a program without them cannot write those tables (the engine refuses
// with "no such function"), which leaves the indexes right too.
void register_index_functions(sqlite3* db);

}  // namespace nexolum::sqlite
