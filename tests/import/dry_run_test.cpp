// A dry run checks every row as the import would, reports the same refusals, and writes nothing
// to the database; and the batches of a real run meet the ends of OID ranges without a row
// going half-written or an OID handed out twice.
#include <gtest/gtest.h>

#include "shop_fixture.h"

namespace quorvane::testing {
namespace {

using nexolum::testing::exec_sql;
using nexolum::testing::query_text;
using nexolum::testing::TempDir;

// Every table that an import or its log-in writes, with its row count.
std::string table_counts(const TestDatabase& db) {
  std::string counts;
  for (const char* table : {"item", "pessoa", "pessoajuridica", "pessoafisica", "endereco", "classificacao",
                            "agrupamento", "crm_pos_negocio", "CRM_CLASSEPRODUTOS_NEGOCIO", "sessaodeuso",
                            "sessaoaplicativo"}) {
    counts += std::string(table) + "=" + std::to_string(count_rows(db, table)) + " ";
  }
  return counts;
}

// `n` companies, with the name of the first again at the end, past the first batches.
std::string companies_file(int n) {
  std::string text = "nome;categoria;cidade\n";
  for (int i = 0; i < n; ++i) text += "Loja " + std::to_string(i) + ";Prospect;Porto Alegre\n";
  text += "LOJA 0;Prospect;Porto Alegre\nLoja x;Prospect;Cuiabá\n";
  return text;
}

TEST(DryRun, ChecksEveryRowAsTheImportDoesAndWritesNothing) {
  TempDir dir;
  Shop shop;
  const auto file = dir.path() / "empresas.csv";
  write_file(file, companies_file(300));
  const std::string before = table_counts(shop.db);
  const CommandRun dry = run_import("companies", file, shop.connection(), "ana", {"--dry-run"});
  EXPECT_EQ(dry.status, 1);
  EXPECT_NE(dry.out.find("companies (dry run, nothing written): 300 of 302 rows would be imported, 2 refused"),
            std::string::npos)
      << dry.out;
  EXPECT_EQ(table_counts(shop.db), before);
  const std::string dry_rejects = read_file(dir.path() / "empresas.rejects.csv");
  EXPECT_NE(dry_rejects.find("\r\n302;line 2 of this file registers a company of that name;LOJA 0;"), std::string::npos)
      << dry_rejects;

  const CommandRun real = run_import("companies", file, shop.connection());
  EXPECT_EQ(real.status, 1);
  EXPECT_NE(real.out.find("companies: 300 of 302 rows imported, 2 refused"), std::string::npos) << real.out;
  EXPECT_EQ(read_file(dir.path() / "empresas.rejects.csv"), dry_rejects);
  EXPECT_EQ(count_rows(shop.db, "item WHERE CID = 46"), 300);
}

TEST(Batches, MeetTheEndsOfSmallRangesWithEveryRowWholeAndNoOidTwice) {
  TempDir dir;
  Shop shop;
  exec_sql(shop.db, "UPDATE controlaoid SET Delta = 20");
  const auto file = dir.path() / "empresas.csv";
  write_file(file, companies_file(150));
  const CommandRun run = run_import("companies", file, shop.connection());
  EXPECT_NE(run.out.find("companies: 150 of 152 rows imported, 2 refused"), std::string::npos) << run.out << run.err;
  EXPECT_EQ(count_rows(shop.db, "item WHERE CID = 46"), 150);
  EXPECT_EQ(count_rows(shop.db, "endereco"), 150 + 3);  // and the sellers' addresses
  EXPECT_EQ(count_rows(shop.db, "pessoajuridica"), 150);
  EXPECT_EQ(query_text(shop.db, "SELECT COUNT(*) FROM (SELECT OID FROM classificacao UNION ALL SELECT OID FROM item"
                                " UNION ALL SELECT OID FROM agrupamento) AS oids GROUP BY OID HAVING COUNT(*) > 1"),
            "");
}

TEST(Batches, RefuseRangesTooSmallForOneRowBeforeWritingAnything) {
  TempDir dir;
  Shop shop;
  exec_sql(shop.db, "UPDATE controlaoid SET Delta = 10");
  const auto file = dir.path() / "empresas.csv";
  write_file(file, companies_file(3));
  const std::string before = table_counts(shop.db);
  const CommandRun run = run_import("companies", file, shop.connection());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("the OID ranges hold 10 OIDs (controlaoid.Delta), too few"), std::string::npos) << run.err;
  EXPECT_EQ(table_counts(shop.db), before);
}

}  // namespace
}  // namespace quorvane::testing
