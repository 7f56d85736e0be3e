// Placeholder until the run driver is written.
#include <iostream>

#include "commands.h"

namespace quorvane::cli {
int run_command(int, char**) {
  std::cerr << "quorvane run: not available\n";
  return 2;
}
}  // namespace quorvane::cli
