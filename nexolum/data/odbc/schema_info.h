// What the server says about results and tables: column names, the kinds their declared types
// give, the base table and column of each result column (so that a query's record set can write
// its rows back), and a table's primary key.
#pragma once

#include <sql.h>

#include "nexolum/data/odbc/statement_cache.h"

namespace nexolum::odbc {

class Session;

// The `count` columns of the current result of `stmt`, as the driver describes them.
ResultShape describe_result(Session& session, SQLHSTMT stmt, SQLSMALLINT count);

}  // namespace nexolum::odbc
