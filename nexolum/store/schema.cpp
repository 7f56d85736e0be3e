#include "nexolum/store/schema.h"

#include <sqlite3.h>

#include <filesystem>

#include "nexolum/frame/error.h"

namespace nexolum::schema {

void create_database(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    throw ComError(58, "Nexolum.Schema", "File already exists: " + path);
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr);
  std::string message;
  if (rc == SQLITE_OK) {
    const std::string script = "PRAGMA journal_mode=WAL;\nBEGIN;\n" + std::string(sqlite_script()) + "\nCOMMIT;";
    char* error = nullptr;
    rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
  } else {
    message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  }
  sqlite3_close_v2(db);
  if (rc != SQLITE_OK) {
    std::filesystem::remove(path, ec);
    std::filesystem::remove(path + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
    throw ComError(err::kStatementRefused, "Nexolum.Schema", message);
  }
}

}  // namespace nexolum::schema
