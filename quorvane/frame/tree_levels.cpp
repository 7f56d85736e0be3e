/*
 * Walks a tree breadth first, one level per round, and groups the children under their parent's
 * OID; the caller's callbacks supply the query and the cycle error.
 */
#include "quorvane/frame/tree_levels.h"

#include <algorithm>
#include <unordered_set>

#include "nexolum/frame/convert.h"
#include "quorvane/frame/oid_list.h"
#include "quorvane/frame/working_set.h"

namespace quorvane {

TreeChildren read_tree_levels(int32_t root,
                              const std::function<nexolum::db::RecordsetRef(const std::string& parents)>& run_level,
                              const std::function<void(int32_t child)>& on_cycle) {
  TreeChildren children;
  std::unordered_set<int32_t> seen{root};
  std::vector<int32_t> level{root};
  while (!level.empty()) {
    std::vector<int32_t> next;
    // A level of 1200 items takes three queries, of 500, 500 and 200 parents.
    for (size_t from = 0; from < level.size(); from += kTreeLevelChunk) {
      std::string parents;
      for (size_t i = from; i < std::min(level.size(), from + kTreeLevelChunk); ++i) append_oid(parents, level[i]);
      WorkingSet rs;
      rs = run_level(parents);
      for (; !rs->IsEOF(); rs->MoveNext()) {
        const int32_t child = nexolum::to_long(rs->Field("oid"));
        // The root is in seen from the start, so a link back to it counts too. If on_cycle
        // returned, the child would be queued again and the loop might never end.
        if (!seen.insert(child).second) on_cycle(child);
        children[nexolum::to_long(rs->Field("rescopo"))].push_back(child);
        next.push_back(child);
      }
    }
    level = std::move(next);
  }
  return children;
}

}  // namespace quorvane
