// Adapting statements written in the SQL Server dialect to a PostgreSQL server, outside string
// literals, quoted names and comments, in one pass over the text:
//   ISNULL(a, b)              COALESCE(a, b)
//   GETDATE()                 LOCALTIMESTAMP(0)   (the server's local time, to the second)
//   CONVERT(INTEGER, x)       CAST(x AS INTEGER)  (also CONVERT(INT, x))
//   DATEPART(hh, x)           CAST(date_part('hour', CAST(x AS TIMESTAMP)) AS INTEGER), and
//                             the other units (yy, mm, dd, mi, ss and their long names)
//   SELECT TOP n ...          SELECT ... LIMIT n  (a member of a UNION in parentheses)
//   @@identity                lastval()
//   { d '...' }, { ts '...' } TIMESTAMP '...';  { t '...' } TIME '...'
//   x + 'text', 'text' + x    x || 'text', 'text' || x
//   set language portuguese   nothing to run
// SUBSTRING(x, start, length) and LEFT(x, n) are the server's own functions and stay, and so do
// upper() and lower(), which map every letter on a database with a UTF-8 character type. A `+`
// between two text columns concatenates through the schema's text + text operator.
#pragma once

#include <string>
#include <string_view>

namespace nexolum::odbc {

// The statement as the server runs it. Keywords are found without regard to case, with blanks
// or comments between tokens, and only as whole words that do not follow a "." (never inside
// myleft( or t.isnull(). Everything no rule rewrites is copied byte for byte. The session
// statement "set language portuguese" gives empty text.
std::string adapt_to_postgresql(std::string_view sql);

}  // namespace nexolum::odbc
