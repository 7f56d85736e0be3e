// Calls by name refuse more arguments than a member takes. A class's test lists every member it
// answers by name with its kind and the number of arguments it takes; one check calls each with
// an argument too many (refused with 450 and the member's source before it runs) and with
// exactly that many (which passes the count, whatever the member then does with them).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "nexolum/frame/dispatch.h"

namespace nexolum::testing {

struct MemberArguments {
  std::string_view member;
  CallKind kind;
  size_t count;  // arguments the member takes; for a let or set, besides the assigned value
};

// Checks every entry of `members` on `object`: `source_prefix` followed by the member's name is
// the source of the refusal. The arguments are omitted ones (Missing); a let assigns the number
// 1 and a set assigns nothing.
void expect_argument_counts(Dispatch& object, std::string_view source_prefix,
                            std::span<const MemberArguments> members);

}  // namespace nexolum::testing
