// The prepared statements of one connection by their text (already in the engine's dialect),
// most recently used first. Preparing once and executing many times saves the server parsing
// and planning the single-row statements that the libraries send over and over.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "nexolum/data/db/engine.h"
#include "nexolum/data/odbc/handles.h"

namespace nexolum::odbc {

// The columns of one result and their ODBC types.
struct ResultShape {
  db::ColumnsRef columns;
  std::vector<short> types;
};

struct PreparedStatement {
  Handle stmt;
  // The shapes of its results in order (a statement text may hold several statements), each
  // described when first met with columns.
  std::vector<ResultShape> results;
  short parameters = 0;  // the markers of the text
};

class StatementCache {
 public:
  explicit StatementCache(size_t capacity) : capacity_(capacity) {}

  // The statement prepared for `sql`, now the most recently used; nullptr when there is none.
  PreparedStatement* find(const std::string& sql);
  // Keeps `stmt`, prepared for `sql`, as the most recently used; frees the least recently used
  // one when the cache is full. Returns the kept entry.
  PreparedStatement& add(const std::string& sql, Handle stmt);
  // Frees every statement (before the connection closes, or after the schema changed).
  void clear();

 private:
  using Entry = std::pair<std::string, std::unique_ptr<PreparedStatement>>;
  size_t capacity_;
  std::list<Entry> lru_;
  std::unordered_map<std::string, std::list<Entry>::iterator> by_text_;
};

}  // namespace nexolum::odbc
