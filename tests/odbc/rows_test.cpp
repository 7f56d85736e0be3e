// Table record sets and updatable queries on the server: inserts report the key the database
// assigned, updates and deletes find their row by key or by the values read, and a row that is
// gone is an error.
#include <gtest/gtest.h>

#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/convert.h"
#include "tests/odbc/server_support.h"
#include "tests/support/fixtures.h"

namespace nexolum::testing::odbc_tests {
namespace {

// Opens record sets on a table by name or on a query, changes rows through them, and reads the
// outcome back with separate SQL. The two helpers differ in cursor and command type, but both lock
// optimistically, so a row can vanish between reading and writing. The tests follow that path for
// new rows, rows with a key, rows known only by their values, and rows deleted meanwhile.
std::shared_ptr<db::Recordset> open_table(const std::shared_ptr<db::Connection>& c, const char* name) {
  auto rs = std::make_shared<db::Recordset>();
  rs->Open(name, c, db::cursor::kKeyset, db::lock::kOptimistic, db::command_type::kTable);
  return rs;
}

// No command type is passed, unlike for a table, so the text is given as SQL; the optimistic lock
// is what lets the rows be changed.
std::shared_ptr<db::Recordset> open_query(const std::shared_ptr<db::Connection>& c, const std::string& sql) {
  auto rs = std::make_shared<db::Recordset>();
  rs->Open(sql, c, db::cursor::kDynamic, db::lock::kOptimistic);
  return rs;
}

TEST(OdbcRows, InsertReportsTheKeyTheDatabaseAssigned) {
  REQUIRE_SERVER();
  ServerDatabase db;
  auto c = db.connect();
  auto rs = open_table(c, "TX_Menu");
  for (const char* nome : {"Cadastros", "Relatórios"}) {
    rs->AddNew();
    rs->SetField("Nome", Variant(std::string(nome)));
    rs->SetField("rEscopo", 7);
    rs->Update();
  }
  // Read after the second Update without moving, so the record set must have fetched the new key
  // by itself: 8 for the first row, 9 for the second.
  EXPECT_EQ(rs->Field("ID"), Variant(int32_t{9}));  // ids 1 to 7 are reserved
  rs->Close();
  EXPECT_EQ(db.list("SELECT id || ':' || nome FROM tx_menu ORDER BY id"), "8:Cadastros,9:Relatórios");
  // Asked on the same connection because the last identity belongs to the session that inserted
  // the row.
  auto last = c->Execute("SELECT @@identity AS id");
  EXPECT_EQ(to_long(last->value_at(0)), 9);
}

TEST(OdbcRows, TableRecordSetChangesAndDeletesTheCurrentRow) {
  REQUIRE_SERVER();
  ServerDatabase db;
  db.exec("INSERT INTO item (OID, CID, NOME) VALUES (200001, 46, 'ACME'), (200002, 46, 'Beta')");
  auto c = db.connect();
  auto rs = open_table(c, "Item");
  while (!rs->IsEOF() && to_long(rs->Field("oid")) != 200001) rs->MoveNext();
  ASSERT_FALSE(rs->IsEOF());
  rs->SetField("NOME", Variant(std::string("ACME Ltda")));
  rs->Update();
  // After Update the position is still on 200001, so one step reaches 200002. Had the position
  // been lost, the final list would not hold just the renamed row.
  rs->MoveNext();
  rs->Delete();
  rs->Close();
  EXPECT_EQ(db.list("SELECT nome FROM item WHERE oid > 200000 ORDER BY oid"), "ACME Ltda");
}

TEST(OdbcRows, QueryRowsAreWrittenBackToTheirTable) {
  REQUIRE_SERVER();
  ServerDatabase db;
  db.exec("INSERT INTO item (OID, CID, NOME) VALUES (200001, 46, 'ACME')");
  auto c = db.connect();
  auto rs = open_query(c, "SELECT OID, NOME, CRIADOEM FROM item WHERE OID = 200001");
  rs->SetField("nome", Variant(std::string("ACME SA")));
  // The text is read day first: 02/05/2024 is stored as 2 May, 2024-05-02 00:00:00. The OID in the
  // select list gives the write its key.
  rs->SetField("criadoem", Variant(std::string("02/05/2024")));
  rs->Update();
  rs->Close();
  EXPECT_EQ(db.query_text("SELECT nome || '|' || criadoem FROM item WHERE oid = 200001"),
            "ACME SA|2024-05-02 00:00:00");
}

// Rows without a key are found by the values read; of two equal rows one changes.
TEST(OdbcRows, KeylessRowsAreFoundByTheirValuesOneAtATime) {
  REQUIRE_SERVER();
  ServerDatabase db;
  // Two equal rows and one with NULL: the first pair tests that one write changes one row, the
  // last that a NULL can be matched.
  db.exec("INSERT INTO crm_classeprodutos_negocio VALUES (300011, 3), (300011, 3), (300011, NULL)");
  auto c = db.connect();
  // NULLs sort first, as on SQL Server.
  auto rs = open_query(c, "SELECT rNegocio, rClasseProduto FROM CRM_CLASSEPRODUTOS_NEGOCIO ORDER BY rClasseProduto");
  ASSERT_TRUE(rs->Field("rclasseproduto").is_null());
  rs->MoveNext();
  // The order is NULL, 3, 3, so this is the first 3. If the write matched both equal rows, the
  // final list would be 4,4 instead of 3,4.
  rs->SetField("rClasseProduto", 4);
  rs->Update();
  rs->MoveFirst();
  // This is the NULL row. In SQL a comparison with = NULL is not true, so finding the row by its
  // values needs a separate test for NULL.
  rs->Delete();
  rs->Close();
  EXPECT_EQ(db.list("SELECT rclasseproduto FROM crm_classeprodutos_negocio ORDER BY 1"), "3,4");
}

TEST(OdbcRows, ARowThatIsGoneCannotBeChangedOrDeleted) {
  REQUIRE_SERVER();
  ServerDatabase db;
  const struct {
    const char* rows;
    const char* query;
    const char* gone;
  } cases[] = {
      {"INSERT INTO item (OID, CID, NOME) VALUES (200001, 46, 'ACME'), (200002, 46, 'Beta')",
       "SELECT oid, nome FROM item WHERE oid > 200000 ORDER BY oid", "DELETE FROM item WHERE oid = 200001"},
      {"INSERT INTO excluido (OID, NOME) VALUES (200005, 'x')", "SELECT oid, nome FROM excluido",
       "DELETE FROM excluido"},
  };
  auto c = db.connect();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.query);
    db.exec(k.rows);
    auto rs = open_query(c, k.query);
    // The row is deleted behind the open record set, which still holds the values it read.
    db.exec(k.gone);
    rs->SetField("nome", Variant(std::string("outro")));
    EXPECT_EQ(error_number([&] { rs->Update(); }), err::kRowNotFound);
    // Drops the pending change, so that Delete is judged on its own and not together with the
    // failed Update.
    rs->Cancel();
    EXPECT_EQ(error_number([&] { rs->Delete(); }), err::kRowNotFound);
    rs->Close();
  }
  // The row next to the deleted one keeps its name: a write that finds no row must not fall on
  // another.
  EXPECT_EQ(db.list("SELECT nome FROM item WHERE oid > 200000"), "Beta");
}

TEST(OdbcRows, ATableThatDoesNotExistIsTheServersError) {
  REQUIRE_SERVER();
  ServerDatabase db;
  auto c = db.connect();
  const ComError e = raised([&] { open_table(c, "nao_existe"); });
  EXPECT_EQ(e.number(), err::kStatementRefused);
  EXPECT_NE(e.description().find("nao_existe"), std::string::npos) << e.description();
  // A name that is not a plain name is quoted, never run as SQL.
  EXPECT_EQ(error_number([&] { open_table(c, "item; DROP TABLE pessoa"); }), err::kStatementRefused);
  // The query itself would fail if the table had been dropped; 0 is its normal count in a new
  // database.
  EXPECT_EQ(db.query_text("SELECT count(*) FROM pessoa"), "0");
}

}  // namespace
}  // namespace nexolum::testing::odbc_tests
