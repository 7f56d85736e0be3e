// What import reads: UTF-8 with or without a byte-order mark, cp1252 when told, ";" or ","; and
// what it refuses as a whole before writing anything (a file that is no CSV, a header that does
// not fit the kind, a wrong log-in).
#include <gtest/gtest.h>

#include "csv_reader.h"
#include "shop_fixture.h"

namespace quorvane::testing {
namespace {

using nexolum::testing::TempDir;

// The options are extra arguments for the import command; without them the file is read as UTF-8.
struct EncodingCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> options;
};

class Encodings : public ::testing::TestWithParam<EncodingCase> {};

// The same two companies, written as different spreadsheets save them, import alike.
TEST_P(Encodings, GiveTheSameCompanies) {
  TempDir dir;
  Shop shop;
  const auto file = dir.path() / "empresas.csv";
  write_file(file, GetParam().bytes);
  const CommandRun run = run_import("companies", file, shop.connection(), "ana", GetParam().options);
  // The reject file is added to the failure message because the reasons for refused rows are
  // written there.
  ASSERT_EQ(run.status, 0) << run.out << run.err << read_file(dir.path() / "empresas.rejects.csv");
  const auto exported = dir.path() / "export.csv";
  ASSERT_EQ(run_export("companies", exported, shop.connection()).status, 0);
  // One expected text serves all the inputs, so it fixes the export's mark, column order, quoting
  // and line ends as well. The inputs name no seller, yet ANA is exported: a company without one
  // belongs to the seller who runs the import. Categories come out in the database's spelling,
  // also where the file says "prospect".
  EXPECT_EQ(read_file(exported),
            "\xEF\xBB\xBF"
            "nome;razao_social;categoria;outras_categorias;vendedor;observacao;cidade;cep;bairro;complemento;numero;rua\r\n"
            "Ótica São João;Ação € Cia;Prospect;;ANA;\"“notas”; ok\";São Paulo;;;;;\r\n"
            "Café Central;;Cliente;Varejo;ANA;;Porto Alegre;;;;;\r\n");
}

// In the comma file the note holds a ";" without quotes, since there it is plain text. In
// EmptyColumnsAfterTheLast two columns have no name and the last line has only separators; both
// are passed over, for a refused row would make the status 1. The last case shows that column
// names are matched without regard to case, to blanks around them or to order.
INSTANTIATE_TEST_SUITE_P(
    Files, Encodings,
    ::testing::Values(
        EncodingCase{"Utf8WithMarkAndSemicolons",
                     "\xEF\xBB\xBFnome;razao_social;categoria;outras_categorias;cidade;observacao\r\n"
                     "Ótica São João;Ação € Cia;Prospect;;São Paulo;\"“notas”; ok\"\r\n"
                     "Café Central;;Cliente;Varejo;Porto Alegre;\r\n",
                     {}},
        EncodingCase{"Utf8WithoutMarkAndCommas",
                     "nome,razao_social,categoria,outras_categorias,cidade,observacao\n"
                     "Ótica São João,Ação € Cia,Prospect,,São Paulo,“notas”; ok\n"
                     "Café Central,,Cliente,Varejo,Porto Alegre,\n",
                     {}},
        EncodingCase{"Cp1252WithSemicolons",
                     "nome;razao_social;categoria;outras_categorias;cidade;observacao\r\n"
                     "\xD3tica S\xE3o Jo\xE3o;A\xE7\xE3o \x80 Cia;Prospect;;S\xE3o Paulo;\"\x93notas\x94; ok\"\r\n"
                     "Caf\xE9 Central;;Cliente;Varejo;Porto Alegre;\r\n",
                     {"--encoding", "cp1252"}},
        EncodingCase{"EmptyColumnsAfterTheLast",
                     "nome;razao_social;categoria;outras_categorias;cidade;observacao;;\r\n"
                     "Ótica São João;Ação € Cia;Prospect;;São Paulo;\"“notas”; ok\";;\r\n"
                     "Café Central;;Cliente;Varejo;Porto Alegre;;;\r\n"
                     ";;;;;;;\r\n",
                     {}},
        EncodingCase{"ColumnsInAnyOrderAndCase",
                     " CIDADE ;Nome;Categoria;OUTRAS_CATEGORIAS;observacao;razao_social\n"
                     "São Paulo;Ótica São João;prospect;;\"“notas”; ok\";Ação € Cia\n"
                     "Porto Alegre;Café Central;cliente;varejo;;\n",
                     {}}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// The options come last and have a default, so that a case names them only when it needs some.
struct BadFileCase {
  const char* name;
  std::string bytes;
  const char* message;  // a part of what the command says
  std::vector<std::string> options = {};
};

class BadFiles : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadFiles, AreRefusedWholeWithTheReason) {
  TempDir dir;
  Shop shop;
  const auto file = dir.path() / "empresas.csv";
  write_file(file, GetParam().bytes);
  // Counted before the run and compared after it, so the items that the shop starts with do not
  // matter.
  const int64_t items = count_rows(shop.db, "item");
  const CommandRun run = run_import("companies", file, shop.connection(), "ana", GetParam().options);
  // Status 2 means that the file was refused as a whole; a run that only refuses some of its rows
  // ends with 1.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  EXPECT_EQ(count_rows(shop.db, "item"), items);
  // The refusal comes before the first row, so there must not even be an empty reject file.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "empresas.rejects.csv"));
}

// Workbook and Binary give their length of 8 bytes because they hold NUL bytes, at which a plain
// literal would end. In HeaderNotUtf8 the byte 0xE7 would start a longer sequence, but what
// follows does not continue it, so the problem is reported at that byte in cell 4. "Nome" and
// "nome" count as the same column, named in lower case by the message. A UTF-8 mark contradicts
// the option cp1252, and the file is refused instead of one of them being ignored.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFiles,
    ::testing::Values(
        BadFileCase{"Workbook", std::string("PK\x03\x04\x14\0\x06\0", 8), "line 1: the file is a spreadsheet workbook, not CSV"},
        BadFileCase{"Utf16", "\xFF\xFEn\0o\0m\0e\0", "line 1: the file is UTF-16 text"},
        BadFileCase{"Binary", std::string("nome\0;x\n", 8), "line 1 holds a NUL byte"},
        BadFileCase{"Empty", "", "the file has no header line"},
        BadFileCase{"OnlyTheMark", "\xEF\xBB\xBF", "the file has no header line"},
        BadFileCase{"MissingColumn", "nome;categoria\nLoja;Prospect;\n",
                    "line 1: the header has no column \"cidade\", which a companies file needs"},
        BadFileCase{"UnknownColumn", "nome;categoria;cidade;cidadee\n",
                    "line 1: the header names a column \"cidadee\" that a companies file does not have"},
        BadFileCase{"ColumnTwice", "nome;categoria;cidade;Nome\n", "the header names the column \"nome\" twice"},
        BadFileCase{"HeaderNotUtf8", "nome;categoria;cidade;observa\xE7\xE3o\n",
                    "line 1: cell 4 is not UTF-8 text (byte 0xE7"},
        BadFileCase{"HeaderTooLong", "nome;" + std::string(csv::kMaxRecordBytes + 1, 'x') + "\n", "line 1 is longer than 1 MB"},
        BadFileCase{"MarkWithCp1252", "\xEF\xBB\xBFnome;categoria;cidade\n", "it is UTF-8, not cp1252",
                    {"--encoding", "cp1252"}}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// The last argument replaces the password that the other tests leave to the fixture. The file
// itself is valid, so the log-in is the one reason to refuse it.
TEST(LogIn, AWrongPasswordWritesNothing) {
  TempDir dir;
  Shop shop;
  const auto file = dir.path() / "empresas.csv";
  write_file(file, "nome;categoria;cidade\nLoja;Prospect;Porto Alegre\n");
  const int64_t sessions = count_rows(shop.db, "sessaoaplicativo");
  const CommandRun run = run_import("companies", file, shop.connection(), "ana", {}, "errada");
  EXPECT_EQ(run.status, 2);
  // The message is the program's own words followed by the reason for the refused log-in.
  EXPECT_NE(run.err.find("cannot log in as ana: Usuário ou senha inválidos!"), std::string::npos) << run.err;
  EXPECT_EQ(count_rows(shop.db, "item WHERE CID = 46"), 0);
  // A failed log-in must not leave a session row either, so the sessions are compared with their
  // number before the run.
  EXPECT_EQ(count_rows(shop.db, "sessaoaplicativo"), sessions);
}

// The query joins the station's name and the state of the session into one text, so a single
// comparison checks that the session carries the program's name and that the finished run has left
// it in state 2.
TEST(LogIn, OpensAUsageSessionForTheRunAndClosesIt) {
  TempDir dir;
  Shop shop;
  const auto file = dir.path() / "empresas.csv";
  write_file(file, "nome;categoria;cidade\nLoja;Prospect;Porto Alegre\n");
  ASSERT_EQ(run_import("companies", file, shop.connection()).status, 0);
  EXPECT_EQ(nexolum::testing::query_text(shop.db,
                                         "SELECT a.ESTACAO || ' ' || s.SITUACAO FROM sessaoaplicativo a"
                                         " JOIN sessaodeuso s ON s.OID = a.RSESSAODEUSO"),
            "quorvane import 2");
}

// No x.csv exists in any of the three runs. The wrong kind and the missing database are therefore
// reported without a readable input file, and only when both are right is the missing file what
// the test looks for.
TEST(CommandLine, TellsWhatIsMissing) {
  TempDir dir;
  Shop shop;
  EXPECT_NE(run_import("clientes", dir.path() / "x.csv", shop.connection()).err.find("unknown kind clientes"),
            std::string::npos);
  EXPECT_NE(run_import("companies", dir.path() / "x.csv", (dir.path() / "nada.db").string()).err.find(
                "no database file at"),
            std::string::npos);
  EXPECT_NE(run_import("companies", dir.path() / "x.csv", shop.connection()).err.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace quorvane::testing
