// The adaptation of SQL Server statements to PostgreSQL, text in and text out (no server).
#include <gtest/gtest.h>

#include "nexolum/data/odbc/postgresql_dialect.h"

namespace nexolum::odbc {
namespace {

struct Case {
  const char* sql;
  const char* adapted;
};

TEST(PostgresqlDialect, RewritesTheSqlServerConstructs) {
  const Case cases[] = {
      {"SELECT ISNULL(a, 0) FROM t", "SELECT COALESCE(a, 0) FROM t"},
      {"select isnull (a,0), t.isnull(1), myisnull(2)", "select COALESCE (a,0), t.isnull(1), myisnull(2)"},
      {"SELECT GETDATE()", "SELECT LOCALTIMESTAMP(0)"},
      {"SELECT getdate ( ) + 1", "SELECT LOCALTIMESTAMP(0) + 1"},
      {"SELECT CONVERT(INTEGER, x) FROM t", "SELECT CAST( x AS INTEGER) FROM t"},
      {"SELECT convert(int,SUBSTRING(d, 5, 8000)) + 1", "SELECT CAST(SUBSTRING(d, 5, 8000) AS INTEGER) + 1"},
      {"SELECT ISNULL(MAX(CONVERT(INTEGER, SUBSTRING(DESCRICAO, 5, 8000))) + 1, 1000) AS n",
       "SELECT COALESCE(MAX(CAST( SUBSTRING(DESCRICAO, 5, 8000) AS INTEGER)) + 1, 1000) AS n"},
      {"SELECT CONVERT(DATETIME, x)", "SELECT CONVERT(DATETIME, x)"},
      {"SELECT DATEPART(hh, criadoem) FROM item",
       "SELECT CAST(date_part('hour', CAST( criadoem AS TIMESTAMP)) AS INTEGER) FROM item"},
      {"SELECT DATEPART(yyyy,f(a, b))", "SELECT CAST(date_part('year', CAST(f(a, b) AS TIMESTAMP)) AS INTEGER)"},
      {"SELECT DATEPART(week, x)", "SELECT DATEPART(week, x)"},
      {"SELECT TOP 5 nome FROM item ORDER BY nome", "SELECT nome FROM item ORDER BY nome LIMIT 5"},
      {"SELECT DISTINCT TOP (2) nome FROM item  ", "SELECT DISTINCT nome FROM item LIMIT 2  "},
      {"SELECT nome FROM item WHERE oid IN (SELECT TOP 1 oid FROM item) AND cid = 2",
       "SELECT nome FROM item WHERE oid IN (SELECT oid FROM item LIMIT 1) AND cid = 2"},
      {"SELECT TOP 1 a FROM t UNION SELECT TOP 2 b FROM u",
       "(SELECT a FROM t LIMIT 1) UNION (SELECT b FROM u LIMIT 2)"},
      {"SELECT TOP 10 PERCENT a FROM t", "SELECT TOP 10 PERCENT a FROM t"},
      {"SELECT @@identity", "SELECT lastval()"},
      {"SELECT @@IDENTITY AS id", "SELECT lastval() AS id"},
      {"SELECT { d '2024-01-31' }, {ts '2024-01-31 10:11:12'}, {t '10:11:12'}",
       "SELECT TIMESTAMP '2024-01-31', TIMESTAMP '2024-01-31 10:11:12', TIME '10:11:12'"},
      {"SELECT nome+' '+codigo FROM item", "SELECT nome||' '||codigo FROM item"},
      {"SELECT 'a' + nome, oid + 1, '1' || '2'", "SELECT 'a' || nome, oid + 1, '1' || '2'"},
      {"set language portuguese", ""},
      {" SET  LANGUAGE  Portuguese ; ", ""},
      {"set language english", "set language english"},
      // Literals, quoted names and comments are never touched.
      {"SELECT 'ISNULL(a) + GETDATE() TOP 1' -- ISNULL(\n", "SELECT 'ISNULL(a) + GETDATE() TOP 1' -- ISNULL(\n"},
      {"SELECT \"isnull\"(x), /* TOP 1 */ 'it''s' + 'ação'", "SELECT \"isnull\"(x), /* TOP 1 */ 'it''s' || 'ação'"},
      {"SELECT SUBSTRING(nome, 1, 3), LEFT(nome, 2), upper(nome) FROM item",
       "SELECT SUBSTRING(nome, 1, 3), LEFT(nome, 2), upper(nome) FROM item"},
  };
  for (const auto& c : cases) EXPECT_EQ(adapt_to_postgresql(c.sql), c.adapted) << c.sql;
}

}  // namespace
}  // namespace nexolum::odbc
