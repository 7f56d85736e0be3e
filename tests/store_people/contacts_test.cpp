// Contacts: the item, person rows, classification and company role of a contact, and the change
// of its name and role in one company.
#include "people_fixture.h"

namespace nexolum::testing {
namespace {

// Creates contacts through Base and changes their name and role, then reads the rows back.
// Creation writes the item, the person rows, the classification and finally the link to the
// company; a change updates the item first, then removes the old job role in the given company and
// adds the new one. Steps already done stay done when a later one fails, so the failure tests show
// where in this order the call stopped. The links are compared as one sorted text.
const Variant kMissing = Variant::missing();

std::string item_of(const TestDatabase& db, int32_t oid) {
  return row(db, "item", "CID,RESCOPO,NOME,CODIGO,OBSERVACAO,CRIADOPOR,ATUALIZADOPOR,EXCLUIDO", oid_is(oid));
}

// The company links of `contato` as "role@company" in order of company and role.
std::string roles_of(const TestDatabase& db, int32_t contato) {
  // Sorting by company and then role makes the text independent of the order of insertion. A
  // contact with role 5 in company 100 and role 6 in company 200 reads "5@100,6@200".
  return query_rows(db, "SELECT RPAPEL, RGRUPO FROM agrupamento WHERE RITEM = " + std::to_string(contato) +
                            " ORDER BY RGRUPO, RPAPEL",
                    RowFormat{"@", ","});
}

TEST(CadastrarContato, WritesTheItemPersonRowsClassificationAndRole) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    const int32_t oid = page.base->cadastrar_contato("Maria", 5, 100);
    EXPECT_GT(oid, 7);
    EXPECT_EQ(item_of(db, oid), "45|7|'Maria'|''|''|1|1|0");
    const std::string created = query_text(db, "SELECT CRIADOEM FROM item WHERE " + oid_is(oid));
    EXPECT_EQ(created, query_text(db, "SELECT ATUALIZADOEM FROM item WHERE " + oid_is(oid)));
    // Both texts start with the year, so comparing them as strings compares the times. The bound
    // is one day before now, not now itself.
    EXPECT_GE(created, date::to_iso(Date{date::now().serial - 1}));
    // A contact gets an empty company name but a NULL identifier.
    EXPECT_EQ(row(db, "pessoa", "RAZAOSOCIAL,IDENTIFICADOR", oid_is(oid)), "''|NULL");
    EXPECT_EQ(count_rows(db, "pessoafisica WHERE " + oid_is(oid)), 1);
    EXPECT_EQ(count_rows(db, "classificacao WHERE RCATEGORIA = 1000 AND RITEM = " + std::to_string(oid)), 1);
    EXPECT_EQ(row(db, "agrupamento", "RPAPEL,RGRUPO", "RITEM = " + std::to_string(oid)), "5|100");
    EXPECT_EQ(count_rows(db, "agrupamento"), 1);
  });
}

// The second call writes the operation's name in capitals and gives the role as the text "6"; both
// are accepted. Without a responsible, creator and updater are 1.
TEST(CadastrarContato, ByNameWithAndWithoutTheResponsible) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    const int32_t first = to_long(page.base->call("cadastrar_contato", {"Ana", int32_t{5}, int32_t{100}}));
    const int32_t second =
        to_long(page.base->call("CADASTRAR_CONTATO", {"Bia", "6", int32_t{100}, int32_t{33}}));
    EXPECT_EQ(item_of(db, first), "45|7|'Ana'|''|''|1|1|0");
    EXPECT_EQ(item_of(db, second), "45|7|'Bia'|''|''|33|33|0");
    EXPECT_EQ(roles_of(db, second), "6@100");
  });
}

TEST(CadastrarContato, WithoutAnOidWritesNothing) {
  TestDatabase db;
  no_more_oids(db);
  on_new_thread(db, [&](Page& page) {
    ComError e = raised([&] { page.base->cadastrar_contato("Maria", 5, 100); });
    EXPECT_EQ(e.number(), err::kBusinessRule);
    EXPECT_EQ(e.source(), "Nexolum.Base.cadastrar_contato");
    EXPECT_EQ(e.description(), Module::current()->gMensagem());
    // Counts cannot be negative, so a sum of 0 means that both tables are without new rows.
    EXPECT_EQ(count_rows(db, "item WHERE CID = 45") + count_rows(db, "pessoa"), 0);
  });
}

// The link to the company is the last write. When it is refused, the item, both person rows and
// the classification remain, and the caller gets the engine's message under the operation's name.
TEST(CadastrarContato, AFailedGroupingKeepsWhatWasWrittenBefore) {
  TestDatabase db;
  refuse_inserts(db, "agrupamento");
  on_new_thread(db, [&](Page& page) {
    ComError e = raised([&] { page.base->cadastrar_contato("Maria", 5, 100); });
    EXPECT_EQ(e.source(), "Nexolum.Base.cadastrar_contato");
    EXPECT_NE(e.description().find("recusado"), std::string::npos) << e.description();
    const std::string oid = query_text(db, "SELECT OID FROM item WHERE NOME = 'Maria'");
    // The OID is pasted into the statements below, which would be malformed if it were empty, so
    // the body ends here in that case.
    ASSERT_FALSE(oid.empty());
    EXPECT_EQ(count_rows(db, "pessoa WHERE OID = " + oid), 1);
    EXPECT_EQ(count_rows(db, "pessoafisica WHERE OID = " + oid), 1);
    EXPECT_EQ(count_rows(db, "classificacao WHERE RITEM = " + oid), 1);
    EXPECT_EQ(count_rows(db, "agrupamento"), 0);
  });
}

