// The facade hands out the thread's objects.
#include <gtest/gtest.h>

#include <thread>

#include "argument_counts.h"
#include "nexolum/main/cmain.h"

namespace nexolum {
namespace {

// The comparisons are of identity, not content: two facades on one thread must share each object,
// and a facade made on another thread must get a different connection.
TEST(CMain, EveryCMainOfAThreadHandsOutTheSameObjects) {
  CMainRef a = make_cmain();
  CMainRef b = make_cmain();
  EXPECT_EQ(a->CConn(), b->CConn());
  EXPECT_EQ(a->CBase(), b->CBase());
  EXPECT_EQ(a->Data(), b->Data());
  EXPECT_EQ(a->Menu(), b->Menu());
  EXPECT_EQ(a->Calendar(), b->Calendar());
  ConnRef other;
  // The join ends the thread before other is read, so the variable needs no lock.
  std::thread([&] { other = make_cmain()->CConn(); }).join();
  EXPECT_NE(other, a->CConn());
  EXPECT_TRUE(a->IsWeb());
}

using testing::MemberArguments;

// Every member by name, with the number of arguments it takes.
constexpr MemberArguments kMembers[] = {
    {"IsWeb", CallKind::Let, 0},    {"IsWeb", CallKind::Get, 0}, {"Menu", CallKind::Get, 0},
    {"Calendar", CallKind::Get, 0}, {"Data", CallKind::Get, 0},  {"CBase", CallKind::Get, 0},
    {"CConn", CallKind::Get, 0},    {"myCDbl", CallKind::Method, 1},
};

// The table is checked against a live object, so a member added to the facade or given another
// argument needs its row in kMembers changed too.
TEST(CMain, CallsByNameRefuseAnArgumentTooMany) {
  CMainRef main = make_cmain();
  testing::expect_argument_counts(*main, "Nexolum.CMain.", kMembers);
}

}  // namespace
}  // namespace nexolum
