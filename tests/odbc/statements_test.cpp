// Statements on the server: SQL Server constructs run after their adaptation, several statements
// give the rows of the last one with columns, every row is read when the call returns.
#include <gtest/gtest.h>

#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/convert.h"
#include "tests/odbc/server_support.h"
#include "tests/support/fixtures.h"

namespace nexolum::testing::odbc_tests {
namespace {

// Gives the first column of the first row as text. The statement must return at least one row; a
// null reads as "NULL", so it can't be taken for an empty text.
std::string first_text(const std::shared_ptr<db::Connection>& c, const std::string& sql) {
  auto rs = c->Execute(sql);
  const Variant v = rs->value_at(0);
  return v.is_null() ? "NULL" : to_text(v);
}

TEST(OdbcStatements, SqlServerConstructsRunOnTheServer) {
  REQUIRE_SERVER();
  ServerDatabase db;
  // The numbers 41 and 7 tell a numeric MAX from a text one: SUBSTRING from position 8 skips the
  // seven characters of '##PED##', the highest number is 41 and the next is 42, while as texts '7'
  // would come after '41'.
  db.exec("INSERT INTO chaveunica (OID, DESCRICAO) VALUES (200001, '##PED##41'), (200002, '##PED##7')");
  auto c = db.connect();
  const struct {
    const char* sql;
    const char* text;
  } cases[] = {
      {"SELECT ISNULL(NULL, 'vazio')", "vazio"},
      {"SELECT ISNULL(MAX(CONVERT(INTEGER, SUBSTRING(DESCRICAO, 8, 8000))) + 1, 1000) AS n FROM chaveunica "
       "WHERE DESCRICAO >= '##PED##' AND DESCRICAO < '##PED#$'",
       "42"},
      {"SELECT DATEPART(hh, {ts '2024-01-31 10:11:12'}) + DATEPART(mi, criadoem) FROM item WHERE oid = 7", "10"},
      {"SELECT DATEPART(yy, '2024-01-31')", "2024"},
      {"SELECT TOP 2 oid FROM item ORDER BY oid DESC", "26736"},
      {"SELECT count(*) FROM (SELECT TOP 3 oid FROM item ORDER BY oid) t", "3"},
      {"SELECT nome + ' / ' + codigo FROM item WHERE oid = 1", "Geral / "},
      {"SELECT nome + observacao FROM item WHERE oid = 7", "SISTEMARaiz da árvore de itens e usuário do sistema"},
      {"SELECT LEFT(nome, 3) + SUBSTRING(nome, 4, 2) FROM item WHERE oid = 26736", "Usuár"},
      {"SELECT upper(nome) FROM item WHERE oid = 26736", "USUÁRIOS DO CRM"},
      {"SELECT count(*) FROM item WHERE criadoem = { d '2000-01-01' }", "13"},
      {"SELECT CONVERT(INTEGER, '  42 ') * 2", "84"},
      // Reals are truncated toward zero, as SQL Server converts them; a blank text is 0.
      {"SELECT CONVERT(INTEGER, 7.5) * 10 + CONVERT(INTEGER, -7.9)", "63"},
      {"SELECT CONVERT(INTEGER, CAST(2.99 AS double precision)) + CONVERT(INTEGER, ' ')", "2"},
  };
  // All cases share one connection, and a failure prints its statement. In the truncation case 7 *
  // 10 + (-7) gives 63, where rounding would give 8 * 10 - 8 = 72.
  for (const auto& k : cases) EXPECT_EQ(first_text(c, k.sql), k.text) << k.sql;
  // The moment changes from run to run, so only its type is checked.
  auto rs = c->Execute("SELECT GETDATE() AS agora");
  EXPECT_EQ(rs->Field("agora").type(), VarType::Date);
  // The session statement that OpenConn runs is accepted and does nothing.
  EXPECT_EQ(c->Execute("set language portuguese"), nullptr);
}

TEST(OdbcStatements, SeveralStatementsGiveTheLastRowsAndCountTheChanges) {
  REQUIRE_SERVER();
  ServerDatabase db;
  auto c = db.connect();
  int64_t changed = 0;
  auto none = c->Execute("UPDATE item SET codigo = 'x' WHERE oid < 100; UPDATE item SET codigo = 'y' WHERE oid = 1",
                         &changed);
  // Neither UPDATE has columns, so there is no record set at all, rather than an empty one.
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(changed, 4);  // 1, 7 and 46, then 1 again
  // Two SELECTs follow the UPDATE. The first gives oids 1 and 7, the second one row with codigo,
  // so the field and the count of 1 below show that the last one was kept. The 'y' comes from the
  // previous call.
  auto rs = c->Execute("UPDATE item SET nome = 'Geral' WHERE oid = 1; SELECT oid FROM item WHERE oid < 10 ORDER BY oid; "
                       "SELECT codigo FROM item WHERE oid = 1");
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(to_text(rs->Field("codigo")), "y");
  EXPECT_EQ(rs->RecordCount(), 1);
  // No rows affected is no failure.
  EXPECT_EQ(c->Execute("DELETE FROM item WHERE oid = -5", &changed), nullptr);
  // The variable still held 4 from the first call, so the 0 shows that a statement without matches
  // writes the count too.
  EXPECT_EQ(changed, 0);
}

// The rows are removed through a second connection between Open and the first read, so a record
// set that fetched rows on demand would come up short.
TEST(OdbcStatements, RowsAreReadWhenTheCallReturns) {
  REQUIRE_SERVER();
  ServerDatabase db;
  auto c = db.connect();
  auto rs = std::make_shared<db::Recordset>();
  // The limit is set before Open, which reads the rows. The three lowest oids are 1, 7 and 46,
  // exactly the rows that the DELETE below removes.
  rs->MaxRecords(3);
  rs->Open("SELECT oid FROM item ORDER BY oid", c, db::cursor::kStatic, db::lock::kReadOnly);
  // Another connection may change and even drop the table: the rows are already here.
  db.exec("DELETE FROM item WHERE oid < 50");
  int n = 0;
  // Counts by walking to the end, so each row has to be reachable and not just included in a
  // stored total.
  for (; !rs->IsEOF(); rs->MoveNext()) ++n;
  EXPECT_EQ(n, 3);
  rs->Close();
}

// Runs the same SELECT text before and after the table changes on one connection: a description of
// the columns kept from the first run would miss the new one.
TEST(OdbcStatements, TablesChangedOnTheConnectionAreDescribedAgain) {
  REQUIRE_SERVER();
  ServerDatabase db;
  auto c = db.connect();
  c->Execute("CREATE TABLE nova (id integer PRIMARY KEY)");
  auto before = c->Execute("SELECT * FROM nova");
  EXPECT_EQ(before->Fields()->Count(), 1);
  c->Execute("ALTER TABLE nova ADD COLUMN nome text");
  // Names no columns, so the values follow the table's order: id, then the added nome.
  c->Execute("INSERT INTO nova VALUES (1, 'um')");
  auto after = c->Execute("SELECT * FROM nova");
  EXPECT_EQ(to_text(after->Field("nome")), "um");
  auto table = std::make_shared<db::Recordset>();
  // Opening by table name needs the columns too, and must also see the added one. The field is
  // asked for as NOME although the column was created as nome: letter case does not matter.
  table->Open("nova", c, db::cursor::kKeyset, db::lock::kOptimistic, db::command_type::kTable);
  EXPECT_EQ(to_text(table->Field("NOME")), "um");
}

}  // namespace
}  // namespace nexolum::testing::odbc_tests
