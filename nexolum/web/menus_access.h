// Access rights on object lists, for one user during one call.
//
// The user is `OIDFuncionario` itself when it is a row of usuario, else the user that the
// person's communication record of type 1121 points at; with neither, every list is denied.
// The right on a list comes from the first of these holders that has a permissao row for it:
// the user itself (when it is an item), then each of its groups in the order the database
// returns them, then the general entry 1 (when it exists). Acesso 0 denies, anything else
// (Null included) allows; a list that no holder has a row for is allowed.
//
// The user and its holders are read once, on first need; the rights of many lists are read
// together (read_rights) and kept, so a menu of hundreds of options costs a few statements.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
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
  // Reads the rights of all of `lists` not known yet, in a few statements.
  void read_rights(const std::vector<int32_t>& lists);

 private:
  // The holders in order of precedence; nullopt when OIDFuncionario leads to no user.
  const std::optional<std::vector<int32_t>>& holders();
  std::optional<int32_t> find_user();

  Conn& conn_;
  int32_t funcionario_;
  bool holders_read_ = false;
  std::optional<std::vector<int32_t>> holders_;
  std::unordered_map<int32_t, int16_t> rights_;
};

}  // namespace nexolum::menu
