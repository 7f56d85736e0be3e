// The visibility subqueries run on a generated hierarchy: for every seller, each outcome filter
// and each tipoBusca, the deals and companies the returned text selects are exactly those that
// the hierarchy allows, worked out here from the generated rows themselves. The engine's plan
// for the subqueries searches indexes and reads no table whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "../crm/crm_fixture.h"
#include "quorvane/frame/oid_list.h"

namespace quorvane {
namespace {

using nexolum::Variant;
using testing::CrmPage;
using testing::on_crm_thread;
using testing::TestDatabase;

// A link in this role puts its person into a group for finding the groups he belongs to. A link in
// another role opens no group to him, yet he still counts among the people of that group.
constexpr int32_t kMemberRole = 26735;
// This and kCustomer are the RCATEGORIA values that the subqueries of String_Negocio_Vendedor
// compare with, so the generated rows have to carry the same numbers.
constexpr int32_t kProspect = 2127;
constexpr int32_t kCustomer = 2121;

// The three flags tell which of Fechamento, ValorFechamento and rMotivo are not NULL. They do not
// exclude one another: a lost deal has both a date and a reason.
struct Deal {
  int32_t oid, seller, company;
  bool fechamento, valor, motivo;
};

struct Company {
  int32_t oid, owner;
  bool prospect, customer;
};

struct Link {
  int32_t group, person, role;
};

// A hierarchy of groups with sellers in them (some in two groups, some in none, a few linked in
// another role), companies of sellers and of people outside the tree, and deals in every state.
struct Hierarchy {
  // A parent is the root or a group made earlier, so the tree has no cycles and below() comes to
  // an end.
  std::map<int32_t, int32_t> group_parent;  // group -> parent (7: the root)
  std::vector<Link> links;
  std::vector<int32_t> sellers;
  std::vector<Company> companies;
  std::vector<Deal> deals;

  // A seed gives the same hierarchy on each run. The draws come straight from the generator in a
  // fixed order (a braced list is evaluated left to right), so a draw added or moved changes
  // everything generated after it.
  explicit Hierarchy(unsigned seed) {
    std::mt19937 rnd(seed);
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    std::vector<int32_t> groups;
    for (int i = 0; i < 25; ++i) {
      const int32_t g = 810000 + i;
      group_parent[g] = i < 2 ? 7 : groups[static_cast<size_t>(pick(i))];
      groups.push_back(g);
    }
    for (int i = 0; i < 50; ++i) {
      const int32_t s = 820000 + i;
      sellers.push_back(s);
      // Draws 0, 1 or 2 links. A seller with none sees only himself, and the same group drawn
      // twice changes nothing, because the expected people are collected in sets.
      for (int k = pick(3); k > 0; --k) links.push_back({groups[static_cast<size_t>(pick(25))], s, kMemberRole});
    }
    for (int i = 0; i < 4; ++i) links.push_back({groups[static_cast<size_t>(pick(25))], sellers[static_cast<size_t>(pick(50))], 7});
    std::vector<int32_t> owners = sellers;
    for (int32_t outsider : {899001, 899002, 899003}) owners.push_back(outsider);
    for (int i = 0; i < 250; ++i) {
      // Of the ten kinds, 0 to 4 are prospects, 5 to 7 customers, 8 is neither and 9 is both.
      const int kind = pick(10);
      companies.push_back({830000 + i, owners[static_cast<size_t>(pick(static_cast<int>(owners.size())))], kind < 5 || kind == 9,
                           (kind >= 5 && kind < 8) || kind == 9});
    }
    for (int i = 0; i < 1500; ++i) {
      // The last two states separate the filters: a date alone (3) matches none of them, while a
      // value alone (4) matches both aberto, having no date, and fechado, having a value.
      const int state = pick(5);  // open, closed with a value, lost, a date alone, a value alone
      deals.push_back({840000 + i, owners[static_cast<size_t>(pick(static_cast<int>(owners.size())))],
                       companies[static_cast<size_t>(pick(250))].oid, state == 1 || state == 2 || state == 3,
                       state == 1 || state == 4, state == 2});
    }
  }

