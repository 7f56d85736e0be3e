#include "csv_text.h"
#include "exporters.h"
#include "nexolum/frame/convert.h"

namespace quorvane::transfer {

void guard_text_cells(Kind kind, std::vector<std::string>& cells) {
  const auto kinds = columns(kind);
  for (size_t i = 0; i < cells.size(); ++i) {
    if (kinds[i].cell == Cell::kText) cells[i] = csv::guard_formula(std::move(cells[i]));
  }
}

std::string cell_text(const nexolum::Variant& value) {
  if (value.is_null() || value.is_empty()) return std::string();
  return nexolum::to_text(value);
}

}  // namespace quorvane::transfer
