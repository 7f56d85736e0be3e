/*
 * Turns stored values into the text of export cells, where a missing value or a reference without
 * a known name becomes empty text.
 */
#include "csv_text.h"
#include "exporters.h"
#include "nexolum/frame/convert.h"

namespace quorvane::transfer {

void guard_text_cells(Kind kind, std::vector<std::string>& cells) {
  // Cells are matched to columns by position, so `cells` must be in column order and no longer
  // than the kind's columns. Number cells stay as written, so "-0,75" gets no guard.
  const auto kinds = columns(kind);
  for (size_t i = 0; i < cells.size(); ++i) {
    if (kinds[i].cell == Cell::kText) cells[i] = csv::guard_formula(std::move(cells[i]));
  }
}

std::string cell_text(const nexolum::Variant& value) {
  if (value.is_null() || value.is_empty()) return std::string();
  return nexolum::to_text(value);
}

// The name of the referenced object when `index` holds it; else empty, with a warning.
std::string name_or_warn(const NameIndex& index, const nexolum::Variant& oid, const Warn& warn,
                         const std::string& what) {
  // The null and empty tests must come before the conversion to a number. All three cases mean
  // that nothing is referenced, hence no warning.
  if (oid.is_null() || oid.is_empty() || nexolum::to_long(oid) == 0) return std::string();
  if (const std::string* name = index.name_of(nexolum::to_long(oid))) return *name;
  warn(what + " (" + cell_text(oid) + ") cannot be named; left empty");
  return std::string();
}

}  // namespace quorvane::transfer
