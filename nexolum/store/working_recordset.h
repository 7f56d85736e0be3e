// The working record set of a Base: the one record-set member in which each database operation
// keeps the record set it works on. An operation holds it through a WorkingRecordset for the
// length of its body; when the scope ends (normally or by an error) the record set is closed
// when still open and the member is set to nothing, so no operation leaves a record set behind.
#pragma once

#include <utility>

#include "nexolum/data/db/recordset.h"

namespace nexolum {

class WorkingRecordset {
 public:
  explicit WorkingRecordset(db::RecordsetRef& slot) : slot_(slot) {}
  ~WorkingRecordset() { release(slot_); }
  WorkingRecordset(const WorkingRecordset&) = delete;
  WorkingRecordset& operator=(const WorkingRecordset&) = delete;

  // Puts `rs` into the member, closing and dropping whatever was there.
  WorkingRecordset& operator=(db::RecordsetRef rs) {
    release(slot_);
    slot_ = std::move(rs);
    return *this;
  }

  // The record set in the member; raises 91 (object not set) when there is none.
  db::Recordset* operator->() const {
    if (!slot_) raise_runtime(err::kObjectNotSet);
    return slot_.get();
  }
  const db::RecordsetRef& get() const { return slot_; }

  // Closes the record set (raising what Close raises) and sets the member to nothing.
  void close() {
    db::RecordsetRef rs = std::move(slot_);
    slot_.reset();
    if (rs && rs->State() == db::state::kOpen) rs->Close();
  }

  // Closes the record set in `slot` when it is open, dropping any pending change, and sets the
  // member to nothing. Never raises.
  static void release(db::RecordsetRef& slot) noexcept {
    db::RecordsetRef rs = std::move(slot);
    slot.reset();
    if (!rs) return;
    try {
      if (rs->State() == db::state::kOpen) rs->Close();
    } catch (...) {
      // The record set is dropped all the same.
    }
  }

 private:
  db::RecordsetRef& slot_;
};

}  // namespace nexolum
