// The object store's schema on the server: fixed rows, views, the recycle bin and its purges.
#include <gtest/gtest.h>

#include <set>

#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/text.h"
#include "tests/odbc/server_support.h"
#include "tests/support/schema_worlds.h"
#include "tests/support/fixtures.h"

namespace nexolum::testing::odbc_tests {
namespace {

// "table.column" (lower case) of every integer column of every table whose rows hold `oid`.
std::vector<std::string> references_to(const ServerDatabase& db, int64_t oid) {
  // The columns come from the server's catalog, so a column added to the schema later is searched
  // without a change here. Only base tables are taken, since a view would report the same row
  // again.
  const std::string columns = db.list(
      "SELECT table_name || '.' || column_name FROM information_schema.columns c "
      "JOIN information_schema.tables t USING (table_schema, table_name) "
      "WHERE c.table_schema = 'public' AND t.table_type = 'BASE TABLE' "
      "AND c.data_type IN ('integer', 'smallint', 'bigint') ORDER BY 1");
  std::vector<std::string> found;
  size_t pos = 0;
  // Splits the list at its commas. For "item.cid,item.oid" the first piece ends at 8 and the next
  // starts at 9; the last has no comma, so its end is the length, 17, and pos becomes 18, which
  // stops the loop. An empty list does not enter it.
  while (pos < columns.size()) {
    size_t end = columns.find(',', pos);
    if (end == std::string::npos) end = columns.size();
    const std::string key = columns.substr(pos, end - pos);
    const size_t dot = key.find('.');
    // For "item.rescopo" and 300001 this counts item rows WHERE rescopo = 300001. A column is
    // listed once, however many rows match.
    if (db.query_text("SELECT count(*) FROM " + key.substr(0, dot) + " WHERE " + key.substr(dot + 1) + " = " +
                      std::to_string(oid)) != "0") {
      found.push_back(key);
    }
    pos = end + 1;
  }
  return found;
}

TEST(ServerSchema, FixedRowsAreThoseOfTheEmbeddedDatabase) {
  REQUIRE_SERVER();
  ServerDatabase db;
  // Joining text with NULL gives NULL in SQL, so the root's missing scope is spelled out;
  // otherwise the whole text of row 7 would be lost.
  EXPECT_EQ(db.list("SELECT oid || ':' || cid || ':' || COALESCE(CAST(rescopo AS text), 'NULL') FROM item ORDER BY oid"),
            "1:1:7,7:7:NULL,46:2:7,1000:2:7,1066:2:7,1121:6:7,2121:2:46,2127:2:46,16353:5:7,20090:4:7,26210:2:7,"
            "26735:3:7,26736:18:7");
  // Each pair is a category and the one above it: 2121 and 2127 lie under 46, which lies under the
  // root 7.
  EXPECT_EQ(db.list("SELECT OID || ':' || RSUPER FROM categoria ORDER BY OID"),
            "46:7,1000:7,1066:7,2121:46,2127:46,26210:7");
  EXPECT_EQ(db.query_text("SELECT rtipo || '|' || valor || '|' || rlista FROM dadoadicional WHERE oid = 16353"),
            "1015|Data de nascimento|7");
  EXPECT_EQ(db.query_text("SELECT Delta FROM controlaoid"), "1000");
  // With the step of 1000 above, the first number handed out is 100000 + 1000 = 101000.
  EXPECT_EQ(db.query_text("SELECT ultimooid FROM contadoroid"), "100000");
  EXPECT_EQ(db.query_text("SELECT nome FROM item WHERE oid = 26736"), "Usuários do CRM");
  EXPECT_EQ(db.query_text("SELECT count(*) FROM categoria_r"), "6");
}

TEST(ServerSchema, ViewsSelectWhatTheirNamesSayAndLeaveTheBinOut) {
  REQUIRE_SERVER();
  ServerDatabase db;
  build_views_world(db);
  // The binned OID need not be the one the query returns: seller 200002 disappears when 200003,
  // the user, is binned, and the associated account when its item 200001 is.
  const struct {
    const char* query;
    const char* expected;
    int binned;   // an OID whose binning empties the query
  } cases[] = {
      {"SELECT oid || '|' || nome || '|' || senha FROM usuario_r", "200003|ANA|D1", 200003},
      {"SELECT oid || '|' || nome || '|' || senha FROM usuario_v", "200003|ANA|D1", 200003},
      {"SELECT oid || '|' || nome || '|' || rsuper FROM categoria_r WHERE oid > 100000", "200010|Atacado|46", 200010},
      {"SELECT nome FROM pessoa_r WHERE oid = 200002", "Ana", 200002},
      {"SELECT oid || '|' || nome || '|' || razaosocial FROM PessoaJuridica_r", "200001|ACME|Acme Indústria SA", 200001},
      {"SELECT oid FROM vendedor_r", "200002", 200003},
      {"SELECT oid FROM filial_r", "200008", 200008},
      {"SELECT oid FROM cargo_r", "200009", 200009},
      {"SELECT oid || '|' || rdominio FROM listadeobjetos_r WHERE oid = 200012", "200012|200011", 200012},
      {"SELECT OID || '|' || RESCOPO FROM contacontabil_r WHERE OID = 200014", "200014|200013", 200014},
      {"SELECT RCONTACONTABIL || '|' || RITEM || '|' || RCATEGORIA FROM contaassociada_r", "200014|200001|12493", 200001},
      {"SELECT RITEM || '|' || RUTILIZADO || '|' || RUNIDADE FROM utilizacao_r", "1|200001|10449", 200016},
      {"SELECT oid FROM item_r WHERE oid = 200005", "200005", 200005},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    // Checked before binning, this also shows that the previous cases left nothing hidden.
    EXPECT_EQ(db.list(c.query), c.expected);
    db.exec("INSERT INTO excluido (OID, NOME, EXCLUIDOPOR, EXCLUIDOEM, RAPLICATIVO, CID) VALUES (" +
            std::to_string(c.binned) + ", 'x', 200003, '2024-05-02 10:00:00', 20090, 46)");
    EXPECT_EQ(db.list(c.query), "");
    // Deleting the record would start the purge, so its OID is negated instead. The condition
    // matters: 200003 is binned more than once, and without it a later pass would turn -200003
    // back to 200003 and hide that user again.
    db.exec("UPDATE excluido SET oid = -oid WHERE oid > 0");  // out of the bin again, without a purge
  }
  EXPECT_EQ(db.query_text("SELECT count(*) FROM item"), "25");  // binning deletes nothing
}

// Fills the database with company 300001 and what hangs on it: address 300002, contact 300005,
// seller 300010 with user 300018, a deal, an activity, a file and an item scoped to it. The
// company's OID is placed in many different columns, so that a purge that misses one leaves a
// trace. Its own scope is branch 300014, not the root, so that moving up one level can be told
// from moving to the root.
void build_company(const ServerDatabase& db) {
  db.exec(R"(
    INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOPOR, ATUALIZADOPOR) VALUES
      (300014, 50, 7, 'Filial Sul', 7, 7), (300001, 46, 300014, 'ACME', 300010, 300010),
      (300002, 26, 7, 'Rua A  10', 300010, 300010), (300005, 45, 7, 'Bruno', 1, 300010),
      (300007, 3, 7, 'Gerente', 7, 7), (300010, 45, 7, 'Ana', 7, 7), (300018, 65, 26736, 'ANA', 7, 7),
      (300019, 18, 7, 'Vendas', 7, 7), (300020, 19, 7, 'Curitiba', 7, 7),
      (300011, 16075, 7, 'Venda grande', 300010, 300010), (300012, 16202, 7, 'Visita', 300010, 300010),
      (300013, 50, 300001, 'Depósito', 300010, 300010);
    INSERT INTO pessoa (OID, RAZAOSOCIAL) VALUES (300001, 'Acme SA'), (300005, ''), (300010, '');
    INSERT INTO pessoajuridica (oid) VALUES (300001);
    INSERT INTO pessoafisica (OID) VALUES (300005), (300010);
    INSERT INTO filial (OID) VALUES (300014);
    INSERT INTO usuario (OID, SENHA) VALUES (300018, 'D1');
    INSERT INTO endereco (OID, RITEM, RCIDADE, RUA, NUMERO) VALUES (300002, 300001, 300020, 'Rua A', '10');
    INSERT INTO classificacao (OID, RITEM, RCATEGORIA) VALUES
      (300003, 300002, 1066), (300004, 300001, 2127), (300021, 300005, 1000);
    INSERT INTO agrupamento (OID, RPAPEL, RGRUPO, RITEM) VALUES
      (300006, 300007, 300001, 300005), (300022, 26735, 300019, 300010), (300023, 7, 26736, 300018);
    INSERT INTO comunicacao (OID, RITEM, RTIPO, RENDERECO, VALOR) VALUES
      (300008, 300001, 1122, NULL, '3333-0000'), (300024, 300010, 1121, 300018, '');
    INSERT INTO aditivo (OID, RITEM, RDEFINICAO, SVALOR) VALUES (300009, 300001, 16353, 'x');
    INSERT INTO crm_pos_negocio (Oid, rPessoa, rContato, rVendedor, ValorProvavel) VALUES
      (300011, 300001, 300005, 300010, 1000.5);
    INSERT INTO CRM_CLASSEPRODUTOS_NEGOCIO (rNegocio, rClasseProduto) VALUES (300011, 3), (300011, 5);
    INSERT INTO crm_atividade (OID, RPESSOA, RNEGOCIOPOSSIVEL, RVENDEDOR, RCONTATO, OBSERVACAO) VALUES
      (300012, 300001, 300011, 300010, 300005, 'ok');
    INSERT INTO crm_arquivo (dado, ritem, NOME, CRIADOPOR, atualizadopor) VALUES ('\x00', 300001, 'a.txt', 300010, 300010);
    INSERT INTO utilizacao (OID, RITEM, RUTILIZADO, RUNIDADE) VALUES (300015, 1, 300001, 10449);
    INSERT INTO contaassociada VALUES (300016, 300017, 300001, 7, 7);
    INSERT INTO permissao (rusuario, rescopo, Acesso) VALUES (300018, 300050, 0), (300019, 300050, 1);
  )");
}

// Adds only the recycle record and leaves the object's rows alone, so calling it twice for one OID
// gives two records. The person who binned it is always 300010, which the seller's purge must then
// replace.
void bin(const ServerDatabase& db, int oid) {
  db.exec("INSERT INTO excluido (OID, NOME, CODIGO, EXCLUIDOPOR, EXCLUIDOEM, RAPLICATIVO, CID) VALUES (" +
          std::to_string(oid) + ", 'x', '', 300010, '2024-05-02 10:00:00', 20090, 0)");
}

TEST(ServerSchema, RemovingTheLastRecycleRecordPurgesTheObjectItsRowsAndLinks) {
  REQUIRE_SERVER();
  ServerDatabase db;
  build_company(db);
  bin(db, 300002);  // the owned address is in the bin itself
  bin(db, 300001);
  bin(db, 300001);
  // The two records of 300001 are equal in every column, so ctid, the row's physical place, is the
  // only way to delete just one.
  db.exec("DELETE FROM excluido WHERE ctid = (SELECT min(ctid) FROM excluido WHERE oid = 300001)");
  EXPECT_EQ(db.query_text("SELECT count(*) FROM item WHERE oid = 300001"), "1");  // one record left
  // This removes the last record, which is what sets off the purge.
  db.exec("DELETE FROM excluido WHERE OID = 300001");

  // Each entry is a table name with an optional condition. Tables named without one hold rows of
  // the company or its address only; excluido must be empty too, so the address's own record goes
  // with it.
  for (const char* gone : {"item WHERE OID IN (300001, 300002)", "pessoa WHERE OID = 300001", "pessoajuridica",
                           "endereco", "classificacao WHERE RITEM IN (300001, 300002)",
                           "agrupamento WHERE RGRUPO = 300001", "comunicacao WHERE RITEM = 300001", "aditivo",
                           "crm_arquivo", "utilizacao", "contaassociada", "excluido"}) {
    EXPECT_EQ(db.query_text(std::string("SELECT count(*) FROM ") + gone), "0") << gone;
  }
  // Covers the columns that the list above does not name, such as a scope or a link that still
  // points to the purged object.
  EXPECT_EQ(references_to(db, 300001), std::vector<std::string>{});
  EXPECT_EQ(references_to(db, 300002), std::vector<std::string>{});
  // The deal outlives the company: only its reference to it becomes NULL, while contact and seller
  // stay.
  EXPECT_EQ(db.query_text("SELECT COALESCE(CAST(rPessoa AS text), 'NULL') || '|' || rContato || '|' || rVendedor "
                          "FROM crm_pos_negocio"),
            "NULL|300005|300010");
  EXPECT_EQ(db.query_text("SELECT RESCOPO FROM item WHERE OID = 300013"), "300014");  // up one level
  // These rows belong to deal 300011, which is kept, so they must stay as well.
  EXPECT_EQ(db.query_text("SELECT count(*) FROM CRM_CLASSEPRODUTOS_NEGOCIO"), "2");
}

TEST(ServerSchema, PurgingASellerClearsWhatReferredToThePerson) {
  REQUIRE_SERVER();
  ServerDatabase db;
  build_company(db);
  // The activity's record stays in the bin and names 300010 as the one who binned it, which gives
  // the purge a reference to replace there.
  bin(db, 300012);
  bin(db, 300010);
  auto c = db.connect();
  int64_t affected = 0;
  c->Execute("DELETE FROM excluido WHERE oid = 300010", &affected);  // through the engine
  // Only the record deleted by the statement counts, not the rows that the purge removes or
  // changes along with it.
  EXPECT_EQ(affected, 1);
  // References to the purged author are not emptied but pass to the root object, 7.
  EXPECT_EQ(db.query_text("SELECT CRIADOPOR || '|' || ATUALIZADOPOR FROM item WHERE OID = 300001"), "7|7");
  EXPECT_EQ(db.query_text("SELECT EXCLUIDOPOR FROM excluido WHERE OID = 300012"), "7");
  EXPECT_EQ(db.query_text("SELECT CRIADOPOR || '|' || atualizadopor FROM crm_arquivo"), "7|7");
  // The row of this type tied the seller to user 300018. It goes, but the user stays, so below
  // usuario_r still has one row while vendedor_r has none.
  EXPECT_EQ(db.query_text("SELECT count(*) FROM comunicacao WHERE RTIPO = 1121"), "0");
  EXPECT_EQ(references_to(db, 300010), std::vector<std::string>{});
  EXPECT_EQ(db.query_text("SELECT count(*) FROM usuario_r"), "1");
  EXPECT_EQ(db.query_text("SELECT count(*) FROM vendedor_r"), "0");
}

TEST(ServerSchema, RecordsOfObjectsWithoutItemsAndOfTheRootPurgeNothing) {
  REQUIRE_SERVER();
  ServerDatabase db;
  build_company(db);
  // Counted beforehand because a purge of the root would remove these items or move them
  // elsewhere.
  const std::string below_root = db.query_text("SELECT count(*) FROM item WHERE RESCOPO = 7");
  // 300008 exists only as a comunicacao row, with no row in item, and 7 is the root. In both cases
  // the last recycle record is deleted, which for an ordinary object would purge it.
  for (int oid : {300008, 7}) {
    bin(db, oid);
    db.exec("DELETE FROM excluido WHERE OID = " + std::to_string(oid));
  }
  EXPECT_EQ(db.query_text("SELECT count(*) FROM comunicacao WHERE OID = 300008"), "1");
  EXPECT_EQ(db.query_text("SELECT count(*) FROM item WHERE OID = 7"), "1");
  EXPECT_EQ(db.query_text("SELECT count(*) FROM item WHERE RESCOPO = 7"), below_root);
}

TEST(ServerSchema, ReservedNumberIsUniqueAndNamesMatchWithoutRegardToCase) {
  REQUIRE_SERVER();
  ServerDatabase db;
  db.exec("INSERT INTO ChaveUnica (oid, Descricao) VALUES (200001, '##PED##1')");
  auto c = db.connect();
  // The OID is new, so only the repeated description can cause the refusal.
  EXPECT_EQ(error_number([&] { c->Execute("INSERT INTO chaveunica (OID, DESCRICAO) VALUES (200002, '##PED##1')"); }),
            err::kIntegrityViolation);
  // The same text in lower case is accepted: stored values are compared with regard to case, while
  // table and column names are not.
  c->Execute("INSERT INTO CHAVEUNICA (Oid, descricao) VALUES (200002, '##ped##1')");
  auto rs = c->Execute("SELECT OID, Descricao FROM chaveUnica ORDER BY Oid");
  // Field names are matched without regard to case too, whatever spelling the query used.
  EXPECT_EQ(rs->Field("oid"), Variant(int32_t{200001}));
  EXPECT_EQ(rs->Field("DESCRICAO"), Variant(std::string("##PED##1")));
}

}  // namespace
}  // namespace nexolum::testing::odbc_tests
