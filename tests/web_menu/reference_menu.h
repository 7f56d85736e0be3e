// A literal rendering of the menu rules over rows held in memory, to hold the library's output
// against: the script written row by row, with two queries' worth of work per option, and each
// right decided holder by holder, exactly in the order the rules give.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "menu_fixture.h"

namespace nexolum::testing {

struct RightsModel {
  std::set<int32_t> users;                  // usuario rows
  std::map<int32_t, int32_t> person_user;   // type-1121 links
  std::set<int32_t> items;                  // item rows (users, groups, the general entry 1)
  std::map<int32_t, std::vector<int32_t>> groups_of;
  std::map<std::pair<int32_t, int32_t>, std::optional<int32_t>> permissao;  // (holder, list) -> Acesso

  // 1 or 0: the right of `funcionario` on `list`.
  int right(int32_t funcionario, int32_t list) const;
};

// The script Montar_Menu(id_menu, numero) writes for `funcionario`, with `header` standing for
// the property lines of the top array (the lines after "HM_Array<n> = [").
std::string reference_menu(const std::vector<OptionRow>& rows, const RightsModel& rights, int32_t funcionario,
                           int32_t id_menu, int16_t numero, const std::string& target, const std::string& header);

}  // namespace nexolum::testing
