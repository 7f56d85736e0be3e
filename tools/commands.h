// The subcommands of the `quorvane` program. Each returns the process exit code.
#pragma once

namespace quorvane::cli {

// quorvane run [FILE]: plays a script of page calls, one JSON object per line.
int run_command(int argc, char** argv);
// quorvane init-db PATH | CONNECTION-STRING | -: creates a new embedded database, or the schema
// on an empty server database ("-" reads the target from standard input).
int init_db_command(int argc, char** argv);
// quorvane digest USER PASSWORD: prints the digest the log-in computes.
int digest_command(int argc, char** argv);
// quorvane check-barcode DIGITS: says which of the three checks a 44- or 47-digit text passes.
int check_barcode_command(int argc, char** argv);

}  // namespace quorvane::cli
