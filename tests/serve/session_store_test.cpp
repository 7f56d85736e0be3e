/*
 * Checks the session store's rules: ids and tokens are distinct, each session keeps its own
 * variables, and a session lives until it is ended or has been idle too long. The expiry tests
 * give the store a clock that they move by hand, so they need no real waiting. The comparison of
 * tokens is tested on its own at the end.
 */
#include "session_store.h"

#include <gtest/gtest.h>

#include <set>

#include "random_token.h"

namespace quorvane::serve {
namespace {

using std::chrono::minutes;

struct FakeClock {
  Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);
};

TEST(SessionStore, NewSessionsHaveDistinctRandomIdsAndTokens) {
  SessionStore store(minutes(20));
  std::set<std::string> seen;
  // Ids and tokens share one set, so 1000 different values are needed: an id equal to an earlier
  // token fails too.
  for (int i = 0; i < 500; ++i) {
    auto s = store.create();
    ASSERT_EQ(s->id.size(), 64u);
    ASSERT_EQ(s->token.size(), 64u);
    EXPECT_EQ(s->id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(s->id, s->token);
    EXPECT_TRUE(seen.insert(s->id).second);
    EXPECT_TRUE(seen.insert(s->token).second);
  }
}

TEST(SessionStore, FindsOnlyKnownSessionsWithTheirOwnVariables) {
  SessionStore store(minutes(20));
  auto a = store.create();
  auto b = store.create();
  a->variables->SetValue("nota", "de a");
  EXPECT_EQ(store.find(a->id), a);
  EXPECT_EQ(store.find(b->id), b);
  EXPECT_TRUE(store.find(b->id)->variables->Value("nota").is_empty());
  EXPECT_EQ(store.find("0000"), nullptr);
  EXPECT_EQ(store.find(""), nullptr);
}

TEST(SessionStore, EndsASessionAfterTheIdleTimeButNotWhileItIsUsed) {
  FakeClock clock;
  SessionStore store(minutes(20), [&] { return clock.now; });
  auto used = store.create();
  auto idle = store.create();
  clock.now += minutes(15);
  // This find counts as a use and restarts the idle time at minute 15.
  ASSERT_NE(store.find(used->id), nullptr);
  clock.now += minutes(15);  // 30 minutes after the start, 15 after the last use
  EXPECT_NE(store.find(used->id), nullptr);
  EXPECT_EQ(store.find(idle->id), nullptr);
  // Minute 51 is 21 minutes after the find at minute 30, one more than the limit.
  clock.now += minutes(21);
  EXPECT_EQ(store.find(used->id), nullptr);
}

TEST(SessionStore, CreatingSweepsIdleSessions) {
  FakeClock clock;
  SessionStore store(minutes(20), [&] { return clock.now; });
  for (int i = 0; i < 10; ++i) store.create();
  clock.now += minutes(30);
  // No find is called, so creating alone must remove the ten sessions that were idle for 30
  // minutes.
  store.create();
  EXPECT_EQ(store.size(), 1u);
}

TEST(SessionStore, EndRemovesTheSession) {
  SessionStore store(minutes(20));
  auto s = store.create();
  store.end(s->id);
  EXPECT_EQ(store.find(s->id), nullptr);
  store.end("unknown");
}

TEST(SameToken, ComparesWholeTexts) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // A text that is only the start of the other is not the same, and letter case counts.
  for (const Case& c : {Case{"abc", "abc", true}, Case{"abc", "abd", false}, Case{"abc", "ab", false},
                        Case{"", "", true}, Case{"", "a", false}, Case{"abc", "ABC", false}}) {
    EXPECT_EQ(same_token(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace quorvane::serve
