/*
 * Calls every listed member by name twice, first with one argument more than it takes and then
 * with exactly that many. The first call has to raise a ComError; the second may raise one for
 * other reasons. Mismatches are recorded as non-fatal failures, so the loop goes on to the next
 * member.
 */
#include "argument_counts.h"

#include <gtest/gtest.h>

#include <string>

namespace nexolum::testing {
namespace {

// `count` omitted arguments, followed by the assigned value for a let or set.
Args arguments(CallKind kind, size_t count) {
  // A let with count 2 gives Missing, Missing, 1: the assigned value goes last and is not counted.
  Args args(count, Variant::missing());
  if (kind == CallKind::Let) args.push_back(Variant(int32_t{1}));
  if (kind == CallKind::Set) args.push_back(Variant::nothing());
  return args;
}

}  // namespace

void expect_argument_counts(Dispatch& object, std::string_view source_prefix,
                            std::span<const MemberArguments> members) {
  for (const MemberArguments& m : members) {
    const std::string source = std::string(source_prefix) + std::string(m.member);
    Args too_many = arguments(m.kind, m.count + 1);
    try {
      object.invoke(m.member, m.kind, too_many);
      ADD_FAILURE() << source << " took " << m.count + 1 << " arguments";
    } catch (const ComError& e) {
      EXPECT_EQ(e.number(), err::kWrongArguments) << source << ": " << e.description();
      EXPECT_EQ(e.source(), source);
      EXPECT_EQ(e.description(), "Wrong number of arguments or invalid property assignment") << source;
    }
    Args exact = arguments(m.kind, m.count);
    try {
      object.invoke(m.member, m.kind, exact);
    } catch (const ComError& e) {
      // An error over the omitted values themselves still shows that the count was accepted.
      EXPECT_NE(e.number(), err::kWrongArguments) << source << " refused " << m.count << " arguments";
      EXPECT_NE(e.number(), err::kNoSuchMember) << source << " is not answered by name";
    }
  }
}

}  // namespace nexolum::testing
