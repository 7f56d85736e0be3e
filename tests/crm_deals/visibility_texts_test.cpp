// The deal subquery of String_Negocio_Vendedor to the character, for every combination of the
// three outcome flags, with all companies (OIDEMPRESA Null) and with one company, for the
// logged-in user (the list of the session) and for a seller whose list is computed. Every text
// with at least one flag is one the engine accepts; the seller list is left in sValor.
#include <gtest/gtest.h>

#include "../crm/crm_fixture.h"

namespace quorvane {
namespace {

using nexolum::Variant;
using testing::CrmPage;
using testing::on_crm_thread;
using testing::TestDatabase;

struct Filter {
  bool aberto, fechado, perdido;
  const char* text;  // what goes between " and (" and ")"
};

constexpr Filter kFilters[] = {
    {false, false, false, ""},
    {true, false, false, " fechamento is null"},
    {false, true, false, " valorfechamento is not null "},
    {false, false, true, " rmotivo is not null "},
    {true, true, false, " fechamento is null or  valorfechamento is not null "},
    {true, false, true, " fechamento is null or  rmotivo is not null "},
    {false, true, true, " valorfechamento is not null  or  rmotivo is not null "},
    {true, true, true, " fechamento is null or  valorfechamento is not null  or  rmotivo is not null "},
};

struct Caller {
  int32_t seller;    // 0: the logged-in user
  bool one_company;  // OIDEMPRESA 42, else Null
  const char* list;  // left in sValor
  const char* head;  // the text before the filter
};

// Seller 650 is in no group: the list is the seller alone.
constexpr Caller kCallers[] = {
    {0, false, "601, 603",
     "select oid from crm_pos_negocio where rvendedor in (601, 603)  and RPESSOA in (select oid from item where "
     "((criadopor in (601, 603) and oid in (select ritem from classificacao where RCATEGORIA=2127)) or (oid in "
     "(select ritem from classificacao where RCATEGORIA=2121))))  and ("},
    {0, true, "601, 603", "select oid from crm_pos_negocio where rvendedor in (601, 603)  and RPESSOA=42  and ("},
    {650, false, "650",
     "select oid from crm_pos_negocio where rvendedor in (650)  and RPESSOA in (select oid from item where "
     "((criadopor in (650) and oid in (select ritem from classificacao where RCATEGORIA=2127)) or (oid in "
     "(select ritem from classificacao where RCATEGORIA=2121))))  and ("},
    {650, true, "650", "select oid from crm_pos_negocio where rvendedor in (650)  and RPESSOA=42  and ("},
};

TEST(VisibilityTexts, EveryOutcomeFilterForEveryCaller) {
  TestDatabase db;
  on_crm_thread(db, [&](CrmPage& page) {
    nexolum::Array info(12);
    info[4] = Variant("601, 603");
    page.request.context().session()->SetValue("InformacoesUsuario", Variant(std::move(info)));
    for (const Caller& caller : kCallers) {
      for (const Filter& f : kFilters) {
        page.crm->sValor(Variant("antes"));
        const Variant company = caller.one_company ? Variant(int32_t{42}) : Variant::null();
        const std::string text =
            page.crm->String_Negocio_Vendedor(caller.seller, company, f.aberto, f.fechado, f.perdido, 3);
        SCOPED_TRACE(text);
        EXPECT_EQ(text, std::string(caller.head) + f.text + ")");
        EXPECT_EQ(page.crm->sValor(), Variant(caller.list));
        if (f.aberto || f.fechado || f.perdido) {
          EXPECT_NO_THROW(nexolum::testing::query_integers(db, text));
        }
      }
    }
  });
}

}  // namespace
}  // namespace quorvane
