/*
 * Tracks where the allocator's range ends by watching the OIDs it gives, and uses up a range too
 * short for the coming transaction.
 */
#include "oid_headroom.h"

#include <stdexcept>
#include <string>

namespace quorvane::transfer {

int32_t OidHeadroom::next() {
  const int32_t oid = base_.Gerar_Oid();
  if (oid <= 0) throw std::runtime_error("no range of OIDs could be reserved (atualoid gave none)");
  // With a Delta of 100, OID 501 above a known end of 500 moves the end to 600.
  if (oid > range_end_) range_end_ = int64_t{oid} + delta_ - 1;
  return oid;
}

int64_t OidHeadroom::ensure(size_t count) {
  // One OID goes on looking, so a Delta of 100 can promise 99.
  if (static_cast<int64_t>(count) > int64_t{delta_} - 1) {
    throw std::runtime_error("the OID ranges hold " + std::to_string(delta_) +
                             " OIDs (controlaoid.Delta), too few for the " + std::to_string(count + 1) +
                             " that one row may take inside its transaction");
  }
  int64_t oid = next();
  while (range_end_ - oid < static_cast<int64_t>(count)) oid = next();
  return range_end_ - oid;
}

}  // namespace quorvane::transfer
