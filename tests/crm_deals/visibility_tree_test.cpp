// String_filho on a generated organisation: wide levels (more items than one query of the
// level-by-level walk takes), branches inside branches, contacts and items in the recycle bin
// among the sellers. sValor must end as the item-by-item recursion leaves it, which this test
// plays on a connection of its own, one query per item, the children in the order returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "../crm/crm_fixture.h"

namespace quorvane {
namespace {

using nexolum::Variant;
using testing::CrmPage;
using testing::on_crm_thread;
using testing::TestDatabase;

constexpr int32_t kRoot = 900000;

enum class Kind { Branch, Seller, Contact, Binned };

// `add` puts one item of that kind below `scope`; the tree: 620 sellers, 30 contacts, 12
// branches and 10 binned sellers right below the root, a few levels below some of them, and a
// chain 40 deep.
std::string organisation_sql() {
  std::string sql;
  int32_t next = kRoot + 1;
  auto add = [&](Kind kind, int32_t scope) {
    const int32_t oid = next++;
    sql += "INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOPOR, CRIADOEM, ATUALIZADOPOR, ATUALIZADOEM, EXCLUIDO)"
           " VALUES (" + std::to_string(oid) + ", 45, " + std::to_string(scope) +
           ", 'n', 7, '2009-01-01 00:00:00', 7, '2009-01-01 00:00:00', 0);";
    if (kind == Kind::Branch) {
      sql += "INSERT INTO filial (OID) VALUES (" + std::to_string(oid) + ");";
      return oid;
    }
    sql += "INSERT INTO pessoa (OID, RAZAOSOCIAL) VALUES (" + std::to_string(oid) + ", '');";
    if (kind == Kind::Contact) return oid;
    const std::string user = std::to_string(oid + 500000);
    sql += "INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOPOR, CRIADOEM, ATUALIZADOPOR, ATUALIZADOEM, EXCLUIDO)"
           " VALUES (" + user + ", 65, 26736, 'U', 7, '2009-01-01 00:00:00', 7, '2009-01-01 00:00:00', 0);"
           "INSERT INTO usuario (OID, SENHA) VALUES (" + user + ", 'x');"
           "INSERT INTO comunicacao (OID, RITEM, RTIPO, RENDERECO) VALUES (" + std::to_string(oid + 700000) + ", " +
           std::to_string(oid) + ", 1121, " + user + ");";
    if (kind == Kind::Binned) {
      sql += "INSERT INTO excluido (OID, NOME, CODIGO, EXCLUIDOPOR, EXCLUIDOEM, RAPLICATIVO, CID) VALUES (" +
             std::to_string(oid) + ", 'n', '', 7, '2009-02-01 00:00:00', 20090, 45);";
    }
    return oid;
  };
  sql += "INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOPOR, CRIADOEM, ATUALIZADOPOR, ATUALIZADOEM, EXCLUIDO)"
         " VALUES (" + std::to_string(kRoot) + ", 45, 7, 'raiz', 7, '2009-01-01 00:00:00', 7, '2009-01-01 00:00:00', 0);"
         "INSERT INTO filial (OID) VALUES (" + std::to_string(kRoot) + ");";
  std::mt19937 rnd(7);
  std::vector<std::pair<Kind, int32_t>> first;
  for (int i = 0; i < 672; ++i) {
    const Kind kind = i % 56 == 0 ? Kind::Branch : i % 22 == 1 ? Kind::Contact : i % 67 == 2 ? Kind::Binned : Kind::Seller;
    first.emplace_back(kind, add(kind, kRoot));
  }
  for (const auto& [kind, oid] : first) {
    if (rnd() % 5 != 0 && kind != Kind::Branch) continue;
    const int children = kind == Kind::Branch ? 30 : 1 + static_cast<int>(rnd() % 3);
    for (int c = 0; c < children; ++c) {
      const int32_t child = add(c % 9 == 4 ? Kind::Branch : Kind::Seller, oid);
      if (c % 4 == 0) add(Kind::Seller, child);
    }
  }
  int32_t chain = first[5].second;
  for (int depth = 0; depth < 40; ++depth) chain = add(depth % 10 == 9 ? Kind::Branch : Kind::Seller, chain);
  return sql;
}

// The item-by-item recursion: the subtree of each child, in the order the query returns the
// children, then the item itself.
void reference_walk(const TestDatabase& db, long long oid, std::string& value) {
  for (long long child : nexolum::testing::query_integers(db, "SELECT oid FROM item WHERE rescopo = " + std::to_string(oid) +
                                    " AND (oid IN (SELECT oid FROM vendedor_r) OR oid IN (SELECT oid FROM filial_r))")) {
    reference_walk(db, child, value);
  }
  value += value.empty() ? std::to_string(oid) : "," + std::to_string(oid);
}

class OrganisationTree : public ::testing::Test {
 protected:
  void SetUp() override { nexolum::testing::exec_sql(db_, organisation_sql()); }
  TestDatabase db_;
};

TEST_F(OrganisationTree, CollectsTheSubtreeAsTheItemByItemWalkDoes) {
  on_crm_thread(db_, [&](CrmPage& page) {
    for (int32_t start : {kRoot, kRoot + 1, kRoot + 57, kRoot + 6}) {
      std::string expected = "antes";
      reference_walk(db_, start, expected);
      if (start == kRoot) {
        EXPECT_GT(std::count(expected.begin(), expected.end(), ','), 700);
      }
      page.crm->sValor(Variant("antes"));
      EXPECT_EQ(page.crm->String_filho(Variant(start)), "0");
      EXPECT_EQ(nexolum::to_text(page.crm->sValor()), expected) << "below " << start;
    }
  });
}

TEST_F(OrganisationTree, EndsOnACycleAndLeavesSValorAsItWas) {
  on_crm_thread(db_, [&](CrmPage& page) {
    // A seller deep in the subtree becomes the root's scope.
    const long long deep = nexolum::testing::query_integers(db_, "SELECT max(oid) FROM item WHERE oid < 1400000")[0];
    nexolum::testing::exec_sql(db_, "UPDATE item SET RESCOPO = " + std::to_string(deep) + " WHERE OID = " + std::to_string(kRoot));
    page.crm->sValor(Variant(""));
    const nexolum::ComError e = nexolum::testing::raised([&] { page.crm->String_filho(Variant(kRoot)); });
    EXPECT_EQ(e.number(), 1001);
    EXPECT_EQ(e.source(), "Quorvane.CRM.String_Filho");
    EXPECT_EQ(e.description(), "A organização forma um ciclo: o item " + std::to_string(kRoot) + " está abaixo de si mesmo.");
    EXPECT_EQ(page.crm->sValor(), Variant(""));
  });
}

// The children query reaches sellers and branches through their keys, not by reading the views.
TEST_F(OrganisationTree, TheChildrenQuerySearchesIndexesOnly) {
  on_crm_thread(db_, [&](CrmPage& page) {
    page.crm->sValor(Variant(""));
    page.crm->String_filho(Variant(kRoot));
    const std::string last = page.crm->NexConn()->LastSQL();
    const auto scans = nexolum::testing::table_scans(db_, last);
    EXPECT_TRUE(scans.empty()) << last << "\n  reads whole: " << ::testing::PrintToString(scans);
  });
}

}  // namespace
}  // namespace quorvane
