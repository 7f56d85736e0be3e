// Accounting-account lookups: the associated account, the analytic account below a synthetic
// one, and an account's hierarchical number.
#include "people_fixture.h"

namespace nexolum::testing {
namespace {

// Runs the three account lookups of Base against rows written straight into the database. SetUp
// puts four accounts below the synthetic item 600, a test adds the associations it needs, and a
// page on a fresh thread then calls the lookup. In an association, 7 stands for the generic value
// source or category and another number for a specific one, which is what the ranking tests turn
// on. Other tests pin the SQL text and the source name of raised errors. Tests that provoke
// failures drop tables or views, which they can do because each test has its own database.
constexpr int32_t kPlano = 800;
constexpr int32_t kSintetica = 600;

class Contas : public ::testing::Test {
 protected:
  void SetUp() override {
    add_item(db, kSintetica, 30, "Ativo");
    add_account(601, "1.1.1");
    add_account(602, "1.1.2");
    add_account(603, "1.1.3");
    // Blanks on both sides let the trimming test tell the returned "1.1.4" from the stored text.
    add_account(604, "  1.1.4  ");
  }
  // An account below the synthetic account 600.
  void add_account(int32_t oid, const std::string& numero, int32_t parent = kSintetica) {
    // An account takes two rows with the same OID. The item row holds the parent as RESCOPO, and
    // the contacontabil row holds the number.
    add_item(db, oid, 30, "Conta " + std::to_string(oid), parent);
    exec_sql(db, "INSERT INTO contacontabil (oid, hierarquianumero) VALUES (" + std::to_string(oid) + ", '" + numero + "')");
  }
  // The account needs no row of its own here: the bin test associates 609, which is never added.
  void associate(int32_t conta, int32_t item, int32_t fonte, int32_t categoria, int32_t plano = kPlano) {
    exec_sql(db, "INSERT INTO contaassociada (RCONTACONTABIL, RPLANODECONTAS, RITEM, RFONTEDOVALOR, RCATEGORIA) VALUES (" +
                     std::to_string(conta) + ", " + std::to_string(plano) + ", " + std::to_string(item) + ", " +
                     std::to_string(fonte) + ", " + std::to_string(categoria) + ")");
  }
  TestDatabase db;
};

// The lookup accepts source 7 or the given one and category 7 or the given one, sorts by category
// and then source, both descending, and takes the first row. For item 50 with source 40 and
// category 30, the rows with categories 7 (601) and 30 (602) both match, and 30 sorts first, so
// 602 wins. The order is numeric, so the specific numbers used here are greater than 7.
TEST_F(Contas, TheMostSpecificAssociationWins) {
  associate(601, 50, 7, 7);
  associate(602, 50, 7, 30);
  associate(601, 51, 7, 30);
  associate(602, 51, 40, 7);
  associate(601, 52, 7, 30);
  associate(602, 52, 40, 30);
  // Stored under chart 801, so the lookup in chart 800 finds no row for item 53 and returns 0.
  associate(603, 53, 7, 7, kPlano + 1);
  const struct {
    int32_t item, fonte, categoria, conta;
  } cases[] = {
      {50, 40, 30, 602},  // a specific category outranks the generic one
      {50, 40, 31, 601},  // no association for 31: the generic one
      {51, 40, 30, 601},  // category outranks value source
      {51, 40, 31, 602},  // only the specific source matches
      {51, 41, 31, 0},    // neither matches
      {52, 40, 30, 602},  // within a category a specific source outranks the generic one
      {52, 41, 30, 601},
      {53, 7, 7, 0},      // another chart of accounts
      {54, 7, 7, 0},      // an item without associations
  };
  on_new_thread(db, [&](Page& page) {
    for (const auto& c : cases) {
      EXPECT_EQ(page.base->fBuscarContaAssociada(kPlano, c.item, c.fonte, c.categoria), c.conta)
          << c.item << " " << c.fonte << " " << c.categoria;
    }
    // By name, the category may arrive as text: "30" has to select the same row as the number 30.
    EXPECT_EQ(page.base->call("fBuscarContaAssociada", {int32_t{kPlano}, int32_t{50}, int32_t{40}, "30"}),
              Variant(int32_t{602}));
  });
}

// By rank alone the order would be 609 (category 30, source 40), 602 (30, 7) and 601 (7, 7). The
// join with CONTACONTABIL_R drops 609, which has no account row, and 602, which is in the bin, so
// the generic 601 is left.
TEST_F(Contas, OnlyAccountsOutsideTheBinCount) {
  associate(601, 50, 7, 7);
  associate(602, 50, 7, 30);
  associate(609, 50, 40, 30);  // no account 609
  exec_sql(db, "INSERT INTO excluido (OID, NOME, CODIGO, EXCLUIDOPOR, EXCLUIDOEM, RAPLICATIVO, CID)"
               " VALUES (602, 'Conta 602', '', 1, '2024-05-10 00:00:00', 1, 30)");
  on_new_thread(db, [&](Page& page) { EXPECT_EQ(page.base->fBuscarContaAssociada(kPlano, 50, 40, 30), 601); });
}

// No associations exist here and the results are ignored, since only the statement text counts. It
// is compared character by character, including the two blanks before the second IN and the minus
// sign of -30.
TEST_F(Contas, TheStatementsRunAsWritten) {
  on_new_thread(db, [&](Page& page) {
    page.base->fBuscarContaAssociada(800, 50, 40, -30);
    EXPECT_EQ(page.conn->LastSQL(),
              "SELECT RCONTACONTABIL FROM CONTAASSOCIADA, CONTACONTABIL_R WHERE RPLANODECONTAS = 800 AND RITEM = 50"
              " AND RFONTEDOVALOR IN (7,40) AND RCATEGORIA  IN (7,-30) AND CONTACONTABIL_R.OID = RCONTACONTABIL"
              " ORDER BY RCATEGORIA DESC, RFONTEDOVALOR DESC");
    page.base->fBuscarContaAnalitica(50, 600);
    EXPECT_EQ(page.conn->LastSQL(),
              "SELECT CONTACONTABIL_R.OID FROM CONTAASSOCIADA_R, CONTACONTABIL_R WHERE RCONTACONTABIL ="
              " CONTACONTABIL_R.OID AND RITEM = 50 AND RESCOPO = 600 AND RCATEGORIA = 12493");
    page.base->fObterCodContaContabil(601);
    EXPECT_EQ(page.conn->LastSQL(), "SELECT hierarquianumero FROM contacontabil WHERE oid = 601");
  });
}

// Item 50 has two associations of category 12493, so only the parent decides: 600 leads to 602 and
// 610 to 611. Their sources differ (7 and 40) and play no part.
TEST_F(Contas, TheAnalyticAccountBelowASyntheticOne) {
  add_item(db, 610, 30, "Passivo");
  add_account(611, "2.1", 610);
  associate(602, 50, 7, 12493);
  associate(611, 50, 40, 12493);
  associate(603, 51, 7, 30);
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(page.base->fBuscarContaAnalitica(50, kSintetica), 602);
    EXPECT_EQ(page.base->fBuscarContaAnalitica(50, 610), 611);
    EXPECT_EQ(page.base->fBuscarContaAnalitica(50, 601), 0);  // nothing below that account
    EXPECT_EQ(page.base->fBuscarContaAnalitica(51, kSintetica), 0);  // another category
    EXPECT_EQ(page.base->fBuscarContaAnalitica(54, kSintetica), 0);  // no association
    EXPECT_EQ(page.base->call("fBuscarContaAnalitica", {int32_t{50}, int32_t{610}}), Variant(int32_t{611}));
  });
}

