// The run driver's steps and values, played directly.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <system_error>

#include "fixtures.h"
#include "json_values.h"
#include "run_driver.h"

namespace quorvane::cli {
namespace {

using nexolum::Variant;

Json reply(RunDriver& d, const std::string& line) { return d.step(line); }

TEST(JsonValues, EveryTagRoundTrips) {
  // Stands in for the lookup of named objects and knows none, so a value with a reference fails
  // instead of giving an object.
  auto no_refs = [](const std::string& n) -> nexolum::ObjectRef { throw std::invalid_argument("no " + n); };
  const char* values[] = {R"("texto")",          R"(12)",
                          R"({"$double": 2.5})", R"(true)",
                          R"(null)",             R"({"$empty": true})",
                          R"({"$missing": true})", R"({"$int": -7})",
                          R"({"$byte": 200})",   R"({"$date": "2009-03-05 14:07:09"})",
                          R"({"$bytes": "AAEC/w=="})", R"([1, "a", {"$int": 2}])"};
  for (const char* text : values) {
    const Json j = Json::parse(text);
    // Compares parsed JSON, not texts, so spacing is free, but a value that lost its tag on the
    // way would differ.
    EXPECT_EQ(to_json(from_json(j, no_refs)), j) << text;
  }
  // A plain whole number beyond 32 bits becomes a double instead of overflowing.
  EXPECT_EQ(from_json(Json::parse("3000000000"), no_refs), Variant(3000000000.0));
  EXPECT_EQ(from_json(Json::parse("2.0"), no_refs), Variant(2.0));
  // A whole double is written with its tag, because a bare 2 would be read back as an integer.
  EXPECT_EQ(to_json(Variant(2.0)), Json::parse(R"({"$double": 2.0})"));
  EXPECT_EQ(to_json(Variant::nothing()), Json::parse(R"({"$nothing": true})"));
  EXPECT_EQ(base64_decode(base64_encode({1, 2, 3, 4, 5})), (nexolum::Bytes{1, 2, 3, 4, 5}));
  // $int holds 16 bits, so 40000 is past its end at 32767.
  EXPECT_THROW(from_json(Json::parse(R"({"$int": 40000})"), no_refs), std::invalid_argument);
  // Tagged values outside the tag's range are refused, also past the signed 64-bit range (which
  // would otherwise wrap to -1).
  for (const char* tag : {"$int", "$long", "$byte"}) {
    // The largest unsigned 64-bit number, the first one past the signed range, and the lowest
    // signed one. The last fits 64 bits and must be refused by the range of the tag itself.
    for (const char* number : {"18446744073709551615", "9223372036854775808", "-9223372036854775808"}) {
      const std::string text = std::string(R"({")") + tag + R"(": )" + number + "}";
      EXPECT_THROW(from_json(Json::parse(text), no_refs), std::invalid_argument) << text;
    }
  }
  EXPECT_EQ(from_json(Json::parse(R"({"$long": 2147483647})"), no_refs), Variant(int32_t{2147483647}));
  // Only the year-first form used above is a date here; the Brazilian order is refused.
  EXPECT_THROW(from_json(Json::parse(R"({"$date": "05/03/2009"})"), no_refs), std::invalid_argument);
  EXPECT_THROW(from_json(Json::parse(R"({"$ref": "x"})"), no_refs), std::invalid_argument);
  EXPECT_THROW(from_json(Json::parse(R"({"$what": 1})"), no_refs), std::invalid_argument);
}

TEST(RunDriver, StepsThatAreNotUnderstoodGetAClearError) {
  // One driver takes all the bad lines in turn, so each error must leave it able to go on; the
  // valid step at the end confirms it.
  RunDriver d;
  for (const char* line : {"not json", "[1]", R"({"nada": 1})", R"({"get": "x"})", R"({"get": "y.Member"})",
                           R"({"release": "z"})", R"({"request": "later"})"}) {
    const Json r = reply(d, line);
    // ASSERT rather than EXPECT: r is const, and reading an absent key of a const JSON object is
    // not allowed.
    ASSERT_TRUE(r.contains("error")) << line;
    // Number 0 goes with errors of the driver itself; those raised by members carry their own,
    // such as 13 or 91 in the tests below.
    EXPECT_EQ(r["error"]["number"], 0) << line;
    EXPECT_FALSE(r["error"]["description"].get<std::string>().empty()) << line;
  }
  EXPECT_EQ(reply(d, R"({"new": "Nexolum.CMain", "as": "m"})"), Json::parse(R"({"ok": true})"));
}

TEST(RunDriver, PlaysLinesAndSkipsCommentsAndBlanks) {
  RunDriver d;
  // Five lines, of which the comment, the empty one and the one with only blanks give no reply.
  std::istringstream in("# a comment\n\n{\"new\": \"Nexolum.CMain\", \"as\": \"m\"}\n   \n{\"get\": \"m.IsWeb\"}\n");
  std::ostringstream out;
  d.play(in, out);
  // Compared as text, so the compact form, the order of the keys and the one line per reply count
  // too.
  EXPECT_EQ(out.str(), "{\"ok\":true}\n{\"result\":true,\"args\":[],\"output\":\"\"}\n");
}

TEST(RunDriver, ObjectsAndThreads) {
  // Declared before the driver, so it is destroyed after it: the driver's objects and their open
  // connection are gone when the database is removed.
  nexolum::testing::TestDatabase db;
  RunDriver d;
  // The application values come first, because OpenConn below needs the connection string.
  reply(d, R"({"app": {"dataconn_ConnectionString": ")" + db.connection_string() + R"(", "dataconn_Database": 1}})");
  reply(d, R"({"new": "Nexolum.CMain", "as": "m"})");
  // An object can't be written as JSON, so the reply holds its class name, and "as" keeps the
  // object under a name for later steps.
  EXPECT_EQ(reply(d, R"({"get": "m.CConn", "as": "c"})")["result"], Json::parse(R"({"$object": "Conn"})"));
  EXPECT_EQ(reply(d, R"({"call": "c.OpenConn"})")["result"], true);
  // An object passed as an argument, by reference to its name.
  EXPECT_EQ(reply(d, R"({"let": "c.Conex2", "value": {"$ref": "m"}})")["error"]["number"], 13);
  // Later steps run on thread w until another thread step. Names made there, such as m2, live
  // beside those of the main thread.
  reply(d, R"({"thread": "w"})");
  reply(d, R"({"new": "Nexolum.CMain", "as": "m2"})");
  EXPECT_EQ(reply(d, R"({"get": "m2.CConn.ODBC_STR"})")["result"], "");
  reply(d, R"({"thread": "main"})");
  // Back on the main thread, m still has the connection that was opened through c.
  EXPECT_EQ(reply(d, R"({"get": "m.CConn.Conex.State"})")["result"], 1);
  // Each row is an object keyed by column name, with the values tagged as in the JsonValues test:
  // 2.5 as $double, a null as null.
  const Json rows = reply(d, R"({"sql": "select 1 as um, 'dois' as dois, 2.5 as tres, null as quatro"})");
  EXPECT_EQ(rows, Json::parse(R"({"rows": [{"um": 1, "dois": "dois", "tres": {"$double": 2.5}, "quatro": null}]})"));
  EXPECT_EQ(reply(d, R"({"sql": "select nada"})")["error"]["number"], -2147217900);
  EXPECT_EQ(reply(d, R"({"release": "m"})"), Json::parse(R"({"ok": true})"));
  // The name is gone after the release, so using it is an error of the step.
  EXPECT_TRUE(reply(d, R"({"get": "m.IsWeb"})").contains("error"));
}

// JSON nested past the driver's limit is refused with an error reply, and the run goes on; a
// limit that the stack of a sanitizer build also bears.
TEST(RunDriver, RefusesDeeplyNestedValuesAndGoesOn) {
  RunDriver d;
  reply(d, R"({"new": "Nexolum.CMain", "as": "m"})");
  // Puts `depth` arrays inside one another as the only argument; the args array and the step's
  // object add two more levels around them.
  const auto nested = [](int depth) {
    return R"({"call": "m.Data.DataUniversal", "args": [)" + std::string(depth, '[') + std::string(depth, ']') + "]}";
  };
  // One depth that is far too great and one near the limit; the 90 accepted below bounds it from
  // the other side.
  for (int depth : {30000, 101}) {
    const Json r = reply(d, nested(depth));
    ASSERT_TRUE(r.contains("error")) << depth;
    EXPECT_EQ(r["error"]["number"], 0);
    // The word shows that the depth check refused the line, as a plain syntax error would also
    // have number 0.
    EXPECT_NE(r["error"]["description"].get<std::string>().find("nests"), std::string::npos);
  }
  // Brackets inside texts are no nesting.
  const Json text = reply(d, R"({"call": "m.Data.DataUniversal", "args": [")" + std::string(200, '[') + R"("]})");
  // The 200 brackets reach the member as an ordinary text, which it answers with an empty result
  // because it holds no date.
  EXPECT_EQ(text["result"], "");
  EXPECT_EQ(reply(d, nested(90))["error"]["number"], 13);  // read, then refused by the member
  EXPECT_EQ(reply(d, R"({"call": "m.Data.DataUniversal", "args": ["05/03/2009"]})")["result"], "2009-03-05");
}

// A thread that the system refuses fails its step; the following steps run on the thread that
// ran before.
TEST(RunDriver, AThreadThatCannotStartFailsItsStep) {
  // Replaces the way the driver gets its threads with one that fails as the system does when it
  // has no resources left.
  RunDriver d([]() -> std::unique_ptr<WorkerThread> {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  const Json r = reply(d, R"({"thread": "w"})");
  ASSERT_TRUE(r.contains("error"));
  EXPECT_EQ(r["error"]["number"], 0);
  EXPECT_NE(r["error"]["description"].get<std::string>().find("cannot start the thread 'w'"), std::string::npos);
  // The failed step must not leave w as the current thread, or this creation would have nowhere to
  // run.
  EXPECT_EQ(reply(d, R"({"new": "Nexolum.CMain", "as": "m"})"), Json::parse(R"({"ok": true})"));
  EXPECT_EQ(reply(d, R"({"get": "m.IsWeb"})")["result"], true);
  EXPECT_TRUE(reply(d, R"({"thread": "w"})").contains("error"));  // tried again, refused again
  // Going to the main thread asks for no new one, so it works even here.
  EXPECT_EQ(reply(d, R"({"thread": "main"})"), Json::parse(R"({"ok": true})"));
}

// `quorvane run DIR` is refused with a message and a failing exit status.
TEST(RunCommand, RefusesADirectory) {
  nexolum::testing::TempDir dir;
  // The quotes keep a path with blanks in one piece for the shell, and 2>&1 is needed because
  // popen gives only the standard output, while the message may go to the error output.
  const std::string command = std::string("'") + QUORVANE_PROGRAM + "' run '" + dir.path().string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // pclose gives a wait status, not the exit code: WIFEXITED is checked first, so a program ended
  // by a signal fails the test too.
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
  EXPECT_NE(out.find("is a directory"), std::string::npos) << out;
}

TEST(RunDriver, RequestsAndTheQueryString) {
  RunDriver d;
  EXPECT_EQ(reply(d, R"({"query": {"mes": "3", "ano": "2009"}})"), Json::parse(R"({"ok": true})"));
  EXPECT_EQ(reply(d, R"({"request": "none"})"), Json::parse(R"({"ok": true})"));
  reply(d, R"({"new": "Nexolum.CMain", "as": "m"})");
  // Without a request ConfigureConn fails with 91. After "new" below, the same call on the same
  // object gets further and fails with 1001, so the object sees a request that began after it was
  // made.
  EXPECT_EQ(reply(d, R"({"call": "m.CConn.ConfigureConn"})")["error"]["number"], 91);
  EXPECT_EQ(reply(d, R"({"request": "new"})"), Json::parse(R"({"ok": true})"));
  EXPECT_EQ(reply(d, R"({"call": "m.CConn.ConfigureConn"})")["error"]["number"], 1001);
}

}  // namespace
}  // namespace quorvane::cli
