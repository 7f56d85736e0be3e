/*
 * Turns the arguments of both transfer commands into one TransferOptions, or throws with a message
 * for the user. A single pass handles the options and collects the other words; the kind, the file
 * count and the required options are checked after it, so options and words may come in any order.
 * Database options take effect during the pass: a path is checked and standard input is read as
 * soon as they are met.
 */
#include "transfer_options.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace quorvane::transfer {

std::string embedded_database(const std::string& path) {
  // The path goes into a connection string, whose options ";" would separate.
  if (path.find(';') != std::string::npos) {
    throw std::invalid_argument("the database path " + path + " holds \";\"; rename the file or use --connection");
  }
  if (!std::filesystem::is_regular_file(path)) {
    throw std::invalid_argument("no database file at " + path + " (quorvane init-db PATH creates one)");
  }
  // The absolute form keeps the string valid if the working directory changes: from /srv,
  // data/./crm.db becomes /srv/data/crm.db.
  return "Provider=SQLite;Data Source=" + std::filesystem::absolute(path).lexically_normal().string();
}

std::string connection_from_standard_input() {
  std::string line;
  // Exactly one line is taken, so a password on the next line is left for read_password. A line
  // holding only a carriage return counts as empty.
  if (std::getline(std::cin, line) && !line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) throw std::invalid_argument("--connection -: no connection string on standard input");
  return line;
}

TransferOptions parse_options(int argc, char** argv, bool importing) {
  TransferOptions o;
  std::vector<std::string> positional;
  bool have_database = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(std::string(arg) + " needs a value");
      // Moving i makes the loop skip the value, which is taken whatever it looks like: after --as,
      // even --db is a login.
      return argv[++i];
    };
    if (arg == "--db" || arg == "--connection") {
      if (have_database) throw std::invalid_argument("give one of --db and --connection, once");
      have_database = true;
      const std::string v = value();
      if (arg == "--db") o.connection_string = embedded_database(v);
      else o.connection_string = v == "-" ? connection_from_standard_input() : v;
    } else if (arg == "--as") {
      o.login = value();
    } else if (importing && arg == "--dry-run") {
      o.dry_run = true;
    } else if (importing && arg == "--encoding") {
      const std::string v = value();
      if (v == "cp1252") o.encoding = csv::Encoding::kCp1252;
      else if (v == "utf-8" || v == "utf8") o.encoding = csv::Encoding::kUtf8;
      else throw std::invalid_argument("--encoding takes cp1252 or utf-8, not " + v);
    } else if (!importing && arg == "--separator") {
      const std::string v = value();
      if (v != ";" && v != ",") throw std::invalid_argument("--separator takes \";\" or \",\", not " + v);
      o.separator = v[0];
    } else if (arg.starts_with("--")) {
      throw std::invalid_argument("unknown option " + std::string(arg));
    } else {
      positional.emplace_back(arg);
    }
  }
  if (positional.empty()) throw std::invalid_argument("say which kind of file: companies, contacts or deals");
  const auto kind = kind_named(positional[0]);
  if (!kind) throw std::invalid_argument("unknown kind " + positional[0] + " (companies, contacts or deals)");
  o.kind = *kind;
  // The first word is the kind, so "deals out.csv" gives 1 file.
  const size_t files = positional.size() - 1;
  if (importing ? files != 1 : files > 1) {
    throw std::invalid_argument(importing ? "name one FILE to import" : "name at most one FILE to export to");
  }
  if (files == 1) o.file = positional[1];
  if (!have_database) throw std::invalid_argument("give the database: --db PATH or --connection STRING");
  if (o.login.empty()) throw std::invalid_argument("give the seller to act as: --as LOGIN");
  return o;
}

}  // namespace quorvane::transfer
