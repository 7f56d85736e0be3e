// The CRM's shared objects: the same per-thread objects as Nexolum.CMain on the thread, kept
// when a CRM ends, which releases only the component's host objects.
#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

#include "crm_fixture.h"
#include "nexolum/main/cmain.h"
#include "quorvane/main/module.h"

namespace quorvane {
namespace {

using nexolum::Variant;
using testing::CrmPage;
using testing::on_crm_thread;
using testing::TestDatabase;

TEST(CrmSharedObjects, EveryCrmAndCMainOfAThreadWorkOnTheSameObjects) {
  TestDatabase db;
  on_crm_thread(db, [](CrmPage& page) {
    CRMRef other = testing::new_crm();
    nexolum::CMainRef main = nexolum::make_cmain();
    EXPECT_EQ(page.crm->NexConn(), other->NexConn());
    EXPECT_EQ(page.crm->NexConn(), main->CConn());
    EXPECT_EQ(page.crm->NexBase(), main->CBase());
    EXPECT_EQ(page.crm->NexData(), main->Data());
    EXPECT_EQ(page.crm->cGrupoUsuarios(), other->cGrupoUsuarios());
    EXPECT_EQ(page.crm->cPessoaJuridica(), other->cPessoaJuridica());
    EXPECT_EQ(page.crm->cVendedor(), other->cVendedor());
    // One allocator: OIDs follow each other whichever object asks.
    const int32_t first = page.crm->NexBase()->Gerar_Oid();
    EXPECT_EQ(main->CBase()->Gerar_Oid(), first + 1);
    EXPECT_EQ(other->NexBase()->Gerar_Oid(), first + 2);
  });
}

TEST(CrmSharedObjects, TheEndOfACrmReleasesOnlyTheComponentsHostObjects) {
  TestDatabase db;
  on_crm_thread(db, [](CrmPage& page) {
    nexolum::host::HostObjects& host = Module::current()->host();
    CRMRef crm = testing::new_crm();
    ASSERT_TRUE(host.gApplication());
    crm.reset();
    EXPECT_FALSE(host.gApplication());
    // The thread's connection stays open, and the objects stay.
    EXPECT_EQ(page.crm->NexConn()->Conex()->State(), nexolum::db::state::kOpen);
    EXPECT_TRUE(Module::current()->gMain());
  });
}

// True when `text` has the shape of `pattern`, where 9 stands for any digit.
bool has_shape(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

TEST(CrmSharedObjects, DataAgoraIsTodayWithOrWithoutTheTime) {
  TestDatabase db;
  on_crm_thread(db, [](CrmPage& page) {
    EXPECT_TRUE(has_shape(page.crm->DataAgora(true), "99/99/9999 99:99:99")) << page.crm->DataAgora(true);
    EXPECT_EQ(page.crm->DataAgora(false), nexolum::date::to_display(nexolum::date::today(), false));
    nexolum::Args args;
    EXPECT_TRUE(has_shape(nexolum::to_text(page.crm->invoke("DataAgora", nexolum::CallKind::Method, args)),
                          "99/99/9999 99:99:99"));
  });
}

// Called by name, the CRM's DataAgora adds the time exactly when ManipulaData.DataAgora does:
// for True itself, not for 1 or any other number (one beyond 16 bits included: the flag is no
// 16-bit number, so it cannot overflow).
TEST(CrmSharedObjects, DataAgoraByNameAddsTheTimeAsManipulaDataDoes) {
  TestDatabase db;
  on_crm_thread(db, [](CrmPage& page) {
    const struct {
      Variant given;
      bool with_time;
    } cases[] = {{Variant(nexolum::kTrue), true}, {Variant(true), true}, {Variant(-1), true},
                 {Variant(1), false},            {Variant(0), false},   {Variant(false), false},
                 {Variant(2.5), false},          {Variant(40000), false}, {Variant(-40000), false},
                 {Variant(-65537), false},       {Variant("-1"), true}};
    for (const auto& c : cases) {
      const char* shape = c.with_time ? "99/99/9999 99:99:99" : "99/99/9999";
      nexolum::Args crm_args = {c.given};
      EXPECT_TRUE(has_shape(nexolum::to_text(page.crm->invoke("DataAgora", nexolum::CallKind::Method, crm_args)), shape))
          << nexolum::to_text(c.given);
      nexolum::Args data_args = {c.given};
      EXPECT_TRUE(has_shape(
          nexolum::to_text(page.crm->NexData()->invoke("DataAgora", nexolum::CallKind::Method, data_args)), shape))
          << nexolum::to_text(c.given);
    }
  });
}

}  // namespace
}  // namespace quorvane
