// Rewriting statements of the SQL Server dialect into Oracle text by plain text substitution,
// in five passes: right outer joins "=*", left outer joins "*=", concatenation and padding,
// functions, LEFT(. It does not parse SQL.
#pragma once

#include <string>

namespace nexolum {

// Rewrites `psqlstat` in place unless `pservidor` is exactly "SQLSERVER"; returns true.
// Raises 5 (invalid procedure call) for a text the passes cannot cut and 6 (overflow) for a
// statement of more than 32,767 characters that holds a function token; `psqlstat` then keeps
// what the passes had rewritten before the failure.
bool translate_sql(std::string& psqlstat, const std::string& pservidor);

}  // namespace nexolum