TEST_F(Contas, TheHierarchicalNumberWithoutOuterBlanks) {
  // These two have no item row, so the lookup must read contacontabil alone. An empty number and
  // an unknown OID both give "", while NULL raises an error.
  exec_sql(db, "INSERT INTO contacontabil (oid, hierarquianumero) VALUES (605, NULL), (606, '')");
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(page.base->fObterCodContaContabil(601), "1.1.1");
    EXPECT_EQ(page.base->fObterCodContaContabil(604), "1.1.4");
    EXPECT_EQ(page.base->fObterCodContaContabil(606), "");
    EXPECT_EQ(page.base->fObterCodContaContabil(999), "");
    EXPECT_EQ(page.base->call("fObterCodContaContabil", {"604"}), Variant("1.1.4"));
    ComError e = raised([&] { page.base->fObterCodContaContabil(605); });
    EXPECT_EQ(e.number(), err::kInvalidUseOfNull);
    EXPECT_EQ(e.source(), "Nexolum.Base.fObterCodContaContabil");
  });
}

TEST_F(Contas, FailuresCarryTheOperationsName) {
  exec_sql(db, "DROP VIEW contacontabil_r");
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(raised([&] { page.base->fBuscarContaAssociada(kPlano, 50, 7, 7); }).source(),
              "Nexolum.Base.fBuscarContaAssociada");
    EXPECT_EQ(raised([&] { page.base->fBuscarContaAnalitica(50, kSintetica); }).source(),
              "Nexolum.Base.fBuscarContaAnalitica");
    // The number lookup reads the table and not the view, so it needs a failure of its own.
    exec_sql(db, "DROP TABLE contacontabil");
    EXPECT_EQ(raised([&] { page.base->fObterCodContaContabil(601); }).source(),
              "Nexolum.Base.fObterCodContaContabil");
  });
}

}  // namespace
}  // namespace nexolum::testing
