// quorvane run [FILE]
#include <filesystem>
#include <fstream>
#include <iostream>

#include "commands.h"
#include "run_driver.h"

namespace quorvane::cli {

int run_command(int argc, char** argv) {
  if (argc > 1) {
    std::cerr << "usage: quorvane run [FILE]\n";
    return 2;
  }
  RunDriver driver;
  if (argc == 1) {
    std::error_code ec;
    // Some systems let a directory be opened as a file and fail only on reading. With ec, a
    // missing path gives false instead of an exception and is reported by the open below.
    if (std::filesystem::is_directory(argv[0], ec)) {
      std::cerr << "quorvane run: " << argv[0] << " is a directory, not a script\n";
      return 1;
    }
    std::ifstream file(argv[0]);
    if (!file) {
      std::cerr << "quorvane run: cannot read " << argv[0] << "\n";
      return 1;
    }
    driver.play(file, std::cout);
    // play stops alike at the end of the file and on a read error; bad() tells them apart.
    if (file.bad()) {
      std::cerr << "quorvane run: reading " << argv[0] << " failed\n";
      return 1;
    }
  } else {
    driver.play(std::cin, std::cout);
  }
  return 0;
}

}  // namespace quorvane::cli
