/*
 * Joins numbers into comma-separated texts of at most kMaxInList each, in order; empty input gives
 * none.
 */
#include "nexolum/web/menus_sql.h"

namespace nexolum::menu {

std::vector<std::string> in_lists(const std::vector<int32_t>& numbers) {
  std::vector<std::string> lists;
  for (size_t i = 0; i < numbers.size(); ++i) {
    // Were the limit 2, 5 7 9 would give "5, 7" and "9".
    if (i % kMaxInList == 0) {
      lists.emplace_back();
    } else {
      lists.back() += ", ";
    }
    lists.back() += decimal(numbers[i]);
  }
  return lists;
}

}  // namespace nexolum::menu
