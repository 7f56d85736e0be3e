// The limits of a script heap and what its failures report.
#include "script_heap.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quorvane::serve {
namespace {

using std::chrono::milliseconds;

TEST(ScriptHeap, RunsAScriptToItsEnd) {
  ScriptHeap heap{ScriptLimits{}};
  EXPECT_FALSE(heap.evaluate("a.js", "var x = 1 + 1;"));
  // evaluate() gives back a failure only when the script fails, so the throw turns a lost x into a
  // failed expectation.
  EXPECT_FALSE(heap.evaluate("b.js", "if (x !== 2) throw new Error('globals are shared by the scripts of a heap');"));
}

TEST(ScriptHeap, StopsAScriptThatRunsTooLongEvenWhenItCatchesTheError) {
  // The second and third scripts start another endless loop in a catch or finally block, so
  // raising the time-out error just once would not stop them.
  for (const char* code : {"while (true) {}", "try { while (true) {} } catch (e) { while (true) {} }",
                           "function f() { try { for (;;) {} } finally { for (;;) {} } } f();"}) {
    const auto start = std::chrono::steady_clock::now();
    ScriptHeap heap{ScriptLimits{milliseconds(200), 64u << 20}};
    auto failure = heap.evaluate("loop.js", code);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(failure) << code;
    EXPECT_TRUE(failure->timed_out) << code;
    EXPECT_NE(failure->message.find("200 ms"), std::string::npos) << failure->message;
    // The bound is 25 times the 200 ms limit, which leaves room for a slow machine and still
    // catches a script that goes on running.
    EXPECT_LT(took, milliseconds(5000)) << code;
  }
}

TEST(ScriptHeap, AScriptPastItsMemoryFailsWithoutHarm) {
  // Ten seconds are allowed so that the 4 MiB limit is reached first; the failure must then not
  // count as a time-out.
  ScriptHeap heap{ScriptLimits{milliseconds(10'000), 4u << 20}};
  auto failure = heap.evaluate("hungry.js", "var a = []; for (;;) a.push('some text that takes room ' + a.length);");
  ASSERT_TRUE(failure);
  EXPECT_FALSE(failure->timed_out);
  EXPECT_FALSE(failure->message.empty());
  // The heap goes on working once the memory is free again.
  EXPECT_FALSE(heap.evaluate("after.js", "a = null; var b = [1, 2, 3].join(',');"));
}

TEST(ScriptHeap, ReportsSyntaxAndRunTimeErrorsWithWhereTheyHappened) {
  ScriptHeap heap{ScriptLimits{}};
  auto syntax = heap.evaluate("pages/bad.js", "var = ;");
  ASSERT_TRUE(syntax);
  EXPECT_NE(syntax->message.find("SyntaxError"), std::string::npos) << syntax->message;
  // The two line breaks put the call on the third line, which the location must report as ":3".
  auto runtime = heap.evaluate("pages/broken.js", "\n\nundefinedFunction();");
  ASSERT_TRUE(runtime);
  EXPECT_NE(runtime->message.find("ReferenceError"), std::string::npos) << runtime->message;
  EXPECT_NE(runtime->location.find("pages/broken.js:3"), std::string::npos) << runtime->location << "|" << runtime->message;
  EXPECT_FALSE(runtime->error);
}

TEST(ScriptHeap, AnEndedPageIsNoFailure) {
  ScriptHeap heap{ScriptLimits{}};
  // Once the page is ended, an error that leaves the script counts as its way of stopping, so
  // evaluate() reports nothing.
  heap.end_page();
  EXPECT_FALSE(heap.evaluate("end.js", "throw new Error('unwinding after the end');"));
}

}  // namespace
}  // namespace quorvane::serve
