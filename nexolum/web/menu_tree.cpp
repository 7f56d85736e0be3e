#include "nexolum/web/menus_tree.h"

#include <optional>
#include <unordered_map>

#include "nexolum/web/menus_access.h"
#include "nexolum/web/menus_sql.h"

namespace nexolum::menu {
namespace {

std::string text_or_empty(const Variant& v) { return v.is_null() ? std::string() : to_text(v); }

// An option just read, with its object list (nullopt for Null).
struct Read {
  size_t option;
  std::optional<int32_t> list;
};

// One level of the menu: the options under `parent_ids`, appended to the tree and to their
// parents' children (or to the top, for the parent that `parent_of_id` maps to nullopt) in
// sibling order.

std::vector<Read> read_level(Conn& conn, Tree& tree, const std::vector<int32_t>& parent_ids,
                             const std::unordered_map<int32_t, std::optional<size_t>>& parent_of_id) {
  std::vector<Read> level;
  for (const std::string& ids : in_lists(parent_ids)) {
    each_row(conn,
             "select id, Nome, Link, rListadeObjetos, rEscopo from TX_Menu where rEscopo in (" + ids +
                 ") order by Ordem, id",
             [&](db::Recordset& rs) {
               Option o;
               o.id = to_long(rs.Field("id"));
               o.nome = text_or_empty(rs.Field("Nome"));
               o.link = text_or_empty(rs.Field("Link"));
               const Variant list = rs.Field("rListadeObjetos");
               const std::optional<size_t> parent = parent_of_id.at(to_long(rs.Field("rEscopo")));
               const size_t index = tree.options.size();
               tree.options.push_back(std::move(o));
               if (parent) {
                 tree.options[*parent].children.push_back(index);
                 tree.options[*parent].has_children = true;
               } else {
                 tree.top.push_back(index);
               }
               level.push_back({index, list.is_null() ? std::nullopt : std::optional<int32_t>(to_long(list))});
             });
  }
  return level;
}

}  // namespace

void raise_too_deep() { raise_runtime(err::kOutOfStackSpace); }

Tree read_tree(Conn& conn, int32_t root, int32_t OIDFuncionario) {
  Tree tree;
  MenuAccess access(conn, OIDFuncionario);
  std::vector<int32_t> parent_ids{root};
  std::unordered_map<int32_t, std::optional<size_t>> parent_of_id{{root, std::nullopt}};
  for (int depth = 0; !parent_ids.empty(); ++depth) {
    if (depth > kMaxMenuDepth) raise_too_deep();
    const std::vector<Read> level = read_level(conn, tree, parent_ids, parent_of_id);
    if (OIDFuncionario != 0) {
      std::vector<int32_t> lists;
      for (const Read& r : level) {
        if (r.list) lists.push_back(*r.list);
      }
      access.read_rights(lists);
    }
    parent_ids.clear();
    parent_of_id.clear();
    for (const Read& r : level) {
      Option& o = tree.options[r.option];
      o.visible = !r.list || OIDFuncionario == 0 || access.list_right(*r.list) == 1;
      if (o.visible) {
        parent_ids.push_back(o.id);
        parent_of_id.emplace(o.id, r.option);
      }
    }
  }
  return tree;
}

}  // namespace nexolum::menu