  // Sellers and outsiders get no item row and occur only as numbers in other rows. Each kind of
  // row has its own OID range (groups from 810000, companies from 830000, deals from 840000, links
  // from 850000, classifications from 860000), wide enough that the counts generated here never
  // overlap.
  std::string rows_sql() const {
    std::string sql;
    // The scope goes to RESCOPO, which ties a group to its parent, and the owner to CRIADOPOR,
    // which decides who sees a prospect.
    auto item = [&](int32_t oid, int cid, int32_t scope, int32_t owner) {
      sql += "INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOPOR, CRIADOEM, ATUALIZADOPOR, ATUALIZADOEM, EXCLUIDO)"
             " VALUES (" + std::to_string(oid) + ", " + std::to_string(cid) + ", " + std::to_string(scope) + ", 'n', " +
             std::to_string(owner) + ", '2009-01-01 00:00:00', 7, '2009-01-01 00:00:00', 0);";
    };
    for (const auto& [g, parent] : group_parent) item(g, 18, parent, 7);
    int32_t link_oid = 850000;
    for (const Link& l : links) {
      sql += "INSERT INTO agrupamento (OID, RPAPEL, RGRUPO, RITEM) VALUES (" + std::to_string(link_oid++) + ", " +
             std::to_string(l.role) + ", " + std::to_string(l.group) + ", " + std::to_string(l.person) + ");";
    }
    int32_t class_oid = 860000;
    for (const Company& c : companies) {
      item(c.oid, 46, 7, c.owner);
      // One row for each category the company has: two for a company of kind 9, none for one of
      // kind 8.
      for (auto [has, category] : {std::pair(c.prospect, kProspect), std::pair(c.customer, kCustomer)}) {
        if (!has) continue;
        sql += "INSERT INTO classificacao (OID, RITEM, RCATEGORIA) VALUES (" + std::to_string(class_oid++) + ", " +
               std::to_string(c.oid) + ", " + std::to_string(category) + ");";
      }
    }
    for (const Deal& d : deals) {
      item(d.oid, 16075, 7, d.seller);
      sql += "INSERT INTO crm_pos_negocio (Oid, rPessoa, rVendedor, Fechamento, ValorFechamento, rMotivo) VALUES (" +
             std::to_string(d.oid) + ", " + std::to_string(d.company) + ", " + std::to_string(d.seller) + ", " +
             (d.fechamento ? "'2009-02-01 00:00:00'" : "NULL") + ", " + (d.valor ? "10" : "NULL") + ", " +
             (d.motivo ? "3" : "NULL") + ");";
    }
    return sql;
  }

  // The groups below `g`, at every depth.
  void below(int32_t g, std::set<int32_t>& out) const {
    // A group already in `out` is not walked again. Nothing is lost by that, since whoever puts a
    // group in also walks what lies below it.
    for (const auto& [child, parent] : group_parent) {
      if (parent == g && out.insert(child).second) below(child, out);
    }
  }

  // The seller and the people of the groups tipoBusca selects (1 own, 2 own and below, 3 below).
  std::set<int32_t> visible_people(int32_t seller, int tipo) const {
    std::set<int32_t> own, groups;
    for (const Link& l : links) {
      if (l.person == seller && l.role == kMemberRole) own.insert(l.group);
    }
    // With tipo 3 an own group is left out unless it lies below another own group. For a seller in
    // A and in its child B, tipo 3 gives B and all below it, but not A.
    for (int32_t g : own) {
      if (tipo != 3) groups.insert(g);
      if (tipo != 1) below(g, groups);
    }
    // The seller is put in first, so he sees his own rows even when he is in no group or tipo 3
    // finds nothing below.
    std::set<int32_t> people{seller};
    for (const Link& l : links) {
      if (groups.count(l.group)) people.insert(l.person);
    }
    return people;
  }

  // A prospect counts only if its owner is visible, a customer whoever owns it. A company that is
  // both, with an owner out of sight, is therefore seen with `customers` and not without.
  std::set<long long> visible_companies(const std::set<int32_t>& people, bool customers) const {
    std::set<long long> out;
    for (const Company& c : companies) {
      if ((c.prospect && people.count(c.owner)) || (customers && c.customer)) out.insert(c.oid);
    }
    return out;
  }

