// A shop's database for the import and export tests: the reference objects that rows name
// (cities, roles, a further company category) and three sellers with logins, "ana" in the group
// Vendas, "bia" in its subgroup Vendas Sul (so ana sees bia, not the other way), "caio" in no
// group; all with the password "segredo". And the commands run in this process, with what they
// print.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../crm/crm_fixture.h"

namespace quorvane::testing {

struct Shop {
  Shop();
  TestDatabase db;
  int32_t ana = 0, bia = 0, caio = 0;  // the sellers' persons
  std::string connection() const { return db.connection_string(); }
};

// The further company category below 46.
constexpr std::string_view kVarejo = "Varejo";

struct CommandRun {
  int status = 0;
  std::string out;  // standard output
  std::string err;  // standard error
};

// `db` is a connection string, which the commands below read from standard input (--connection -,
// as a script passes a password), or the path of a database file (--db PATH).
// quorvane import KIND FILE --connection - --as LOGIN EXTRA..., the password from QUORVANE_PASSWORD.
CommandRun run_import(const std::string& kind, const std::filesystem::path& file, const std::string& db,
                      const std::string& login = "ana", const std::vector<std::string>& extra = {},
                      const std::string& password = "segredo");
// quorvane export KIND --connection - --as LOGIN FILE.
CommandRun run_export(const std::string& kind, const std::filesystem::path& file, const std::string& db,
                      const std::string& login = "ana", const std::vector<std::string>& extra = {});

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string read_file(const std::filesystem::path& path);

// The number of rows of `table_and_condition` ("item WHERE CID = 46").
int64_t count_rows(const TestDatabase& db, const std::string& table_and_condition);

}  // namespace quorvane::testing
