/*
 * Builds the database that the import and export tests start from and runs the two commands inside
 * the test process. The Shop constructor registers cities, groups and sellers through the CRM,
 * then adds roles and a category by plain SQL under fixed OIDs that tests can name. run_import and
 * run_export turn their parameters into a command line, put the password into the environment and
 * hand over to run_command, which swaps the standard streams for string buffers during the call.
 * Since streams and environment belong to the whole process, these runs must not overlap.
 */
#include "shop_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "nexolum/frame/convert.h"
#include "nexolum/store/schema.h"
#include "transfer_commands.h"

namespace quorvane::testing {
namespace {

using nexolum::Variant;
using nexolum::testing::exec_sql;
using nexolum::testing::query_text;

// Registers a seller through the CRM, in the group `group` (0 for none); returns the person.
int32_t add_seller(CRM& crm, const std::string& name, const std::string& login, int32_t group) {
  // Both are named variables because the call gets them as variables, and person is read back
  // afterwards as the new seller's OID. The password segredo must stay the same as the one
  // run_export sets and run_import has as its default.
  Variant user(login);
  Variant person;
  crm.Cadastrar_Vendedor(Variant(name), Variant("Rua A"), Variant("1"), Variant(""), Variant("Centro"), Variant(""),
                         Variant(0), Variant(group ? std::to_string(group) : std::string()), user, Variant("segredo"),
                         Variant(1), person, Variant(""), "");
  return nexolum::to_long(person);
}

int32_t group_named(const TestDatabase& db, const std::string& name) {
  return std::stoi(query_text(db, "SELECT OID FROM item WHERE CID = 18 AND NOME = '" + name + "'"));
}

// The options that name `db`: --connection - for a connection string, which goes on `input`
// (standard input), else --db PATH.
std::vector<std::string> database_options(const std::string& db, std::string& input) {
  // input is left untouched for a file path, so the command then finds its standard input empty.
  if (!nexolum::schema::is_connection_string(db)) return {"--db", db};
  input = db + "\n";
  return {"--connection", "-"};
}

// Runs a command with argv built from `args` and `input` on standard input, standard output and
// error caught.
template <class Command>
CommandRun run_command(Command command, std::vector<std::string> args, const std::string& input) {
  // The pointers lead into the strings of args, which is this function's own copy, so args must
  // not change until the command returns. The list begins with the kind; no program or command
  // name stands before it.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::istringstream in(input);
  std::ostringstream out, err;
  std::streambuf* saved_in = std::cin.rdbuf(in.rdbuf());
  std::streambuf* saved_out = std::cout.rdbuf(out.rdbuf());
  std::streambuf* saved_err = std::cerr.rdbuf(err.rdbuf());
  CommandRun run;
  run.status = command(static_cast<int>(argv.size()), argv.data());
  // The old buffers must be back before in, out and err are destroyed, or the global streams would
  // be left pointing at dead buffers.
  std::cin.rdbuf(saved_in);
  std::cin.clear();
  std::cout.rdbuf(saved_out);
  std::cerr.rdbuf(saved_err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace

// The order counts: Vendas must exist before its OID can serve as the parent of Vendas Sul, and
// both groups before the sellers who join them. The sellers' persons are stored in the members for
// tests to use as owners.
Shop::Shop() {
  on_crm_thread(db, [&](CrmPage& page) {
    CRM& crm = *page.crm;
    crm.Cadastrar_Cidade(Variant(4301), Variant("51"), "", Variant("Porto Alegre"), Variant(1));
    crm.Cadastrar_Cidade(Variant(3550), Variant("11"), "", Variant("São Paulo"), Variant(1));
    crm.cGrupoUsuarios()->Cadastrar_Grupo(1, "Vendas", 7);
    crm.cGrupoUsuarios()->Cadastrar_Grupo(1, "Vendas Sul", group_named(db, "Vendas"));
    ana = add_seller(crm, "Ana Lima", "ana", group_named(db, "Vendas"));
    bia = add_seller(crm, "Bia Rocha", "bia", group_named(db, "Vendas Sul"));
    caio = add_seller(crm, "Caio Prado", "caio", 0);
  });
  // Each object takes two rows with the same OID, one in item and one in the table of its kind.
  // The category hangs below 46 both in RESCOPO and in RSUPER.
  exec_sql(db,
           "INSERT INTO item (OID, CID, RESCOPO, NOME) VALUES (1900000001, 3, 7, 'Gerente'),"
           " (1900000002, 3, 7, 'Comprador'), (1900000003, 2, 46, 'Varejo');"
           "INSERT INTO cargo (OID) VALUES (1900000001), (1900000002);"
           "INSERT INTO categoria (OID, RSUPER, NOMEINTERNO) VALUES (1900000003, 46, 'VAREJO');");
}

CommandRun run_import(const std::string& kind, const std::filesystem::path& file, const std::string& db,
                      const std::string& login, const std::vector<std::string>& extra, const std::string& password) {
  // The 1 overwrites an earlier value, so each run gets its own password even after a run with a
  // different one.
  setenv("QUORVANE_PASSWORD", password.c_str(), 1);
  std::string input;
  std::vector<std::string> args{kind, file.string()};
  // database_options also fills input, so this loop must come before run_command is called with
  // it.
  for (std::string& option : database_options(db, input)) args.push_back(std::move(option));
  args.insert(args.end(), {"--as", login});
  args.insert(args.end(), extra.begin(), extra.end());
  return run_command(transfer::import_command, args, input);
}

// The file goes last here, after the extra options, whereas run_import puts it right after the
// kind.
CommandRun run_export(const std::string& kind, const std::filesystem::path& file, const std::string& db,
                      const std::string& login, const std::vector<std::string>& extra) {
  setenv("QUORVANE_PASSWORD", "segredo", 1);
  std::string input;
  std::vector<std::string> args{kind};
  for (std::string& option : database_options(db, input)) args.push_back(std::move(option));
  args.insert(args.end(), {"--as", login});
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(file.string());
  return run_command(transfer::export_command, args, input);
}

// The temporary stream closes at the end of the statement, so the bytes can be read back once this
// returns. Binary mode keeps line ends as given.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, not an error, so callers should check the
// command's status first.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int64_t count_rows(const TestDatabase& db, const std::string& table_and_condition) {
  return std::stoll(nexolum::testing::query_text(db, "SELECT COUNT(*) FROM " + table_and_condition));
}

}  // namespace quorvane::testing
