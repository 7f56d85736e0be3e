/*
 * Builds the ServeSettings in layers: the built-in defaults, the JSON settings file over them, the
 * command line over that, and complete_settings for what is still open. settings_from_command_line
 * produces the first three and calls load_settings itself. complete_settings has to run last,
 * because it takes an empty web folder or an Empty variable to mean that nothing was set. The
 * connection string is an ordinary entry among the Application variables, and uses_embedded_file
 * recognizes the embedded database by that text alone.
 */
#include "settings.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "json_values.h"
#include "nexolum/frame/text.h"

namespace quorvane::serve {
namespace {

constexpr std::string_view kConnectionString = "dataconn_ConnectionString";

// Uses the absolute, normalized path so that different spellings give one text: in the folder
// /srv, both a.db and x/../a.db become Data Source=/srv/a.db. The comparison in uses_embedded_file
// depends on this.
std::string embedded_connection(const std::filesystem::path& db) {
  return "Provider=SQLite;Data Source=" + std::filesystem::absolute(db).lexically_normal().string();
}

std::filesystem::path relative_to(const std::filesystem::path& base, const std::string& path) {
  std::filesystem::path p(path);
  return p.is_absolute() ? p : base / p;
}

// A missing key gives the fallback unchecked; a present one must be an integer from min to max,
// both included, so 8080.0 or a quoted "8080" is refused.
template <class T>
T number_entry(const cli::Json& server, const char* key, T fallback, long long min, long long max) {
  auto it = server.find(key);
  if (it == server.end()) return fallback;
  if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max) {
    throw std::runtime_error(std::string("\"server\".\"") + key + "\" is a whole number from " + std::to_string(min) +
                             " to " + std::to_string(max));
  }
  return static_cast<T>(it->get<long long>());
}

std::string text_entry(const cli::Json& server, const char* key, const std::string& fallback) {
  auto it = server.find(key);
  if (it == server.end()) return fallback;
  if (!it->is_string()) throw std::runtime_error(std::string("\"server\".\"") + key + "\" is a text");
  return it->get<std::string>();
}

void read_server(const cli::Json& server, const std::filesystem::path& base, ServeSettings& s) {
  if (!server.is_object()) throw std::runtime_error("\"server\" is an object");
  s.address = text_entry(server, "address", s.address);
  s.port = number_entry<int>(server, "port", s.port, 0, 65535);
  s.threads = number_entry<size_t>(server, "threads", s.threads, 1, 256);
  s.connections = number_entry<size_t>(server, "connections", s.connections, 1, 4096);
  // The fallbacks are converted to the unit of the key: the default 1200 seconds become 20 minutes
  // here, and the script memory below goes from 67108864 bytes to 64 and is shifted back.
  s.session_idle = std::chrono::minutes(number_entry<long long>(server, "session_idle_minutes",
                                                                 s.session_idle.count() / 60, 1, 7 * 24 * 60));
  s.script_time_limit = std::chrono::milliseconds(
      number_entry<long long>(server, "script_time_limit_ms", s.script_time_limit.count(), 10, 600'000));
  s.script_memory = number_entry<size_t>(server, "script_memory_mb", s.script_memory >> 20, 1, 4096) << 20;
  // Paths are touched only when their key is present: relative_to would turn an empty text into
  // the base folder, and web_dir and pages_dir must stay empty to count as not set.
  if (server.contains("web")) s.web_dir = relative_to(base, text_entry(server, "web", ""));
  if (server.contains("pages")) s.pages_dir = relative_to(base, text_entry(server, "pages", ""));
  if (server.contains("db")) s.db_path = relative_to(base, text_entry(server, "db", ""));
  if (server.contains("show_errors")) {
    if (!server["show_errors"].is_boolean()) throw std::runtime_error("\"server\".\"show_errors\" is true or false");
    s.show_errors = server["show_errors"].get<bool>();
  }
}

void read_application(const cli::Json& application, ServeSettings& s) {
  if (!application.is_object()) throw std::runtime_error("\"application\" is an object");
  auto no_refs = [](const std::string& name) -> nexolum::ObjectRef {
    throw std::invalid_argument("an Application variable cannot refer to an object ('" + name + "')");
  };
  for (const auto& [name, value] : application.items()) {
    // An invalid_argument, such as no_refs throws, is not a runtime_error and would pass by the
    // handler in load_settings that adds the file name, so it is turned into one here.
    try {
      s.set_application_value(name, cli::from_json(value, no_refs));
    } catch (const std::invalid_argument& e) {
      throw std::runtime_error("\"application\".\"" + name + "\": " + e.what());
    }
  }
}

void read_demo(const cli::Json& demo, ServeSettings& s) {
  if (!demo.is_object()) throw std::runtime_error("\"demo\" is an object");
  auto it = demo.find("password");
  if (it == demo.end()) return;
  if (!it->is_string() || it->get<std::string>().empty()) throw std::runtime_error("\"demo\".\"password\" is a text, not empty");
  s.demo_password = it->get<std::string>();
}

std::string option_value(int argc, char** argv, int& i) {
  if (i + 1 >= argc) throw std::invalid_argument(std::string(argv[i]) + " needs a value");
  return argv[++i];
}

int port_value(const std::string& text) {
  size_t used = 0;
  // The -1 stays when stoi throws, so an empty text is refused although `used` then equals its
  // size of 0. Comparing `used` with the size refuses trailing characters: "80x" stops at 2 of 3.
  int port = -1;
  try {
    port = std::stoi(text, &used);
  } catch (const std::exception&) {
  }
  if (used != text.size() || port < 0 || port > 65535) throw std::invalid_argument("--port takes a number from 0 to 65535");
  return port;
}

}  // namespace

nexolum::Variant ServeSettings::application_value(std::string_view name) const {
  for (const auto& [key, value] : application) {
    if (nexolum::text::iequals(key, name)) return value;
  }
  return nexolum::Variant();
}

// Replaces the value of the first name that matches without regard to case and keeps that name's
// spelling, so setting a name again in other letters adds no second entry.
void ServeSettings::set_application_value(std::string_view name, nexolum::Variant value) {
  for (auto& [key, current] : application) {
    if (nexolum::text::iequals(key, name)) {
      current = std::move(value);
      return;
    }
  }
  application.emplace_back(std::string(name), std::move(value));
}

ServeSettings load_settings(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read the settings file " + file.string());
  ServeSettings s;
  try {
    const cli::Json json = cli::Json::parse(in);
    if (!json.is_object()) throw std::runtime_error("the settings are a JSON object");
    const auto base = std::filesystem::absolute(file).parent_path();
    if (json.contains("server")) read_server(json["server"], base, s);
    if (json.contains("application")) read_application(json["application"], s);
    if (json.contains("demo")) read_demo(json["demo"], s);
  } catch (const cli::Json::exception& e) {
    throw std::runtime_error("the settings file " + file.string() + " is not valid JSON: " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("the settings file " + file.string() + ": " + e.what());
  }
  return s;
}

ServeSettings settings_from_command_line(int argc, char** argv) {
  ServeSettings s;
  for (int i = 0; i < argc; ++i) {
    // load_settings returns a whole new ServeSettings, so this pass must be over before the other
    // options are applied; of several --settings the last one wins.
    if (std::string_view(argv[i]) == "--settings") s = load_settings(option_value(argc, argv, i));
  }
  for (int i = 0; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--settings") {
      ++i;
    } else if (option == "--db") {
      s.db_path = option_value(argc, argv, i);
      // This also replaces a connection string from the settings file, which a "db" entry there
      // does not do. Between --db and --connection, the later one decides the string.
      s.set_application_value(kConnectionString, embedded_connection(s.db_path));
    } else if (option == "--connection") {
      s.set_application_value(kConnectionString, option_value(argc, argv, i));
    } else if (option == "--port") {
      s.port = port_value(option_value(argc, argv, i));
    } else if (option == "--pages") {
      s.pages_dir = option_value(argc, argv, i);
    } else if (option == "--web") {
      s.web_dir = option_value(argc, argv, i);
    } else if (option == "--address") {
      s.address = option_value(argc, argv, i);
    } else if (option == "--threads") {
      const std::string n = option_value(argc, argv, i);
      // Counts out of range are clamped here, not refused as in the settings file: 0 or a text
      // without a number gives 1, and 1000 gives 256.
      s.threads = static_cast<size_t>(std::max(1, std::min(256, std::atoi(n.c_str()))));
    } else {
      throw std::invalid_argument("unknown option '" + std::string(option) + "'");
    }
  }
  return s;
}

void complete_settings(ServeSettings& s) {
  if (s.web_dir.empty()) {
    s.web_dir = std::filesystem::exists("web/pages") ? std::filesystem::path("web") : std::filesystem::path(QUORVANE_WEB_DIR);
  }
  if (s.application_value(kConnectionString).is_empty()) {
    s.set_application_value(kConnectionString, embedded_connection(s.db_path));
  }
  if (s.application_value("dataconn_ConnectionTimeout").is_empty()) s.set_application_value("dataconn_ConnectionTimeout", 30);
  if (s.application_value("dataconn_CommandTimeout").is_empty()) s.set_application_value("dataconn_CommandTimeout", 30);
  if (s.application_value("dataconn_Database").is_empty()) s.set_application_value("dataconn_Database", 1);
  // Where the selection trees find their images (Link_local + "/images/...").
  if (s.application_value("Link_local").is_empty()) s.set_application_value("Link_local", "/static");
}

bool uses_embedded_file(const ServeSettings& s) {
  const auto connection = s.application_value(kConnectionString);
  // A connection string that names the same file in another form does not match; prepare_database
  // then neither creates the file nor logs its path.
  return connection.is_string() && connection.as_string() == embedded_connection(s.db_path);
}

}  // namespace quorvane::serve
