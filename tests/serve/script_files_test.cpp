#include "script_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "fixtures.h"

namespace quorvane::serve {
namespace {

void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Two writes within one tick of the file system's clock leave the same modification time (and,
// here, the same size): the second text is still the one read.
TEST(ScriptFiles, AWriteThatKeepsTheModificationTimeIsStillRead) {
  nexolum::testing::TempDir dir;
  const auto file = dir.path() / "page.js";
  ScriptFiles files;
  write(file, "var a = 1;");
  const auto stamp = std::filesystem::last_write_time(file);
  const ScriptFile first = files.read(file, "pages/page.js");
  EXPECT_EQ(*first.code, "var a = 1;");
  write(file, "var a = 2;");
  std::filesystem::last_write_time(file, stamp);
  const ScriptFile second = files.read(file, "pages/page.js");
  EXPECT_EQ(*second.code, "var a = 2;");
  EXPECT_NE(second.compiled, first.compiled);
  // The same text read again keeps its compiled form.
  EXPECT_EQ(files.read(file, "pages/page.js").compiled, second.compiled);
}

// A file written long before it is read is known unchanged by its time and size, and a change of
// either is read.
TEST(ScriptFiles, AnOlderFileIsReadAgainWhenItsTimeOrSizeChanges) {
  nexolum::testing::TempDir dir;
  const auto file = dir.path() / "lib.js";
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  write(file, "var b = 1;");
  std::filesystem::last_write_time(file, old);
  ScriptFiles files;
  const ScriptFile first = files.read(file, "lib/lib.js");
  EXPECT_EQ(files.read(file, "lib/lib.js").compiled, first.compiled);
  write(file, "var b = 22;");
  std::filesystem::last_write_time(file, old);
  EXPECT_EQ(*files.read(file, "lib/lib.js").code, "var b = 22;");
  write(file, "var b = 33;");
  std::filesystem::last_write_time(file, old + std::chrono::seconds(1));
  EXPECT_EQ(*files.read(file, "lib/lib.js").code, "var b = 33;");
  std::filesystem::remove(file);
  EXPECT_THROW(files.read(file, "lib/lib.js"), std::runtime_error);
}

}  // namespace
}  // namespace quorvane::serve
