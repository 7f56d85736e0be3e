// The duplicate-name test of companies and cities: letter case does not count, accented letters
// included (the embedded engine's upper() maps them), and nothing else does (blanks, accents
// themselves, letters that upper-case into two), also for a company written into the file
// directly.
#include <gtest/gtest.h>

#include "../crm/crm_fixture.h"
#include "nexolum/frame/text.h"

namespace quorvane {
namespace {

using nexolum::Variant;
using testing::CrmPage;
using testing::on_crm_thread;
using testing::TestDatabase;

constexpr std::string_view kDuplicateCompany = "Já Existe uma pessoa Jurídica Cadastrada com esse nome.";
constexpr std::string_view kDuplicateCity = "Já existe uma cidade com esse nome";

struct NamePair {
  const char* name;  // of the case
  const char* stored;
  const char* asked;
  bool duplicate;
};

class DuplicateNames : public ::testing::TestWithParam<NamePair> {};

std::string register_company(CRM& crm, const std::string& name) {
  return crm.Cadastrar_Empresa(Variant("Razão"), Variant(500001), Variant(""), Variant(name), Variant(5001), Variant(""),
                               Variant(""), Variant(""), Variant(""), Variant(""), Variant(2127));
}

Variant register_city(CRM& crm, const std::string& name) {
  return crm.Cadastrar_Cidade(Variant(4301), Variant("51"), "", Variant(name), Variant(500001));
}

TEST_P(DuplicateNames, OfCompanies) {
  TestDatabase db;
  on_crm_thread(db, [&](CrmPage& page) {
    ASSERT_NE(register_company(*page.crm, GetParam().stored), kDuplicateCompany);
    const std::string answer = register_company(*page.crm, GetParam().asked);
    EXPECT_EQ(answer == kDuplicateCompany, GetParam().duplicate) << answer;
  });
}

// A company written straight into the database (on a connection of its own, as tools and tests
// write) is found alike: its name is in the index of names by the same upper case, and on the
// embedded engine, whose index is built with a function of the libraries, the file stays sound.
TEST_P(DuplicateNames, OfCompaniesWrittenDirectly) {
  TestDatabase db;
  nexolum::testing::exec_sql(db, "INSERT INTO item (OID, CID, NOME) VALUES (300001, 46, '" +
                                     nexolum::text::replace_all(GetParam().stored, "'", "''") +
                                     "'); INSERT INTO pessoajuridica (oid) VALUES (300001)");
  on_crm_thread(db, [&](CrmPage& page) {
    const std::string answer = register_company(*page.crm, GetParam().asked);
    EXPECT_EQ(answer == kDuplicateCompany, GetParam().duplicate) << answer;
  });
  if (db.engine() == nexolum::testing::Engine::Embedded) {
    EXPECT_EQ(nexolum::testing::query_text(db, "PRAGMA integrity_check"), "ok");
  }
}

TEST_P(DuplicateNames, OfCities) {
  TestDatabase db;
  on_crm_thread(db, [&](CrmPage& page) {
    ASSERT_EQ(register_city(*page.crm, GetParam().stored), Variant(int16_t{0}));
    const Variant answer = register_city(*page.crm, GetParam().asked);
    EXPECT_EQ(answer == Variant(kDuplicateCity), GetParam().duplicate);
  });
}

// The lookups of Cadastrar_Empresa and Cadastrar_Cidade reach the names through the index of
// names by upper case, on either engine, and read no table whole.
TEST(NameLookups, SearchTheIndexOfNamesByUpperCase) {
  TestDatabase db;
  for (const std::string sql : {
           "SELECT oid FROM PessoaJuridica_r WHERE upper(nome) = upper('Ótica São João')",
           "SELECT item.oid FROM item, cidade WHERE cidade.oid = item.oid AND upper(item.nome) = upper('Pelotas')"}) {
    const auto scans = nexolum::testing::table_scans(db, sql);
    EXPECT_TRUE(scans.empty()) << sql << "\n  reads whole: " << ::testing::PrintToString(scans);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, DuplicateNames,
    ::testing::Values(NamePair{"Same", "Loja Centro", "Loja Centro", true},
                      NamePair{"UpperCase", "Loja Centro", "LOJA CENTRO", true},
                      NamePair{"LowerCase", "LOJA CENTRO", "loja centro", true},
                      NamePair{"AccentedUpper", "Ótica São João", "ÓTICA SÃO JOÃO", true},
                      NamePair{"AccentedLower", "ÇÃÉÍÕÚÂÊÔÀÜ", "çãéíõúâêôàü", true},
                      NamePair{"QuoteAndAmpersand", "D'Ávila & Cia", "d'ávila & cia", true},
                      NamePair{"DoubleBlank", "Loja Centro", "Loja  Centro", false},
                      NamePair{"LeadingBlank", "Loja Centro", " Loja Centro", false},
                      NamePair{"TrailingBlank", "Loja Centro", "Loja Centro ", false},
                      NamePair{"AccentDropped", "Ótica", "Otica", false},
                      NamePair{"CombiningAccent", "Café", "Cafe\u0301", false},
                      NamePair{"SharpS", "Straße", "STRASSE", false},
                      NamePair{"OtherName", "Loja 1", "Loja 2", false}),
    [](const ::testing::TestParamInfo<NamePair>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane
