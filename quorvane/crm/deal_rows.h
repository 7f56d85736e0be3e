// The rows of a deal that the deal and outcome operations read for update, and the product
// classes of a deal.
//
// A deal is an item of class 16075 (its name, creator and notes) with a crm_pos_negocio row of
// the same OID. OIDs go into the statements as decimal numbers; a Variant OID that is not a
// number fails its conversion (13, or 94 for Null) before any SQL is sent.
#pragma once

#include <cstdint>
#include <string>

#include "nexolum/data/conn.h"
#include "nexolum/frame/variant.h"

namespace quorvane::deal {

constexpr int32_t kClass = 16075;  // item.CID of a deal

// A deal OID given as a Variant, as the 32-bit number it must be.
int32_t oid_of(const nexolum::Variant& oid);

// The deal's crm_pos_negocio row (all columns), updatable: RunSQL with a dynamic cursor and
// optimistic locking. An OID without a row gives a record set at EOF, so the first field
// written fails with 3021.
nexolum::db::RecordsetRef row_for_update(nexolum::Conn& conn, int32_t oid);

// The observacao of the deal's item row, updatable in the same way.
nexolum::db::RecordsetRef notes_for_update(nexolum::Conn& conn, int32_t oid);

}  // namespace quorvane::deal
