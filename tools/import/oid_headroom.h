// Room in the thread's OID range for a transaction of the caller's.
//
// The allocator reserves a new range on a connection of its own, committed there before any OID
// of it is used. Inside a write transaction of the thread's own connection that reservation
// cannot happen (the embedded engine has a single writer, which the thread holds): it fails, or
// waits for the time-out and then fails. So a transaction that creates objects must start with
// enough OIDs left in the range in hand. Base.Gerar_Oid shows where the range stands: each call
// gives the next OID of the range in hand, and the first call on a thread with no range, or the
// call after the last OID, reserves a new range of Delta OIDs (controlaoid) and gives its first.
// Ranges only grow upwards, so an OID above the end of the range known so far starts a new one.
// Looking costs the OID looked at; the OIDs of a range have gaps anyway.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nexolum/store/base.h"

namespace quorvane::transfer {

class OidHeadroom {
 public:
  // REQUIRES: the thread's allocator holds no range yet (a thread of the caller's own that has
  // created no object), so that the first OID looked at starts a range. `delta` is the range
  // size (controlaoid.Delta).
  OidHeadroom(nexolum::Base& base, int32_t delta) : base_(base), delta_(delta) {}

  // Makes sure that the range in hand holds at least `count` OIDs after the one taken to look,
  // taking the rest of a range that holds fewer, so that the next call reserves anew; returns
  // how many it holds. Raises std::runtime_error when a range can never hold `count` (Delta too
  // small) or none can be reserved; what Gerar_Oid raises passes unchanged. Must be called
  // outside any write transaction of the thread.
  int64_t ensure(size_t count);

  // After a reservation failed (inside a transaction): the next OID starts a new range.
  void forget_range() { range_end_ = -1; }

 private:
  int32_t next();

  nexolum::Base& base_;
  int32_t delta_;
  int64_t range_end_ = -1;  // the last OID of the range in hand, once known
};

}  // namespace quorvane::transfer
