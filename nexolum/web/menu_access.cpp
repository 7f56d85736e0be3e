/*
 * Answers whether a person may use an object list, as 1 for allowed and 0 for denied. The person
 * is first resolved to a user, then to the ordered holders whose permissions count, and the rows
 * of these holders are reduced to one right per list. Each stage is read when first needed and
 * kept in the object, so one MenuAccess should serve a whole run of questions about the same
 * person. Permissions changed after they were read are not seen by that object.
 */
#include "nexolum/web/menus_access.h"

#include <algorithm>

#include "nexolum/web/menus_sql.h"

namespace nexolum::menu {
namespace {

// comunicacao.RTIPO of the link from a person to the person's login user.
constexpr int32_t kUserLink = 1121;

// Only a stored zero denies; a null and every other number allow.
int16_t right_of(const Variant& acesso) { return !acesso.is_null() && to_long(acesso) == 0 ? 0 : 1; }

}  // namespace

// The id may itself be a user's; only when it is not is the link from person to user followed.
// With neither row the result is empty, which list_right turns into a denial.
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
  // Set before the lookup so that "no user" is remembered too and not queried again.
  holders_read_ = true;
  const std::optional<int32_t> user = find_user();
  if (!user) return holders_;
  const std::string u = decimal(*user);
  std::vector<int32_t> found;
  // The second column sets the precedence: the user, then its groups, then item 1. User 50 in
  // group 60 gives 50, 60, 1. Union drops only rows equal in both columns, so an id can still
  // occur twice with different numbers.
  each_row(conn_,
           "select oid,1 from item where oid=" + u +
               " Union select item.oid,2 from item inner join agrupamento on item.oid=agrupamento.rgrupo and "
               "agrupamento.ritem=" + u + " Union select oid, 3 from item where oid=1 order by 2",
           [&](db::Recordset& rs) { found.push_back(to_long(rs.Fields()->Item(Variant(int32_t{0}))->Value())); });
  holders_ = std::move(found);
  return holders_;
}

// Makes sure the rights of `lists` are in rights_ as far as rows exist. A single new list is read
// alone; with several, the rows of all lists are read at once and no later call needs a query.
void MenuAccess::read_rights(const std::vector<int32_t>& lists) {
  if (all_read_) return;
  std::vector<int32_t> unknown;
  for (int32_t list : lists) {
    if (!asked_.count(list) && std::find(unknown.begin(), unknown.end(), list) == unknown.end()) unknown.push_back(list);
  }
  if (unknown.empty()) return;
  const auto& who = holders();
  if (!who || who->empty()) {
    all_read_ = true;  // nothing to read: no user denies all, no holder allows all
    return;
  }
  if (unknown.size() == 1) {
    read_holder_rows(*who, unknown.front());
    // Recorded even when no row came back, so that a list without permissions is not asked for
    // again.
    asked_.insert(unknown.front());
  } else {
    read_holder_rows(*who, std::nullopt);
    all_read_ = true;
  }
}

void MenuAccess::read_holder_rows(const std::vector<int32_t>& who, std::optional<int32_t> list) {
  // The precedence of each holder: its first place among them.
  std::unordered_map<int32_t, size_t> rank;
  // emplace keeps the first entry, so an id that occurs twice holds its higher precedence.
  for (size_t i = 0; i < who.size(); ++i) rank.emplace(who[i], i);
  // For each list, the holder of highest precedence that has a row for it, and its right.
  std::unordered_map<int32_t, std::pair<size_t, int16_t>> best;
  // The holders may be spread over several queries, so `best` lives outside this loop and compares
  // rows across them.
  for (const std::string& holder_list : in_lists(who)) {
    std::string sql = "select rusuario, rescopo, Acesso from permissao where rusuario in (" + holder_list + ")";
    if (list) sql += " and rescopo = " + decimal(*list);
    each_row(conn_, std::move(sql), [&](db::Recordset& rs) {
      const size_t r = rank.at(to_long(rs.Field("rusuario")));
      const int32_t scope = to_long(rs.Field("rescopo"));
      auto [it, added] = best.try_emplace(scope, r, right_of(rs.Field("Acesso")));
      // A lower rank wins whatever the row order: with the user (0) denied and a group (1)
      // allowed, the right is 0. Rows of equal rank keep the first one read.
      if (!added && r < it->second.first) it->second = {r, right_of(rs.Field("Acesso"))};
    });
  }
  for (const auto& [scope, found] : best) rights_[scope] = found.second;
}

int16_t MenuAccess::list_right(int32_t list) {
  read_rights({list});
  // No user denies, whereas a user for whom no row was found falls through to 1 below.
  if (!holders()) return 0;
  auto it = rights_.find(list);
  return it == rights_.end() ? int16_t{1} : it->second;
}

// The list that contains this one is asked first, and its denial settles the answer. Only one
// level of containment is followed here.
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
