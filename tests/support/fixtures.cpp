/*
 * Gives tests a database, a request context and helpers that run SQL, threads and shell commands.
 * The constructor of TestDatabase picks the engine and builds the connection string; the query and
 * exec helpers each open a connection from that string, work on it and close it. Helpers whose SQL
 * differs between SQLite and PostgreSQL branch on db.engine(), so that a test can call them
 * without knowing the engine. A refusal set up by refuse_inserts stays in the database until
 * allow_inserts is called for the same table.
 */
#include "fixtures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <thread>

#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/data/sql_lexer.h"
#include "nexolum/frame/convert.h"
#include "nexolum/frame/date.h"
#include "nexolum/frame/text.h"
#include "nexolum/store/schema.h"
#include "server_databases.h"

namespace nexolum::testing {
namespace {

// Numbers the temporary folders of this process; atomic, so that folders made on several threads
// still get different names.
std::atomic<int> g_counter{0};

// The fixture's own connections: the trailing ";" makes their connection string another one to
// the session pool, so that they are pooled apart from those of the code under test, whose
// counts of engine opens they then leave alone.
std::shared_ptr<db::Connection> connect(const TestDatabase& db) {
  auto c = std::make_shared<db::Connection>();
  c->ConnectionString(db.connection_string() + ";");
  c->CommandTimeout(30);
  c->Open();
  return c;
}

// A value as the embedded engine writes it as text.
std::string text_of(const Variant& v) {
  switch (v.type()) {
    case VarType::Null:
    case VarType::Empty: return "NULL";
    case VarType::Date: return date::to_iso(v.as_date());
    case VarType::Boolean: return v.as_bool() ? "1" : "0";
    case VarType::Double: {
      const double d = v.as_double();
      char buffer[32];
      // 100 becomes "100.0" and 0.1 stays "0.1". From 1e15 up the other branch writes an exponent,
      // "1e+15", which also keeps the text well within the buffer.
      if (d == std::trunc(d) && std::fabs(d) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.1f", d);
      } else {
        std::snprintf(buffer, sizeof buffer, "%.15g", d);
      }
      return buffer;
    }
    case VarType::Bytes: return std::string(v.as_bytes().begin(), v.as_bytes().end());
    default: return to_text(v);
  }
}

}  // namespace

std::optional<std::string> server_connection_string() {
  const char* value = std::getenv("NEXOLUM_TEST_ODBC");
  // A variable that is set but empty counts as unset, so the suite then stays on the embedded
  // engine.
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

Engine suite_engine() { return server_connection_string() ? Engine::Server : Engine::Embedded; }

std::string with_database(const std::string& connection_string, const std::string& database) {
  // Copies the parts between semicolons, leaving out empty ones and the one that parses to the key
  // "database", then appends the new name: "A=1;;B=2" with "t" gives "A=1;B=2;Database=t".
  std::string out;
  size_t pos = 0;
  while (pos < connection_string.size()) {
    size_t end = connection_string.find(';', pos);
    if (end == std::string::npos) end = connection_string.size();
    const std::string part = connection_string.substr(pos, end - pos);
    if (!part.empty() && !db::parse_connection_string(part).count("database")) out += part + ";";
    pos = end + 1;
  }
  return out + "Database=" + database;
}

TempDir::TempDir() {
  path_ = std::filesystem::temp_directory_path() /
          ("nexolum-test-" + std::to_string(::getpid()) + "-" + std::to_string(g_counter++));
  // A process id can come round again, so a folder left by an earlier run may have this name; it
  // is emptied out before use.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  // Only the test's user reads what it puts there (a script may hold a connection's password).
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw std::filesystem::filesystem_error out of
  // the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestDatabase::TestDatabase() : TestDatabase(suite_engine()) {}

// dir_ is declared first, so the folder exists before the database file is placed in it, and it
// goes only after the destructor's body has run. On the embedded engine with_schema has no effect.
TestDatabase::TestDatabase(Engine engine, bool with_schema) : engine_(engine) {
  if (engine_ == Engine::Embedded) {
    path_ = (dir_.path() / "store.db").string();
    schema::create_database(path_);
    connection_string_ = "Provider=SQLite;Data Source=" + path_;
    return;
  }
  name_ = server_databases::create(with_schema);
  connection_string_ = server_databases::connection_string(name_);
}

TestDatabase::~TestDatabase() {
  // name_ is filled only for a server database; an embedded one disappears with dir_.
  if (!name_.empty()) server_databases::drop(name_);
}

std::string TestDatabase::missing_connection_string() const {
  if (engine_ == Engine::Embedded) return "Provider=SQLite;Data Source=" + (dir_.path() / "missing.db").string();
  return server_databases::connection_string(name_ + "_missing");
}

const std::string& TestDatabase::path() const {
  if (engine_ != Engine::Embedded) throw std::logic_error("the database is on the server: it has no file");
  return path_;
}

// scope_ is built from context_, so the two must stay declared in this order; the scope is then
// also ended before the context is released.
RequestScope::RequestScope(const TestDatabase& db) : context_(host::make_request()), scope_(context_) {
  auto& app = *context_->application();
  app.SetValue("dataconn_ConnectionString", db.connection_string());
  app.SetValue("dataconn_ConnectionTimeout", 30);
  app.SetValue("dataconn_CommandTimeout", 30);
  app.SetValue("dataconn_Database", 1);
}

RequestScope::RequestScope() : context_(host::make_request()), scope_(context_) {}

// An exception leaving a thread's function would end the process, so it is carried in failure to
// the calling thread and reported there. The join comes before failure is read, which makes that
// read free of a race.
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

CommandOutcome run_shell(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  CommandOutcome out{0, ""};
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.output.append(buffer, n);
  // The output has been read to its end by now, so the command cannot be stuck on a full pipe
  // while pclose waits for it.
  const int status = pclose(pipe);
  // pclose gives a wait status, not the exit code: exit 3 has to be unpacked to 3, and a command
  // killed by a signal becomes -1.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// Only a ComError is caught; another exception passes through to the caller.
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
  auto c = connect(db);
  auto rs = c->Execute(sql);
  std::string out;
  if (rs && !rs->IsEOF()) out = text_of(rs->value_at(0));
  c->Close();
  return out;
}

std::string query_rows(const TestDatabase& db, const std::string& sql, const RowFormat& format) {
  auto c = connect(db);
  auto rs = c->Execute(sql);
  std::string out;
  // The flag, rather than a test for empty output, decides on the separator, so rows "" and "a"
  // give ",a" and not "a".
  for (bool first_row = true; rs && !rs->IsEOF(); rs->MoveNext(), first_row = false) {
    if (!first_row) out += format.between_rows;
    for (size_t i = 0; i < rs->field_count(); ++i) {
      if (i) out += format.between_columns;
      const Variant v = rs->value_at(i);
      // Quoting goes by the value's type, so a null stays a bare NULL while the text NULL is
      // quoted. A row of it's, null and 5 gives 'it''s'|NULL|5.
      const bool quote = format.quoted && (v.is_string() || v.type() == VarType::Date);
      out += quote ? sql::quoted(text_of(v), '\'') : text_of(v);
    }
  }
  c->Close();
  return out;
}

std::string query_list(const TestDatabase& db, const std::string& sql, const std::string& separator) {
  return query_rows(db, sql, RowFormat{"|", separator, false});
}

std::string quoted_row(const TestDatabase& db, const std::string& sql, const std::string& separator) {
  return query_rows(db, sql, RowFormat{separator, "", true});
}

std::vector<int64_t> query_integers(const TestDatabase& db, const std::string& sql) {
  auto c = connect(db);
  auto rs = c->Execute(sql);
  std::vector<int64_t> out;
  for (; rs && !rs->IsEOF(); rs->MoveNext()) {
    const Variant v = rs->value_at(0);
    out.push_back(v.is_null() ? 0 : static_cast<int64_t>(to_double(v)));
  }
  c->Close();
  return out;
}

void exec_sql(const TestDatabase& db, const std::string& sql) {
  auto c = connect(db);
  c->Execute(sql);
  c->Close();
}

std::string bytes_literal(const TestDatabase& db, const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // Two digits for each byte, high half first: 0xAF gives "AF" and 5 gives "05".
  for (uint8_t b : bytes) hex += {kDigits[b >> 4], kDigits[b & 0xF]};
  return db.engine() == Engine::Embedded ? "X'" + hex + "'" : "'\\x" + hex + "'::bytea";
}

std::vector<std::string> table_scans(const TestDatabase& db, const std::string& sql) {
  const bool embedded = db.engine() == Engine::Embedded;
  auto c = connect(db);
  std::vector<std::string> found;
  // The setting belongs to the session, so the EXPLAIN has to run on this same connection.
  if (!embedded) c->Execute("SET enable_seqscan = off");
  auto rs = c->Execute((embedded ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + sql);
  for (; rs && !rs->IsEOF(); rs->MoveNext()) {
    // The embedded engine's plan: (id, parent, notused, detail); the server's: one text a line.
    const std::string line = text::trim(to_text(rs->value_at(embedded ? 3 : 0)));
    // SQLite starts such a line with SCAN, while PostgreSQL may put an arrow before the node, as
    // in "->  Seq Scan on item", so there the words are looked for anywhere in the line.
    const bool whole = embedded ? line.rfind("SCAN", 0) == 0 : line.find("Seq Scan") != std::string::npos;
    if (whole) found.push_back(line);
  }
  // The session can be pooled and used again, so the setting is undone before the close.
  if (!embedded) c->Execute("RESET enable_seqscan");
  c->Close();
  return found;
}

void replace_atualoid(const TestDatabase& db, const std::string& body) {
  // The embedded engine keeps the procedure as SQL text in a row of procedimento, so the body is
  // quoted as a string. The server has a real function; its dollar quoting takes the body
  // unescaped, which therefore must not contain $body$.
  if (db.engine() == Engine::Embedded) {
    exec_sql(db, "UPDATE procedimento SET corpo = " + sql::quoted(body, '\'') + " WHERE nome = 'atualoid'");
  } else {
    exec_sql(db, "CREATE OR REPLACE FUNCTION atualoid(OUT novooid integer) LANGUAGE sql VOLATILE AS $body$ " + body +
                     " $body$");
  }
}

void drop_atualoid(const TestDatabase& db) {
  // PostgreSQL identifies a function by its input arguments, so the OUT parameter is not named in
  // the DROP.
  exec_sql(db, db.engine() == Engine::Embedded ? "DELETE FROM procedimento WHERE nome = 'atualoid'"
                                               : "DROP FUNCTION atualoid()");
}

void refuse_inserts(const TestDatabase& db, const std::string& table, const std::string& condition,
                    const std::string& message) {
  // The name depends on the table alone: allow_inserts rebuilds it from there, and a table can
  // hold one refusal at a time.
  const std::string name = "recusa_" + table;
  const std::string text = sql::quoted(message, '\'');
  if (db.engine() == Engine::Embedded) {
    exec_sql(db, "CREATE TRIGGER " + name + " BEFORE INSERT ON " + table +
                     (condition.empty() ? "" : " WHEN " + condition) + " BEGIN SELECT RAISE(ABORT, " + text + "); END");
    return;
  }
  // A PostgreSQL trigger needs a function, so the condition moves into its IF. RETURN NEW lets the
  // other rows in; a null returned from a BEFORE trigger would silently skip them.
  exec_sql(db, "CREATE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN IF " +
                   (condition.empty() ? "true" : condition) + " THEN RAISE EXCEPTION " + text +
                   " USING ERRCODE = 'integrity_constraint_violation'; END IF;"
                   " RETURN NEW; END $body$; CREATE TRIGGER " + name + " BEFORE INSERT ON " + table +
                   " FOR EACH ROW EXECUTE FUNCTION " + name + "()");
}

void allow_inserts(const TestDatabase& db, const std::string& table) {
  const std::string name = "recusa_" + table;
  // On the server the trigger goes first, since PostgreSQL will not drop a function that a trigger
  // still depends on.
  exec_sql(db, db.engine() == Engine::Embedded
                   ? "DROP TRIGGER " + name
                   : "DROP TRIGGER " + name + " ON " + table + "; DROP FUNCTION " + name + "()");
}

}  // namespace nexolum::testing
