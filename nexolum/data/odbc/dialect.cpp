/*
 * Recognises the database engine from the driver's name for it and rewrites statements only for
 * PostgreSQL; for the other engines the text is returned as an unchanged copy.
 */
#include "nexolum/data/odbc/dialect.h"

#include "nexolum/data/sql_adaptation.h"
#include "nexolum/frame/text.h"

namespace nexolum::odbc {
namespace {

constexpr sql::TargetDialect kPostgreSQL{
    .isnull = "COALESCE",
    .substring = "",
    .left = "",
    .identity = "lastval()",
    .member_open = "(",
    .date_literal = "TIMESTAMP ",
    .time_literal = "TIME ",
    .sql_server_null_order = true,
    .upper_in_conditions = "",  // the server's own upper() has its index
};

}  // namespace

Engine engine_named(std::string_view dbms) {
  const std::string name = text::ascii_lower(dbms);
  // A lower-cased substring match, so extra words around the name, as in "Microsoft SQL Server",
  // do not matter.
  if (name.find("postgresql") != std::string::npos) return Engine::PostgreSQL;
  if (name.find("sql server") != std::string::npos) return Engine::SqlServer;
  return Engine::Other;
}

std::string adapt_sql(std::string_view sql, Engine engine) {
  if (engine == Engine::PostgreSQL) return sql::adapt(sql, kPostgreSQL);
  return std::string(sql);
}

}  // namespace nexolum::odbc
