// Access rights on object lists, for one user during one call.
//
// The user is `OIDFuncionario` itself when it is a row of usuario, else the user that the
// person's communication record of type 1121 points at; with neither, every list is denied.
// The right on a list comes from the first of these holders that has a permissao row for it:
// the user itself (when it is an item), then each of its groups in the order the database
// returns them, then the general entry 1 (when it exists). Acesso 0 denies, anything else
// (Null included) allows; a list that no holder has a row for is allowed.
//
// The user and its holders are read once, on first need. A question about one list reads the
// holders' rows for that list; a question about several reads every row of the holders once,
// and every later question is answered from them.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "nexolum/data/conn.h"

namespace nexolum::menu {

class MenuAccess {
 public:
  // Needs the Conn's first connection open for as long as the object asks questions.
  MenuAccess(Conn& conn, int32_t OIDFuncionario) : conn_(conn), funcionario_(OIDFuncionario) {}

  // 1 when the user may use `list`, else 0. Raises the database's errors (and 94 when the
  // user link of a person is Null).
  int16_t list_right(int32_t list);
  // The right on `list` and on the list that contains it (one level, read in
  // listadeobjetos_r): 1 only when both are allowed. Raises 94 for a Null container.
  int16_t total_list_right(int32_t list);
  // Reads what is needed to answer for all of `lists` (nothing when it is known already).
  void read_rights(const std::vector<int32_t>& lists);

 private:
  // The holders in order of precedence; nullopt when OIDFuncionario leads to no user.
  const std::optional<std::vector<int32_t>>& holders();
  std::optional<int32_t> find_user();
  // Reads the holders' rows (for `list` only, when given) and keeps the right of each list.
  void read_holder_rows(const std::vector<int32_t>& who, std::optional<int32_t> list);

  Conn& conn_;
  int32_t funcionario_;
  bool holders_read_ = false;
  std::optional<std::vector<int32_t>> holders_;
  // Rights of the lists that have a row of a holder; the others are allowed.
  std::unordered_map<int32_t, int16_t> rights_;
  std::unordered_set<int32_t> asked_;  // lists whose rows were read one by one
  bool all_read_ = false;
};

}  // namespace nexolum::menu
