// A connection to a database file with the engine's own calls, beside the libraries: for tests
// that read what the component wrote (the OIDs a query selects, the plan the engine chooses) and
// for benchmarks that do the component's work directly. It is set up as the engine layer sets up
// its own (WAL journal, a busy time-out of 30 s). Failures throw std::runtime_error with the
// engine's message.
#pragma once

#include <sqlite3.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace nexolum::testing {

class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db_);
      throw std::runtime_error("cannot open " + path);
    }
    sqlite3_busy_timeout(db_, 30000);
    exec("PRAGMA journal_mode=WAL");
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Runs statements that return nothing the caller reads.
  void exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : "?";
      sqlite3_free(error);
      throw std::runtime_error(message + ": " + sql);
    }
  }
  // The first column of the first row of `sql` as text ("" without a row).
  std::string text(const std::string& sql) {
    sqlite3_stmt* stmt = prepare(sql);
    std::string value;
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return value;
  }
  // A prepared statement; the caller finalizes it.
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
    }
    return stmt;
  }
  sqlite3* handle() { return db_; }

  // The first column of every row, as 64-bit integers in the order returned.
  std::vector<long long> column(const std::string& sql) {
    sqlite3_stmt* stmt = prepare(sql);
    std::vector<long long> values;
    while (sqlite3_step(stmt) == SQLITE_ROW) values.push_back(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    return values;
  }
  std::set<long long> oids(const std::string& sql) {
    const auto values = column(sql);
    return {values.begin(), values.end()};
  }

  // The lines of EXPLAIN QUERY PLAN for `sql`.
  std::vector<std::string> plan(const std::string& sql) {
    sqlite3_stmt* stmt = prepare("EXPLAIN QUERY PLAN " + sql);
    std::vector<std::string> lines;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      lines.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    }
    sqlite3_finalize(stmt);
    return lines;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The plan lines that read a whole table or view instead of searching an index.
inline std::vector<std::string> scans(const std::vector<std::string>& plan) {
  std::vector<std::string> found;
  for (const std::string& line : plan) {
    if (line.rfind("SCAN", 0) == 0) found.push_back(line);
  }
  return found;
}

}  // namespace nexolum::testing
