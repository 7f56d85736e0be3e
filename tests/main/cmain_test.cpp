// The facade hands out the thread's objects.
#include <gtest/gtest.h>

#include <thread>

#include "nexolum/main/cmain.h"

namespace nexolum {
namespace {

TEST(CMain, EveryCMainOfAThreadHandsOutTheSameObjects) {
  CMainRef a = make_cmain();
  CMainRef b = make_cmain();
  EXPECT_EQ(a->CConn(), b->CConn());
  EXPECT_EQ(a->CBase(), b->CBase());
  EXPECT_EQ(a->Data(), b->Data());
  EXPECT_EQ(a->Menu(), b->Menu());
  EXPECT_EQ(a->Calendar(), b->Calendar());
  ConnRef other;
  std::thread([&] { other = make_cmain()->CConn(); }).join();
  EXPECT_NE(other, a->CConn());
  EXPECT_TRUE(a->IsWeb());
}

}  // namespace
}  // namespace nexolum
