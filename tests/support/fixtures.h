// Shared test fixtures: a fresh database from the schema on the engine the suite runs on, and a
// page request of the in-process host whose application points at it.
//
// The suite runs on the embedded engine (a database file in a temporary folder), or, when
// NEXOLUM_TEST_ODBC holds the connection string of a PostgreSQL server's database whose role may
// create databases (scripts/test-postgresql starts such a server), on that server: each test
// database is then a new database there, copied from a template that holds the schema (made once
// per server and schema script), and dropped at the end. Tests above the engine layer use
// TestDatabase() and reach it only through its connection string, exec_sql and query_text;
// tests of one engine's own layer name their engine.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nexolum/frame/error.h"
#include "nexolum/frame/variant.h"
#include "nexolum/host/inprocess.h"

namespace nexolum::testing {

enum class Engine { Embedded, Server };

// The connection string of NEXOLUM_TEST_ODBC, when it is set.
std::optional<std::string> server_connection_string();
// The engine the suite runs on: the server when NEXOLUM_TEST_ODBC is set, the embedded one else.
Engine suite_engine();
// `connection_string` with its Database (or a new one) set to `database`.
std::string with_database(const std::string& connection_string, const std::string& database);

// Skips the test unless the suite runs on the embedded engine; for what only that engine does,
// with the reason.
#define EMBEDDED_ENGINE_ONLY(reason)                                                    \
  do {                                                                                  \
    if (::nexolum::testing::suite_engine() != ::nexolum::testing::Engine::Embedded) {   \
      GTEST_SKIP() << "Embedded engine only: " << (reason);                             \
    }                                                                                   \
  } while (0)

// A temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A new database created from the schema script, removed at the end.
class TestDatabase {
 public:
  // On the suite's engine.
  TestDatabase();
  // On `engine`, for the tests of that engine's own layer; the server one needs
  // NEXOLUM_TEST_ODBC. Without `with_schema` a server database is left empty.
  explicit TestDatabase(Engine engine, bool with_schema = true);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  Engine engine() const { return engine_; }
  // "Provider=SQLite;Data Source=<path>", or the server's connection string with this database.
  const std::string& connection_string() const { return connection_string_; }
  // The connection string of a database beside this one that does not exist (opening it fails).
  std::string missing_connection_string() const;
  // The embedded database's file. Raises std::logic_error on the server: a test that reads the
  // file is one of the embedded engine's own.
  const std::string& path() const;
  // A folder of the test's own, for files beside the database, on either engine.
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  TempDir dir_;
  Engine engine_;
  std::string path_;  // the embedded database's file
  std::string name_;  // the server database's name
  std::string connection_string_;
};

// A database on the embedded engine whatever engine the suite runs on, for the tests of that
// engine's own layer: its dialect, sessions and pool, its schema script, and what reads its file.
class EmbeddedDatabase : public TestDatabase {
 public:
  EmbeddedDatabase() : TestDatabase(Engine::Embedded) {}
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

// What a shell command gave: its exit status (-1 when it did not exit) and what it wrote.
struct CommandOutcome {
  int status;
  std::string output;
};
// Runs `command` with /bin/sh and reads what it writes to its standard output.
CommandOutcome run_shell(const std::string& command);

// The error that `fn` raises; a test failure (and an error of number 0) when it raises nothing.
ComError raised(const std::function<void()>& fn);
// The number of the error that `fn` raises (0 when it raises nothing, which fails the test).
inline int32_t error_number(const std::function<void()>& fn) { return raised(fn).number(); }

// Runs a statement (SQL Server dialect, adapted as for any caller) on a connection of its own and
// returns the first column of the first row as text: "" for no row, "NULL" for a null, a date
// as 'yyyy-mm-dd HH:MM:SS', a whole real with ".0" (100.0), other numbers as the engine
// writes them.
std::string query_text(const TestDatabase& db, const std::string& sql);
// How query_rows writes a result.
struct RowFormat {
  std::string between_columns = "|";
  std::string between_rows = ",";
  // Texts and dates as SQLite's quote() writes them ('it''s'); NULL and numbers as they are.
  bool quoted = false;
};
// Every row of the result, its columns as query_text writes them (quoted as `format` says),
// joined as `format` says; "" for no row.
std::string query_rows(const TestDatabase& db, const std::string& sql, const RowFormat& format = {});
// The first column of every row, as query_text gives it, joined with `separator`.
std::string query_list(const TestDatabase& db, const std::string& sql, const std::string& separator = ",");
// The columns of the first row, texts and dates quoted as SQLite's quote() writes them, joined
// with `separator` ("" for no row).
std::string quoted_row(const TestDatabase& db, const std::string& sql, const std::string& separator = "");
// The first column of every row as a 64-bit integer, in the order returned (a Null as 0).
std::vector<int64_t> query_integers(const TestDatabase& db, const std::string& sql);
// Runs statements on a connection of their own.
void exec_sql(const TestDatabase& db, const std::string& sql);

// A byte string as a literal of the engine's SQL: X'0102' on the embedded engine, '\x0102'::bytea
// on the server (the SQL Server dialect's 0x0102 is a number to both).
std::string bytes_literal(const TestDatabase& db, const Bytes& bytes);
// The lines of the engine's plan for `sql` (adapted as for any caller) that read a table whole
// instead of searching an index: "SCAN ..." lines of the embedded engine's plan, "Seq Scan ..."
// lines of the server's, planned there with sequential scans disabled, so that a table is read
// whole only when no index serves the statement (the planner prefers reading the small tables
// of a test whole otherwise).
std::vector<std::string> table_scans(const TestDatabase& db, const std::string& sql);

// What the tests change in the database's own objects, written for its engine.
// Makes the stored procedure atualoid run `body` instead: statements that both engines read
// alike, the last a select of one row whose column novooid (a 32-bit integer) is the output.
void replace_atualoid(const TestDatabase& db, const std::string& body);
// Removes the stored procedure atualoid.
void drop_atualoid(const TestDatabase& db);
// Makes every insert into `table` of a row for which `condition` holds (written on NEW.column;
// empty for every row) fail with the engine's constraint error, whose text holds `message`.
void refuse_inserts(const TestDatabase& db, const std::string& table, const std::string& condition = "",
                    const std::string& message = "recusado");
// Undoes refuse_inserts.
void allow_inserts(const TestDatabase& db, const std::string& table);

}  // namespace nexolum::testing
