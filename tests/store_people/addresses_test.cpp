// Addresses (items of class 26 with an endereco row) and communication entries.
#include "people_fixture.h"

namespace nexolum::testing {
namespace {

// Creates and alters addresses and communication entries through Base and compares the rows that
// result. An address is an item of class 26, an endereco row with the same OID and a
// classification, written in that order; an alteration changes the item first and then the
// endereco row. Earlier steps stay written when a later one fails, and several tests count exactly
// what is left. A communication entry is a single row with an OID of its own and no item.
const Variant kMissing = Variant::missing();
// The order of these columns is the order of the values in the expected texts, which are joined
// with '|'.
constexpr const char* kEnderecoColumns = "RITEM,RCIDADE,CEP,BAIRRO,COMPLEMENTO,NUMERO,RUA,REFERENCIA";

TEST(CadastrarEndereco, WritesTheItemTheAddressAndTheClassification) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    // Held in a variable so that the last check can show that the call leaves the caller's text as
    // it was.
    std::string referencia = "Perto da praça";
    const int32_t oid = page.base->cadastrar_endereco(100, 19001, "01310-100", "Centro", "apto 3", "10", "Rua A",
                                                      referencia, 33);
    // 7 is the scope the new item is placed in, and new OIDs lie above it.
    EXPECT_GT(oid, 7);
    EXPECT_EQ(row(db, "item", "CID,RESCOPO,NOME,CODIGO,OBSERVACAO,CRIADOPOR,ATUALIZADOPOR,EXCLUIDO", oid_is(oid)),
              "26|7|'Rua A apto 3 10'|''|''|33|33|0");
    EXPECT_EQ(row(db, "endereco", kEnderecoColumns, oid_is(oid)),
              "100|19001|'01310-100'|'Centro'|'apto 3'|'10'|'Rua A'|'Perto da praça'");
    // The classification points at the address itself, not at item 100, which owns it.
    EXPECT_EQ(count_rows(db, "classificacao WHERE RCATEGORIA = 1066 AND RITEM = " + std::to_string(oid)), 1);
    EXPECT_EQ(referencia, "Perto da praça");
  });
}

// The name is street, blank, complement, blank, number, and both blanks are written even when a
// part is empty. So "Rua A", "" and "10" give "Rua A  10" with two blanks, and three empty parts
// give a name of two blanks. The endereco row keeps the parts exactly as given.
TEST(CadastrarEndereco, TheNameJoinsStreetComplementAndNumberUntrimmed) {
  TestDatabase db;
  const struct {
    const char *rua, *complemento, *numero, *nome;
  } cases[] = {{"Rua A", "", "10", "Rua A  10"},
               {" Rua B ", "fundos", "", " Rua B  fundos "},
               {"", "", "", "  "},
               {"Avenida São João", "sala 1", "s/n", "Avenida São João sala 1 s/n"}};
  on_new_thread(db, [&](Page& page) {
    for (const auto& c : cases) {
      const int32_t oid = page.base->cadastrar_endereco(100, 19001, "", "", c.complemento, c.numero, c.rua, "", 1);
      EXPECT_EQ(query_text(db, "SELECT NOME FROM item WHERE " + oid_is(oid)), c.nome);
      EXPECT_EQ(query_text(db, "SELECT RUA || '/' || COMPLEMENTO || '/' || NUMERO FROM endereco WHERE " + oid_is(oid)),
                std::string(c.rua) + "/" + c.complemento + "/" + c.numero);
    }
  });
}

TEST(CadastrarEndereco, ByNameWithTheOptionalArgumentsOmitted) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    // Seven arguments are passed. The omitted reference is stored as an empty text and the omitted
    // responsible as 1.
    const int32_t oid = to_long(page.base->call(
        "cadastrar_endereco", {int32_t{100}, int32_t{19001}, "01000-000", "Sé", "", "1", "Praça da Sé"}));
    EXPECT_EQ(row(db, "endereco", "REFERENCIA", oid_is(oid)), "''");
    EXPECT_EQ(row(db, "item", "NOME,CRIADOPOR", oid_is(oid)), "'Praça da Sé  1'|1");
  });
}

