// `quorvane init-db PATH`: creates a working database on a new path, refuses an existing file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/schema/schema_support.h"

namespace nexolum::testing::schema_tests {
namespace {

struct Outcome {
  int status;
  std::string output;  // standard output and error together
};

Outcome run_init_db(const std::string& path) {
  const std::string command = std::string("'") + QUORVANE_PROGRAM + "' init-db '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  Outcome out{0, ""};
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.output.append(buffer, n);
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(InitDb, CreatesAWorkingDatabase) {
  TempDir dir;
  const std::string path = (dir.path() / "novo.db").string();
  const Outcome out = run_init_db(path);
  ASSERT_EQ(out.status, 0) << out.output;
  ASSERT_TRUE(std::filesystem::exists(path));

  auto connection = open_connection("Provider=SQLite;Data Source=" + path);
  connection->BeginTrans();
  EXPECT_EQ(call_atualoid(connection), kCounterStart + kDelta);
  connection->CommitTrans();
  auto rs = connection->Execute("SELECT nome FROM item_r WHERE oid = 26736");
  ASSERT_TRUE(rs && !rs->IsEOF());
  EXPECT_EQ(rs->Field("nome").as_string(), "Usuários do CRM");
  rs->Close();
  rs = connection->Execute("PRAGMA journal_mode");
  EXPECT_EQ(rs->Field("journal_mode").as_string(), "wal");
  rs->Close();
  connection->Close();
}

TEST(InitDb, RefusesAnExistingFileAndLeavesItAsItWas) {
  TempDir dir;
  const std::string path = (dir.path() / "existente.db").string();
  ASSERT_EQ(run_init_db(path).status, 0);
  {
    auto connection = open_connection("Provider=SQLite;Data Source=" + path);
    connection->Execute("INSERT INTO item (OID, CID, NOME) VALUES (200001, 46, 'ACME')");
    connection->Close();
  }
  const Outcome again = run_init_db(path);
  EXPECT_NE(again.status, 0);
  EXPECT_NE(again.output.find("already exists"), std::string::npos) << again.output;
  auto connection = open_connection("Provider=SQLite;Data Source=" + path);
  auto rs = connection->Execute("SELECT count(*) AS n FROM item WHERE OID = 200001");
  EXPECT_EQ(rs->Field("n").as_long(), 1);
  rs->Close();
  connection->Close();

  // Any file counts, not only a database.
  const std::string text_file = (dir.path() / "notas.txt").string();
  std::ofstream(text_file) << "notas";
  const Outcome on_text = run_init_db(text_file);
  EXPECT_NE(on_text.status, 0);
  EXPECT_NE(on_text.output.find("already exists"), std::string::npos) << on_text.output;
  std::ifstream in(text_file);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "notas");
}

}  // namespace
}  // namespace nexolum::testing::schema_tests
