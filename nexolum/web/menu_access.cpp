#include "nexolum/web/menus_access.h"

#include <algorithm>
#include <limits>

#include "nexolum/web/menus_sql.h"

namespace nexolum::menu {
namespace {

// comunicacao.RTIPO of the link from a person to the person's login user.
constexpr int32_t kUserLink = 1121;

int16_t right_of(const Variant& acesso) { return !acesso.is_null() && to_long(acesso) == 0 ? 0 : 1; }

}  // namespace

std::optional<int32_t> MenuAccess::find_user() {
  const std::string who = decimal(funcionario_);
  std::optional<int32_t> user;
  auto take = [&](db::Recordset& rs) { user = to_long(rs.Fields()->Item(Variant(int32_t{0}))->Value()); };
  if (first_row(conn_, "SELECT oid FROM usuario WHERE oid=" + who, take)) return user;
  first_row(conn_, "SELECT rendereco FROM comunicacao WHERE rtipo=" + decimal(kUserLink) + " AND ritem=" + who, take);
  return user;
}

const std::optional<std::vector<int32_t>>& MenuAccess::holders() {
  if (holders_read_) return holders_;
  holders_read_ = true;
  const std::optional<int32_t> user = find_user();
  if (!user) return holders_;
  const std::string u = decimal(*user);
  std::vector<int32_t> found;
  each_row(conn_,
           "select oid,1 from item where oid=" + u +
               " Union select item.oid,2 from item inner join agrupamento on item.oid=agrupamento.rgrupo and "
               "agrupamento.ritem=" + u + " Union select oid, 3 from item where oid=1 order by 2",
           [&](db::Recordset& rs) { found.push_back(to_long(rs.Fields()->Item(Variant(int32_t{0}))->Value())); });
  holders_ = std::move(found);
  return holders_;
}

void MenuAccess::read_rights(const std::vector<int32_t>& lists) {
  std::vector<int32_t> unknown;
  for (int32_t list : lists) {
    if (!rights_.count(list) && std::find(unknown.begin(), unknown.end(), list) == unknown.end()) unknown.push_back(list);
  }
  if (unknown.empty()) return;
  const auto& who = holders();
  if (!who) {
    for (int32_t list : unknown) rights_[list] = 0;
    return;
  }
  // The precedence of each holder: its first place in the list.
  std::unordered_map<int32_t, size_t> rank;
  for (size_t i = 0; i < who->size(); ++i) rank.emplace((*who)[i], i);
  // For each list, the right of the holder of highest precedence that has a row for it.
  struct Best {
    size_t rank = std::numeric_limits<size_t>::max();
    int16_t right = 1;
  };
  std::unordered_map<int32_t, Best> best;
  if (!who->empty()) {
    for (const std::string& holder_list : in_lists(*who)) {
      for (const std::string& list_list : in_lists(unknown)) {
        each_row(conn_,
                 "select rusuario, rescopo, Acesso from permissao where rescopo in (" + list_list +
                     ") and rusuario in (" + holder_list + ")",
                 [&](db::Recordset& rs) {
                   const size_t r = rank.at(to_long(rs.Field("rusuario")));
                   Best& b = best[to_long(rs.Field("rescopo"))];
                   if (r < b.rank) b = {r, right_of(rs.Field("Acesso"))};
                 });
      }
    }
  }
  for (int32_t list : unknown) rights_[list] = best.count(list) ? best[list].right : int16_t{1};
}

int16_t MenuAccess::list_right(int32_t list) {
  read_rights({list});
  return rights_.at(list);
}

int16_t MenuAccess::total_list_right(int32_t list) {
  int16_t answer = 1;
  Variant container;
  const bool contained = first_row(conn_, "select rdominio from listadeobjetos_r where oid = " + decimal(list),
                                   [&](db::Recordset& rs) { container = rs.Field("rdominio"); });
  if (contained) answer = list_right(to_long(container));
  if (answer == 1) answer = list_right(list);
  return answer;
}

}  // namespace nexolum::menu
