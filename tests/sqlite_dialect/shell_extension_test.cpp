// The engine's own shell, a program without the libraries: it cannot write the items of a
// database, whose name index needs nexolum_upper, until it loads the libraries' extension.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/support/fixtures.h"

namespace nexolum::sqlite {
namespace {

// What the shell prints (standard output and error) for `sql`, after `.load` of the extension
// when `load` is set.
std::string shell(const std::string& path, const std::string& sql, bool load) {
  std::string command = "sqlite3 '" + path + "'";
  if (load) command += " '.load " + std::string(NEXOLUM_SQLITE_EXTENSION) + "'";
  command += " \"" + sql + "\" 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot run the shell";
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  pclose(pipe);
  return out;
}

TEST(ShellExtension, LetsTheShellWriteItemsAndKeepsTheNameIndexRight) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an instrumented extension cannot load into the uninstrumented shell";
#endif
  testing::EmbeddedDatabase db;
  const std::string insert =
      "INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOPOR, EXCLUIDO) VALUES (990001, 46, 7, 'Loja Á', 1, 0);";
  EXPECT_NE(shell(db.path(), insert, false).find("nexolum_upper"), std::string::npos);
  EXPECT_EQ(shell(db.path(), insert, true), "");
  EXPECT_EQ(shell(db.path(), "SELECT oid FROM item WHERE nexolum_upper(NOME) = nexolum_upper('loja á');", true),
            "990001\n");
  EXPECT_EQ(shell(db.path(), "PRAGMA integrity_check;", true), "ok\n");
}

}  // namespace
}  // namespace nexolum::sqlite