class AlterarContato : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only these roles get a cargo row. Role 26735 has none, and its links outlive a change of
    // role.
    for (int32_t role : {5, 6, 9}) add_role(db, role);
    add_item(db, 100, 46, "Empresa 100");
    add_item(db, 200, 46, "Empresa 200");
  }
  // A contact of company 100 (role 5) and of company 200 (role 6), also a member of company
  // 200 in a role that is no job role (26735).
  int32_t contact_of_two_companies(Page& page) {
    const int32_t oid = page.base->cadastrar_contato("Maria", 5, 100);
    // The arguments are role, company and contact, in that order.
    page.base->cadastrar_agrupamento(6, 200, oid);
    page.base->cadastrar_agrupamento(26735, 200, oid);
    return oid;
  }
  TestDatabase db;
};

// Of the three links only 6@200 is replaced, by 9@200. The same contact's role in company 100 and
// the membership 26735 in company 200 are kept.
TEST_F(AlterarContato, ReplacesOnlyTheRoleInTheGivenCompany) {
  on_new_thread(db, [&](Page& page) {
    const int32_t oid = contact_of_two_companies(page);
    EXPECT_EQ(roles_of(db, oid), "5@100,6@200,26735@200");
    EXPECT_EQ(page.base->alterar_contato(Variant(std::to_string(oid)), "Maria Souza", 9, 200, 33), oid);
    EXPECT_EQ(roles_of(db, oid), "5@100,9@200,26735@200");
    EXPECT_EQ(item_of(db, oid), "45|7|'Maria Souza'|''|''|1|33|0");
    // The person rows stay as they were written.
    EXPECT_EQ(row(db, "pessoa", "RAZAOSOCIAL,IDENTIFICADOR", oid_is(oid)), "''|NULL");
  });
}

// The OID comes as a number here and as a text of digits in the test above. Omitting the
// responsible sets ATUALIZADOPOR to 1.
TEST_F(AlterarContato, TakesTheOidAsDigitsOrAsANumber) {
  on_new_thread(db, [&](Page& page) {
    const int32_t oid = page.base->cadastrar_contato("Maria", 5, 100);
    EXPECT_EQ(to_long(page.base->call("alterar_contato", {Variant(oid), "Maria B", int32_t{6}, int32_t{100}})), oid);
    EXPECT_EQ(roles_of(db, oid), "6@100");
    EXPECT_EQ(item_of(db, oid), "45|7|'Maria B'|''|''|1|1|0");
  });
}

// The OID is converted before anything is written, so item and links are the same afterwards.
// Digits followed by a letter are refused as a whole rather than cut to the leading number. NULL
// raises a different error number from text that is no number.
TEST_F(AlterarContato, AnOidThatIsNoNumberChangesNothing) {
  on_new_thread(db, [&](Page& page) {
    const int32_t oid = contact_of_two_companies(page);
    const std::string before = item_of(db, oid) + roles_of(db, oid);
    const struct {
      Variant pOID;
      int32_t number;
    } cases[] = {{Variant("abc"), err::kTypeMismatch},
                 {Variant(""), err::kTypeMismatch},
                 {Variant(std::to_string(oid) + "x"), err::kTypeMismatch},
                 {Variant::null(), err::kInvalidUseOfNull}};
    for (const auto& c : cases) {
      ComError e = raised([&] { page.base->alterar_contato(c.pOID, "Outro", 9, 200, 33); });
      EXPECT_EQ(e.number(), c.number) << to_text(c.pOID);
      EXPECT_EQ(e.source(), "Nexolum.Base.alterar_contato");
    }
    EXPECT_EQ(raised([&] { page.base->call("alterar_contato", {"abc", "Outro", int32_t{9}, int32_t{200}}); }).source(),
              "Nexolum.Base.alterar_contato");
    EXPECT_EQ(item_of(db, oid) + roles_of(db, oid), before);
  });
}

TEST_F(AlterarContato, AContactWithoutAnItemFailsBeforeAnyLinkChanges) {
  on_new_thread(db, [&](Page& page) {
    // A link can be written for a contact that has no item. The change then fails at the item, the
    // first step, and the link keeps role 5.
    page.base->cadastrar_agrupamento(5, 100, 999999);
    ComError e = raised([&] { page.base->alterar_contato(Variant("999999"), "Fantasma", 9, 100, 1); });
    EXPECT_EQ(e.number(), err::kNoCurrentRecord);
    EXPECT_EQ(e.source(), "Nexolum.Base.alterar_contato");
    EXPECT_EQ(roles_of(db, 999999), "5@100");
  });
}

// The old role is removed before the new one is added. With the insert refused, 6@200 is gone and
// 9@200 never arrives.
TEST_F(AlterarContato, AFailedNewGroupingHasLostTheOldRole) {
  on_new_thread(db, [&](Page& page) {
    const int32_t oid = contact_of_two_companies(page);
    // Refused only now, because creating the contact has to insert three links first.
    refuse_inserts(db, "agrupamento");
    ComError e = raised([&] { page.base->alterar_contato(Variant(std::to_string(oid)), "Maria", 9, 200, 1); });
    EXPECT_EQ(e.source(), "Nexolum.Base.alterar_contato");
    EXPECT_EQ(roles_of(db, oid), "5@100,26735@200");
  });
}

}  // namespace
}  // namespace nexolum::testing
