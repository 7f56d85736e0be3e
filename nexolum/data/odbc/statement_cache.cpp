/*
 * Keeps a recency list that owns the statements and an index of iterators into it, so a lookup
 * finds its list node without a walk.
 */
#include "nexolum/data/odbc/statement_cache.h"

namespace nexolum::odbc {

PreparedStatement* StatementCache::find(const std::string& sql) {
  auto hit = by_text_.find(sql);
  if (hit == by_text_.end()) return nullptr;
  // splice relinks the node in place, so the iterator stored in the index stays valid.
  lru_.splice(lru_.begin(), lru_, hit->second);
  return lru_.front().second.get();
}

PreparedStatement& StatementCache::add(const std::string& sql, Handle stmt) {
  if (lru_.size() >= capacity_ && !lru_.empty()) {
    // The key is read from the node, so it must go before the node does.
    by_text_.erase(lru_.back().first);
    lru_.pop_back();
  }
  auto entry = std::make_unique<PreparedStatement>();
  entry->stmt = std::move(stmt);
  lru_.emplace_front(sql, std::move(entry));
  by_text_[sql] = lru_.begin();
  return *lru_.front().second;
}

void StatementCache::clear() {
  by_text_.clear();
  lru_.clear();
}

}  // namespace nexolum::odbc
