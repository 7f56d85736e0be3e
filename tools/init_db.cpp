// quorvane init-db PATH
#include <iostream>

#include "commands.h"
#include "nexolum/frame/error.h"
#include "nexolum/store/schema.h"

namespace quorvane::cli {

int init_db_command(int argc, char** argv) {
  if (argc != 1) {
    std::cerr << "usage: quorvane init-db PATH\n";
    return 2;
  }
  try {
    nexolum::schema::create_database(argv[0]);
  } catch (const nexolum::ComError& e) {
    if (e.number() == 58) {
      std::cerr << "quorvane init-db: " << argv[0] << " already exists; refusing to overwrite it\n";
    } else {
      std::cerr << "quorvane init-db: cannot create " << argv[0] << ": " << e.description() << "\n";
    }
    return 1;
  }
  std::cout << "created " << argv[0] << "\n";
  return 0;
}

}  // namespace quorvane::cli
