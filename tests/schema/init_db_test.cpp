// `quorvane init-db PATH`: creates a working database on a new path, refuses an existing file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/schema/schema_support.h"

namespace nexolum::testing::schema_tests {
namespace {

using Outcome = CommandOutcome;

// Standard output and error together.
Outcome run_init_db(const std::string& path) {
  return run_shell(std::string("'") + QUORVANE_PROGRAM + "' init-db '" + path + "' 2>&1");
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

// A link of that name, also one to a missing target, is something there: refused and kept.
TEST(InitDb, RefusesALinkToAMissingTargetAndKeepsIt) {
  TempDir dir;
  const std::filesystem::path link = dir.path() / "link.db";
  std::filesystem::create_symlink(dir.path() / "missing" / "target.db", link);
  const Outcome out = run_init_db(link.string());
  EXPECT_NE(out.status, 0);
  EXPECT_NE(out.output.find("already exists"), std::string::npos) << out.output;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// Of several runs at once on one path exactly one creates the database; the others refuse it
// and leave it whole.
TEST(InitDb, RunsAtOnceOnOnePathLeaveOneDatabase) {
  for (int round = 0; round < 5; ++round) {
    TempDir dir;
    const std::string path = (dir.path() / "concorrente.db").string();
    const std::string command = std::string("'") + QUORVANE_PROGRAM + "' init-db '" + path + "' >/dev/null 2>&1";
    std::vector<FILE*> runs;
    for (int i = 0; i < 4; ++i) runs.push_back(popen(command.c_str(), "r"));
    int created = 0;
    for (FILE* run : runs) {
      const int status = pclose(run);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++created;
    }
    EXPECT_EQ(created, 1) << "round " << round;
    auto connection = open_connection("Provider=SQLite;Data Source=" + path);
    auto rs = connection->Execute("SELECT count(*) AS n FROM item WHERE OID = 26736");
    EXPECT_EQ(rs->Field("n").as_long(), 1);
    rs->Close();
    connection->Close();
  }
}

// Names that store no file are refused, and nothing is created or printed as created.
TEST(InitDb, RefusesNamesThatAreNoPlainFilePath) {
  TempDir dir;
  for (const std::string& name : {std::string(""), std::string(":memory:"), std::string("file:uri.db"),
                                 "file:" + (dir.path() / "uri.db").string()}) {
    const Outcome out = run_init_db(name);
    EXPECT_NE(out.status, 0) << name;
    EXPECT_EQ(out.output.find("created"), std::string::npos) << out.output;
    EXPECT_NE(out.output.find("not a plain file path"), std::string::npos) << out.output;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_FALSE(std::filesystem::exists("uri.db"));
}

// The journal mode is the database's, set once at creation: a file that allows only reading
// opens for reading (an open does not try to switch the journal mode).
TEST(InitDb, AReadOnlyDatabaseOpensForReading) {
  TempDir dir;
  const std::string path = (dir.path() / "leitura.db").string();
  ASSERT_EQ(run_init_db(path).status, 0);
  {
    // A database whose journal is not WAL (made elsewhere): an open must leave it so.
    auto connection = open_connection("Provider=SQLite;Data Source=" + path + ";Pooling=false");
    connection->Execute("PRAGMA journal_mode=DELETE");
    connection->Close();
  }
  // Opened read-only by the engine, as it opens a file without write permission.
  auto reader = open_connection("Provider=SQLite;Data Source=file:" + path + "?mode=ro");
  auto rs = reader->Execute("SELECT nome FROM item_r WHERE oid = 26736");
  ASSERT_TRUE(rs && !rs->IsEOF());
  EXPECT_EQ(rs->Field("nome").as_string(), "Usuários do CRM");
  rs->Close();
  EXPECT_EQ(testing::error_number([&] { reader->Execute("DELETE FROM item"); }), err::kStatementRefused);
  reader->Close();
}

}  // namespace
}  // namespace nexolum::testing::schema_tests
