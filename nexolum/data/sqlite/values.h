// Values between the engine and the libraries: binding parameters, reading columns by the kind
// their declared type gives.
#pragma once

#include "nexolum/data/db/types.h"
#include "nexolum/frame/variant.h"

struct sqlite3_stmt;

namespace nexolum::sqlite {

// Binds a value to parameter `index` (1-based): numbers as numbers, Booleans as 1 and 0, dates
// as "yyyy-mm-dd HH:MM:SS" text, Empty and Null as NULL. Raises 13 for arrays and objects, the
// engine's error when it refuses the value.
void bind_value(sqlite3_stmt* stmt, int index, const Variant& value);

// Reads column `col` of the current row: a date column's text as a Date, whole numbers as Long
// (Integer for SMALLINT, Byte for TINYINT, Double beyond 32 bits), NULL as Null.
Variant read_value(sqlite3_stmt* stmt, int col, db::FieldKind kind);

}  // namespace nexolum::sqlite
