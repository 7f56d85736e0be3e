#include "nexolum/data/sqlite/dialect.h"

#include "nexolum/data/sql_adaptation.h"

namespace nexolum::sqlite {
namespace {

// A member of a compound select cannot carry a LIMIT of its own: it becomes a subquery.
constexpr sql::TargetDialect kEmbedded{
    .isnull = "IFNULL",
    .substring = "substr",
    .left = sql::function_name::kLeft,
    .identity = "last_insert_rowid()",
    .member_open = "SELECT * FROM (",
    .date_literal = "",
    .time_literal = "",
    .sql_server_null_order = false,  // NULLs sort first, as on SQL Server
    .upper_in_conditions = function_name::kUpper,
};

}  // namespace

std::string adapt_sql(std::string_view sql) { return sql::adapt(sql, kEmbedded); }

}  // namespace nexolum::sqlite
