// A unit of work that is undone unless it completes: a transaction of a connection or session,
// or an engine's savepoint. TransactionGuard begins it and rolls it back when the scope ends,
// unless commit() ran, so that every error path undoes the work without clean-up of its own.
#pragma once

namespace nexolum::db {

// What can be begun, committed and rolled back.
class Undoable {
 public:
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;

 protected:
  ~Undoable() = default;
};

class TransactionGuard {
 public:
  // Begins `unit`; raises what its begin raises (nothing is rolled back then).
  explicit TransactionGuard(Undoable& unit) : unit_(&unit) { unit.begin(); }
  TransactionGuard(const TransactionGuard&) = delete;
  TransactionGuard& operator=(const TransactionGuard&) = delete;

  // Commits; afterwards the guard does nothing. Raises what the commit raises, and the unit is
  // then rolled back when the scope ends.
  void commit() {
    unit_->commit();
    unit_ = nullptr;
  }

  // Rolls back unless committed. Never raises: a failing rollback leaves the unit to whatever
  // ends it (a closing connection rolls back).
  ~TransactionGuard() {
    if (!unit_) return;
    try {
      unit_->rollback();
    } catch (...) {
    }
  }

 private:
  Undoable* unit_;
};

}  // namespace nexolum::db
