// Plays every script under tests/scripts/ through the `quorvane run` program on a fresh
// database and compares the replies with the expectations written in the script.
//
// Script format: one step per line, as `quorvane run` reads it. A line "#=> REPLY" after a step
// holds the reply expected for that step (JSON); {"$any": true} inside it matches any value,
// and an object in the expectation matches a reply object that has at least its keys. Steps
// without such a line are played but not checked. "@DB@" stands for the database file's path.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fixtures.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

struct Step {
  int line = 0;
  std::string text;
  bool checked = false;
  Json expected;
};

std::vector<Step> read_script(const fs::path& file, const std::string& db) {
  std::ifstream in(file);
  std::vector<Step> steps;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("#=>", 0) == 0) {
      if (steps.empty()) throw std::runtime_error("expectation before any step at line " + std::to_string(number));
      for (size_t at; (at = line.find("@DB@")) != std::string::npos;) line.replace(at, 4, db);
      steps.back().checked = true;
      steps.back().expected = Json::parse(line.substr(3));
      continue;
    }
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    for (size_t at; (at = line.find("@DB@")) != std::string::npos;) line.replace(at, 4, db);
    steps.push_back({number, line, false, nullptr});
  }
  return steps;
}

bool matches(const Json& expected, const Json& actual, std::string& why, const std::string& path = "") {
  if (expected.is_object() && expected.size() == 1 && expected.contains("$any")) return true;
  if (expected.is_object() && actual.is_object()) {
    for (const auto& [key, value] : expected.items()) {
      if (!actual.contains(key)) {
        why = path + "/" + key + " is missing";
        return false;
      }
      if (!matches(value, actual[key], why, path + "/" + key)) return false;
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
  nexolum::testing::TestDatabase db;
  const auto steps = read_script(GetParam(), db.path());
  const auto replies = play(steps, fs::path(db.path()).parent_path());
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
