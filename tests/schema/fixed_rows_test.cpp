// The rows a new database starts with.
#include <gtest/gtest.h>

#include "tests/schema/schema_support.h"

namespace nexolum::testing::schema_tests {
namespace {

struct FixedItem {
  int oid;
  int cid;
  const char* rescopo;  // as query_text shows it ("NULL" for none)
};

TEST(FixedRows, ItemsHaveTheirClassScopeAndName) {
  EmbeddedDatabase db;
  const FixedItem items[] = {
      {1, 1, "7"},        {7, 7, "NULL"},     {26736, 18, "7"}, {46, 2, "7"},     {1000, 2, "7"},
      {1066, 2, "7"},     {2121, 2, "46"},    {2127, 2, "46"},  {26210, 2, "7"},  {1121, 6, "7"},
      {26735, 3, "7"},    {20090, 4, "7"},    {16353, 5, "7"},
  };
  // The values are compared as text because RESCOPO can be NULL, which no integer in the table
  // could express.
  for (const auto& it : items) {
    const std::string where = " FROM item WHERE OID = " + std::to_string(it.oid);
    SCOPED_TRACE(it.oid);
    EXPECT_EQ(query_text(db, "SELECT CID" + where), std::to_string(it.cid));
    EXPECT_EQ(query_text(db, "SELECT RESCOPO" + where), it.rescopo);
    EXPECT_NE(query_text(db, "SELECT NOME" + where), "");
    EXPECT_EQ(query_text(db, "SELECT EXCLUIDO" + where), "0");
  }
  // The total matches the list above, so a fixed item added to the schema must be added there too.
  EXPECT_EQ(number(db, "SELECT count(*) FROM item"), 13);
}

TEST(FixedRows, CategoriesHangWhereTheOperationsLookForThem) {
  EmbeddedDatabase db;
  // Each RSUPER equals the RESCOPO of the item with the same OID, as in 2121 under 46; the two
  // tables have to change together.
  EXPECT_EQ(list(db, "SELECT OID || ':' || RSUPER FROM categoria ORDER BY OID"),
            "46:7,1000:7,1066:7,2121:46,2127:46,26210:7");
  // Every fixed category has its item, so categoria_r names it.
  EXPECT_EQ(number(db, "SELECT count(*) FROM categoria_r"), 6);
  // The company classification tree offers none of the fixed categories at its first level.
  EXPECT_EQ(number(db, "SELECT count(*) FROM categoria_r WHERE rsuper = 46 AND oid > 100000"), 0);
}

TEST(FixedRows, BirthDateIsADateDefinitionWithALabel) {
  EmbeddedDatabase db;
  EXPECT_EQ(query_text(db, "SELECT rtipo || '|' || valor || '|' || rlista FROM dadoadicional WHERE oid = 16353"),
            "1015|Data de nascimento|7");
}

TEST(FixedRows, OidRangesStartWellAboveTheFixedOids) {
  EmbeddedDatabase db;
  EXPECT_EQ(number(db, "SELECT Delta FROM controlaoid"), kDelta);
  // list() is used so that a second counter row would show up in the text as well as a wrong
  // value.
  EXPECT_EQ(list(db, "SELECT ultimooid FROM contadoroid"), "100000");
  // The highest fixed OID is 26736 and the first reserved one is 100001, so the two cannot meet.
  EXPECT_GT(100000, number(db, "SELECT max(OID) FROM item"));
  EXPECT_EQ(number(db, "SELECT count(*) FROM procedimento WHERE nome = 'ATUALOID'"), 1);
}

TEST(FixedRows, FirstMenuOptionIdIsAboveTheReservedOnes) {
  EmbeddedDatabase db;
  exec_sql(db, "INSERT INTO TX_Menu (Nome, rEscopo, Ordem) VALUES ('Cadastros', 7, 1)");
  // The first insert gets 8, which leaves 1 to 7 free for the reserved options.
  EXPECT_EQ(number(db, "SELECT max(id) FROM TX_Menu"), 8);
  // The table is emptied first because an id derived from the highest remaining row would then
  // start over instead of reaching 9.
  exec_sql(db, "DELETE FROM TX_Menu; INSERT INTO TX_Menu (Nome, rEscopo) VALUES ('Outra', 7)");
  EXPECT_EQ(number(db, "SELECT max(id) FROM TX_Menu"), 9);  // ids are never reused
}

TEST(FixedRows, WorkingFileIsInWalMode) {
  EmbeddedDatabase db;
  // SQLite records WAL mode in the database file, so it is seen here without this test setting it.
  EXPECT_EQ(query_text(db, "PRAGMA journal_mode"), "wal");
}

}  // namespace
}  // namespace nexolum::testing::schema_tests
