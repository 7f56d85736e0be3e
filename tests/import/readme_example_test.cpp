// The companies file that the README shows imports as it is.
#include <gtest/gtest.h>

#include "shop_fixture.h"

namespace quorvane::testing {
namespace {

// The test takes the first csv block of the README, so another one placed above it would be tested
// instead.
TEST(ReadmeExample, ImportsEveryRow) {
  const std::string readme = read_file(std::filesystem::path(NEXOLUM_SOURCE_DIR) / "README.md");
  const size_t start = readme.find("```csv\n");
  ASSERT_NE(start, std::string::npos);
  // The 7 is the length of the opening fence with its line end.
  const size_t end = readme.find("```\n", start + 7);
  const std::string example = readme.substr(start + 7, end - start - 7);
  EXPECT_EQ(std::count(example.begin(), example.end(), '\n'), 10);

  nexolum::testing::TempDir dir;
  Shop shop;
  // A row with an unknown category is refused, so "Óticas" is added first: an item with the name
  // and a category row with the same OID.
  nexolum::testing::exec_sql(shop.db,
                             "INSERT INTO item (OID, CID, RESCOPO, NOME) VALUES (1900000005, 2, 46, 'Óticas');"
                             "INSERT INTO categoria (OID, RSUPER, NOMEINTERNO) VALUES (1900000005, 46, 'OTICAS');");
  const auto file = dir.path() / "empresas.csv";
  write_file(file, example);
  const CommandRun run = run_import("companies", file, shop.connection());
  EXPECT_EQ(run.status, 0) << run.out << read_file(dir.path() / "empresas.rejects.csv");
  EXPECT_EQ(count_rows(shop.db, "item WHERE CID = 46"), 8);
  // The text is stored with its "=" first, without any guarding apostrophe.
  EXPECT_EQ(nexolum::testing::query_text(shop.db, "SELECT OBSERVACAO FROM item WHERE NOME = 'Ferragem Forte'"),
            "=não é fórmula");
}

}  // namespace
}  // namespace quorvane::testing
