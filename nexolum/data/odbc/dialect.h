// The engines behind the driver, as the driver names them, and the form of statements written
// in the SQL Server dialect that each runs (data/sql_adaptation.h). SQL Server runs them as they
// are. PostgreSQL: ISNULL( becomes COALESCE(, @@identity lastval(), an ODBC date literal
// TIMESTAMP '...' and a time literal TIME '...'; a member of a compound select with a limit of
// its own is put in parentheses. SUBSTRING(x, start, length) and LEFT(x, n) are the server's own
// functions and stay, and so do upper() and lower(), which map every letter on a database with a
// UTF-8 character type. The nexolum_ functions that adapted statements call are created by the
// schema script; a `+` between two text columns concatenates through its text + text operator.
#pragma once

#include <string>
#include <string_view>

namespace nexolum::odbc {

enum class Engine { SqlServer, PostgreSQL, Other };

// The engine of the driver's DBMS name ("PostgreSQL", "Microsoft SQL Server"); Other for any
// other, which runs the statements as they are.
Engine engine_named(std::string_view dbms);

// The statement as `engine` runs it.
std::string adapt_sql(std::string_view sql, Engine engine);

}  // namespace nexolum::odbc
