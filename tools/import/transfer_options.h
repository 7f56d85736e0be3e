// The command lines of quorvane import and quorvane export.
#pragma once

#include <optional>
#include <string>

#include "csv_text.h"
#include "file_kinds.h"

namespace quorvane::transfer {

struct TransferOptions {
  Kind kind = Kind::kCompanies;
  std::string file;               // import: the input; export: the output (empty: standard output)
  std::string connection_string;  // from --db PATH or --connection STRING (-: standard input)
  std::string login;              // --as
  bool dry_run = false;           // import only
  csv::Encoding encoding = csv::Encoding::kUtf8;  // import only
  char separator = ';';           // export only
};

// Reads the arguments after the command's name; raises std::invalid_argument with the reason.
// `importing` selects the command: import wants FILE, export takes it optionally. With
// "--connection -" the connection string is the first line of standard input, so that a
// password in it stays off the command line (the password of LOGIN may then follow it there).
TransferOptions parse_options(int argc, char** argv, bool importing);

// The first line of standard input, a connection string; raises std::invalid_argument without one.
std::string connection_from_standard_input();

// The connection string of an embedded database file, which must exist.
std::string embedded_database(const std::string& path);

}  // namespace quorvane::transfer
