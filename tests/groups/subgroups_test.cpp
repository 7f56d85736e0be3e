// The subtree below a group, read a level at a time, against the group-by-group walk that
// queries the children of each group in turn, on generated trees: wide levels (more groups than
// one level query takes), groups in the recycle bin, siblings whose OIDs are not in the order
// they were created, and a chain deeper than a recursive walk would like.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../crm/crm_fixture.h"
#include "nexolum/data/db/command.h"
#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/convert.h"
#include "quorvane/frame/oid_list.h"

namespace quorvane {
namespace {

using nexolum::testing::exec_sql;
using testing::CrmPage;
using testing::on_crm_thread;
using testing::TestDatabase;

constexpr int32_t kRoot = 200000;

struct Tree {
  std::vector<std::pair<int32_t, int32_t>> links;  // (group, parent)
  std::vector<int32_t> deleted;
};

// A tree below kRoot: `wide` groups on the first level, then up to three children per group
// for `depth` more levels; OIDs shuffled, every 17th group in the recycle bin.
Tree random_tree(int wide, int depth, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<int32_t> oids;
  for (int32_t i = 1; i <= 5000; ++i) oids.push_back(kRoot + i);
  std::shuffle(oids.begin(), oids.end(), random);
  size_t next = 0;
  Tree tree;
  std::vector<int32_t> level;
  for (int i = 0; i < wide; ++i) {
    tree.links.emplace_back(oids[next], kRoot);
    level.push_back(oids[next++]);
  }
  for (int d = 0; d < depth; ++d) {
    std::vector<int32_t> below;
    for (int32_t parent : level) {
      for (int k = static_cast<int>(random() % 4); k > 0 && next < oids.size(); --k) {
        tree.links.emplace_back(oids[next], parent);
        below.push_back(oids[next++]);
      }
    }
    level = std::move(below);
  }
  for (size_t i = 0; i < tree.links.size(); i += 17) tree.deleted.push_back(tree.links[i].first);
  return tree;
}

void store(const TestDatabase& db, const Tree& tree) {
  std::string sql = "BEGIN; INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOEM) VALUES (" + std::to_string(kRoot) +
                    ", 18, 7, 'raiz', '2020-01-01 00:00:00');";
  for (const auto& [group, parent] : tree.links) {
    sql += "INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOEM) VALUES (" + std::to_string(group) + ", 18, " +
           std::to_string(parent) + ", 'g', '2020-01-01 00:00:00');";
  }
  for (int32_t group : tree.deleted) sql += "INSERT INTO excluido (OID) VALUES (" + std::to_string(group) + ");";
  exec_sql(db, sql + "COMMIT;");
}

// The group-by-group walk: the children of each group in the order the database returns them,
// each followed by its own descendants.
std::string walk(const TestDatabase& db, int32_t group) {
  namespace db_ = nexolum::db;
  auto connection = std::make_shared<db_::Connection>();
  connection->ConnectionString(db.connection_string());
  connection->Open();
  std::string list;
  std::function<void(int32_t)> visit = [&](int32_t parent) {
    auto children = std::make_shared<db_::Command>();
    children->ActiveConnection(connection);
    children->CommandText("select oid from item_r where rescopo = ?");
    children->Parameters()->Append(
        children->CreateParameter("", db_::data_type::kInteger, db_::direction::kInput, 0, Variant(parent)));
    std::vector<int32_t> found;
    for (auto rs = children->Execute(); !rs->IsEOF(); rs->MoveNext()) found.push_back(nexolum::to_long(rs->value_at(0)));
    for (int32_t child : found) {
      append_oid(list, child);
      visit(child);
    }
  };
  visit(group);
  connection->Close();
  return list;
}

TEST(SubGroups, LevelByLevelGivesTheGroupByGroupList) {
  for (unsigned seed : {1u, 2u, 3u}) {
    TestDatabase db;
    const Tree tree = random_tree(seed == 1 ? 700 : 40, 4, seed);
    store(db, tree);
    on_crm_thread(db, [&](CrmPage& page) {
      GrupoUsuarios& groups = *page.crm->cGrupoUsuarios();
      EXPECT_EQ(groups.fSubGrupos(kRoot, 2), walk(db, kRoot)) << "seed " << seed;
      for (size_t i = 0; i < tree.links.size(); i += 97) {
        const int32_t group = tree.links[i].first;
        EXPECT_EQ(groups.fSubGrupos(group, 2), walk(db, group)) << "below " << group;
      }
    });
  }
}

TEST(SubGroups, DirectChildrenOnlyUnlessEveryDepthIsAsked) {
  TestDatabase db;
  store(db, {{{200001, kRoot}, {200003, kRoot}, {200002, 200001}}, {}});
  on_crm_thread(db, [&](CrmPage& page) {
    GrupoUsuarios& groups = *page.crm->cGrupoUsuarios();
    EXPECT_EQ(groups.fSubGrupos(kRoot, 1), "200001, 200003");
    EXPECT_EQ(groups.fSubGrupos(kRoot, 0), "200001, 200003");
    EXPECT_EQ(groups.fSubGrupos(kRoot, 2), "200001, 200002, 200003");
  });
}

TEST(SubGroups, ADeepChainIsListedInOrder) {
  TestDatabase db;
  Tree chain;
  for (int32_t i = 1; i <= 2000; ++i) chain.links.emplace_back(kRoot + i, kRoot + i - 1);
  store(db, chain);
  on_crm_thread(db, [&](CrmPage& page) {
    const auto oids = parse_oid_list(page.crm->cGrupoUsuarios()->fSubGrupos(kRoot, 2));
    ASSERT_TRUE(oids);
    ASSERT_EQ(oids->size(), 2000u);
    EXPECT_TRUE(std::is_sorted(oids->begin(), oids->end()));
    EXPECT_EQ(page.crm->cGrupoUsuarios()->strSQL(), "select oid from item_r where rescopo = 202000");
  });
}

}  // namespace
}  // namespace quorvane
