// Rows that a check or an operation refuses go to the reject file with their line and the
// reason; the import goes on, and a refused row leaves nothing behind, also when an operation
// fails after others of the same row were done.
#include <gtest/gtest.h>

#include "shop_fixture.h"

namespace quorvane::testing {
namespace {

using nexolum::testing::exec_sql;
using nexolum::testing::TempDir;

constexpr std::string_view kHeader = "nome;categoria;cidade;vendedor;outras_categorias\n";

// The record of input line `line` in a reject file, from its line number to its end ("" when
// there is none).
std::string rejected_line(const std::string& rejects, int line) {
  const std::string start = "\r\n" + std::to_string(line) + ";";
  const size_t at = rejects.find(start);
  if (at == std::string::npos) return "";
  return rejects.substr(at + 2, rejects.find("\r\n", at + 2) - (at + 2));
}

TEST(Rejects, CarryTheLineAndTheReasonAndTheRestIsImported) {
  TempDir dir;
  Shop shop;
  const auto file = dir.path() / "empresas.csv";
  ASSERT_EQ(run_import("companies", [&] {
              write_file(dir.path() / "antes.csv", std::string(kHeader) + "Já Existe;Prospect;Porto Alegre;;\n");
              return dir.path() / "antes.csv";
            }(), shop.connection()).status, 0);
  write_file(file, std::string(kHeader) +
                       "Loja 1;Prospect;Porto Alegre;;\n"              // 2
                       "JÁ EXISTE;Prospect;Porto Alegre;;\n"           // 3: in the database already
                       "Loja 2;Prospect;Cuiabá;;\n"                    // 4
                       ";Prospect;Porto Alegre;;\n"                    // 5
                       "Loja 3;Atacado;Porto Alegre;;\n"               // 6
                       "Loja \xE9;Prospect;Porto Alegre;;\n"           // 7
                       "\"Loja\" 4;Prospect;Porto Alegre;;\n"          // 8
                       "\"Loja\n5\";Prospect;Porto Alegre;;\n"         // 9-10: imported
                       "Loja 6;Prospect;Porto Alegre;caio;\n"          // 11: caio is not below ana
                       "loja 1;Prospect;Porto Alegre;;\n"              // 12: line 2 again
                       "Loja 7;Cliente;Porto Alegre;caio;\n"           // 13: a customer may be caio's
                       "Loja 8;Prospect;Porto Alegre;bia;Nenhuma\n"    // 14
                       "Loja 9;Prospect;São Paulo;bia;Varejo\n");      // 15
  const CommandRun run = run_import("companies", file, shop.connection());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("companies: 4 of 13 rows imported, 9 refused (listed in " +
                         (dir.path() / "empresas.rejects.csv").string() + ")"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(read_file(dir.path() / "empresas.rejects.csv"),
            "\xEF\xBB\xBF"
            "linha;erro;nome;categoria;cidade;vendedor;outras_categorias\r\n"
            "3;Já Existe uma pessoa Jurídica Cadastrada com esse nome.;JÁ EXISTE;Prospect;Porto Alegre;;\r\n"
            "4;\"no city is called \"\"Cuiabá\"\"\";Loja 2;Prospect;Cuiabá;;\r\n"
            "5;\"the column \"\"nome\"\" is empty\";;Prospect;Porto Alegre;;\r\n"
            "6;\"no company category is called \"\"Atacado\"\"\";Loja 3;Atacado;Porto Alegre;;\r\n"
            "7;\"cell 1 is not UTF-8 text (byte 0xE9 at byte 6 of the cell); if the file is in cp1252, import it with "
            "--encoding cp1252\";Loja \xEF\xBF\xBD;Prospect;Porto Alegre;;\r\n"
            "8;cell 1 has text after its closing quote;Loja 4;Prospect;Porto Alegre;;\r\n"
            "11;\"the seller \"\"caio\"\" is not one that the seller of this run may see\";Loja 6;Prospect;Porto Alegre;"
            "caio;\r\n"
            "12;line 2 of this file registers a company of that name;loja 1;Prospect;Porto Alegre;;\r\n"
            "14;\"no company category is called \"\"Nenhuma\"\"\";Loja 8;Prospect;Porto Alegre;bia;Nenhuma\r\n");
  EXPECT_EQ(count_rows(shop.db, "item WHERE CID = 46"), 5);
  EXPECT_EQ(nexolum::testing::query_text(shop.db, "SELECT NOME FROM item WHERE NOME LIKE 'Loja%5'"), "Loja\n5");
  EXPECT_EQ(count_rows(shop.db, "classificacao c JOIN item i ON i.OID = c.RITEM WHERE i.NOME = 'Loja 9'"), 2);
}

// A later step of a row fails (a trigger refuses a classification, a product class): the rows
// the row's earlier operations wrote are undone with it, and the rows around it stay.
TEST(Rejects, ARowThatFailsHalfWayLeavesNothing) {
  TempDir dir;
  Shop shop;
  exec_sql(shop.db,
           "INSERT INTO item (OID, CID, RESCOPO, NOME) VALUES (1900000004, 2, 46, 'Bloqueada');"
           "INSERT INTO categoria (OID, RSUPER, NOMEINTERNO) VALUES (1900000004, 46, 'BLOQUEADA');");
  nexolum::testing::refuse_inserts(shop.db, "classificacao", "NEW.RCATEGORIA = 1900000004", "categoria bloqueada");
  nexolum::testing::refuse_inserts(shop.db, "CRM_CLASSEPRODUTOS_NEGOCIO", "NEW.rClasseProduto = 666",
                                   "classe bloqueada");
  const auto companies = dir.path() / "empresas.csv";
  write_file(companies, std::string(kHeader) +
                            "Antes;Prospect;Porto Alegre;;\n"
                            "Meio;Prospect;Porto Alegre;;Varejo | Bloqueada\n"
                            "Depois;Prospect;Porto Alegre;;\n");
  const int64_t items = count_rows(shop.db, "item");
  const CommandRun run = run_import("companies", companies, shop.connection());
  EXPECT_EQ(run.status, 1);
  // The refusal's text as the engine words its errors, then the error's number.
  const std::string company = rejected_line(read_file(dir.path() / "empresas.rejects.csv"), 3);
  EXPECT_LT(company.find("categoria bloqueada"), company.find(" (error ")) << company;
  EXPECT_NE(company.find(" (error "), std::string::npos) << company;
  // Two companies with an address each; nothing of "Meio", its address included.
  EXPECT_EQ(count_rows(shop.db, "item") - items, 4);
  EXPECT_EQ(count_rows(shop.db, "item WHERE NOME IN ('Antes', 'Depois')"), 2);
  EXPECT_EQ(count_rows(shop.db, "item WHERE NOME = 'Meio'"), 0);
  EXPECT_EQ(count_rows(shop.db, "pessoa p LEFT JOIN item i ON i.OID = p.OID WHERE i.OID IS NULL"), 0);
  EXPECT_EQ(count_rows(shop.db, "classificacao c LEFT JOIN item i ON i.OID = c.RITEM WHERE i.OID IS NULL"), 0);

  const auto deals = dir.path() / "negocios.csv";
  write_file(deals, "empresa;nome;classes_produto\nAntes;Um;3\nAntes;Dois;3, 666\nDepois;Tres;\n");
  const int64_t deal_items = count_rows(shop.db, "item WHERE CID = 16075");
  EXPECT_EQ(run_import("deals", deals, shop.connection()).status, 1);
  const std::string deal = rejected_line(read_file(dir.path() / "negocios.rejects.csv"), 3);
  EXPECT_LT(deal.find("classe bloqueada"), deal.find(" (error ")) << deal;
  EXPECT_NE(deal.find(" (error "), std::string::npos) << deal;
  EXPECT_EQ(count_rows(shop.db, "item WHERE CID = 16075") - deal_items, 2);
  EXPECT_EQ(count_rows(shop.db, "crm_pos_negocio"), 2);
  EXPECT_EQ(count_rows(shop.db, "CRM_CLASSEPRODUTOS_NEGOCIO"), 1);
}

// A column without a name is passed over while its cells are empty (spreadsheets save such
// columns after the last one); a cell of it that holds text refuses its line, and the reject
// file keeps that cell where it was, so that nothing the file says is dropped in silence.
TEST(Rejects, TextUnderAColumnWithoutANameRefusesTheLineAndStaysInTheRejectFile) {
  TempDir dir;
  Shop shop;
  const auto file = dir.path() / "empresas.csv";
  write_file(file,
             "nome;categoria;;cidade;\n"
             "Loja 1;Prospect;;Porto Alegre;\n"
             "Loja 2;Prospect;ligar às 9h;Porto Alegre;\n"
             "Loja 3;Prospect;;Porto Alegre;fiado\n");
  EXPECT_EQ(run_import("companies", file, shop.connection()).status, 1);
  EXPECT_EQ(read_file(dir.path() / "empresas.rejects.csv"),
            "\xEF\xBB\xBF"
            "linha;erro;nome;categoria;;cidade;\r\n"
            "3;cell 3 holds text, but its column has no name in the header;Loja 2;Prospect;ligar às 9h;Porto Alegre;\r\n"
            "4;cell 5 holds text, but its column has no name in the header;Loja 3;Prospect;;Porto Alegre;fiado\r\n");
  EXPECT_EQ(count_rows(shop.db, "item WHERE CID = 46"), 1);
}

// A row whose failure ends the whole transaction (a trigger that rolls it back): the rows done
// before it in the same batch are done again on their own and imported, the row is refused with
// the database's reason, and nothing of it stays.
TEST(Rejects, ARowThatEndsTheBatchTransactionIsRefusedAloneWithTheReason) {
  EMBEDDED_ENGINE_ONLY("a trigger that rolls back the whole transaction is written in the embedded engine's own terms");
  TempDir dir;
  Shop shop;
  exec_sql(shop.db,
           "CREATE TRIGGER desfaz_tudo BEFORE INSERT ON pessoajuridica"
           " WHEN (SELECT NOME FROM item WHERE OID = NEW.oid) = 'Desfaz'"
           " BEGIN SELECT RAISE(ROLLBACK, 'transação desfeita'); END;");
  const auto file = dir.path() / "empresas.csv";
  write_file(file, std::string(kHeader) +
                       "Antes 1;Prospect;Porto Alegre;;\n"
                       "Antes 2;Prospect;Porto Alegre;;\n"
                       "Desfaz;Prospect;Porto Alegre;;\n"
                       "Depois;Prospect;Porto Alegre;;\n"
                       "ANTES 1;Prospect;Porto Alegre;;\n");
  const int64_t items = count_rows(shop.db, "item");
  const CommandRun run = run_import("companies", file, shop.connection());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("companies: 3 of 5 rows imported, 2 refused"), std::string::npos) << run.out << run.err;
  const std::string rejects = read_file(dir.path() / "empresas.rejects.csv");
  EXPECT_NE(rejects.find("\r\n4;\"transação desfeita (error "), std::string::npos) << rejects;
  EXPECT_NE(rejects.find("\r\n6;line 2 of this file registers a company of that name;"), std::string::npos) << rejects;
  EXPECT_EQ(count_rows(shop.db, "item WHERE NOME IN ('Antes 1', 'Antes 2', 'Depois')"), 3);
  EXPECT_EQ(count_rows(shop.db, "item WHERE NOME = 'Desfaz'"), 0);
  EXPECT_EQ(count_rows(shop.db, "item") - items, 6);  // three companies with an address each
}

TEST(Rejects, OfDealsNameTheColumnAndTheValue) {
  TempDir dir;
  Shop shop;
  const auto companies = dir.path() / "empresas.csv";
  write_file(companies, std::string(kHeader) + "Loja;Prospect;Porto Alegre;;\n");
  ASSERT_EQ(run_import("companies", companies, shop.connection()).status, 0);
  const auto contacts = dir.path() / "contatos.csv";
  write_file(contacts, "nome,empresa,cargo\nMaria,Loja,Gerente\nJosé,Loja,Caixa\nAna,Outra,Gerente\n");
  EXPECT_EQ(run_import("contacts", contacts, shop.connection()).status, 1);
  EXPECT_EQ(read_file(dir.path() / "contatos.rejects.csv"),
            "\xEF\xBB\xBFlinha,erro,nome,empresa,cargo\r\n"
            "3,\"no role is called \"\"Caixa\"\"\",José,Loja,Caixa\r\n"
            "4,\"no company is called \"\"Outra\"\"\",Ana,Outra,Gerente\r\n");
  const auto deals = dir.path() / "negocios.csv";
  write_file(deals,
             "empresa;nome;contato;data_prevista;valor_previsto;classes_produto;fechamento;motivo\n"
             "Loja;A;Maria;05/03/25;;;;\n"
             "Loja;B;;;1234.50;;;\n"
             "Loja;C;;;;;;;mais\n"
             "Loja;D;;;;;;7\n"
             "Loja;E;Pedro;;;;;\n"
             "Loja;F;;;;3,x;;\n"
             "Loja;G;maria;2025-03-05;1.234,50;3, 5;10/04/2025;7\n"
             "Loja;G;;;;;;\n");
  EXPECT_EQ(run_import("deals", deals, shop.connection()).status, 1);
  EXPECT_EQ(read_file(dir.path() / "negocios.rejects.csv"),
            "\xEF\xBB\xBF"
            "linha;erro;empresa;nome;contato;data_prevista;valor_previsto;classes_produto;fechamento;motivo\r\n"
            "2;\"the column \"\"data_prevista\"\" holds \"\"05/03/25\"\", which is no date as dd/mm/yyyy (or yyyy-mm-dd) "
            "writes it\";Loja;A;Maria;05/03/25;;;;\r\n"
            "3;\"the column \"\"valor_previsto\"\" holds \"\"1234.50\"\", which is no number as the Brazilian settings "
            "write it (1.234,56)\";Loja;B;;;1234.50;;;\r\n"
            "4;the line has 9 cells, more than the 8 columns of the header;Loja;C;;;;;;;mais\r\n"
            "5;\"a loss reason (\"\"motivo\"\") needs the closing date (\"\"fechamento\"\")\";Loja;D;;;;;;7\r\n"
            "6;\"no contact of that company is called \"\"Pedro\"\"\";Loja;E;Pedro;;;;;\r\n"
            "7;\"the column \"\"classes_produto\"\" holds \"\"3,x\"\", which is no list of OIDs separated by commas\";"
            "Loja;F;;;;3,x;;\r\n"
            "9;line 8 of this file registers a deal of that name for the same company;Loja;G;;;;;;\r\n");
  EXPECT_EQ(nexolum::testing::query_text(
                shop.db, "SELECT DataProvavel || ' ' || ValorProvavel || ' ' || Fechamento || ' ' || rMotivo FROM crm_pos_negocio"),
            "2025-03-05 00:00:00 1234.5 2025-04-10 00:00:00 7");
}

}  // namespace
}  // namespace quorvane::testing
