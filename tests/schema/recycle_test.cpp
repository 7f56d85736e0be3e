// What the database does when recycle records (excluido rows) come and go: the last record of
// an object going purges it, its companion rows, what it owns and the links to it.
#include <gtest/gtest.h>

#include "tests/schema/schema_support.h"

namespace nexolum::testing::schema_tests {
namespace {

constexpr int kBranch = 300014;
constexpr int kCompany = 300001;   // below the branch, owned by the seller
constexpr int kAddress = 300002;   // the company's address
constexpr int kContact = 300005;   // works at the company in role kRole
constexpr int kRole = 300007;
constexpr int kSeller = 300010;    // a person linked to the login user kUser
constexpr int kUser = 300018;
constexpr int kGroup = 300019;     // a user group the seller belongs to
constexpr int kCity = 300020;
constexpr int kDeal = 300011;
constexpr int kActivity = 300012;
constexpr int kChild = 300013;     // an item below the company

// A company with everything the CRM hangs on one, and the people around it.
void build_company(const TestDatabase& db) {
  exec_sql(db, R"(
    INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOPOR, ATUALIZADOPOR) VALUES
      (300014, 50, 7, 'Filial Sul', 7, 7),
      (300001, 46, 300014, 'ACME', 300010, 300010),
      (300002, 26, 7, 'Rua A  10', 300010, 300010),
      (300005, 45, 7, 'Bruno', 1, 300010),
      (300007, 3, 7, 'Gerente', 7, 7),
      (300010, 45, 7, 'Ana', 7, 7),
      (300018, 65, 26736, 'ANA', 7, 7),
      (300019, 18, 7, 'Vendas', 7, 7),
      (300020, 19, 7, 'Curitiba', 7, 7),
      (300011, 16075, 7, 'Venda grande', 300010, 300010),
      (300012, 16202, 7, 'Visita', 300010, 300010),
      (300013, 50, 300001, 'Depósito', 300010, 300010);
    INSERT INTO pessoa (OID, RAZAOSOCIAL) VALUES (300001, 'Acme SA'), (300005, ''), (300010, '');
    INSERT INTO pessoajuridica (oid) VALUES (300001);
    INSERT INTO pessoafisica (OID) VALUES (300005), (300010);
    INSERT INTO filial (OID) VALUES (300014);
    INSERT INTO cargo (OID) VALUES (300007);
    INSERT INTO usuario (OID, SENHA) VALUES (300018, 'D1');
    INSERT INTO cidade (oid, rprovincia, DDD) VALUES (300020, NULL, '41');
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
    INSERT INTO crm_arquivo (dado, ritem, NOME, CRIADOPOR, atualizadopor) VALUES (x'00', 300001, 'a.txt', 300010, 300010);
    INSERT INTO utilizacao (OID, RITEM, RUTILIZADO, RUNIDADE) VALUES (300015, 1, 300001, 10449);
    INSERT INTO contaassociada VALUES (300016, 300017, 300001, 7, 7);
    INSERT INTO permissao (rusuario, rescopo, Acesso) VALUES (300018, 300050, 0), (300019, 300050, 1);
  )");
}

void bin(const TestDatabase& db, int oid) {
  exec_sql(db, "INSERT INTO excluido (OID, NOME, CODIGO, EXCLUIDOPOR, EXCLUIDOEM, RAPLICATIVO, CID) VALUES (" +
                   std::to_string(oid) + ", 'x', '', 300010, '2024-05-02 10:00:00', 20090, 0)");
}

std::string at(int oid) { return " = " + std::to_string(oid); }

TEST(Recycle, RemovingOneOfTwoRecordsKeepsTheObjectInTheBin) {
  EmbeddedDatabase db;
  build_company(db);
  bin(db, kCompany);
  bin(db, kCompany);
  exec_sql(db, "DELETE FROM excluido WHERE rowid = (SELECT min(rowid) FROM excluido WHERE OID" + at(kCompany) + ")");
  EXPECT_EQ(number(db, "SELECT count(*) FROM item WHERE OID" + at(kCompany)), 1);
  EXPECT_EQ(number(db, "SELECT count(*) FROM pessoajuridica"), 1);
  EXPECT_EQ(number(db, "SELECT count(*) FROM PessoaJuridica_r"), 0);
  EXPECT_EQ(number(db, "SELECT count(*) FROM excluido WHERE OID" + at(kCompany)), 1);
}

TEST(Recycle, RemovingTheLastRecordPurgesTheObjectItsRowsAndLinks) {
  EmbeddedDatabase db;
  build_company(db);
  bin(db, kCompany);
  bin(db, kCompany);
  exec_sql(db, "DELETE FROM excluido WHERE rowid = (SELECT min(rowid) FROM excluido WHERE OID" + at(kCompany) + ")");
  exec_sql(db, "DELETE FROM excluido WHERE OID" + at(kCompany));

  // The company, its address (item, endereco and classification) and everything keyed by them.
  for (const char* gone : {"item WHERE OID IN (300001, 300002)", "pessoa WHERE OID = 300001",
                           "pessoajuridica", "endereco", "classificacao WHERE RITEM IN (300001, 300002)",
                           "agrupamento WHERE RGRUPO = 300001", "comunicacao WHERE RITEM = 300001", "aditivo",
                           "crm_arquivo", "utilizacao", "contaassociada", "excluido", "expurgo"}) {
    EXPECT_EQ(number(db, std::string("SELECT count(*) FROM ") + gone), 0) << gone;
  }
  // Nothing is left pointing at either of them.
  EXPECT_EQ(references_to(db, kCompany, {}), std::vector<std::string>{});
  EXPECT_EQ(references_to(db, kAddress, {}), std::vector<std::string>{});

  // The objects around them stay, their references cleared or moved up.
  EXPECT_EQ(list(db, "SELECT quote(rPessoa) || '|' || rContato || '|' || rVendedor FROM crm_pos_negocio"),
            "NULL|300005|300010");
  EXPECT_EQ(list(db, "SELECT quote(RPESSOA) || '|' || RNEGOCIOPOSSIVEL || '|' || RCONTATO FROM crm_atividade"),
            "NULL|300011|300005");
  EXPECT_EQ(number(db, "SELECT count(*) FROM CRM_CLASSEPRODUTOS_NEGOCIO"), 2);
  EXPECT_EQ(number(db, "SELECT RESCOPO FROM item WHERE OID" + at(kChild)), kBranch);  // up one level
  EXPECT_EQ(number(db, "SELECT count(*) FROM item WHERE OID IN (300005, 300010, 300011, 300012, 300020)"), 5);
  EXPECT_EQ(number(db, "SELECT count(*) FROM classificacao WHERE RITEM" + at(kContact)), 1);
}

// The owned address is in the bin itself: it goes with its owner, its records too, whether or
// not the connection lets triggers fire from within triggers.
TEST(Recycle, BinnedAddressGoesWithItsOwner) {
  for (const char* recursive : {"OFF", "ON"}) {
    SCOPED_TRACE(recursive);
    EmbeddedDatabase db;
    build_company(db);
    bin(db, kAddress);
    bin(db, kCompany);
    exec_sql(db, std::string("PRAGMA recursive_triggers = ") + recursive +
                     "; DELETE FROM excluido WHERE OID" + at(kCompany));
    EXPECT_EQ(number(db, "SELECT count(*) FROM item WHERE OID IN (300001, 300002)"), 0);
    EXPECT_EQ(number(db, "SELECT count(*) FROM excluido"), 0);
    EXPECT_EQ(number(db, "SELECT count(*) FROM expurgo"), 0);
    EXPECT_EQ(references_to(db, kAddress, {}), std::vector<std::string>{});
  }
}

TEST(Recycle, PurgingASellerClearsWhatReferredToThePerson) {
  EmbeddedDatabase db;
  build_company(db);
  bin(db, kActivity);  // recorded as deleted by the seller
  bin(db, kSeller);
  exec_sql(db, "DELETE FROM excluido WHERE OID" + at(kSeller));

  EXPECT_EQ(number(db, "SELECT count(*) FROM item WHERE OID" + at(kSeller)), 0);
  EXPECT_EQ(number(db, "SELECT count(*) FROM pessoafisica WHERE OID" + at(kSeller)), 0);
  // Who-did-it columns name the system user; the deal and activity lose their seller; the link
  // to the login user and the group membership go.
  EXPECT_EQ(list(db, "SELECT CRIADOPOR || '|' || ATUALIZADOPOR FROM item WHERE OID" + at(kCompany)), "7|7");
  EXPECT_EQ(list(db, "SELECT EXCLUIDOPOR FROM excluido WHERE OID" + at(kActivity)), "7");
  EXPECT_EQ(list(db, "SELECT CRIADOPOR || '|' || atualizadopor FROM crm_arquivo"), "7|7");
  EXPECT_EQ(list(db, "SELECT quote(rVendedor) FROM crm_pos_negocio"), "NULL");
  EXPECT_EQ(list(db, "SELECT quote(RVENDEDOR) || '|' || RCONTATO FROM crm_atividade"), "NULL|300005");
  EXPECT_EQ(number(db, "SELECT count(*) FROM comunicacao WHERE RTIPO = 1121"), 0);
  EXPECT_EQ(number(db, "SELECT count(*) FROM agrupamento WHERE RGRUPO" + at(kGroup)), 0);
  EXPECT_EQ(references_to(db, kSeller, {}), std::vector<std::string>{});
  // The login user is an object of its own and stays (no longer a seller's).
  EXPECT_EQ(number(db, "SELECT count(*) FROM usuario_r"), 1);
  EXPECT_EQ(number(db, "SELECT count(*) FROM vendedor_r"), 0);
}

TEST(Recycle, PurgingAUserOrGroupRemovesTheirRights) {
  EmbeddedDatabase db;
  build_company(db);
  for (int oid : {kUser, kGroup}) {
    bin(db, oid);
    exec_sql(db, "DELETE FROM excluido WHERE OID" + at(oid));
    EXPECT_EQ(references_to(db, oid, {}), std::vector<std::string>{}) << oid;
  }
  EXPECT_EQ(number(db, "SELECT count(*) FROM permissao"), 0);
  EXPECT_EQ(number(db, "SELECT count(*) FROM usuario"), 0);
  EXPECT_EQ(number(db, "SELECT count(*) FROM agrupamento WHERE RGRUPO = 26736"), 0);
}

TEST(Recycle, PurgingACategoryMovesItsSubcategoriesUp) {
  EmbeddedDatabase db;
  build_company(db);
  exec_sql(db, R"(
    INSERT INTO item (OID, CID, RESCOPO, NOME) VALUES (300060, 2, 46, 'Atacado'), (300061, 2, 300060, 'Distribuidor');
    INSERT INTO categoria (OID, RSUPER, NOMEINTERNO) VALUES (300060, 46, 'ATACADO'), (300061, 300060, 'DISTRIBUIDOR');
    INSERT INTO classificacao (OID, RITEM, RCATEGORIA) VALUES (300062, 300001, 300060);
  )");
  bin(db, 300060);
  exec_sql(db, "DELETE FROM excluido WHERE OID = 300060");
  EXPECT_EQ(list(db, "SELECT oid || '|' || rsuper FROM categoria_r WHERE oid > 100000"), "300061|46");
  EXPECT_EQ(number(db, "SELECT RESCOPO FROM item WHERE OID = 300061"), 46);
  EXPECT_EQ(references_to(db, 300060, {}), std::vector<std::string>{});
}

TEST(Recycle, PurgesHappenThroughTheEngineToo) {
  EmbeddedDatabase db;
  build_company(db);
  bin(db, kContact);
  bin(db, kContact);
  auto connection = open_connection(db.connection_string());
  int64_t affected = 0;
  connection->Execute("DELETE FROM excluido WHERE oid = " + std::to_string(kContact), &affected);
  connection->Close();
  EXPECT_EQ(affected, 2);
  EXPECT_EQ(number(db, "SELECT count(*) FROM item WHERE OID" + at(kContact)), 0);
  EXPECT_EQ(list(db, "SELECT quote(rContato) FROM crm_pos_negocio"), "NULL");
  EXPECT_EQ(references_to(db, kContact, {}), std::vector<std::string>{});
}

TEST(Recycle, RecordsOfObjectsWithoutItemsAndOfTheRootPurgeNothing) {
  EmbeddedDatabase db;
  build_company(db);
  const auto below_root = number(db, "SELECT count(*) FROM item WHERE RESCOPO = 7");
  for (int oid : {300008 /* a communication entry: no item row */, 7}) {
    bin(db, oid);
    exec_sql(db, "DELETE FROM excluido WHERE OID" + at(oid));
  }
  EXPECT_EQ(number(db, "SELECT count(*) FROM comunicacao WHERE OID = 300008"), 1);
  EXPECT_EQ(number(db, "SELECT count(*) FROM item WHERE OID = 7"), 1);
  EXPECT_EQ(number(db, "SELECT count(*) FROM item WHERE RESCOPO = 7"), below_root);
  EXPECT_EQ(number(db, "SELECT count(*) FROM agrupamento WHERE RPAPEL = 7"), 1);
}

}  // namespace
}  // namespace nexolum::testing::schema_tests
