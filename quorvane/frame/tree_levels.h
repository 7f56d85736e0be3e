// Reading a tree of items (each item's parent is its rescopo) a level at a time: one query for
// the children of every item of a level, in chunks of kTreeLevelChunk items, instead of one query per
// item. Each item is met once; a child met a second time means the rescopo links below the root
// lead back into the tree (a cycle), and the reading ends there instead of running for ever.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "nexolum/data/db/recordset.h"

namespace quorvane {

constexpr size_t kTreeLevelChunk = 500;

// Each item's children, in the order the queries returned them.
using TreeChildren = std::unordered_map<int32_t, std::vector<int32_t>>;

// The children of every item below `root`. `run_level(parents)` runs the query that selects the
// `oid` and `rescopo` of the children of the items in `parents` (an OID list of at most
// kTreeLevelChunk items) and returns its open record set. `on_cycle(child)` is called for a child
// met a second time and must raise. Raises what the queries raise.
TreeChildren read_tree_levels(int32_t root,
                              const std::function<nexolum::db::RecordsetRef(const std::string& parents)>& run_level,
                              const std::function<void(int32_t child)>& on_cycle);

}  // namespace quorvane
