// Rows applied in batches of transactions, each row in a savepoint of its own, so that a row is
// written whole or not at all and a refused row leaves nothing behind.
//
// A batch is one transaction of the thread's connection (BeginTrans); each row runs between a
// savepoint and its release, and a row that fails is rolled back to its savepoint while the
// batch goes on. A batch ends (committed; rolled back in a dry run) when its OID headroom runs
// short (see oid_headroom.h), after kMaxBatchRows rows, or at finish(). Only then are the rows'
// outcomes final and reported, in the order the rows came. Should the database lose the whole
// batch (a failed commit, a savepoint that can no longer be rolled back to), each of its rows
// is run again in a transaction of its own, so that no row is reported imported that is not.
// Should a row still need a new OID range inside the transaction (its count of OIDs was too
// low), the allocator's refusal rolls the row back, the batch ends, and the row runs once more
// at the start of a fresh range.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "oid_headroom.h"
#include "quorvane/crm/crm.h"

namespace quorvane::transfer {

// Rows per batch at most.
constexpr size_t kMaxBatchRows = 500;
// OIDs kept in hand beyond a row's own count, in case an operation takes more than counted.
constexpr size_t kOidMargin = 8;

struct RowTask {
  // The most OIDs the row's operations take.
  size_t oids = 0;
  // The row: its checks first, then its operation calls. Raises RowRefused or what an operation
  // raises; may run more than once (see above), so it must not change anything outside the
  // database.
  std::function<void()> apply;
  // Told the row's outcome once it is final: nothing when the row was written (or, in a dry
  // run, would have been), else the reason it was refused.
  std::function<void(const std::optional<std::string>& refusal)> settle;
};

class RowBatches {
 public:
  // Works on the CRM's connection, which must be open. REQUIRES: as for OidHeadroom, a thread
  // whose allocator holds no range yet.
  RowBatches(CRM& crm, bool dry_run);
  // Rolls back a batch still open (an error ended the run before finish()).
  ~RowBatches();
  RowBatches(const RowBatches&) = delete;
  RowBatches& operator=(const RowBatches&) = delete;

  // Runs `work` in a transaction of its own with room for `oids` OIDs, committed (rolled back
  // in a dry run); raises what `work` raises after rolling back. Not while a batch is open.
  void run_alone(size_t oids, const std::function<void()>& work);
  // Runs the row inside the current batch, starting one when needed.
  void submit(RowTask task);
  // Ends the open batch, which settles its rows.
  void finish();

 private:
  struct Pending {
    RowTask task;
    std::optional<std::string> refusal;
  };
  enum class Attempt { kDone, kRefused, kNeedsRange };

  void begin(size_t oids);
  void end();
  // Commits the transaction (rolls it back in a dry run).
  void close_transaction();
  // Rolls back the open transaction, if any, ignoring a database that ended it already.
  void abandon();
  Attempt attempt(RowTask& task, std::optional<std::string>& refusal);
  void undo_row();
  void replay_alone(std::vector<Pending> rows);
  void execute(const std::string& statement);

  CRM& crm_;
  bool dry_run_;
  OidHeadroom headroom_;
  bool open_ = false;
  int64_t budget_ = 0;
  std::vector<Pending> pending_;
};

// The text a refused row carries for an error an operation raised.
std::string refusal_text(const nexolum::ComError& e);

}  // namespace quorvane::transfer
