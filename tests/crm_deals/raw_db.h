// The database of a test read with the engine's own calls, beside the component: the OIDs a
// query selects, and the plan the engine chooses for it.
#pragma once

#include <sqlite3.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane::testing {

class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      throw std::runtime_error("cannot open " + path);
    }
    sqlite3_busy_timeout(db_, 30000);
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // The first column of every row, as 64-bit integers in the order returned.
  std::vector<long long> column(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
    }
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
    const std::string explain = "EXPLAIN QUERY PLAN " + sql;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, explain.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
    }
    std::vector<std::string> lines;
    while (sqlite3_step(stmt) == SQLITE_ROW) lines.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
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

}  // namespace quorvane::testing
