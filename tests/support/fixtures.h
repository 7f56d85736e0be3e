// Shared test fixtures: a fresh database file from the schema in a temporary folder, and a
// page request of the in-process host whose application points at it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "nexolum/frame/error.h"
#include "nexolum/host/inprocess.h"

namespace nexolum::testing {

// A temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A new database created from the schema script.
class TestDatabase {
 public:
  TestDatabase();
  const std::string& path() const { return path_; }
  // "Provider=SQLite;Data Source=<path>".
  std::string connection_string() const;

 private:
  TempDir dir_;
  std::string path_;
};

// A page request on the calling thread whose application variables point at `db` (dialect 1,
// time-outs 30), active until the scope ends.
class RequestScope {
 public:
  explicit RequestScope(const TestDatabase& db);
  RequestScope();  // a request whose application has no variables
  host::InProcessRequestContext& context() { return *context_; }
  host::InProcessApplication& application() { return *context_->application(); }

 private:
  std::shared_ptr<host::InProcessRequestContext> context_;
  host::ContextScope scope_;
};

// Runs `body` on a new thread (which has per-thread objects of its own, as a new thread of the
// host would) and waits for it; an exception that escapes it fails the test.
void on_new_thread(const std::function<void()>& body);

// The error that `fn` raises; a test failure (and an error of number 0) when it raises nothing.
ComError raised(const std::function<void()>& fn);
// The number of the error that `fn` raises (0 when it raises nothing, which fails the test).
inline int32_t error_number(const std::function<void()>& fn) { return raised(fn).number(); }

// Runs a statement on the database file directly (its own connection, no adaptation) and
// returns the first column of the first row as text ("" for none, "NULL" for a null).
std::string query_text(const TestDatabase& db, const std::string& sql);
// Runs statements on the database file directly.
void exec_sql(const TestDatabase& db, const std::string& sql);

}  // namespace nexolum::testing
