// The columns of a result and their index by name.
#include "nexolum/data/db/engine.h"
#include "nexolum/frame/text.h"

namespace nexolum::db {

std::string fold_name(std::string_view name) {
  for (char c : name) {
    // The cast matters where char is signed: byte 0xC3 would compare as -61 and miss the test. One
    // such byte sends the whole name to the full mapping.
    if (static_cast<unsigned char>(c) >= 0x80) return text::lower(name);
  }
  return text::ascii_lower(name);
}

Columns::Columns(std::vector<ColumnInfo> list) : list_(std::move(list)) {
  visible_ = list_.size();
  while (visible_ > 0 && list_[visible_ - 1].identity) --visible_;
  by_name_.reserve(visible_);
  // emplace keeps an existing key, so of columns "Id" and "ID" at 0 and 1, find returns 0.
  for (size_t i = 0; i < visible_; ++i) by_name_.emplace(fold_name(list_[i].name), i);
}

std::optional<size_t> Columns::find(std::string_view name) const {
  auto it = by_name_.find(fold_name(name));
  if (it == by_name_.end()) return std::nullopt;
  return it->second;
}

}  // namespace nexolum::db
