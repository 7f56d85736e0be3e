// The `quorvane` program: quorvane COMMAND [ARGS...].
#include <cstring>
#include <iostream>
#include <string_view>

#include "commands.h"
#include "import/transfer_commands.h"
#include "serve/serve_command.h"

namespace {

// The stream is a parameter because help that was asked for goes to standard output, while help
// after a mistake goes to standard error.
void usage(std::ostream& out) {
  out << "usage: quorvane COMMAND [ARGS]\n"
         "  run [FILE]              play a script of page calls (standard input when no FILE)\n"
         "  init-db PATH            create a new embedded database\n"
         "  digest USER [PASSWORD]  print the password digest the log-in computes\n"
         "                          (the password is read from standard input when not given)\n"
         "  check-barcode DIGITS    check a 44-digit barcode or a 47-digit typeable line\n"
         "  serve [OPTIONS]         run the web server (quorvane serve --help for its options)\n"
         "  import KIND FILE ...    import companies, contacts or deals from a CSV file\n"
         "  export KIND ...         export companies, contacts or deals as a CSV file\n"
         "                          (quorvane import or export alone shows their options)\n";
}

}  // namespace

// Picks the command by its exact name and returns that command's exit code as the program's own. A
// missing or unknown command gives 2, a request for help 0.
int main(int argc, char** argv) {
  if (argc < 2) {
    usage(std::cerr);
    return 2;
  }
  const std::string_view command = argv[1];
  // Each command gets only what follows its name: for "quorvane export deals out.csv", argc is 2
  // and argv[0] is "deals". A command must therefore not expect a program name in argv[0].
  if (command == "run") return quorvane::cli::run_command(argc - 2, argv + 2);
  if (command == "init-db") return quorvane::cli::init_db_command(argc - 2, argv + 2);
  if (command == "digest") return quorvane::cli::digest_command(argc - 2, argv + 2);
  if (command == "serve") return quorvane::serve::serve_command(argc - 2, argv + 2);
  if (command == "import") return quorvane::transfer::import_command(argc - 2, argv + 2);
  if (command == "export") return quorvane::transfer::export_command(argc - 2, argv + 2);
  if (command == "check-barcode") return quorvane::cli::check_barcode_command(argc - 2, argv + 2);
  if (command == "help" || command == "--help" || command == "-h") {
    usage(std::cout);
    return 0;
  }
  // Reached only when no name above matched, so a new command has to be tested before this point.
  std::cerr << "quorvane: unknown command '" << command << "'\n";
  usage(std::cerr);
  return 2;
}
