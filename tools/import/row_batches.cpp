#include "row_batches.h"

#include "directory.h"
#include "nexolum/data/db/connection.h"
#include "nexolum/frame/convert.h"
#include "nexolum/frame/error.h"

namespace quorvane::transfer {
namespace {

// Savepoints as the embedded engine (and PostgreSQL) writes them.
constexpr std::string_view kSavepoint = "SAVEPOINT quorvane_row";
constexpr std::string_view kRelease = "RELEASE SAVEPOINT quorvane_row";
constexpr std::string_view kRollbackTo = "ROLLBACK TO SAVEPOINT quorvane_row";

// The batch cannot go on: the database no longer holds its transaction as the batch left it.
struct BatchLost {};

int32_t range_size(CRM& crm) {
  std::string query = "Select Delta from controlaoid";
  const nexolum::db::RecordsetRef rs = crm.NexConn()->RunSQL(query);
  if (rs->IsEOF()) throw std::runtime_error("controlaoid holds no range size: no OID can be reserved");
  const int32_t delta = nexolum::to_long(rs->Field("Delta"));
  rs->Close();
  return delta;
}

}  // namespace

std::string refusal_text(const nexolum::ComError& e) {
  if (e.number() == nexolum::err::kBusinessRule) return e.description();
  return e.description() + " (error " + std::to_string(e.number()) + ", " + e.source() + ")";
}

RowBatches::RowBatches(CRM& crm, bool dry_run)
    : crm_(crm), dry_run_(dry_run), headroom_(*crm.NexBase(), range_size(crm)) {}

RowBatches::~RowBatches() {
  try {
    abandon();
  } catch (...) {
    // Closing the connection rolls back as well.
  }
}

void RowBatches::execute(const std::string& statement) { crm_.NexConn()->Conex()->Execute(statement); }

void RowBatches::begin(size_t oids) {
  budget_ = headroom_.ensure(oids);
  crm_.NexConn()->Conex()->BeginTrans();
  open_ = true;
}

void RowBatches::close_transaction() {
  if (dry_run_) crm_.NexConn()->Conex()->RollbackTrans();
  else crm_.NexConn()->Conex()->CommitTrans();
  open_ = false;
}

void RowBatches::abandon() {
  if (!open_) return;
  open_ = false;
  try {
    crm_.NexConn()->Conex()->RollbackTrans();
  } catch (const nexolum::ComError&) {
    // The database has ended the transaction already.
  }
}

void RowBatches::run_alone(size_t oids, const std::function<void()>& work) {
  begin(oids + kOidMargin);
  try {
    work();
    close_transaction();
  } catch (...) {
    abandon();
    throw;
  }
}

// Undoes the row's writes; raises BatchLost when the savepoint is gone with the transaction.
void RowBatches::undo_row() {
  try {
    execute(std::string(kRollbackTo));
    execute(std::string(kRelease));
  } catch (const nexolum::ComError&) {
    throw BatchLost{};
  }
}

RowBatches::Attempt RowBatches::attempt(RowTask& task, std::optional<std::string>& refusal) {
  execute(std::string(kSavepoint));
  try {
    task.apply();
    execute(std::string(kRelease));
    return Attempt::kDone;
  } catch (const RowRefused& r) {
    refusal = r.what();
  } catch (const nexolum::ComError& e) {
    refusal = refusal_text(e);
    undo_row();
    // The only writer that can keep a statement of this thread waiting is this very
    // transaction: the allocator, needing a new range inside it.
    return e.number() == nexolum::err::kTimeout ? Attempt::kNeedsRange : Attempt::kRefused;
  }
  undo_row();
  return Attempt::kRefused;
}

void RowBatches::submit(RowTask task) {
  const size_t need = task.oids + kOidMargin;
  if (open_ && (budget_ < static_cast<int64_t>(need) || pending_.size() >= kMaxBatchRows)) end();
  if (!open_) begin(need);
  std::optional<std::string> refusal;
  try {
    Attempt outcome = attempt(task, refusal);
    if (outcome == Attempt::kNeedsRange) {
      end();
      headroom_.forget_range();
      begin(need);
      refusal.reset();
      outcome = attempt(task, refusal);
    }
  } catch (const BatchLost&) {
    abandon();
    std::vector<Pending> rows = std::move(pending_);
    pending_.clear();
    rows.push_back({std::move(task), std::nullopt});
    replay_alone(std::move(rows));
    return;
  }
  budget_ -= static_cast<int64_t>(need);
  pending_.push_back({std::move(task), std::move(refusal)});
}

void RowBatches::end() {
  if (!open_) return;
  std::vector<Pending> rows = std::move(pending_);
  pending_.clear();
  try {
    close_transaction();
  } catch (const nexolum::ComError&) {
    abandon();
    replay_alone(std::move(rows));
    return;
  }
  for (Pending& row : rows) row.task.settle(row.refusal);
}

// Each row alone: a transaction with one savepoint, committed on its own. A row whose
// transaction fails again is refused with the database's reason.
void RowBatches::replay_alone(std::vector<Pending> rows) {
  for (Pending& row : rows) {
    std::optional<std::string> refusal;
    try {
      begin(row.task.oids + kOidMargin);
      if (attempt(row.task, refusal) == Attempt::kNeedsRange) {
        refusal = "the row needs more OIDs than one range holds";
      }
      close_transaction();
    } catch (const nexolum::ComError& e) {
      refusal = refusal_text(e);
    } catch (const BatchLost&) {
      refusal = "the database lost the row's transaction";
    }
    abandon();
    row.task.settle(refusal);
  }
}

void RowBatches::finish() { end(); }

}  // namespace quorvane::transfer
