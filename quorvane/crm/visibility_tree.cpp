// The organisation subtree below an item: the sellers (vendedor_r) and branches (filial_r) whose
// rescopo chain leads to it, collected into sValor.
//
// The subtree is read a level at a time (quorvane/frame/tree_levels.h) and then put together in
// the order the item-by-item walk gives: each child's subtree, children before their parent,
// children in the order the database returns them, and the item itself last. A cycle in the
// rescopo links below the item ends the walk with error 1001 before sValor is touched.
#include <vector>

#include "quorvane/crm/crm_object.h"
#include "quorvane/frame/tree_levels.h"

namespace quorvane {
namespace {

[[noreturn]] void raise_cycle(int32_t oid) {
  nexolum::RaiseError(nexolum::err::kBusinessRule, "Quorvane",
                      "A organização forma um ciclo: o item " + std::to_string(oid) + " está abaixo de si mesmo.");
}

// The sellers and branches whose rescopo is one of `parents`, with that rescopo.
std::string children_query(const std::string& parents) {
  return "SELECT oid, rescopo FROM item WHERE rescopo IN (" + parents +
         ") AND (EXISTS (SELECT 1 FROM vendedor_r v WHERE v.oid = item.oid)"
         " OR EXISTS (SELECT 1 FROM filial_r f WHERE f.oid = item.oid))";
}

// The items below `root`, children before their parent (`root` itself not included).
std::vector<int32_t> subtree_below(nexolum::Conn& conn, int32_t root) {
  const TreeChildren children = read_tree_levels(
      root,
      [&](const std::string& parents) {
        std::string query = children_query(parents);
        return conn.RunSQL(query);
      },
      raise_cycle);
  auto children_of = [&](int32_t oid) -> const std::vector<int32_t>* {
    const auto it = children.find(oid);
    return it == children.end() ? nullptr : &it->second;
  };
  // A stack of (item, how many of its children are listed); an item is listed after them all.
  std::vector<int32_t> order;
  std::vector<std::pair<int32_t, size_t>> stack{{root, 0}};
  while (!stack.empty()) {
    auto& [oid, done] = stack.back();
    const std::vector<int32_t>* below = children_of(oid);
    if (below && done < below->size()) {
      const int32_t child = (*below)[done++];
      stack.emplace_back(child, 0);
      continue;
    }
    if (stack.size() > 1) order.push_back(oid);
    stack.pop_back();
  }
  return order;
}

bool is_blank(const Variant& v) { return v.is_empty() || v.is_null() || (v.is_string() && v.as_string().empty()); }

}  // namespace

// Appends the subtree to sValor, separated by "," (no blank): when sValor starts blank, the
// first item takes its place as it is (the last one is OID as given).
std::string CRMObject::String_filho(const Variant& OID) {
  return operation("String_Filho", [&] {
    const std::vector<int32_t> below = subtree_below(*NexConn(), nexolum::to_long(OID));
    if (below.empty() && is_blank(sValor_)) {
      sValor_ = nexolum::resolve_default(OID);
      return std::string("0");
    }
    std::string list = is_blank(sValor_) ? std::string() : nexolum::to_text(sValor_) + ",";
    for (int32_t oid : below) list.append(std::to_string(oid)).append(",");
    list.append(nexolum::to_text(OID));
    sValor_ = Variant(std::move(list));
    return std::string("0");
  });
}

}  // namespace quorvane
