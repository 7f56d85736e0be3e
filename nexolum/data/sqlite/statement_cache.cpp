/*
 * A list holds the entries in recency order, while an index finds their nodes by key.
 */
#include "nexolum/data/sqlite/statement_cache.h"

namespace nexolum::sqlite {

CachedStatement* StatementCache::find(std::string_view key) {
  const auto hit = index_.find(key);
  if (hit == index_.end()) return nullptr;
  // Splicing relinks the node without moving it, so indexed iterators and key views stay valid.
  if (hit->second != lru_.begin()) lru_.splice(lru_.begin(), lru_, hit->second);
  return &lru_.front().second;
}

CachedStatement& StatementCache::insert(std::string key, CachedStatement entry) {
  if (lru_.size() >= capacity_ && !lru_.empty()) {
    // Must precede pop_back, which destroys the string this index key views.
    index_.erase(lru_.back().first);
    lru_.pop_back();
  }
  lru_.emplace_front(std::move(key), std::move(entry));
  index_.emplace(lru_.front().first, lru_.begin());
  return lru_.front().second;
}

void StatementCache::clear() {
  index_.clear();
  lru_.clear();
}

}  // namespace nexolum::sqlite
