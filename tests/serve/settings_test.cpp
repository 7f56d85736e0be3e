/*
 * Checks how settings come together from a JSON file, command-line options and defaults.
 * load_settings reads a file, settings_from_command_line puts the options over the file they name,
 * and complete_settings then fills in application variables that are still lacking. Each test
 * writes its files into a temporary folder of its own and compares the resulting values or the
 * text of the exception.
 */
#include "settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "fixtures.h"

namespace quorvane::serve {
namespace {

using nexolum::Variant;

// Replaces a file that is already there, so one test can use the same name for several texts.
std::filesystem::path write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  return path;
}

// Gives "" when nothing is thrown, so the search for an expected text then fails and the test with
// it.
std::string message_of(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(Settings, ReadsTheServerAndTheApplicationVariables) {
  nexolum::testing::TempDir dir;
  const auto file = write_file(dir.path() / "serve.json", R"({
    "server": {"address": "127.0.0.2", "port": 9090, "threads": 3, "session_idle_minutes": 5,
               "script_time_limit_ms": 2500, "script_memory_mb": 16, "web": "site", "db": "data/store.db",
               "show_errors": true},
    "application": {"dataconn_CommandTimeout": {"$int": 45}, "Link_local": "/img/", "dataconn_Database": 2}
  })");
  const ServeSettings s = load_settings(file);
  EXPECT_EQ(s.address, "127.0.0.2");
  EXPECT_EQ(s.port, 9090);
  EXPECT_EQ(s.threads, 3u);
  EXPECT_EQ(s.session_idle, std::chrono::minutes(5));
  EXPECT_EQ(s.script_time_limit, std::chrono::milliseconds(2500));
  // The 16 megabytes of the file become 16 * 1048576 = 16777216 bytes.
  EXPECT_EQ(s.script_memory, 16u << 20);
  EXPECT_EQ(s.web_dir, dir.path() / "site");  // relative to the settings file
  EXPECT_EQ(s.pages(), dir.path() / "site" / "pages");
  EXPECT_EQ(s.db_path, dir.path() / "data/store.db");
  EXPECT_TRUE(s.show_errors);
  // Names are found whatever their letter case. The form {"$int": 45} gives a 16-bit value, while
  // the plain 2 of dataconn_Database gives an ordinary int.
  EXPECT_EQ(s.application_value("DATACONN_COMMANDTIMEOUT"), Variant(int16_t{45}));
  EXPECT_EQ(s.application_value("Link_local"), Variant("/img/"));
  EXPECT_EQ(s.application_value("dataconn_Database"), Variant(2));
}

TEST(Settings, NamesTheEntryThatIsWrong) {
  nexolum::testing::TempDir dir;
  struct Case {
    const char* json;
    const char* said;
  };
  // The message must name the faulty entry: a port above 65535, a text where a number belongs, an
  // object with an unknown marker. The last case is JSON cut off in the middle, which has no entry
  // to name.
  for (const Case& c : {Case{R"({"server": {"port": 70000}})", "\"port\""},
                        Case{R"({"server": {"threads": "four"}})", "\"threads\""},
                        Case{R"({"application": {"x": {"$ref": "y"}}})", "\"x\""},
                        Case{R"({"server": )", "not valid JSON"}}) {
    const auto file = write_file(dir.path() / "bad.json", c.json);
    EXPECT_NE(message_of([&] { load_settings(file); }).find(c.said), std::string::npos) << c.json;
  }
  EXPECT_NE(message_of([&] { load_settings(dir.path() / "none.json"); }).find("cannot read"), std::string::npos);
}

TEST(Settings, TheCommandLineGoesOverTheFileAndTheEmbeddedDatabaseIsTheDefault) {
  nexolum::testing::TempDir dir;
  const auto file = write_file(dir.path() / "serve.json",
                               R"({"server": {"port": 9090}, "application": {"dataconn_ConnectionString": "DSN=crm"}})");
  // argv points into this string and the next, so both must outlive the blocks below.
  const std::string settings = file.string();
  const std::string db = (dir.path() / "x.db").string();
  {
    // There is no program name: options start at index 0. --port stands before --settings and
    // still wins, 0 over 9090.
    char* argv[] = {const_cast<char*>("--port"), const_cast<char*>("0"), const_cast<char*>("--settings"),
                    const_cast<char*>(settings.c_str())};
    ServeSettings s = settings_from_command_line(4, argv);
    complete_settings(s);
    EXPECT_EQ(s.port, 0);
    EXPECT_EQ(s.application_value("dataconn_ConnectionString"), Variant("DSN=crm"));
    EXPECT_FALSE(uses_embedded_file(s));
    EXPECT_EQ(s.application_value("dataconn_Database"), Variant(1));
    EXPECT_EQ(s.application_value("dataconn_ConnectionTimeout"), Variant(30));
  }
  {
    // --db replaces the file's DSN with a connection string built from the path, so the embedded
    // file is used.
    char* argv[] = {const_cast<char*>("--settings"), const_cast<char*>(settings.c_str()), const_cast<char*>("--db"),
                    const_cast<char*>(db.c_str())};
    ServeSettings s = settings_from_command_line(4, argv);
    complete_settings(s);
    EXPECT_EQ(s.application_value("dataconn_ConnectionString"), Variant("Provider=SQLite;Data Source=" + db));
    EXPECT_TRUE(uses_embedded_file(s));
  }
  char* unknown[] = {const_cast<char*>("--frobnicate")};
  EXPECT_THROW(settings_from_command_line(1, unknown), std::invalid_argument);
  char* incomplete[] = {const_cast<char*>("--port")};
  EXPECT_THROW(settings_from_command_line(1, incomplete), std::invalid_argument);
}

}  // namespace
}  // namespace quorvane::serve
