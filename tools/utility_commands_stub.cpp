// Placeholder until the utility commands are written.
#include <iostream>

#include "commands.h"

namespace quorvane::cli {
int digest_command(int, char**) {
  std::cerr << "quorvane digest: not available\n";
  return 2;
}
int check_barcode_command(int, char**) {
  std::cerr << "quorvane check-barcode: not available\n";
  return 2;
}
}  // namespace quorvane::cli
