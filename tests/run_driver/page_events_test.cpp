// The run driver as a page host: page start calls when a page creates an object, page end
// calls when the request or the script ends, each on the object's own thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "nexolum/frame/factory.h"
#include "nexolum/host/page_binding.h"
#include "run_driver.h"

namespace quorvane::cli {
namespace {

// What the probes saw, in order: "start" or "end", and the thread it ran on.
struct Event {
  std::string what;
  std::thread::id thread;
};
std::vector<Event> g_events;

class PageProbe final : public nexolum::Dispatch, public nexolum::host::PageEvents {
 public:
  std::string_view class_name() const override { return "PageProbe"; }
  nexolum::Variant invoke(std::string_view, nexolum::CallKind, nexolum::Args&) override { return {}; }
  void OnStartPage(const std::shared_ptr<nexolum::host::ScriptingContext>& context) override {
    EXPECT_TRUE(context);
    g_events.push_back({"start", std::this_thread::get_id()});
    if (g_fail_next_start) {
      g_fail_next_start = false;
      nexolum::RaiseError(7, "Probe", "no start");
    }
  }
  void OnEndPage() override { g_events.push_back({"end", std::this_thread::get_id()}); }

  static inline bool g_fail_next_start = false;
};

const nexolum::ClassRegistration kProbe("Test.PageProbe", [] { return nexolum::ObjectRef(std::make_shared<PageProbe>()); });

class PageHost : public ::testing::Test {
 protected:
  PageHost() { g_events.clear(); }
  std::vector<std::string> whats() const {
    std::vector<std::string> out;
    for (const auto& e : g_events) out.push_back(e.what);
    return out;
  }
};

TEST_F(PageHost, TheEndOfTheScriptEndsTheObjectsOfItsRequest) {
  {
    RunDriver d;
    d.step(R"({"new": "Test.PageProbe", "as": "a"})");
    d.step(R"({"new": "Test.PageProbe"})");  // not named: ends at once, never called again
    d.step(R"({"request": "new"})");
    d.step(R"({"new": "Test.PageProbe", "as": "b"})");
    EXPECT_EQ(whats(), (std::vector<std::string>{"start", "start", "end", "start"}));
  }
  EXPECT_EQ(whats(), (std::vector<std::string>{"start", "start", "end", "start", "end"}));
}

TEST_F(PageHost, EndCallsRunOnTheThreadThatMadeTheObject) {
  RunDriver d;
  d.step(R"({"thread": "w"})");
  d.step(R"({"new": "Test.PageProbe", "as": "a"})");
  d.step(R"({"thread": "main"})");
  d.step(R"({"request": "none"})");
  ASSERT_EQ(g_events.size(), 2u);
  EXPECT_NE(g_events[0].thread, std::this_thread::get_id());
  EXPECT_EQ(g_events[1].thread, g_events[0].thread);
  // Outside a request nothing is started, and a later request ends nothing.
  d.step(R"({"new": "Test.PageProbe", "as": "b"})");
  d.step(R"({"request": "new"})");
  EXPECT_EQ(g_events.size(), 2u);
}

TEST_F(PageHost, AFailedStartIsTheCreationsError) {
  RunDriver d;
  PageProbe::g_fail_next_start = true;
  const Json reply = d.step(R"({"new": "Test.PageProbe", "as": "a"})");
  EXPECT_EQ(reply, Json::parse(R"({"error": {"number": 7, "source": "Probe", "description": "no start"}})"));
  EXPECT_TRUE(d.step(R"({"call": "a.Anything"})").contains("error"));  // the name was not given
  d.step(R"({"request": "new"})");
  EXPECT_EQ(whats(), (std::vector<std::string>{"start"}));
}

}  // namespace
}  // namespace quorvane::cli
