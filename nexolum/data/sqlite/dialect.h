// Adapting statements written in the SQL Server dialect to the embedded engine, outside string
// literals: ISNULL(, GETDATE(), CONVERT(INTEGER,, SUBSTRING(, LEFT(, DATEPART(, TOP n,
// @@identity, the ODBC literals { d '...' } and { ts '...' }, "+" between texts, UPPER( in
// conditions, and the session statement "set language portuguese" (accepted, no effect). The
// functions the adapted text calls are registered on every connection by register_functions.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace nexolum::sqlite {

// Names under which register_functions makes the functions known that adapt_sql writes into
// statements.
namespace function_name {
constexpr const char* kGetDate = "nexolum_getdate";      // () -> 'yyyy-mm-dd HH:MM:SS', local time
constexpr const char* kToInteger = "nexolum_to_integer"; // (x) -> x as a 32-bit integer
constexpr const char* kLeft = "nexolum_left";            // (x, n) -> the first n characters of x
constexpr const char* kDatePart = "nexolum_datepart";    // ('hour', date) -> the hour of date
constexpr const char* kUpper = "nexolum_upper";          // (x) -> x in upper case, every letter
}  // namespace function_name

// The statement as the engine runs it, in one pass over the text. Text inside string literals,
// quoted and bracketed names and comments is never changed, nor is anything no rule rewrites.
// Keywords are found without regard to case, with blanks or comments between tokens, and only as
// whole words (never inside myleft( or t.isnull(). SELECT TOP n loses its TOP and gets LIMIT n at
// the end of its select; an ODBC date literal becomes the stored form 'yyyy-mm-dd HH:MM:SS'.
// A "+" becomes "||" where an operand shows that it joins texts: a string literal that does not
// read as a number, or LTRIM('...') / RTRIM('...'), on either side ('a' + 'b', nome + ' ' +
// sobrenome). Where nothing shows it (two text columns, nome + sobrenome; a number text,
// x + '3') the "+" stays, and the engine adds.
// UPPER( outside a select list calls nexolum_upper, the function of the index on item names,
// so that a condition on upper(nome) finds its rows through that index; in a select list it
// stays as written, so that an unnamed column keeps its name.
// The session statement "set language portuguese" gives empty text: nothing to run.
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
