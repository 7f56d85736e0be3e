// The check mode of the numeric-literal parameterization, for the test suites: with the
// environment variable NEXOLUM_CHECK_PARAMETERS set, every statement whose numbers became
// parameters also runs as the caller wrote it, both in one savepoint on the same snapshot (the
// caller's text first, then undone), and the two must give the same columns, rows, value types,
// row counts and errors; a difference raises 51 (internal error) with both results. When the
// variable names a file, each statement checked is appended to it, one line each.
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>

#include "nexolum/data/sqlite/errors.h"
#include "nexolum/data/sqlite/session.h"
#include "nexolum/frame/error.h"

namespace nexolum::sqlite {
namespace {

const char* check_setting() {
  static const char* setting = std::getenv("NEXOLUM_CHECK_PARAMETERS");
  return setting && *setting ? setting : nullptr;
}

// Functions whose value differs from one run to the next.
bool nondeterministic(std::string_view sql) {
  for (std::string_view f : {"nexolum_getdate", "random", "last_insert_rowid", "changes(", "current_"}) {
    if (sql.find(f) != std::string_view::npos) return true;
  }
  return false;
}

void log_statement(const char* file, std::string_view sql) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::ofstream out(file, std::ios::app);
  for (char c : sql) out << (c == '\n' ? ' ' : c);
  out << '\n';
}

struct Outcome {
  db::ResultSet rows;
  int64_t changes = 0;
  std::optional<ComError> error;
};

std::string describe(const Outcome& o, size_t visible) {
  if (o.error) return "error " + std::to_string(o.error->number()) + ": " + o.error->description();
  std::string out = std::to_string(o.rows.rows.size()) + " rows, " + std::to_string(o.changes) + " changed";
  if (o.rows.has_columns()) {
    for (size_t c = 0; c < visible; ++c) out += (c ? ", " : "; columns ") + (*o.rows.columns)[c].name;
  }
  return out;
}

bool same(const Outcome& a, const Outcome& b, size_t& visible) {
  if (a.error || b.error) {
    return a.error && b.error && a.error->number() == b.error->number() &&
           a.error->description() == b.error->description();
  }
  if (a.changes != b.changes || a.rows.has_columns() != b.rows.has_columns()) return false;
  if (!a.rows.has_columns()) return true;
  const db::Columns& ca = *a.rows.columns;
  const db::Columns& cb = *b.rows.columns;
  visible = ca.visible();
  if (ca.visible() != cb.visible() || a.rows.rows.size() != b.rows.rows.size()) return false;
  for (size_t c = 0; c < visible; ++c) {
    if (ca[c].name != cb[c].name || ca[c].kind != cb[c].kind || ca[c].table != cb[c].table) return false;
  }
  for (size_t r = 0; r < a.rows.rows.size(); ++r) {
    for (size_t c = 0; c < visible; ++c) {
      const Variant& x = a.rows.rows[r][c];
      const Variant& y = b.rows.rows[r][c];
      if (x.type() != y.type() || !(x == y)) return false;
    }
  }
  return true;
}

template <class Run>
Outcome attempt(Run&& run) {
  Outcome o;
  try {
    o.rows = run(o.changes);
  } catch (const ComError& e) {
    o.error = e;
  }
  return o;
}

}  // namespace

bool Session::checks_parameters() { return check_setting() != nullptr; }

db::ResultSet Session::run_checked(std::string_view sql, const std::vector<Variant>& params, int64_t max_rows,
                                   int64_t* changes, CachedStatement& entry, const std::vector<Variant>& turned) {
  const char* setting = check_setting();
  if (nondeterministic(sqlite3_sql(entry.stmt.get()) ? sqlite3_sql(entry.stmt.get()) : "")) {
    return step_cached(entry, turned, max_rows, changes);
  }
  if (std::string_view(setting) != "1") log_statement(setting, sql);
  execute(db_.get(), "SAVEPOINT nexolum_check");
  const Outcome literal = attempt([&](int64_t& n) { return run_each(sql, params, max_rows, &n); });
  execute(db_.get(), "ROLLBACK TO nexolum_check");
  const Outcome bound = attempt([&](int64_t& n) { return step_cached(entry, turned, max_rows, &n); });
  try {
    execute(db_.get(), "RELEASE nexolum_check");
  } catch (const ComError&) {
    // A conflict clause of the statement rolled the whole transaction back.
  }
  size_t visible = 0;
  if (!same(literal, bound, visible)) {
    throw ComError(err::kInternal, std::string(kSource),
                   "The statement gives another result with its numbers bound: " + std::string(sql) + " | as written: " +
                       describe(literal, visible) + " | bound: " + describe(bound, visible));
  }
  if (bound.error) throw *bound.error;
  if (changes) *changes = bound.changes;
  return bound.rows;
}

}  // namespace nexolum::sqlite
