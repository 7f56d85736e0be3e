// The record set an operation works in, for the component's classes. An operation holds its
// working record set through a WorkingSet for the length of its body:
//   - when the body fails, the record set is closed (when still open) and the slot set to
//     nothing, so no failure leaves a record set behind;
//   - when it ends normally, the slot is released the same way, unless the operation keeps
//     what it left there (AtEnd::Keep: the public record-set members that some operations
//     leave holding a closed record set).
// The slot is either a record-set member of the object or, with the default constructor, one of
// the WorkingSet's own (a private record set of one call, safe in recursive calls).
#pragma once

#include <exception>
#include <utility>

#include "nexolum/data/db/recordset.h"

namespace quorvane {

class WorkingSet {
 public:
  enum class AtEnd { Release, Keep };

  WorkingSet() : slot_(own_) {}
  explicit WorkingSet(nexolum::db::RecordsetRef& slot, AtEnd at_end = AtEnd::Release)
      : slot_(slot), at_end_(at_end) {}
  ~WorkingSet() {
    if (at_end_ == AtEnd::Release || std::uncaught_exceptions() > exceptions_) release(slot_);
  }
  WorkingSet(const WorkingSet&) = delete;
  WorkingSet& operator=(const WorkingSet&) = delete;

  // Puts `rs` into the slot, closing whatever record set was there.
  WorkingSet& operator=(nexolum::db::RecordsetRef rs) {
    release(slot_);
    slot_ = std::move(rs);
    return *this;
  }

  // The record set in the slot; raises 91 (object not set) when there is none.
  nexolum::db::Recordset* operator->() const {
    if (!slot_) nexolum::raise_runtime(nexolum::err::kObjectNotSet, "Quorvane");
    return slot_.get();
  }

  // Closes the record set and keeps the closed object in the slot (raises what Close raises).
  void close() {
    if (slot_ && slot_->State() == nexolum::db::state::kOpen) slot_->Close();
  }

  // Closes the record set in `slot` when it is open and sets the slot to nothing. Never raises.
  static void release(nexolum::db::RecordsetRef& slot) noexcept {
    nexolum::db::RecordsetRef rs = std::move(slot);
    slot.reset();
    if (!rs) return;
    try {
      if (rs->State() == nexolum::db::state::kOpen) rs->Close();
    } catch (...) {
      // The record set is dropped all the same.
    }
  }

 private:
  nexolum::db::RecordsetRef own_;
  nexolum::db::RecordsetRef& slot_;
  AtEnd at_end_ = AtEnd::Release;
  int exceptions_ = std::uncaught_exceptions();
};

}  // namespace quorvane
