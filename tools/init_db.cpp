// quorvane init-db PATH | CONNECTION-STRING | -
#include <iostream>
#include <string>

#include "commands.h"
#include "nexolum/data/db/engine.h"
#include "nexolum/frame/error.h"
#include "nexolum/store/schema.h"

namespace quorvane::cli {
namespace {

constexpr int32_t kExists = 58;

// The target as messages show it: a connection string without its password.
std::string shown(const std::string& target) {
  return nexolum::schema::is_connection_string(target) ? nexolum::db::without_password(target) : target;
}

}  // namespace

int init_db_command(int argc, char** argv) {
  if (argc != 1) {
    std::cerr << "usage: quorvane init-db PATH | CONNECTION-STRING | -\n";
    return 2;
  }
  std::string target = argv[0];
  // "-": the target on standard input, so that a password stays off the command line.
  if (target == "-" && !std::getline(std::cin, target)) {
    std::cerr << "quorvane init-db: nothing on standard input\n";
    return 2;
  }
  const bool server = nexolum::schema::is_connection_string(target) &&
                      !nexolum::db::parse_connection_string(target).count("data source");
  try {
    nexolum::schema::create_database(target);
  } catch (const nexolum::ComError& e) {
    if (e.number() == kExists && server) {
      std::cerr << "quorvane init-db: " << shown(target) << " already has tables; refusing to create the schema there\n";
    } else if (e.number() == kExists) {
      std::cerr << "quorvane init-db: " << shown(target) << " already exists; refusing to overwrite it\n";
    } else {
      std::cerr << "quorvane init-db: cannot create " << shown(target) << ": " << e.description() << "\n";
    }
    return 1;
  }
  std::cout << "created " << shown(target) << "\n";
  return 0;
}

}  // namespace quorvane::cli
