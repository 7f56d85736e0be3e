// The database refuses what a column's declared type refuses, also through plain SQL, and the
// keys it relies on.
#include <gtest/gtest.h>

#include "nexolum/frame/error.h"
#include "tests/schema/schema_support.h"

namespace nexolum::testing::schema_tests {
namespace {

// Every ComError counts as a refusal, whatever its number; the error number is checked separately
// in the test that goes through the engine. An accepted statement stays applied to the database.
bool refused(const TestDatabase& db, const std::string& sql) {
  try {
    exec_sql(db, sql);
    return false;
  } catch (const ComError&) {
    return true;
  }
}

// Run before each case, it supplies the OID 200001 that the 'repetido' insert must collide with.
constexpr const char* kItem = "INSERT INTO item (OID, CID, NOME) VALUES (200001, 46, 'ACME');";

struct Case {
  const char* statement;
  bool refused;
};

// SQLite by itself would store 'abc' in a numeric column, so these refusals have to come from the
// schema's own rules. A date must be text with both day and time and must exist in the calendar:
// '2024-02-29 23:59:59' passes in a leap year, while '2024-02-30 00:00:00' and the bare
// '2024-01-31' do not.
TEST(Constraints, ColumnsHoldOnlyWhatTheirTypeAllows) {
  // The integer cases sit at the edges: 2147483648 is one past the 32-bit maximum and 32768 one
  // past the 16-bit one. A Delta of 0 is refused as well; with it the counter would never move.
  const Case cases[] = {
      // numbers
      {"INSERT INTO aditivo (OID, NVALOR) VALUES (200002, 'abc')", true},
      {"INSERT INTO aditivo (OID, NVALOR) VALUES (200002, '1,5')", true},
      {"INSERT INTO aditivo (OID, NVALOR) VALUES (200002, 1.5)", false},
      {"INSERT INTO aditivo (OID, NVALOR) VALUES (200002, 3)", false},
      {"INSERT INTO crm_pos_negocio (Oid, ValorProvavel) VALUES (200002, 'muito')", true},
      // dates
      {"INSERT INTO aditivo (OID, DTVALOR) VALUES (200002, 'abc')", true},
      {"INSERT INTO aditivo (OID, DTVALOR) VALUES (200002, '31/01/2024')", true},
      {"INSERT INTO aditivo (OID, DTVALOR) VALUES (200002, '2024-01-31')", true},
      {"INSERT INTO aditivo (OID, DTVALOR) VALUES (200002, '2024-02-30 00:00:00')", true},
      {"INSERT INTO aditivo (OID, DTVALOR) VALUES (200002, '2024-01-31 24:00:00')", true},
      {"INSERT INTO aditivo (OID, DTVALOR) VALUES (200002, 45321)", true},
      {"INSERT INTO aditivo (OID, DTVALOR) VALUES (200002, '2024-02-29 23:59:59')", false},
      {"INSERT INTO aditivo (OID, DTVALOR) VALUES (200002, NULL)", false},
      {"UPDATE item SET CRIADOEM = 'ontem' WHERE OID = 7", true},
      {"INSERT INTO crm_pos_negocio (Oid, Fechamento) VALUES (200002, '')", true},
      // 32-bit and 16-bit integers
      {"UPDATE item SET RESCOPO = 'raiz' WHERE OID = 1", true},
      {"UPDATE item SET RESCOPO = 7.5 WHERE OID = 1", true},
      {"UPDATE item SET RESCOPO = 2147483648 WHERE OID = 1", true},
      {"UPDATE item SET RESCOPO = -2 WHERE OID = 1", false},
      {"UPDATE item SET EXCLUIDO = 32768 WHERE OID = 1", true},
      {"INSERT INTO TX_Menu (Nome, rEscopo, Ordem) VALUES ('x', 7, 40000)", true},
      {"INSERT INTO permissao (rusuario, rescopo, Acesso) VALUES (1, 5, 'sim')", true},
      // bytes
      {"INSERT INTO crm_arquivo (dado, ritem) VALUES ('texto', 1)", true},
      {"INSERT INTO crm_arquivo (dado, ritem) VALUES (x'0102', 1)", false},
      // keys
      {"INSERT INTO item (CID, NOME) VALUES (46, 'sem OID')", true},
      {"INSERT INTO item (OID, CID, NOME) VALUES (NULL, 46, 'sem OID')", true},
      {"INSERT INTO item (OID, CID, NOME) VALUES (0, 46, 'zero')", true},
      {"INSERT INTO pessoa (RAZAOSOCIAL) VALUES ('sem OID')", true},
      {"INSERT INTO item (OID, CID, NOME) VALUES (200001, 46, 'repetido')", true},
      {"INSERT INTO contadoroid (chave, ultimooid) VALUES (2, 5)", true},
      {"DELETE FROM contadoroid", true},
      {"UPDATE controlaoid SET Delta = 0", true},
      {"UPDATE controlaoid SET Delta = 40000", true},
  };
  for (const auto& c : cases) {
    // A fresh database for each case keeps an accepted row from affecting later cases, many of
    // which use the same OID 200002.
    EmbeddedDatabase db;
    exec_sql(db, kItem);
    EXPECT_EQ(refused(db, c.statement), c.refused) << c.statement;
  }
}

// Text is not refused as such: '46' converts without loss and is accepted, while 'raiz' in the
// same column is refused above.
TEST(Constraints, NumericTextInAnIntegerColumnIsStoredAsTheNumber) {
  EmbeddedDatabase db;
  exec_sql(db, "UPDATE item SET RESCOPO = '46' WHERE OID = 1");
  // typeof gives the storage class of the value itself, not the declared type of the column.
  EXPECT_EQ(query_text(db, "SELECT typeof(RESCOPO) FROM item WHERE OID = 1"), "integer");
}

TEST(Constraints, ReservedNumberIsUnique) {
  EmbeddedDatabase db;
  exec_sql(db, "INSERT INTO chaveunica (OID, DESCRICAO) VALUES (200001, '##PED##1')");
  // The OID is new, so only the repeated DESCRICAO can cause the refusal.
  EXPECT_TRUE(refused(db, "INSERT INTO chaveunica (OID, DESCRICAO) VALUES (200002, '##PED##1')"));
  // Uniqueness is case-sensitive, so '##ped##1' is a different key from '##PED##1'. OID 200002 is
  // still free because the refused insert stored nothing.
  EXPECT_FALSE(refused(db, "INSERT INTO chaveunica (OID, DESCRICAO) VALUES (200002, '##ped##1')"));
}

// A statement the engine passes through unchanged is refused with the constraint error.
TEST(Constraints, EngineReportsARefusedValueAsAConstraintError) {
  EmbeddedDatabase db;
  // DTVALOR is left out and stays NULL, which gives the final check a known starting state for
  // both columns.
  exec_sql(db, "INSERT INTO aditivo (OID, RITEM, RDEFINICAO, NVALOR) VALUES (200002, 1, 16353, 1)");
  auto connection = open_connection(db.connection_string());
  for (const char* sql : {"UPDATE aditivo SET NVALOR = 'abc' WHERE OID = 200002",
                          "UPDATE aditivo SET DTVALOR = '2024-13-01 00:00:00' WHERE OID = 200002",
                          "INSERT INTO chaveunica (OID, DESCRICAO) VALUES (200003, '##A##1'), (200004, '##A##1')"}) {
    try {
      connection->Execute(sql);
      ADD_FAILURE() << "accepted: " << sql;
    } catch (const ComError& e) {
      EXPECT_EQ(e.number(), err::kIntegrityViolation) << sql;
    }
  }
  connection->Close();
  // quote() turns NULL into the word NULL; joined directly, a NULL would make the whole result
  // NULL. The 1 reads back as 1.0 because the column stores it as a real number.
  EXPECT_EQ(query_text(db, "SELECT NVALOR || '|' || quote(DTVALOR) FROM aditivo"), "1.0|NULL");
  // The first row of the two-row insert was valid by itself, so a count of 0 shows that a refused
  // statement is undone as a whole.
  EXPECT_EQ(number(db, "SELECT count(*) FROM chaveunica"), 0);
}

}  // namespace
}  // namespace nexolum::testing::schema_tests
