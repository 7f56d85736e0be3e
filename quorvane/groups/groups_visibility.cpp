// What a person sees through the group tree, and the subtree below a group.
//
// The subtree is read a level at a time (quorvane/frame/tree_levels.h): one query for the
// children of every group of a level, instead of one query per group. The list is then put
// together in the order the group-by-group walk gives: each group followed by its descendants,
// children in the order the database returns them. Each group is listed once; a child that is
// already listed means the rescopo links below the group lead back into it (a cycle), and the
// walk ends with error 1001 instead of running for ever.
#include "quorvane/frame/oid_list.h"
#include "quorvane/frame/tree_levels.h"
#include "quorvane/groups/grupo_usuarios_object.h"

namespace quorvane {
namespace {

std::string decimal(int32_t n) { return std::to_string(n); }

// The query that lists the children of one group.
std::string children_query(int32_t group) { return "select oid from item_r where rescopo = " + decimal(group); }

[[noreturn]] void raise_cycle(int32_t group) {
  nexolum::RaiseError(nexolum::err::kBusinessRule, "Quorvane.GrupoUsuarios",
                      "Os grupos formam um ciclo: o grupo " + decimal(group) + " está abaixo de si mesmo.");
}

std::string join(const std::vector<int32_t>& oids) {
  std::string list;
  for (int32_t oid : oids) append_oid(list, oid);
  return list;
}

}  // namespace

void GrupoUsuariosObject::run(WorkingSet& rs, std::string query) {
  str_sql_ = query;
  rs = conn_->RunSQL(query);
}

std::vector<int32_t> GrupoUsuariosObject::descendants(int32_t root) {
  const TreeChildren children = read_tree_levels(
      root,
      [&](const std::string& parents) {
        std::string query = "select oid, rescopo from item_r where rescopo in (" + parents + ")";
        str_sql_ = query;
        return conn_->RunSQL(query);
      },
      raise_cycle);

  // Pre-order: a stack of the children still to list, the next one on top.
  std::vector<int32_t> order;
  std::vector<int32_t> stack;
  auto push_children = [&](int32_t group) {
    auto it = children.find(group);
    if (it != children.end()) stack.insert(stack.end(), it->second.rbegin(), it->second.rend());
  };
  push_children(root);
  while (!stack.empty()) {
    const int32_t group = stack.back();
    stack.pop_back();
    order.push_back(group);
    push_children(group);
  }
  return order;
}

std::string GrupoUsuariosObject::fSubGrupos(int32_t pOidGRP, int16_t tipoBusca) {
  return operation("fSubGrupos", [&] {
    if (tipoBusca != 2) {
      WorkingSet rs;
      run(rs, children_query(pOidGRP));
      std::string list;
      for (; !rs->IsEOF(); rs->MoveNext()) append_oid(list, nexolum::to_long(rs->Field("oid")));
      return list;
    }
    const std::vector<int32_t> groups = descendants(pOidGRP);
    // As after a walk group by group: the query of the last group visited.
    str_sql_ = children_query(groups.empty() ? pOidGRP : groups.back());
    return join(groups);
  });
}

std::string GrupoUsuariosObject::fGruposVisiveis(int32_t pOidPessoa, int16_t tipoBusca) {
  return operation("fGruposVisiveis", [&] {
    WorkingSet rs;
    run(rs, "select rgrupo from agrupamento where ritem = " + decimal(pOidPessoa) +
                " and rpapel = " + decimal(group_oid::kMemberRole));
    std::vector<int32_t> memberships;
    for (; !rs->IsEOF(); rs->MoveNext()) memberships.push_back(nexolum::to_long(rs->Field("rgrupo")));
    std::string list;
    for (int32_t group : memberships) {
      if (tipoBusca != 3) append_oid(list, group);
      if (tipoBusca != 1) append_list(list, fSubGrupos(group, 2));
    }
    return list;
  });
}

std::string GrupoUsuariosObject::fUsuariosGRP(const std::string& pListaGRP) {
  return operation("fUsuariosGRP", [&] {
    const std::string groups = checked_oid_list(pListaGRP);
    std::string list;
    if (groups.empty()) return list;
    WorkingSet rs;
    run(rs, "select ritem from agrupamento where rgrupo in (" + groups + ")");
    for (; !rs->IsEOF(); rs->MoveNext()) {
      const nexolum::Variant member = rs->Field("ritem");
      // A link row without a member adds nothing to the list.
      if (!member.is_null()) append_oid(list, nexolum::to_long(member));
    }
    return list;
  });
}

std::string GrupoUsuariosObject::fUsuariosVisiveis(int32_t pOidPessoa, int16_t tipoBusca) {
  return operation("fUsuariosVisiveis", [&] {
    const std::string groups = fGruposVisiveis(pOidPessoa, tipoBusca);
    std::string list = decimal(pOidPessoa);
    if (!groups.empty()) append_list(list, fUsuariosGRP(groups));
    return list;
  });
}

}  // namespace quorvane
