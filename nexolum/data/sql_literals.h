// Statement reuse across literal values: the libraries and pages write numbers into their
// statements ("... WHERE oid = 200004"), so nearly every text is new to a statement cache. As SQL
// Server's simple parameterization does, the whole numbers of a statement become bound
// parameters, so that one prepared statement serves every value.
//
// Only what cannot change a result is turned: whole decimal numbers within the 32-bit range,
// outside string literals, names and comments, in single SELECT, INSERT, UPDATE, DELETE and WITH
// statements. Left as written are: every number of a select list (an unnamed result column is
// named after its text) and of a RETURNING list; positions and expressions of ORDER BY and
// GROUP BY; the count of TOP; the sizes of a type (VARCHAR(10), DECIMAL(10, 2)); numbers with a
// point, an exponent or another base; and any statement that has named or numbered parameters
// or more than one statement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nexolum/frame/variant.h"

namespace nexolum::sql {

struct Parameterized {
  bool changed = false;          // at least one number became a parameter; else the rest is empty
  std::string text;              // the statement with those numbers as "?"
  std::vector<Variant> params;   // the caller's parameters and the numbers (Long), in text order
};

// `sql` (SQL Server dialect) with its numbers turned into parameters. `params` are the values of
// the `?` already in the text, in order; a `?` without a value gets Null, as binding gives it.
Parameterized parameterize(std::string_view sql, const std::vector<Variant>& params);

}  // namespace nexolum::sql
