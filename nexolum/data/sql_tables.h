// The tables a simple select reads, as its FROM clause names them: what an engine needs to read
// the identity of each row with the rows of an updatable record set.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nexolum::sql {

struct TableReference {
  std::string name;       // the table's own name, without quotes or schema ("item")
  std::string reference;  // how the statement refers to it: its alias, else its name as written
};

struct SelectShape {
  size_t from_at = 0;                  // byte offset of the FROM that ends the select list
  std::vector<TableReference> tables;  // the tables of the FROM clause, in order
};

// The shape of `sql` when it is one select whose every row comes from one row of each table it
// names: no DISTINCT, aggregate, GROUP BY, HAVING or compound select at the top, and a FROM
// clause of tables (and subqueries, which are left out) joined by commas or JOINs. nullopt for
// anything else.
std::optional<SelectShape> simple_select(std::string_view sql);

}  // namespace nexolum::sql
