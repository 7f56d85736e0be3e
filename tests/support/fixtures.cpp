#include "fixtures.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <stdexcept>
#include <thread>

#include "nexolum/store/schema.h"

namespace nexolum::testing {
namespace {
std::atomic<int> g_counter{0};

sqlite3* open_file(const TestDatabase& db) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.path().c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    throw std::runtime_error("cannot open test database");
  }
  sqlite3_busy_timeout(h, 10000);
  return h;
}
}  // namespace

TempDir::TempDir() {
  path_ = std::filesystem::temp_directory_path() /
          ("nexolum-test-" + std::to_string(::getpid()) + "-" + std::to_string(g_counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestDatabase::TestDatabase() : path_((dir_.path() / "store.db").string()) { schema::create_database(path_); }

std::string TestDatabase::connection_string() const { return "Provider=SQLite;Data Source=" + path_; }

RequestScope::RequestScope(const TestDatabase& db) : context_(host::make_request()), scope_(context_) {
  auto& app = *context_->application();
  app.SetValue("dataconn_ConnectionString", db.connection_string());
  app.SetValue("dataconn_ConnectionTimeout", 30);
  app.SetValue("dataconn_CommandTimeout", 30);
  app.SetValue("dataconn_Database", 1);
}

RequestScope::RequestScope() : context_(host::make_request()), scope_(context_) {}

void on_new_thread(const std::function<void()>& body) {
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      body();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  worker.join();
  if (!failure) return;
  try {
    std::rethrow_exception(failure);
  } catch (const ComError& e) {
    ADD_FAILURE() << "raised " << e.number() << " from " << e.source() << ": " << e.description();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "raised: " << e.what();
  }
}

ComError raised(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ComError& e) {
    return e;
  }
  ADD_FAILURE() << "nothing was raised";
  return ComError(0, "", "");
}

std::string query_text(const TestDatabase& db, const std::string& sql) {
  sqlite3* h = open_file(db);
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    std::string message = sqlite3_errmsg(h);
    sqlite3_close(h);
    throw std::runtime_error(message);
  }
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* t = sqlite3_column_text(stmt, 0);
    out = t ? reinterpret_cast<const char*>(t) : "NULL";
  }
  sqlite3_finalize(stmt);
  sqlite3_close(h);
  return out;
}

void exec_sql(const TestDatabase& db, const std::string& sql) {
  sqlite3* h = open_file(db);
  char* error = nullptr;
  const int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(h);
  if (rc != SQLITE_OK) throw std::runtime_error(message);
}

}  // namespace nexolum::testing
