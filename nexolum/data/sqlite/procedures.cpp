// Stored procedures: their bodies are rows of the table procedimento (nome, corpo), statements
// with named parameters ("@novooid"). A body runs as one unit inside a savepoint, so that it
// nests in a transaction of the caller; an output parameter takes its value from the column of
// the same name (without "@") of the last row a statement of the body returned.
#include <sqlite3.h>

#include "nexolum/data/db/transaction.h"
#include "nexolum/data/sqlite/errors.h"
#include "nexolum/data/sqlite/session.h"
#include "nexolum/data/sqlite/values.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::sqlite {
namespace {

// The unit a procedure body runs in.
class Savepoint final : public db::Undoable {
 public:
  explicit Savepoint(sqlite3* db) : db_(db) {}
  void begin() override { execute(db_, "SAVEPOINT nexolum_procedure"); }
  void commit() override { execute(db_, "RELEASE nexolum_procedure"); }
  void rollback() override { execute(db_, "ROLLBACK TO nexolum_procedure; RELEASE nexolum_procedure"); }

 private:
  sqlite3* db_;
};

std::string_view without_marker(std::string_view name) {
  if (!name.empty() && (name.front() == '@' || name.front() == ':')) name.remove_prefix(1);
  return name;
}

// Binds each named parameter of `stmt` to the input value of the same name (Null when none).
void bind_named(sqlite3_stmt* stmt, const std::vector<db::ProcedureParameter>& params) {
  for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
    const char* name = sqlite3_bind_parameter_name(stmt, i);
    Variant value = Variant::null();
    for (const auto& p : params) {
      if (name && text::iequals(p.name, name) && p.direction != db::direction::kOutput) value = p.value;
    }
    bind_value(stmt, i, value);
  }
}

// The last row one statement returned, by column name.
struct LastRow {
  std::vector<std::string> names;
  std::vector<Variant> values;
};

void step_body_statement(sqlite3* db, sqlite3_stmt* stmt, LastRow& last) {
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const int n = sqlite3_column_count(stmt);
    last.names.assign(static_cast<size_t>(n), std::string());
    last.values.assign(static_cast<size_t>(n), Variant());
    for (int c = 0; c < n; ++c) {
      last.names[static_cast<size_t>(c)] = sqlite3_column_name(stmt, c);
      last.values[static_cast<size_t>(c)] = read_value(stmt, c, db::FieldKind::Any);
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
  }
  if (rc != SQLITE_DONE) raise_engine_error(db, rc);
}

}  // namespace

void Session::call_procedure(std::string_view name, std::vector<db::ProcedureParameter>& params) {
  check_open();
  const db::ResultSet found = run("SELECT corpo FROM procedimento WHERE nome = ? COLLATE NOCASE", {Variant(name)}, 1,
                                  nullptr);
  if (found.rows.empty()) {
    throw ComError(err::kStatementRefused, std::string(kSource),
                   "Could not find stored procedure '" + std::string(name) + "'.");
  }
  const std::string body = found.rows[0][0].is_string() ? found.rows[0][0].as_string() : std::string();
  db::refuse_nul(body, kSource);

  Savepoint savepoint(db_.get());
  db::TransactionGuard unit(savepoint);
  LastRow last;
  std::string_view rest = body;
  while (!rest.empty()) {
    const char* tail = nullptr;
    StatementHandle stmt = prepare(db_.get(), rest, false, &tail);
    const size_t used = tail ? static_cast<size_t>(tail - rest.data()) : rest.size();
    rest.remove_prefix(used == 0 ? rest.size() : used);
    if (!stmt) continue;
    bind_named(stmt.get(), params);
    step_body_statement(db_.get(), stmt.get(), last);
  }
  for (auto& p : params) {
    if (p.direction == db::direction::kInput) continue;
    for (size_t c = 0; c < last.names.size(); ++c) {
      if (text::iequals(last.names[c], without_marker(p.name))) p.value = last.values[c];
    }
  }
  unit.commit();
}

}  // namespace nexolum::sqlite
