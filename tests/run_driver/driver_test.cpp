// The run driver's steps and values, played directly.
#include <gtest/gtest.h>

#include <sstream>

#include "fixtures.h"
#include "json_values.h"
#include "run_driver.h"

namespace quorvane::cli {
namespace {

using nexolum::Variant;

Json reply(RunDriver& d, const std::string& line) { return d.step(line); }

TEST(JsonValues, EveryTagRoundTrips) {
  auto no_refs = [](const std::string& n) -> nexolum::ObjectRef { throw std::invalid_argument("no " + n); };
  const char* values[] = {R"("texto")",          R"(12)",
                          R"({"$double": 2.5})", R"(true)",
                          R"(null)",             R"({"$empty": true})",
                          R"({"$missing": true})", R"({"$int": -7})",
                          R"({"$byte": 200})",   R"({"$date": "2009-03-05 14:07:09"})",
                          R"({"$bytes": "AAEC/w=="})", R"([1, "a", {"$int": 2}])"};
  for (const char* text : values) {
    const Json j = Json::parse(text);
    EXPECT_EQ(to_json(from_json(j, no_refs)), j) << text;
  }
  EXPECT_EQ(from_json(Json::parse("3000000000"), no_refs), Variant(3000000000.0));
  EXPECT_EQ(from_json(Json::parse("2.0"), no_refs), Variant(2.0));
  EXPECT_EQ(to_json(Variant(2.0)), Json::parse(R"({"$double": 2.0})"));
  EXPECT_EQ(to_json(Variant::nothing()), Json::parse(R"({"$nothing": true})"));
  EXPECT_EQ(base64_decode(base64_encode({1, 2, 3, 4, 5})), (nexolum::Bytes{1, 2, 3, 4, 5}));
  EXPECT_THROW(from_json(Json::parse(R"({"$int": 40000})"), no_refs), std::invalid_argument);
  EXPECT_THROW(from_json(Json::parse(R"({"$date": "05/03/2009"})"), no_refs), std::invalid_argument);
  EXPECT_THROW(from_json(Json::parse(R"({"$ref": "x"})"), no_refs), std::invalid_argument);
  EXPECT_THROW(from_json(Json::parse(R"({"$what": 1})"), no_refs), std::invalid_argument);
}

TEST(RunDriver, StepsThatAreNotUnderstoodGetAClearError) {
  RunDriver d;
  for (const char* line : {"not json", "[1]", R"({"nada": 1})", R"({"get": "x"})", R"({"get": "y.Member"})",
                           R"({"release": "z"})", R"({"request": "later"})"}) {
    const Json r = reply(d, line);
    ASSERT_TRUE(r.contains("error")) << line;
    EXPECT_EQ(r["error"]["number"], 0) << line;
    EXPECT_FALSE(r["error"]["description"].get<std::string>().empty()) << line;
  }
  EXPECT_EQ(reply(d, R"({"new": "Nexolum.CMain", "as": "m"})"), Json::parse(R"({"ok": true})"));
}

TEST(RunDriver, PlaysLinesAndSkipsCommentsAndBlanks) {
  RunDriver d;
  std::istringstream in("# a comment\n\n{\"new\": \"Nexolum.CMain\", \"as\": \"m\"}\n   \n{\"get\": \"m.IsWeb\"}\n");
  std::ostringstream out;
  d.play(in, out);
  EXPECT_EQ(out.str(), "{\"ok\":true}\n{\"result\":true,\"args\":[],\"output\":\"\"}\n");
}

TEST(RunDriver, ObjectsAndThreads) {
  nexolum::testing::TestDatabase db;
  RunDriver d;
  reply(d, R"({"app": {"dataconn_ConnectionString": "Provider=SQLite;Data Source=)" + db.path() + R"(", "dataconn_Database": 1}})");
  reply(d, R"({"new": "Nexolum.CMain", "as": "m"})");
  EXPECT_EQ(reply(d, R"({"get": "m.CConn", "as": "c"})")["result"], Json::parse(R"({"$object": "Conn"})"));
  EXPECT_EQ(reply(d, R"({"call": "c.OpenConn"})")["result"], true);
  // An object passed as an argument, by reference to its name.
  EXPECT_EQ(reply(d, R"({"let": "c.Conex2", "value": {"$ref": "m"}})")["error"]["number"], 13);
  reply(d, R"({"thread": "w"})");
  reply(d, R"({"new": "Nexolum.CMain", "as": "m2"})");
  EXPECT_EQ(reply(d, R"({"get": "m2.CConn.ODBC_STR"})")["result"], "");
  reply(d, R"({"thread": "main"})");
  EXPECT_EQ(reply(d, R"({"get": "m.CConn.Conex.State"})")["result"], 1);
  const Json rows = reply(d, R"({"sql": "select 1 as um, 'dois' as dois, 2.5 as tres, null as quatro"})");
  EXPECT_EQ(rows, Json::parse(R"({"rows": [{"um": 1, "dois": "dois", "tres": {"$double": 2.5}, "quatro": null}]})"));
  EXPECT_EQ(reply(d, R"({"sql": "select nada"})")["error"]["number"], -2147217900);
  EXPECT_EQ(reply(d, R"({"release": "m"})"), Json::parse(R"({"ok": true})"));
  EXPECT_TRUE(reply(d, R"({"get": "m.IsWeb"})").contains("error"));
}

TEST(RunDriver, RequestsAndTheQueryString) {
  RunDriver d;
  EXPECT_EQ(reply(d, R"({"query": {"mes": "3", "ano": "2009"}})"), Json::parse(R"({"ok": true})"));
  EXPECT_EQ(reply(d, R"({"request": "none"})"), Json::parse(R"({"ok": true})"));
  reply(d, R"({"new": "Nexolum.CMain", "as": "m"})");
  EXPECT_EQ(reply(d, R"({"call": "m.CConn.ConfigureConn"})")["error"]["number"], 91);
  EXPECT_EQ(reply(d, R"({"request": "new"})"), Json::parse(R"({"ok": true})"));
  EXPECT_EQ(reply(d, R"({"call": "m.CConn.ConfigureConn"})")["error"]["number"], 1001);
}

}  // namespace
}  // namespace quorvane::cli