// The classification is the last write, so its failure leaves the item and the endereco row in
// place, and the error still carries the name of the outer operation.
TEST(CadastrarEndereco, AFailedClassificationKeepsTheAddress) {
  TestDatabase db;
  refuse_inserts(db, "classificacao");
  on_new_thread(db, [&](Page& page) {
    ComError e = raised([&] { page.base->cadastrar_endereco(100, 19001, "", "", "", "10", "Rua A", "", 1); });
    EXPECT_EQ(e.source(), "Nexolum.Base.cadastrar_endereco");
    EXPECT_EQ(count_rows(db, "item WHERE CID = 26 AND NOME = 'Rua A  10'"), 1);
    EXPECT_EQ(count_rows(db, "endereco"), 1);
  });
}

class AlterarEndereco : public ::testing::Test {
 protected:
  TestDatabase db;
};

// An empty reference means "leave it", whereas the other columns are overwritten even with empty
// text. The stored reference goes from 'Esquina', kept by "", to a single blank, because " "
// counts as a value, and the last call omits it and keeps that blank.
TEST_F(AlterarEndereco, RewritesTheAddressAndKeepsAReferenceGivenEmpty) {
  on_new_thread(db, [&](Page& page) {
    const int32_t oid = page.base->cadastrar_endereco(100, 19001, "01310-100", "Centro", "", "10", "Rua A", "Esquina", 1);
    EXPECT_EQ(page.base->alterar_endereco(oid, 101, 19002, "20000-000", "Lapa", "casa 2", "20", "Rua B", "", 44), oid);
    EXPECT_EQ(row(db, "endereco", kEnderecoColumns, oid_is(oid)),
              "101|19002|'20000-000'|'Lapa'|'casa 2'|'20'|'Rua B'|'Esquina'");
    // The creator stays 1, and only ATUALIZADOPOR takes the new responsible.
    EXPECT_EQ(row(db, "item", "CID,NOME,CRIADOPOR,ATUALIZADOPOR", oid_is(oid)), "26|'Rua B casa 2 20'|1|44");

    EXPECT_EQ(page.base->alterar_endereco(oid, 101, 19002, "20000-000", "Lapa", "", "20", "Rua B", " ", 44), oid);
    EXPECT_EQ(row(db, "endereco", "COMPLEMENTO,REFERENCIA", oid_is(oid)), "''|' '");
    EXPECT_EQ(query_text(db, "SELECT NOME FROM item WHERE " + oid_is(oid)), "Rua B  20");

    // With the responsible omitted, ATUALIZADOPOR goes back from 44 to the default 1. The empty
    // complement and number leave the name as "Rua C" followed by two blanks.
    page.base->call("alterar_endereco", {oid, int32_t{101}, int32_t{19002}, "", "", "", "", "Rua C"});
    EXPECT_EQ(row(db, "endereco", "RUA,REFERENCIA", oid_is(oid)), "'Rua C'|' '");
    EXPECT_EQ(row(db, "item", "NOME,ATUALIZADOPOR", oid_is(oid)), "'Rua C  '|1");
  });
}

// Item 5000 has no endereco row. Its name is changed first, then the missing address raises the
// error, and the new name stays. No endereco row is created to fill the gap.
TEST_F(AlterarEndereco, AnItemWithoutAnAddressRowKeepsTheItemChange) {
  add_item(db, 5000, 26, "Antigo");
  on_new_thread(db, [&](Page& page) {
    ComError e = raised([&] { page.base->alterar_endereco(5000, 100, 19001, "", "", "", "1", "Rua Nova", "", 2); });
    EXPECT_EQ(e.number(), err::kNoCurrentRecord);
    EXPECT_EQ(e.source(), "Nexolum.Base.alterar_endereco");
    EXPECT_EQ(query_text(db, "SELECT NOME FROM item WHERE OID = 5000"), "Rua Nova  1");
    EXPECT_EQ(count_rows(db, "endereco"), 0);

    // Without an item row the item change fails first, under this operation's name.
    e = raised([&] { page.base->alterar_endereco(5001, 100, 19001, "", "", "", "1", "Rua Nova", "", 2); });
    EXPECT_EQ(e.number(), err::kNoCurrentRecord);
    EXPECT_EQ(e.source(), "Nexolum.Base.alterar_endereco");
  });
}

