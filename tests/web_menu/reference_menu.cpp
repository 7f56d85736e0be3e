/*
 * Builds the expected script by recursion over rows held in memory. reference_menu starts with the
 * children of the chosen root; array writes one level's items into a shared string and then
 * descends through submenu, which calls array again for the level below. An array's text is thus
 * complete before the arrays nested under it begin. Options with a list are shown or hidden by
 * RightsModel::right, except for funcionario 0, who sees them all.
 */
#include "reference_menu.h"

#include <algorithm>

namespace nexolum::testing {
namespace {

struct Writer {
  const std::vector<OptionRow>& rows;
  const RightsModel& rights;
  int32_t funcionario;
  std::string out;

  std::vector<const OptionRow*> children(int32_t parent) const {
    std::vector<const OptionRow*> c;
    for (const OptionRow& r : rows) {
      if (r.parent == parent) c.push_back(&r);
    }
    // "order by Ordem, id", Null orders first.
    std::sort(c.begin(), c.end(), [](const OptionRow* a, const OptionRow* b) {
      const int32_t oa = a->ordem.value_or(INT32_MIN), ob = b->ordem.value_or(INT32_MIN);
      return oa != ob ? oa < ob : a->id < b->id;
    });
    return c;
  }

  bool visible(const OptionRow& r) const {
    return !r.list || funcionario == 0 || rights.right(funcionario, *r.list) == 1;
  }

  // Both arrays: the item loop of one array, then its submenus.
  void array(const std::vector<const OptionRow*>& items, bool top, const std::function<void()>& open,
             const std::string& name) {
    bool opened = false;
    for (size_t i = 0; i < items.size(); ++i) {
      const OptionRow& r = *items[i];
      if (visible(r)) {
        if (!opened) {
          open();
          opened = true;
        }
        const bool has_children = !children(r.id).empty();
        out += "[\"";
        out += top ? "&nbsp; " + r.nome.value_or("") + " &nbsp;|" : r.nome.value_or("");
        out += "\",\"" + r.link.value_or("") + "\",1,0," + (has_children ? "1" : "0") + "]";
      }
      // The comma depends on the next item, not on this one: with A visible, B hidden and C
      // visible, A's line has none and B's otherwise empty line carries it.
      if (i + 1 < items.size() && visible(*items[i + 1]) && opened) out += ",";
      out += "\r\n";
    }
    // With nothing visible only the line ends stand, so there is no array to close and no level
    // below is entered.
    if (!opened) return;
    out += "]\r\n\r\n";
    int k = 0;
    for (const OptionRow* r : items) {
      // k counts visible items with or without children, so the third visible one is named _3 even
      // when the first two have no submenu.
      if (visible(*r)) submenu(r->id, name + "_" + std::to_string(++k));
    }
  }

  void submenu(int32_t parent, const std::string& name) {
    const auto items = children(parent);
    if (items.empty()) return;
    array(items, false, [&] { out += name + " = [\r\n[],\r\n"; }, name);
  }
};

}  // namespace

int RightsModel::right(int32_t funcionario, int32_t list) const {
  int32_t user = 0;
  if (users.count(funcionario)) {
    user = funcionario;
  } else if (auto it = person_user.find(funcionario); it != person_user.end()) {
    user = it->second;
  } else {
    return 0;
  }
  std::vector<int32_t> holders;
  if (items.count(user)) holders.push_back(user);
  if (auto it = groups_of.find(user); it != groups_of.end()) {
    for (int32_t g : it->second) {
      if (items.count(g)) holders.push_back(g);
    }
  }
  if (items.count(1)) holders.push_back(1);
  // The user's own row wins over its groups' rows, and those over entry 1. A row with a Null
  // Acesso grants, and so does having no row at all.
  for (int32_t h : holders) {
    auto it = permissao.find({h, list});
    if (it != permissao.end()) return it->second && *it->second == 0 ? 0 : 1;
  }
  return 1;
}

std::string reference_menu(const std::vector<OptionRow>& rows, const RightsModel& rights, int32_t funcionario,
                           int32_t id_menu, int16_t numero, const std::string& target, const std::string& header) {
  Writer w{rows, rights, funcionario, {}};
  const std::string name = "HM_Array" + std::to_string(numero);
  w.array(w.children(id_menu), true,
          [&] { w.out += "HM_NovaPagina=\"" + target + "\";\r\n" + name + " = [\r\n" + header; }, name);
  return w.out;
}

}  // namespace nexolum::testing
