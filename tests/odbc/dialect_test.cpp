// The server dialects, text in and text out (no server): what PostgreSQL writes its own way;
// the rules themselves are the shared adaptation's (tests/sqlite_dialect/adapt_sql_test.cpp).
#include <gtest/gtest.h>

#include "nexolum/data/odbc/dialect.h"

namespace nexolum::odbc {
namespace {

// Passes statements to adapt_sql as plain text and compares the whole result, so spacing, letter
// case and trailing comments count as much as the rewritten parts. A table of input and output
// pairs covers PostgreSQL; a second test covers the engines whose text must come back unchanged,
// and how an engine is picked from its name.
struct Case {
  const char* sql;
  const char* adapted;
};

// PostgreSQL puts NULLs last in ascending order and first in descending, so a sort key without its
// own NULLS clause gets the opposite one. TOP n moves to the end of its own SELECT as LIMIT n,
// after that clause. With UNION each limited branch needs parentheses, or its LIMIT would not
// belong to that branch alone. Only a plain ISNULL is a function to replace: t.isnull and myisnull
// stay.
TEST(PostgresqlDialect, WritesTheSqlServerConstructsItsOwnWay) {
  const Case cases[] = {
      {"SELECT ISNULL(a, 0) FROM t", "SELECT COALESCE(a, 0) FROM t"},
      {"select isnull (a,0), t.isnull(1), myisnull(2)", "select COALESCE (a,0), t.isnull(1), myisnull(2)"},
      {"SELECT GETDATE()", "SELECT nexolum_getdate()"},
      {"SELECT convert(int,SUBSTRING(d, 5, 8000)) + 1", "SELECT nexolum_to_integer(SUBSTRING(d, 5, 8000)) + 1"},
      {"SELECT DATEPART(hh, criadoem) FROM item", "SELECT nexolum_datepart('hour', criadoem) FROM item"},
      {"SELECT SUBSTRING(nome, 1, 3), LEFT(nome, 2), upper(nome) FROM item",
       "SELECT SUBSTRING(nome, 1, 3), LEFT(nome, 2), upper(nome) FROM item"},
      {"SELECT TOP 5 nome FROM item ORDER BY nome", "SELECT nome FROM item ORDER BY nome NULLS FIRST LIMIT 5"},
      // NULLs sort as on SQL Server: before every value.
      {"SELECT a FROM t ORDER BY a DESC, f(b, c) , c NULLS LAST, d ASC -- fim\n",
       "SELECT a FROM t ORDER BY a DESC NULLS LAST, f(b, c) NULLS FIRST , c NULLS LAST, d ASC NULLS FIRST -- fim\n"},
      {"SELECT x FROM t WHERE y IN (SELECT TOP 1 y FROM u ORDER BY z) ORDER BY 1;",
       "SELECT x FROM t WHERE y IN (SELECT y FROM u ORDER BY z NULLS FIRST LIMIT 1) ORDER BY 1 NULLS FIRST;"},
      {"SELECT row_number() OVER (ORDER BY a DESC) FROM t", "SELECT row_number() OVER (ORDER BY a DESC NULLS LAST) FROM t"},
      {"SELECT 'order by x' FROM t GROUP BY a", "SELECT 'order by x' FROM t GROUP BY a"},
      {"SELECT TOP 1 a FROM t UNION SELECT TOP 2 b FROM u", "(SELECT a FROM t LIMIT 1) UNION (SELECT b FROM u LIMIT 2)"},
      {"SELECT @@IDENTITY AS id", "SELECT lastval() AS id"},
      {"SELECT { d '2024-01-31' }, {ts '2024-01-31 10:11:12'}, {t '10:11:12'}",
       "SELECT TIMESTAMP '2024-01-31 00:00:00', TIMESTAMP '2024-01-31 10:11:12', TIME '10:11:12'"},
      {"SELECT nome+' '+codigo, 'a' + nome, oid + 1 FROM item", "SELECT nome||' '||codigo, 'a' || nome, oid + 1 FROM item"},
      {" SET  LANGUAGE  Portuguese ; ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(adapt_sql(c.sql, Engine::PostgreSQL), c.adapted) << c.sql;
}

TEST(PostgresqlDialect, SqlServerAndUnknownEnginesRunTheTextAsItIs) {
  for (const Engine engine : {Engine::SqlServer, Engine::Other}) {
    for (const char* sql : {"SELECT TOP 1 ISNULL(a, 0) FROM t", "set language portuguese", "SELECT @@identity"}) {
      EXPECT_EQ(adapt_sql(sql, engine), sql);
    }
  }
  // The names are matched to an engine here; one with no dialect of its own, such as Oracle,
  // becomes Other and so keeps its SQL unchanged.
  EXPECT_EQ(engine_named("PostgreSQL"), Engine::PostgreSQL);
  EXPECT_EQ(engine_named("Microsoft SQL Server"), Engine::SqlServer);
  EXPECT_EQ(engine_named("Oracle"), Engine::Other);
}

}  // namespace
}  // namespace nexolum::odbc
