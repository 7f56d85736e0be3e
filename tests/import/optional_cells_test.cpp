// Optional cells that a spreadsheet leaves holding blanks only are empty cells: the owner and
// the seller are then the run's own, as for a cell with nothing in it.
#include <gtest/gtest.h>

#include "shop_fixture.h"

namespace quorvane::testing {
namespace {

using nexolum::testing::TempDir;

TEST(OptionalCells, AnOwnerOfBlanksIsTheRunsSeller) {
  TempDir dir;
  Shop shop;
  const auto companies = dir.path() / "empresas.csv";
  write_file(companies, "nome;categoria;cidade;vendedor\nLoja A;Prospect;Porto Alegre;   \nLoja B;Prospect;Porto Alegre;\n");
  const CommandRun run = run_import("companies", companies, shop.connection());
  EXPECT_EQ(run.status, 0) << run.out << run.err << read_file(dir.path() / "empresas.rejects.csv");
  EXPECT_EQ(count_rows(shop.db, "item WHERE CID = 46 AND CRIADOPOR = " + std::to_string(shop.ana)), 2);

  const auto deals = dir.path() / "negocios.csv";
  write_file(deals, "empresa;nome;vendedor\nLoja A;Venda;  \n");
  const CommandRun deal_run = run_import("deals", deals, shop.connection());
  EXPECT_EQ(deal_run.status, 0) << deal_run.out << read_file(dir.path() / "negocios.rejects.csv");
  EXPECT_EQ(count_rows(shop.db, "crm_pos_negocio WHERE rVendedor = " + std::to_string(shop.ana)), 1);
}

}  // namespace
}  // namespace quorvane::testing
