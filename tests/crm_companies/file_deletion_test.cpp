// Who may delete an attached file: its creator and anyone above him in the organisation tree
// (branches and sellers linked through item.rescopo); a colleague beside or a seller below is
// answered with the permission message and nothing is deleted. A file kept only among the older
// versions is deleted there, one version at a time.
#include <gtest/gtest.h>

#include <algorithm>

#include "../crm/crm_fixture.h"
#include "quorvane/crm/members.h"

namespace quorvane {
namespace {

using nexolum::Variant;
using nexolum::testing::exec_sql;
using nexolum::testing::query_text;
using testing::CrmPage;
using testing::on_crm_thread;
using testing::TestDatabase;

constexpr std::string_view kNoPermission = "Você não tem permissão para excluir o arquivo.";

// The organisation tree:
//   branch 800001
//     manager 800002
//       seller 800003
//         seller 800005
//       seller 800004
//   seller 800006, outside the branch
constexpr int32_t kBranch = 800001, kManager = 800002, kSeller = 800003, kColleague = 800004, kBelow = 800005,
                  kOutsider = 800006;

void seed_tree(const TestDatabase& db) {
  exec_sql(db,
           "INSERT INTO item (OID, CID, RESCOPO, NOME) VALUES (800001, 30, 7, 'Filial Sul'),"
           " (800002, 45, 800001, 'Gerente'), (800003, 45, 800002, 'Vendedor'), (800004, 45, 800002, 'Colega'),"
           " (800005, 45, 800003, 'Abaixo'), (800006, 45, 7, 'Outro');"
           "INSERT INTO filial (OID) VALUES (800001);"
           "INSERT INTO pessoa (OID, RAZAOSOCIAL) VALUES (800002, ''), (800003, ''), (800004, ''), (800005, ''),"
           " (800006, '');");
  // Each person is a seller: linked to a login user of its own.
  for (int32_t person = kManager; person <= kOutsider; ++person) {
    const std::string p = std::to_string(person);
    const std::string user = std::to_string(person + 10000);
    exec_sql(db, "INSERT INTO item (OID, CID, RESCOPO, NOME) VALUES (" + user + ", 65, 26736, 'U" + p + "');" +
                     "INSERT INTO usuario (OID, SENHA) VALUES (" + user + ", 'X');" +
                     "INSERT INTO comunicacao (OID, RITEM, RTIPO, RENDERECO, VALOR) VALUES (" +
                     std::to_string(person + 20000) + ", " + p + ", 1121, " + user + ", '')");
  }
  // Files 1 (by the seller) and 2 (by the manager); among the older versions, two of file 50 by
  // the seller and one of file 51 by the colleague.
  const auto bytes = [&](const nexolum::Bytes& content) { return nexolum::testing::bytes_literal(db, content); };
  exec_sql(db,
           "INSERT INTO crm_arquivo (id, dado, ritem, NOME, CRIADOPOR, atualizadopor) VALUES"
           " (1, " + bytes({1, 2}) + ", 100001, 'proposta.pdf', 800003, 800003),"
           " (2, " + bytes({3}) + ", 100001, 'contrato.pdf', 800002, 800002);"
           "INSERT INTO crm_arquivo_hist (id, dado, ritem, NOME, criadopor, atualizadopor) VALUES"
           " (50, " + bytes({1}) + ", 100001, 'v1.pdf', 800003, 800003), (50, " + bytes({1, 2}) +
               ", 100001, 'v2.pdf', 800003, 800003), (51, " + bytes({5}) + ", 100001, 'colega.pdf', 800004, 800004)");
}

std::string file_count(const TestDatabase& db, const std::string& table, int32_t id) {
  return query_text(db, "SELECT count(*) FROM " + table + " WHERE id = " + std::to_string(id));
}

struct Deletion {
  const char* name;  // of the case
  int32_t user;
  int32_t id;
  const char* table;  // where the file is
  bool allowed;
};

class FileDeletion : public ::testing::TestWithParam<Deletion> {};

TEST_P(FileDeletion, FollowsTheOrganisationTree) {
  const Deletion& c = GetParam();
  TestDatabase db;
  seed_tree(db);
  const std::string before = file_count(db, c.table, c.id);
  on_crm_thread(db, [&](CrmPage& page) {
    const Variant answer = page.crm->Excluir_Arquivo(c.id, c.user);
    EXPECT_EQ(answer, c.allowed ? Variant(int16_t{0}) : Variant(kNoPermission));
  });
  const int removed = c.allowed ? 1 : 0;
  EXPECT_EQ(file_count(db, c.table, c.id), std::to_string(std::stoi(before) - removed));
  // Nothing else is deleted.
  EXPECT_EQ(query_text(db, "SELECT count(*) FROM crm_arquivo"),
            std::to_string(2 - (c.allowed && std::string(c.table) == "crm_arquivo" ? 1 : 0)));
  EXPECT_EQ(query_text(db, "SELECT count(*) FROM crm_arquivo_hist"),
            std::to_string(3 - (c.allowed && std::string(c.table) == "crm_arquivo_hist" ? 1 : 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Users, FileDeletion,
    ::testing::Values(Deletion{"ByItsCreator", kSeller, 1, "crm_arquivo", true},
                      Deletion{"ByTheManagerAbove", kManager, 1, "crm_arquivo", true},
                      Deletion{"ByTheBranchTwoLevelsAbove", kBranch, 1, "crm_arquivo", true},
                      Deletion{"ByAColleagueBeside", kColleague, 1, "crm_arquivo", false},
                      Deletion{"ByASellerBelow", kBelow, 1, "crm_arquivo", false},
                      Deletion{"ByASellerOutside", kOutsider, 1, "crm_arquivo", false},
                      Deletion{"OfTheManagerBySellerBelow", kSeller, 2, "crm_arquivo", false},
                      Deletion{"OlderVersionByTheManager", kManager, 50, "crm_arquivo_hist", true},
                      Deletion{"OlderVersionByAColleague", kColleague, 50, "crm_arquivo_hist", false},
                      Deletion{"OlderVersionOfTheColleagueByTheManager", kManager, 51, "crm_arquivo_hist", true},
                      Deletion{"MissingFile", kManager, 99, "crm_arquivo", false}),
    [](const ::testing::TestParamInfo<Deletion>& info) { return std::string(info.param.name); });

// sValor keeps the subtree of the user, children before parents, ending with the user.
TEST_F(FileDeletion, LeavesTheSubtreeInSValor) {
  TestDatabase db;
  seed_tree(db);
  on_crm_thread(db, [&](CrmPage& page) {
    page.crm->sValor(Variant("restos de antes"));
    page.crm->Excluir_Arquivo(99, kManager);
    EXPECT_EQ(nexolum::to_text(page.crm->sValor()), "800005,800003,800004,800002");
  });
}

}  // namespace
}  // namespace quorvane
