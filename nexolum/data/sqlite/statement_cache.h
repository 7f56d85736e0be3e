// The prepared statements of one session, by the text callers sent (after the numeric literals
// became parameters), most recently used first. An entry owns its statement; the least recently
// used one is finalized when the cache is full.
#pragma once

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "nexolum/data/db/engine.h"
#include "nexolum/data/sqlite/handles.h"

namespace nexolum::sqlite {

struct CachedStatement {
  StatementHandle stmt;      // empty for a text that runs nothing ("set language portuguese")
  db::ColumnsRef columns;    // described once; null for a statement without result columns
  size_t identities = 0;     // how many of the last columns are row identities
  int reprepared = 0;        // the engine's re-prepare count when `columns` were described
  bool changes_schema = false;   // CREATE, ALTER or DROP: table descriptions are read again after it
  bool changes_session = false;  // PRAGMA, ATTACH, DETACH or a temporary object: not pooled after it
};

class StatementCache {
 public:
  explicit StatementCache(size_t capacity) : capacity_(capacity) {}
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // The entry of `key`, made the most recently used; null when there is none.
  CachedStatement* find(std::string_view key);
  // Stores `entry` under `key` (which must not be cached yet), finalizing the least recently used
  // entry when the cache is full; returns the stored entry.
  CachedStatement& insert(std::string key, CachedStatement entry);
  // Finalizes every statement.
  void clear();

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Lru = std::list<std::pair<std::string, CachedStatement>>;

  size_t capacity_;
  Lru lru_;
  std::unordered_map<std::string_view, Lru::iterator, Hash, std::equal_to<>> index_;  // keys live in lru_
};

}  // namespace nexolum::sqlite
