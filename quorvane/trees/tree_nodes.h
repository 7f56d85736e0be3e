// Reading the nodes of a selection tree: each read runs on a short-lived read-only connection of
// its own, opened on the thread's connection string, so a tree never depends on the state of the
// page's connection. The path from the root to the node being written guards against links
// that run in a circle.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "nexolum/frame/error.h"

namespace quorvane {

struct TreeNode {
  int32_t oid = 0;
  std::string nome;
};

// The rows of `query` (columns oid and nome), in the order the database returns them, read on a
// new connection to `connection_string` (client-side cursor, read-only mode) that is closed
// before this returns, also when the open or the query fails. Raises the database interface's
// errors, 94 for a null oid or nome.
std::vector<TreeNode> read_nodes(const std::string& connection_string, const std::string& query);

// The OIDs of the nodes from the root to the one being written.
class TreePath {
 public:
  // Leaves the node when it ends.
  class Step {
   public:
    explicit Step(std::vector<int32_t>& oids) : oids_(oids) {}
    ~Step() { oids_.pop_back(); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    std::vector<int32_t>& oids_;
  };

  // Enters the node `oid` for the life of the returned step. A node already on the path is
  // below itself: raises 1001 with `cycle_message()` as description, before anything of it is
  // written.
  template <class Message>
  [[nodiscard]] Step enter(int32_t oid, Message&& cycle_message) {
    for (const int32_t on_path : oids_) {
      if (on_path == oid) nexolum::RaiseError(nexolum::err::kBusinessRule, "Quorvane", cycle_message());
    }
    oids_.push_back(oid);
    return Step(oids_);
  }

 private:
  std::vector<int32_t> oids_;
};

}  // namespace quorvane