  std::set<long long> visible_deals(int32_t seller, int tipo, bool aberto, bool fechado, bool perdido,
                                    int32_t only_company = 0) const {
    const std::set<int32_t> people = visible_people(seller, tipo);
    // The companies are always those of tipoBusca 3, customers included, even when the deals are
    // looked up with tipo 1 or 2.
    const std::set<long long> companies_seen = visible_companies(visible_people(seller, 3), true);
    std::set<long long> out;
    for (const Deal& d : deals) {
      // A given company replaces the visibility test instead of adding to it: its deals count even
      // if the seller could not see the company itself. 0 stands for no company.
      const bool company_ok = only_company ? d.company == only_company : companies_seen.count(d.company) > 0;
      const bool outcome = (aberto && !d.fechamento) || (fechado && d.valor) || (perdido && d.motivo);
      if (people.count(d.seller) && company_ok && outcome) out.insert(d.oid);
    }
    return out;
  }
};

// The OIDs that `sql` selects.
std::set<long long> oids(const TestDatabase& db, const std::string& sql) {
  const std::vector<int64_t> found = nexolum::testing::query_integers(db, sql);
  return {found.begin(), found.end()};
}

// The text is run inside IN, as a page embeds it, so it has to be valid as a subquery and not just
// alone.
std::string in_deals(const std::string& subquery) {
  return "SELECT oid FROM crm_pos_negocio WHERE oid IN (" + subquery + ")";
}
std::string in_items(const std::string& subquery) { return "SELECT oid FROM item WHERE oid IN (" + subquery + ")"; }

// GoogleTest builds a new fixture object for each test, so each one starts with its own database
// filled from the same seed.
class VisibilityHierarchy : public ::testing::Test {
 protected:
  void SetUp() override { nexolum::testing::exec_sql(db_, hierarchy_.rows_sql()); }
  TestDatabase db_;
  Hierarchy hierarchy_{20090};
};

TEST_F(VisibilityHierarchy, EachSellerSeesTheDealsItsHierarchyAllows) {
  on_crm_thread(db_, [&](CrmPage& page) {
    size_t seen_below = 0;  // sellers who see deals of others: the hierarchy is not trivial
    for (int32_t seller : hierarchy_.sellers) {
      const auto all = hierarchy_.visible_deals(seller, 3, true, true, true);
      // Deal OIDs run from 840000 in the order of `deals`, so the difference is the index.
      seen_below += std::any_of(all.begin(), all.end(), [&](long long d) {
        return hierarchy_.deals[static_cast<size_t>(d - 840000)].seller != seller;
      });
      // Bits 1, 2 and 4 are aberto, fechado and perdido, so 5 asks for open or lost deals. 0 is
      // skipped because without a flag the text ends in "and ()", which is not valid SQL.
      for (int flags = 1; flags < 8; ++flags) {
        const bool aberto = flags & 1, fechado = flags & 2, perdido = flags & 4;
        const std::string text = page.crm->String_Negocio_Vendedor(seller, Variant::null(), aberto, fechado, perdido, 3);
        ASSERT_EQ(oids(db_, in_deals(text)), hierarchy_.visible_deals(seller, 3, aberto, fechado, perdido))
            << "seller " << seller << " flags " << flags;
      }
      for (int16_t tipo : {1, 2}) {
        const std::string text = page.crm->String_Negocio_Vendedor(seller, Variant::null(), true, true, true, tipo);
        ASSERT_EQ(oids(db_, in_deals(text)), hierarchy_.visible_deals(seller, tipo, true, true, true))
            << "seller " << seller << " tipoBusca " << tipo;
      }
    }
    // Without this, the comparisons could pass on sellers who see no deals but their own.
    EXPECT_GT(seen_below, 10u);
  });
}

TEST_F(VisibilityHierarchy, OneCompanyNarrowsTheDealsToItsOwn) {
  on_crm_thread(db_, [&](CrmPage& page) {
    // Steps of 7 and 31 sample 8 sellers and 9 companies, 72 pairs in all.
    for (size_t i = 0; i < hierarchy_.sellers.size(); i += 7) {
      const int32_t seller = hierarchy_.sellers[i];
      for (size_t k = 0; k < hierarchy_.companies.size(); k += 31) {
        const int32_t company = hierarchy_.companies[k].oid;
        const std::string text = page.crm->String_Negocio_Vendedor(seller, Variant(company), true, true, true, 3);
        EXPECT_EQ(oids(db_, in_deals(text)), hierarchy_.visible_deals(seller, 3, true, true, true, company))
            << "seller " << seller << " company " << company;
      }
    }
  });
}

TEST_F(VisibilityHierarchy, EachSellerSeesTheCompaniesItsHierarchyAllows) {
  on_crm_thread(db_, [&](CrmPage& page) {
    for (int32_t seller : hierarchy_.sellers) {
      const std::set<int32_t> people = hierarchy_.visible_people(seller, 3);
      for (bool cliente : {true, false}) {
        const std::string text = nexolum::to_text(page.crm->String_Empresa_Vendedor(seller, cliente));
        ASSERT_EQ(oids(db_, in_items(text)), hierarchy_.visible_companies(people, cliente))
            << "seller " << seller << " customers " << cliente;
      }
      // The list left in sValor is the seller's, seller first.
      const auto listed = parse_oid_list(nexolum::to_text(page.crm->sValor()));
      // Checked before the list is dereferenced below. A failed ASSERT leaves only the lambda,
      // which ends the test body here.
      ASSERT_TRUE(listed);
      EXPECT_EQ(listed->front(), seller);
      EXPECT_EQ(std::set<int32_t>(listed->begin(), listed->end()), people);
    }
  });
}

TEST_F(VisibilityHierarchy, TheLoggedInUserSeesWhatTheSessionListAllows) {
  on_crm_thread(db_, [&](CrmPage& page) {
    const int32_t seller = hierarchy_.sellers[3];
    // The same list that a seller's number would lead to, so the deals expected for seller 0 are
    // those of this seller with tipoBusca 3.
    const std::string list = page.crm->cGrupoUsuarios()->fUsuariosVisiveis(seller, 3);
    nexolum::Array info(12);
    info[4] = Variant(list);
    // Has to be in the session before the call below, since seller 0 takes its list from there.
    page.request.context().session()->SetValue("InformacoesUsuario", Variant(std::move(info)));
    const std::string text = page.crm->String_Negocio_Vendedor(0, Variant::null(), true, true, true, 3);
    EXPECT_EQ(oids(db_, in_deals(text)), hierarchy_.visible_deals(seller, 3, true, true, true));
    EXPECT_EQ(page.crm->sValor(), Variant(list));
  });
}

// The subqueries embedded in a page's query: every table is reached through an index.
TEST_F(VisibilityHierarchy, TheEnginesPlanSearchesIndexesOnly) {
  on_crm_thread(db_, [&](CrmPage& page) {
    const int32_t seller = hierarchy_.sellers[0];
    // The forms differ in their conditions: with a Null company the deals nest the subquery of
    // companies, with one company they compare RPESSOA directly, and the companies come with and
    // without customers.
    const std::vector<std::string> texts = {
        in_deals(page.crm->String_Negocio_Vendedor(seller, Variant::null(), true, true, true, 3)),
        in_deals(page.crm->String_Negocio_Vendedor(seller, Variant(hierarchy_.companies[0].oid), true, false, false, 3)),
        in_items(nexolum::to_text(page.crm->String_Empresa_Vendedor(seller, true))),
        in_items(nexolum::to_text(page.crm->String_Empresa_Vendedor(seller, false)))};
    for (const std::string& sql : texts) {
      const auto scans = nexolum::testing::table_scans(db_, sql);
      EXPECT_TRUE(scans.empty()) << sql << "\n  reads whole: " << ::testing::PrintToString(scans);
    }
  });
}

}  // namespace
}  // namespace quorvane
