// The program itself, as a shell script runs it: the password from standard input, the summary
// on standard output, plain progress lines on an error output that is no terminal; and the
// progress line a terminal gets.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "progress.h"
#include "shop_fixture.h"

namespace quorvane::testing {
namespace {

using nexolum::testing::TempDir;

struct Shell {
  int status;
  std::string out;
};

Shell shell(const std::string& command) {
  Shell result{0, ""};
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A file for the program's standard input: the connection string of the shop's database (read
// with --connection -, so that a password in it stays off the command line), then `rest`.
std::filesystem::path standard_input(const TempDir& dir, const Shop& shop, const std::string& rest) {
  const auto path = dir.path() / "entrada.txt";
  write_file(path, shop.connection() + "\n" + rest);
  return path;
}

TEST(Program, ReadsThePasswordFromStandardInputAndReportsInPlainLines) {
  TempDir dir;
  Shop shop;
  const auto file = dir.path() / "empresas.csv";
  write_file(file, "nome;categoria;cidade\nLoja 1;Prospect;Porto Alegre\nLoja 2;Prospect;Cuiabá\n");
  const auto err = dir.path() / "err.txt";
  const auto input = standard_input(dir, shop, "segredo\n");
  const std::string program = std::string("'") + QUORVANE_PROGRAM + "'";
  const Shell run = shell("env -u QUORVANE_PASSWORD " + program + " import companies '" + file.string() +
                          "' --connection - --as ana <'" + input.string() + "' 2>'" + err.string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.substr(0, run.out.find(" s\n") - 3),
            "companies: 1 of 2 rows imported, 1 refused (listed in " + (dir.path() / "empresas.rejects.csv").string() +
                "), ");
  const std::string progress = read_file(err);
  EXPECT_EQ(progress.find('\r'), std::string::npos) << progress;
  EXPECT_EQ(progress.substr(0, 8), "2 rows, ") << progress;

  const Shell exported = shell("env -u QUORVANE_PASSWORD " + program + " export companies --separator , --connection -"
                               " --as ana <'" + input.string() + "' 2>/dev/null");
  EXPECT_EQ(exported.status, 0);
  EXPECT_NE(exported.out.find("\r\nLoja 1,,Prospect,,ANA,,Porto Alegre,,,,,\r\n"), std::string::npos) << exported.out;
}

TEST(Program, WithoutAPasswordStopsBeforeTheDatabase) {
  TempDir dir;
  Shop shop;
  const auto file = dir.path() / "empresas.csv";
  write_file(file, "nome;categoria;cidade\nLoja 1;Prospect;Porto Alegre\n");
  const auto input = standard_input(dir, shop, "");
  const Shell run = shell("env -u QUORVANE_PASSWORD '" + std::string(QUORVANE_PROGRAM) + "' import companies '" +
                          file.string() + "' --connection - --as ana <'" + input.string() + "' 2>&1");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("no password for ana"), std::string::npos) << run.out;
}

TEST(Progress, OnATerminalRedrawsOneLineWithABarAndTheTimeLeft) {
  std::ostringstream out;
  transfer::Progress progress(out, true, 1000);
  progress.finish(10, 250);
  const std::string line = out.str();
  EXPECT_EQ(line.substr(0, 35), "\r[######..................] 10 rows");
  EXPECT_NE(line.find(" rows/s, "), std::string::npos) << line;
  EXPECT_NE(line.find(" left\n"), std::string::npos) << line;
}

TEST(Progress, ElsewhereWritesPlainLines) {
  std::ostringstream out;
  transfer::Progress progress(out, false, 1000);
  progress.update(1, 10);  // too soon after the start: not shown
  progress.finish(4, 1000);
  EXPECT_EQ(out.str().substr(0, 8), "4 rows, ");
  EXPECT_EQ(out.str().find('\r'), std::string::npos);
  EXPECT_EQ(out.str().back(), '\n');
  EXPECT_EQ(transfer::clock_text(37), "0:37");
  EXPECT_EQ(transfer::clock_text(3725), "1:02:05");
}

}  // namespace
}  // namespace quorvane::testing
