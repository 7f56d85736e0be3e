// The selection trees at their limits: the 16-bit node counter and width, a chain of categories
// deeper than the width allows, and the page's own connection left as it was.
#include <gtest/gtest.h>

#include "argument_counts.h"
#include "fixtures.h"
#include "nexolum/frame/factory.h"
#include "quorvane/crm/crm.h"

namespace quorvane {
namespace {

using nexolum::testing::exec_sql;
using nexolum::testing::raised;

class TreesTest : public ::testing::Test {
 protected:
  TreesTest() : request_(db_) {
    request_.application().SetValue("Link_local", "/crm");
    crm_ = std::dynamic_pointer_cast<CRM>(nexolum::CreateObject("Quorvane.CRM"));
  }
  ~TreesTest() override { crm_->NexConn()->CloseConn(); }

  // Categories OID from `first` on, each below `parent(i)`, named so that they sort by OID.
  template <class Parent>
  void categories(int count, int32_t first, Parent parent) {
    std::string items = "INSERT INTO item (OID, NOME) VALUES ";
    std::string links = "INSERT INTO categoria (OID, RSUPER) VALUES ";
    for (int i = 0; i < count; ++i) {
      const std::string oid = std::to_string(first + i);
      const std::string sep = i ? ", " : "";
      items += sep + "(" + oid + ", 'C" + oid + "')";
      links += sep + "(" + oid + ", " + std::to_string(parent(i)) + ")";
    }
    exec_sql(db_, items);
    exec_sql(db_, links);
  }
  std::string written() { return request_.context().response()->text(); }

  nexolum::testing::TestDatabase db_;
  nexolum::testing::RequestScope request_;
  std::shared_ptr<CRM> crm_;
};

// 32767 nodes fit in the counter; the next one overflows and ends the tree after the last node
// that fit, without the closing pieces.
TEST_F(TreesTest, TheNodeAfterNumber32767Overflows) {
  categories(32768, 200000, [](int) { return 46; });
  const nexolum::ComError e = raised([&] { crm_->cPessoaJuridica()->Montar_Arv_Classif("c", 5, Variant(""), Variant::missing()); });
  EXPECT_EQ(e.number(), nexolum::err::kOverflow);
  EXPECT_EQ(e.source(), "Quorvane.PessoaJuridica.Montar_Arv_Classif");
  const std::string out = written();
  EXPECT_NE(out.find("value=\"232766\" id=\"c32767\" > C232766<br>\r\n"), std::string::npos);
  EXPECT_EQ(out.find("C232767"), std::string::npos);
  EXPECT_TRUE(out.ends_with("<br>\r\n"));
}

// Each level indents 20 pixels more: a chain of categories fails with an overflow at the level
// whose width no longer fits in 16 bits, after the folders above it were written.
TEST_F(TreesTest, AChainDeeperThanTheWidthAllowsOverflows) {
  categories(1700, 300000, [](int i) { return i == 0 ? 46 : 300000 + i - 1; });
  const nexolum::ComError e = raised([&] { crm_->cPessoaJuridica()->Montar_Arv_Classif("c", 5, Variant(""), Variant::missing()); });
  EXPECT_EQ(e.number(), nexolum::err::kOverflow);
  // Levels 1 to 1638 are folders at widths 5, 25, ..., 32745; the one at 32765 would hold a
  // leaf's 9 more pixels, but it is a folder, so its subcategories overflow at 32785.
  const std::string out = written();
  EXPECT_NE(out.find("width=\"32745\" height=1><img src=\"/crm/images/mais.gif\" width=9 height=9 id=\"img1638\""),
            std::string::npos);
  EXPECT_NE(out.find("id=\"c1639\" >C301638</b><br><span ID=\"menu1639\" STYLE=\"DISPLAY: none\">\r\n"),
            std::string::npos);
  EXPECT_TRUE(out.ends_with("<span ID=\"menu1639\" STYLE=\"DISPLAY: none\">\r\n"));
}

// The trees read on connections of their own: the page's connection stays open and its last
// statement stays the page's.
TEST_F(TreesTest, ThePagesConnectionIsLeftAsItWas) {
  categories(3, 400000, [](int i) { return i == 0 ? 46 : 400000; });
  crm_->NexConn()->OpenConn();
  std::string sql = "SELECT 1 AS x";
  crm_->NexConn()->RunSQL(sql)->Close();
  crm_->cPessoaJuridica()->Montar_Arv_Classif("c", 5, Variant("400001"), Variant::missing());
  crm_->cVendedor()->Montar_Arv_Vendedor("v", 400000, "C400000", 5);
  EXPECT_EQ(crm_->NexConn()->LastSQL(), "SELECT 1 AS x");
  EXPECT_EQ(crm_->NexConn()->Conex()->State(), nexolum::db::state::kOpen);
  EXPECT_NE(written().find("id=\"c2\"  Checked > C400001<br>"), std::string::npos);
}

// Each tree by name: an argument more than the member takes is refused, with the class's source.
TEST_F(TreesTest, CallsByNameRefuseAnArgumentTooMany) {
  using nexolum::testing::MemberArguments;
  constexpr MemberArguments kClassification[] = {{"Montar_Arv_Classif", nexolum::CallKind::Method, 4}};
  constexpr MemberArguments kSellers[] = {{"Montar_Arv_Vendedor", nexolum::CallKind::Method, 4}};
  nexolum::testing::expect_argument_counts(*crm_->cPessoaJuridica(), "Quorvane.PessoaJuridica.", kClassification);
  nexolum::testing::expect_argument_counts(*crm_->cVendedor(), "Quorvane.Vendedor.", kSellers);
}

}  // namespace
}  // namespace quorvane
