// Adapting statements written in the SQL Server dialect to the engine that runs them, in one pass
// over the text, for every target engine alike. Outside string literals, quoted and bracketed
// names and comments:
//   ISNULL(a, b)              the target's function of that meaning (IFNULL, COALESCE)
//   SUBSTRING(, LEFT(         renamed where the target names them otherwise
//   GETDATE()                 nexolum_getdate()
//   CONVERT(INTEGER, x)       nexolum_to_integer(x)  (also CONVERT(INT, x))
//   DATEPART(hh, x)           nexolum_datepart('hour', x), and the other units (yy, mm, dd, mi,
//                             ss and their long names)
//   SELECT TOP n ...          SELECT ... LIMIT n  (a member of a compound select becomes a
//                             select of its own, so that its limit is its own)
//   @@identity                the target's last assigned key
//   { d '...' }, { ts '...' } the quoted 'yyyy-mm-dd HH:MM:SS' after the target's date prefix;
//   { t '...' }               the quoted time after its time prefix
//   x + 'text', 'text' + x    x || 'text', 'text' || x  (see below)
//   set language portuguese   nothing to run
//   UPPER( in a condition     the target's function of an index on upper-cased names, where it
//                             has one (outside a select list, so an unnamed column keeps its name)
//   ORDER BY x, y DESC        ORDER BY x NULLS FIRST, y DESC NULLS LAST, where the target sorts
//                             NULLs otherwise than SQL Server (before every value)
// The nexolum_ functions are the engine's: registered on every embedded connection, created by
// the server's schema script; they give the results and errors of their SQL Server counterparts.
//
// Keywords are found without regard to case, with blanks or comments between tokens, and only as
// whole words that do not follow a "." (never inside myleft( or t.isnull(). A "+" becomes "||"
// where an operand shows that it joins texts: a string literal that does not read as a number,
// or LTRIM('...') / RTRIM('...'), on either side ('a' + 'b', nome + ' ' + sobrenome). Where
// nothing shows it (two text columns, nome + sobrenome; a number text, x + '3') the "+" stays.
#pragma once

#include <string>
#include <string_view>

namespace nexolum::sql {

// The functions that adapted statements call, which every target engine provides.
namespace function_name {
constexpr const char* kGetDate = "nexolum_getdate";      // () -> the local date and time, to the second
constexpr const char* kToInteger = "nexolum_to_integer"; // (x) -> x as a 32-bit integer, reals truncated
constexpr const char* kLeft = "nexolum_left";            // (x, n) -> the first n characters of x
constexpr const char* kDatePart = "nexolum_datepart";    // ('hour', date) -> the hour of date
}  // namespace function_name

// How a target engine writes what the SQL Server dialect writes its own way.
struct TargetDialect {
  std::string_view isnull;        // the name ISNULL( becomes
  std::string_view substring;     // the name SUBSTRING( becomes; empty keeps it
  std::string_view left;          // the name LEFT( becomes; empty keeps it
  std::string_view identity;      // what @@identity becomes
  std::string_view member_open;   // put before a compound select's member that has a limit of
                                  // its own; ")" closes it after the LIMIT
  std::string_view date_literal;  // put before the quoted text of { d '...' } and { ts '...' }
  std::string_view time_literal;  // put before the quoted text of { t '...' }
  // The engine sorts NULLs after every value (PostgreSQL): each ORDER BY item that does not say
  // gets NULLS FIRST, or NULLS LAST after DESC, the order SQL Server gives.
  bool sql_server_null_order = false;
  // The name UPPER( becomes outside a select list, where a condition or an order can use an index
  // built with it; empty keeps it.
  std::string_view upper_in_conditions;
};

// True for the session statement "set language portuguese" (any letter case and blanks, a ";"
// after it allowed), which the connection manager runs on every connection it opens.
bool is_session_language(std::string_view sql);

// The statement as the target engine runs it. Everything no rule rewrites is copied byte for
// byte; the session statement "set language portuguese" gives empty text.
std::string adapt(std::string_view sql, const TargetDialect& target);

}  // namespace nexolum::sql
