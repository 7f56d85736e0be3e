// What `quorvane serve` runs with: a settings file, then the command line over it.
//
// The settings file is JSON:
//   {
//     "server": {
//       "address": "127.0.0.1",       where to listen (the loopback address unless changed)
//       "port": 8080,                 0 picks a free port
//       "threads": 8,                 threads that run pages, each with its own component objects
//       "connections": 128,           threads that read requests and write responses
//       "session_idle_minutes": 20,   a session ends after this long without a request
//       "script_time_limit_ms": 10000, a page running longer is stopped
//       "script_memory_mb": 64,       memory a page's scripts may use
//       "web": "web",                 the web folder: pages/, lib/ and static/ inside
//       "pages": "web/pages",         the pages folder, when it is not web/pages
//       "db": "quorvane.db",          the embedded database file, created when missing
//       "show_errors": false          error pages tell what went wrong (never in production)
//     },
//     "application": {                the Application variables, in the run driver's value forms
//       "dataconn_ConnectionString": "Provider=SQLite;Data Source=/srv/quorvane/store.db",
//       "dataconn_Database": 1,
//       "Link_local": "/static"      the base address of the trees' images ("/static" unless set)
//     },
//     "demo": {
//       "password": "demo"            the password of the demonstration log-ins, written (as its
//                                     digest) when the embedded database is created
//     }
//   }
// Every entry is optional. Relative folders and files are taken from the settings file's folder
// (from the current folder on the command line). When the application gives no connection
// string, the embedded database "db" is used. The connection string may hold a password: keep
// the file readable by the server's user only; the server never logs it.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "nexolum/frame/variant.h"

namespace quorvane::serve {

struct ServeSettings {
  std::string address = "127.0.0.1";
  int port = 8080;
  size_t threads = 8;
  size_t connections = 128;
  std::chrono::seconds session_idle{20 * 60};
  std::chrono::milliseconds script_time_limit{10'000};
  size_t script_memory = 64u << 20;
  std::filesystem::path web_dir;    // empty: the web folder found beside the program's sources
  std::filesystem::path pages_dir;  // empty: web_dir / "pages"
  std::filesystem::path db_path = "quorvane.db";
  bool show_errors = false;
  std::string demo_password = "demo";
  std::vector<std::pair<std::string, nexolum::Variant>> application;

  std::filesystem::path pages() const { return pages_dir.empty() ? web_dir / "pages" : pages_dir; }
  std::filesystem::path lib() const { return web_dir / "lib"; }
  std::filesystem::path static_files() const { return web_dir / "static"; }
  // The Application variable `name` (without regard to case); Empty when not set.
  nexolum::Variant application_value(std::string_view name) const;
  void set_application_value(std::string_view name, nexolum::Variant value);
};

// Reads the settings file over the defaults. Throws std::runtime_error with a message that names
// the file and the entry when it cannot be read or an entry has the wrong form.
ServeSettings load_settings(const std::filesystem::path& file);

// The command line over `settings`: --settings FILE (read first, wherever it stands), --db PATH,
// --connection STRING, --port N, --pages DIR, --web DIR, --address ADDR, --threads N.
// Throws std::invalid_argument for an unknown or incomplete option.
ServeSettings settings_from_command_line(int argc, char** argv);

// Fills in what the settings leave open: the web folder, the connection variables of the
// embedded database when no connection string is given (timeouts 30, dialect 1), and Link_local
// ("/static", where web/static/images are served).
void complete_settings(ServeSettings& settings);

// True when the connection goes to the embedded database file `db_path` (and the server may
// create it).
bool uses_embedded_file(const ServeSettings& settings);

}  // namespace quorvane::serve
