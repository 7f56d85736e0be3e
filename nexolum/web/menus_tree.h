// The options of one menu as the script writer needs them: every option under the menu's root
// that a visible option leads to, in sibling order, with whether the user sees it and whether it
// has children (seen or not).
//
// The menu of the top level (7), which holds nearly every option, is read with one query over
// the whole table; a menu below it a level at a time: one query for the options under its root,
// then one for the children of all the visible options of the level just read, and so on.
// Either way a menu costs a few statements, not two per option. Siblings come in the order
// "Ordem, id" as the database sorts it (Null orders where it puts Nulls). The rights of the
// options' lists are decided by MenuAccess, which reads them together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "nexolum/data/conn.h"

namespace nexolum::menu {

struct Option {
  int32_t id = 0;
  std::string nome;            // empty for Null
  std::string link;            // empty for Null
  bool visible = false;
  bool has_children = false;   // any row names it as parent, visible or not
  std::vector<size_t> children;  // indices into Tree::options, in sibling order
};

struct Tree {
  std::vector<Option> options;
  std::vector<size_t> top;       // the options under the root, in sibling order
};

// Menus nested deeper than this (a chain of parents that loops back on itself) are refused
// with error 28, as the run time refuses a recursion that runs out of stack.
constexpr int kMaxMenuDepth = 1000;
// Raises 28 (out of stack space).
[[noreturn]] void raise_too_deep();

// Reads the menu under `root` for the user `OIDFuncionario` (0: every option is visible).
// Raises the database's errors, and 28 for a menu nested deeper than kMaxMenuDepth.
Tree read_tree(Conn& conn, int32_t root, int32_t OIDFuncionario);

}  // namespace nexolum::menu
