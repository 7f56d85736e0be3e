// Plays every script under tests/scripts/ through the `quorvane run` program on a fresh
// database and compares the replies with the expectations written in the script.
//
// Script format: one step per line, as `quorvane run` reads it. A line "#=> REPLY" after a step
// holds the reply expected for that step (JSON); {"$any": true} inside it matches any value,
// {"$contains": "text"} a text that holds "text" (letter case aside: an engine's message names
// the table as the engine spells it), and an object in the expectation matches a
// reply object that has at least its keys. Keys are found without regard to letter case, as
// fields are: a server names the columns of "SELECT NOME" in lower case. A script that relies on
// what only the embedded engine does (its triggers, its procedure table) says so in a line
// "#! embedded engine only: REASON", and is skipped on a server. Steps
// without such a line are played but not checked. "@CONN@" stands for the connection string of the
// test's database, on the engine the suite runs on. Moments relative to the time the script is
// played, in the local time to the second as the CRM reads it, are written the same on every
// engine: "@NOW@", "@NOW-3D@" (three days earlier), "@NOW+1D@", each 'yyyy-mm-dd HH:MM:SS'
// without the quotes, and "@TODAY@", the date alone ('yyyy-mm-dd').
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fixtures.h"
#include "nexolum/frame/date.h"
#include "nexolum/frame/text.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr std::string_view kEmbeddedOnly = "#! embedded engine only:";

struct Step {
  int line = 0;
  std::string text;
  bool checked = false;
  Json expected;
};

// What a script's placeholders stand for in one run.
struct Placeholders {
  std::string connection;
  nexolum::Date now;
};

void replace_placeholders(std::string& line, const Placeholders& p) {
  for (size_t at; (at = line.find("@CONN@")) != std::string::npos;) line.replace(at, 6, p.connection);
  const std::string today = nexolum::date::to_iso(p.now).substr(0, 10);
  for (size_t at; (at = line.find("@TODAY@")) != std::string::npos;) line.replace(at, 7, today);
  // "@NOW", then "+N" or "-N" and "D" for a number of days, then "@".
  for (size_t at = line.find("@NOW"); at != std::string::npos; at = line.find("@NOW", at + 1)) {
    size_t end = at + 4;
    int days = 0;
    if (end < line.size() && (line[end] == '+' || line[end] == '-')) {
      const size_t digits = line.find_first_not_of("0123456789", end + 1);
      if (digits == end + 1 || digits == std::string::npos || line[digits] != 'D') continue;
      days = std::stoi(line.substr(end, digits - end));
      end = digits + 1;
    }
    if (end >= line.size() || line[end] != '@') continue;
    line.replace(at, end + 1 - at, nexolum::date::to_iso(nexolum::Date{p.now.serial + days}));
  }
}

// The reason a script gives for running on the embedded engine only; empty when it gives none.
std::string embedded_only(const fs::path& file) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(kEmbeddedOnly, 0) == 0) return nexolum::text::trim(line.substr(kEmbeddedOnly.size()));
  }
  return {};
}

std::vector<Step> read_script(const fs::path& file, const Placeholders& placeholders) {
  std::ifstream in(file);
  std::vector<Step> steps;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("#=>", 0) == 0) {
      if (steps.empty()) throw std::runtime_error("expectation before any step at line " + std::to_string(number));
      replace_placeholders(line, placeholders);
      steps.back().checked = true;
      steps.back().expected = Json::parse(line.substr(3));
      continue;
    }
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    replace_placeholders(line, placeholders);
    steps.push_back({number, line, false, nullptr});
  }
  return steps;
}

// The member of `object` named `key`, or else one whose name differs from it only in letter case.
const Json* member(const Json& object, const std::string& key) {
  if (auto it = object.find(key); it != object.end()) return &*it;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (nexolum::text::iequals(it.key(), key)) return &*it;
  }
  return nullptr;
}

bool matches(const Json& expected, const Json& actual, std::string& why, const std::string& path = "") {
  if (expected.is_object() && expected.size() == 1 && expected.contains("$any")) return true;
  if (expected.is_object() && expected.size() == 1 && expected.contains("$contains")) {
    const std::string part = nexolum::text::ascii_lower(expected["$contains"].get<std::string>());
    if (actual.is_string() && nexolum::text::ascii_lower(actual.get<std::string>()).find(part) != std::string::npos) {
      return true;
    }
    why = path + " is " + actual.dump() + ", expected a text holding " + expected["$contains"].dump();
    return false;
  }
  if (expected.is_object() && actual.is_object()) {
    for (const auto& [key, value] : expected.items()) {
      const Json* found = member(actual, key);
      if (!found) {
        why = path + "/" + key + " is missing";
        return false;
      }
      if (!matches(value, *found, why, path + "/" + key)) return false;
    }
    return true;
  }
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) {
      why = path + " has " + std::to_string(actual.size()) + " elements, expected " + std::to_string(expected.size());
      return false;
    }
    for (size_t i = 0; i < expected.size(); ++i) {
      if (!matches(expected[i], actual[i], why, path + "/" + std::to_string(i))) return false;
    }
    return true;
  }
  if (expected != actual) {
    why = path + " is " + actual.dump() + ", expected " + expected.dump();
    return false;
  }
  return true;
}

std::vector<std::string> play(const std::vector<Step>& steps, const fs::path& dir) {
  const fs::path script = dir / "script.jsonl";
  {
    std::ofstream out(script);
    for (const auto& s : steps) out << s.text << "\n";
  }
  const std::string command = std::string(QUORVANE_PROGRAM) + " run '" + script.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot start " + command);
  std::vector<std::string> replies;
  std::string current;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) {
    current += buffer;
    if (!current.empty() && current.back() == '\n') {
      current.pop_back();
      replies.push_back(current);
      current.clear();
    }
  }
  pclose(pipe);
  return replies;
}

class ScriptTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(ScriptTest, RepliesMatch) {
  if (const std::string reason = embedded_only(GetParam());
      !reason.empty() && nexolum::testing::suite_engine() != nexolum::testing::Engine::Embedded) {
    GTEST_SKIP() << "Embedded engine only: " << reason;
  }
  nexolum::testing::TestDatabase db;
  const auto steps = read_script(GetParam(), {db.connection_string(), nexolum::date::now()});
  const auto replies = play(steps, db.dir());
  ASSERT_EQ(replies.size(), steps.size()) << "one reply per step";
  for (size_t i = 0; i < steps.size(); ++i) {
    if (!steps[i].checked) continue;
    Json actual = Json::parse(replies[i]);
    std::string why;
    EXPECT_TRUE(matches(steps[i].expected, actual, why))
        << GetParam().filename().string() << ":" << steps[i].line << ": " << steps[i].text << "\n  reply: " << replies[i]
        << "\n  " << why;
  }
}

std::vector<fs::path> scripts() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(NEXOLUM_SOURCE_DIR) / "tests" / "scripts")) {
    if (e.path().extension() == ".jsonl") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string script_name(const ::testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.stem().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, ::testing::ValuesIn(scripts()), script_name);

}  // namespace
