// What each view selects, and that objects in the recycle bin leave every view.
#include <gtest/gtest.h>

#include "tests/schema/schema_support.h"
#include "tests/support/schema_worlds.h"

namespace nexolum::testing::schema_tests {
namespace {

// Checks the schema's views against the rows that build_views_world puts in a database. The first
// test turns each query into one text with list() and compares it with the expected text. The
// second adds a row to excluido and watches a count fall from 1 to 0, and the third reads views
// through the engine's recordset to check the types of the values. Each test builds its own world,
// and the binning test builds one for each case, so no binned object carries over to the next
// query.
struct Selection {
  const char* query;
  const char* expected;
};

// list() wraps each query as a one-column table, so a query must return exactly one column, joined
// with '|' where several matter. In SQL a NULL operand makes the whole || text NULL and
// group_concat skips it, so an unexpected NULL shows as a missing row. Queries without ORDER BY
// expect a single row, as their order is not fixed.
TEST(Views, SelectWhatTheirNamesSay) {
  EmbeddedDatabase db;
  build_views_world(db);
  const Selection cases[] = {
      {"SELECT oid || '|' || nome || '|' || senha FROM usuario_r", "200003|ANA|D1"},
      {"SELECT oid || '|' || nome || '|' || senha FROM usuario_v", "200003|ANA|D1"},
      {"SELECT oid || '|' || nome || '|' || rsuper FROM categoria_r WHERE oid > 100000", "200010|Atacado|46"},
      {"SELECT oid FROM pessoa_r ORDER BY oid", "200001,200002,200005,200006"},
      {"SELECT nome FROM pessoa_r WHERE oid = 200002", "Ana"},
      {"SELECT oid || '|' || nome || '|' || razaosocial FROM PessoaJuridica_r", "200001|ACME|Acme Indústria SA"},
      {"SELECT oid FROM vendedor_r", "200002"},
      {"SELECT oid FROM filial_r", "200008"},
      {"SELECT oid FROM cargo_r", "200009"},
      {"SELECT oid || '|' || rdominio FROM listadeobjetos_r ORDER BY oid", "200011|7,200012|200011"},
      {"SELECT OID || '|' || RESCOPO FROM contacontabil_r ORDER BY OID", "200013|7,200014|200013"},
      {"SELECT RCONTACONTABIL || '|' || RITEM || '|' || RCATEGORIA FROM contaassociada_r", "200014|200001|12493"},
      {"SELECT RITEM || '|' || RUTILIZADO || '|' || RUNIDADE FROM utilizacao_r", "1|200001|10449"},
      // The queries of the operations that read these views.
      {"SELECT ITEM.RESCOPO FROM UTILIZACAO_R,ITEM WHERE RUTILIZADO = ITEM.OID AND RITEM = 1 AND RUNIDADE = 10449",
       "7"},
      {"SELECT p.oid || '|' || p.nome || '|' || u.oid FROM comunicacao c, pessoa_r p, usuario_v u "
       "WHERE u.oid <> 7 AND c.rtipo = 1121 AND p.oid = c.ritem AND c.rendereco = u.oid AND u.nome = 'ANA' "
       "AND u.senha = 'D1'",
       "200002|Ana|200003"},
      {"SELECT CONTACONTABIL_R.OID FROM CONTAASSOCIADA_R, CONTACONTABIL_R WHERE RCONTACONTABIL = "
       "CONTACONTABIL_R.OID AND RITEM = 200001 AND RESCOPO = 200013 AND RCATEGORIA = 12493",
       "200014"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list(db, c.query), c.expected) << c.query;
  }
  // With the world as built, item_r must hide no row of item; only the counts are compared.
  EXPECT_EQ(number(db, "SELECT count(*) FROM item_r"), number(db, "SELECT count(*) FROM item"));
}

struct Binning {
  int oid;             // the object put in the bin
  const char* query;   // a count that the binning takes from 1 to 0
};

TEST(Views, ObjectInTheBinLeavesEveryView) {
  const Binning cases[] = {
      {200001, "SELECT count(*) FROM item_r WHERE oid = 200001"},
      {200001, "SELECT count(*) FROM pessoa_r WHERE oid = 200001"},
      {200001, "SELECT count(*) FROM PessoaJuridica_r"},
      {200001, "SELECT count(*) FROM contaassociada_r"},
      {200001, "SELECT count(*) FROM utilizacao_r"},
      {200002, "SELECT count(*) FROM vendedor_r"},
      {200003, "SELECT count(*) FROM usuario_r"},
      {200003, "SELECT count(*) FROM usuario_v"},
      {200003, "SELECT count(*) FROM vendedor_r"},  // a seller whose user is binned is no seller
      {200008, "SELECT count(*) FROM filial_r"},
      {200009, "SELECT count(*) FROM cargo_r"},
      {200010, "SELECT count(*) FROM categoria_r WHERE oid = 200010"},
      {200012, "SELECT count(*) FROM listadeobjetos_r WHERE oid = 200012"},
      {200014, "SELECT count(*) FROM contacontabil_r WHERE oid = 200014"},
      {200014, "SELECT count(*) FROM contaassociada_r"},
      {200016, "SELECT count(*) FROM utilizacao_r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.oid) + ": " + c.query);
    EmbeddedDatabase db;
    build_views_world(db);
    // The count must start at 1, or the 0 after the binning would prove nothing. Cases without a
    // WHERE clause therefore need the world to give that view exactly one row.
    ASSERT_EQ(number(db, c.query), 1);
    const auto rows_before = number(db, "SELECT count(*) FROM item");
    // The bin is a row in excluido with the object's OID; the object's own row is not touched, so
    // the views alone must leave it out.
    exec_sql(db, "INSERT INTO excluido (OID, NOME, EXCLUIDOPOR, EXCLUIDOEM, RAPLICATIVO, CID) VALUES (" +
                     std::to_string(c.oid) + ", 'x', 200003, '2024-05-02 10:00:00', 20090, 46)");
    EXPECT_EQ(number(db, c.query), 0);
    EXPECT_EQ(number(db, "SELECT count(*) FROM item"), rows_before);  // binning deletes nothing
  }
}

TEST(Views, ColumnsKeepTheirTypesThroughTheEngine) {
  EmbeddedDatabase db;
  build_views_world(db);
  auto connection = open_connection(db.connection_string());
  auto rs = std::make_shared<db::Recordset>();
  rs->Open("SELECT * FROM item_r WHERE oid = 7", connection, db::cursor::kStatic, db::lock::kReadOnly);
  // Stops the test when there is no row, since the fields below are read from the current one.
  ASSERT_FALSE(rs->IsEOF());
  EXPECT_EQ(rs->Field("criadoem").type(), VarType::Date);
  EXPECT_EQ(rs->Field("OID").type(), VarType::Long);
  EXPECT_EQ(rs->Field("excluido").type(), VarType::Integer);
  EXPECT_EQ(rs->Field("nome").as_string(), "SISTEMA");
  rs->Close();
  rs->Open("SELECT nome, senha FROM usuario_v", connection, db::cursor::kStatic, db::lock::kReadOnly);
  // The statement says nome and the field is asked for as NOME, so the look-up must ignore case.
  EXPECT_EQ(rs->Field("NOME").as_string(), "ANA");
  rs->Close();
}

}  // namespace
}  // namespace nexolum::testing::schema_tests
