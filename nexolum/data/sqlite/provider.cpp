// The embedded engine as the provider "SQLite": sessions on database files, and new database
// files made from the schema script.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "nexolum/data/db/engine.h"
#include "nexolum/data/sqlite/errors.h"
#include "nexolum/data/sqlite/handles.h"
#include "nexolum/data/sqlite/session.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::sqlite {
namespace {

constexpr int32_t kFileExists = 58;
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Names the engine would not take as a file: an empty one, an in-memory database, a URI.
bool plain_file_path(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  if (path == ":memory:" || path.front() == ':') return false;
  return !(path.size() >= 5 && text::iequals(std::string_view(path).substr(0, 5), "file:"));
}

// Creates the file itself, exclusively: an existing file or link of that name (one to a missing
// target too) is refused and left as it is, and of two runs at once exactly one creates it.
void create_exclusively(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  if (errno == EEXIST) throw ComError(kFileExists, std::string(kSource), "File already exists: " + path);
  throw ComError(err::kCannotConnect, std::string(kSource), std::string(std::strerror(errno)) + ": " + path);
}

// Runs the script on the new, empty file: WAL journal (kept in the file from then on), then
// the schema in one transaction.
void fill(const std::string& path, std::string_view script) {
  sqlite3* opened = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  DatabaseHandle db(opened);
  if (rc != SQLITE_OK) raise_engine_error(db.get(), rc);
  execute(db.get(), "PRAGMA journal_mode=WAL");
  execute(db.get(), "BEGIN");
  execute(db.get(), script);
  execute(db.get(), "COMMIT");
}

class Provider final : public db::Provider {
 public:
  std::shared_ptr<db::Session> open(const db::SessionSettings& settings) override {
    return std::make_shared<Session>(settings);
  }

  void create_database(const std::string& path, std::string_view script) override {
    if (!plain_file_path(path)) {
      throw ComError(err::kInvalidCall, std::string(kSource),
                     "'" + path + "' is not a plain file path (an in-memory database or a URI stores no file).");
    }
    for (const char* suffix : kCompanions) {
      std::error_code ec;
      if (std::filesystem::exists(std::filesystem::symlink_status(path + suffix, ec))) {
        throw ComError(kFileExists, std::string(kSource), "File already exists: " + path + suffix);
      }
    }
    create_exclusively(path);
    try {
      fill(path, script);
    } catch (...) {
      // Only what this call created goes: the file and its companions, which did not exist.
      std::error_code ec;
      for (const char* suffix : kCompanions) std::filesystem::remove(path + suffix, ec);
      std::filesystem::remove(path, ec);
      throw;
    }
  }
};

const db::ProviderRegistration kRegistration("SQLite", std::make_shared<Provider>());

}  // namespace
}  // namespace nexolum::sqlite