// Two calls with identical values give two rows, because entries are not compared with existing
// ones. Their OIDs differ, and neither has an item row.
TEST(CadastrarComunicacao, EachCallAddsARowWithItsOwnOid) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    EXPECT_TRUE(page.base->cadastrar_comunicacao(100, 1121, 300, "(11) 5555-0101"));
    EXPECT_TRUE(page.base->cadastrar_comunicacao(100, 1121, 300, "(11) 5555-0101"));
    EXPECT_EQ(count_rows(db, "comunicacao WHERE RITEM = 100 AND RTIPO = 1121 AND RENDERECO = 300"
                             " AND VALOR = '(11) 5555-0101' AND OID > 7"),
              2);
    EXPECT_EQ(count_rows(db, "(SELECT DISTINCT OID FROM comunicacao) t"), 2);
    EXPECT_EQ(count_rows(db, "item WHERE OID IN (SELECT OID FROM comunicacao)"), 0);

    // The value is left out here and stored as an empty text, not NULL.
    EXPECT_EQ(page.base->call("cadastrar_comunicacao", {int32_t{101}, int32_t{1121}, int32_t{7}}), Variant(true));
    EXPECT_EQ(row(db, "comunicacao", "RTIPO,RENDERECO,VALOR", "RITEM = 101"), "1121|7|''");
  });
}

// The OID is fetched before the insert, so an allocator that yields 0 stops the call with a
// business-rule error and no row.
TEST(CadastrarComunicacao, WithoutAnOidWritesNothing) {
  TestDatabase db;
  no_more_oids(db);
  on_new_thread(db, [&](Page& page) {
    ComError e = raised([&] { page.base->cadastrar_comunicacao(100, 1121, 300, "x"); });
    EXPECT_EQ(e.number(), err::kBusinessRule);
    EXPECT_EQ(e.source(), "Nexolum.Base.cadastrar_comunicacao");
    EXPECT_EQ(count_rows(db, "comunicacao"), 0);
  });
}

TEST(AlterarComunicacao, RewritesTheEntry) {
  TestDatabase db;
  exec_sql(db, "INSERT INTO comunicacao (OID, RITEM, RTIPO, RENDERECO, VALOR) VALUES (4000, 100, 1121, 300, 'antes')");
  on_new_thread(db, [&](Page& page) {
    EXPECT_TRUE(page.base->alterar_comunicacao(4000, 101, 1122, 301, "depois"));
    EXPECT_EQ(row(db, "comunicacao", "RITEM,RTIPO,RENDERECO,VALOR", "OID = 4000"), "101|1122|301|'depois'");
    EXPECT_EQ(page.base->call("alterar_comunicacao", {int32_t{4000}, int32_t{102}, int32_t{1}, int32_t{2}, "O'Hara"}),
              Variant(true));
    // row() returns values as the engine quotes them, so the doubled quote belongs to the reading;
    // the stored value is O'Hara.
    EXPECT_EQ(row(db, "comunicacao", "RITEM,RTIPO,RENDERECO,VALOR", "OID = 4000"), "102|1|2|'O''Hara'");
  });
}

// An unknown OID gives a business-rule error with its own message, unlike an address without a
// row, which raises kNoCurrentRecord. Both ways of calling must behave alike.
TEST(AlterarComunicacao, AnOidWithoutARowIsRefused) {
  TestDatabase db;
  exec_sql(db, "INSERT INTO comunicacao (OID, RITEM, RTIPO, RENDERECO, VALOR) VALUES (4000, 100, 1121, 300, 'antes')");
  on_new_thread(db, [&](Page& page) {
    for (int by_name = 0; by_name < 2; ++by_name) {
      // Both passes share one thread and its message. Without the clearing, the text left by the
      // first pass would satisfy the check in the second.
      Module::current()->gMensagem().clear();
      ComError e = raised([&] {
        if (by_name) {
          page.base->call("alterar_comunicacao", {int32_t{4001}, int32_t{1}, int32_t{1}, int32_t{1}, "x"});
        } else {
          page.base->alterar_comunicacao(4001, 1, 1, 1, "x");
        }
      });
      EXPECT_EQ(e.number(), err::kBusinessRule);
      EXPECT_EQ(e.source(), "Nexolum.Base.alterar_comunicacao");
      EXPECT_EQ(e.description(), "A comunicação que está sendo alterada não existe!");
      EXPECT_EQ(Module::current()->gMensagem(), "A comunicação que está sendo alterada não existe!");
    }
    // The refused change must neither insert a row for 4001 nor touch the existing row 4000.
    EXPECT_EQ(count_rows(db, "comunicacao"), 1);
    EXPECT_EQ(row(db, "comunicacao", "RITEM,VALOR", "OID = 4000"), "100|'antes'");
  });
}

}  // namespace
}  // namespace nexolum::testing
