// The embedded engine's session: one SQLite connection on a database file, in WAL journal mode,
// with a busy time-out from the command time-out and a cache of prepared statements.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "nexolum/data/db/engine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nexolum::sqlite {

class Session final : public db::Session {
 public:
  // Opens the file named by the connection string's "Data Source". The file must exist.
  explicit Session(const db::SessionSettings& settings);
  ~Session() override;

  bool is_open() const override { return db_ != nullptr; }
  void close() override;

  db::ResultSet run(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                    int64_t* changes) override;
  std::shared_ptr<const db::TableInfo> table(std::string_view name, bool refresh) override;
  db::ResultSet read_table(const db::TableInfo& table) override;
  int64_t insert(const db::TableInfo& table, const std::vector<size_t>& columns, const db::Row& values) override;
  int64_t update(const db::TableInfo& table, const std::vector<size_t>& columns, const db::Row& values,
                 const db::RowLocator& where) override;
  int64_t remove(const db::TableInfo& table, const db::RowLocator& where) override;
  void begin() override;
  void commit() override;
  void rollback() override;
  void call_procedure(std::string_view name, std::vector<db::ProcedureParameter>& params) override;

  // Raises the engine's last error on this connection.
  [[noreturn]] void raise_engine_error(int code) const;

 private:
  struct Cached;
  // Prepared statements by their text (already in the engine's dialect).
  Cached* cached(const std::string& engine_sql);
  Cached& adopt(const std::string& engine_sql, sqlite3_stmt* stmt);
  Cached& prepared(const std::string& engine_sql);
  void check_open() const;
  int64_t write(const std::string& sql, const std::vector<Variant>& params);

  sqlite3* db_ = nullptr;
  // Prepared statements by their text, most recently used first.
  std::list<std::pair<std::string, std::unique_ptr<Cached>>> lru_;
  std::unordered_map<std::string, decltype(lru_)::iterator> by_text_;
  // Adapted texts of the statements callers sent, by their own text.
  std::unordered_map<std::string, std::string> adapted_;
  std::unordered_map<std::string, std::shared_ptr<const db::TableInfo>> tables_;
};

}  // namespace nexolum::sqlite
