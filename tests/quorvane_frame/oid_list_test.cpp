// OID lists: what is taken as a list of integers, and how it is written back for SQL.
#include <gtest/gtest.h>

#include "../support/fixtures.h"
#include "quorvane/frame/oid_list.h"

namespace quorvane {
namespace {

// `oids` without a value means that the text is refused, which differs from an empty list: "" is
// accepted and gives no elements.
struct ListCase {
  std::string text;
  std::optional<std::vector<int32_t>> oids;
};

class OidList : public ::testing::TestWithParam<ListCase> {};

TEST_P(OidList, ParsesIntegersSeparatedByCommas) {
  // The text is printed between quotes, so that cases made of blanks can be told apart.
  EXPECT_EQ(parse_oid_list(GetParam().text), GetParam().oids) << "'" << GetParam().text << "'";
}

// Blanks are allowed around a number but not in place of one, and a tab is not a blank here. Both
// ends of the 32-bit range pass and 2147483648 is refused. The last case is built with its length,
// 3, since the zero character would otherwise end the text and leave a valid "15".
INSTANTIATE_TEST_SUITE_P(
    Cases, OidList,
    ::testing::Values(ListCase{"", std::vector<int32_t>{}}, ListCase{"15", std::vector<int32_t>{15}},
                      ListCase{"15, 22, 31", std::vector<int32_t>{15, 22, 31}},
                      ListCase{"15,22 ,  31 ", std::vector<int32_t>{15, 22, 31}},
                      ListCase{"-1, 7", std::vector<int32_t>{-1, 7}},
                      ListCase{"2147483647, -2147483648", std::vector<int32_t>{2147483647, INT32_MIN}},
                      ListCase{"2147483648", std::nullopt}, ListCase{" ", std::nullopt}, ListCase{",", std::nullopt},
                      ListCase{"15,", std::nullopt}, ListCase{",15", std::nullopt}, ListCase{"15,,22", std::nullopt},
                      ListCase{"15 22", std::nullopt}, ListCase{"1.5", std::nullopt}, ListCase{"+5", std::nullopt},
                      ListCase{"15\t", std::nullopt}, ListCase{"0x10", std::nullopt}, ListCase{"abc", std::nullopt},
                      ListCase{"15) OR (1=1", std::nullopt}, ListCase{"15; DROP TABLE item", std::nullopt},
                      ListCase{"15 -- ", std::nullopt}, ListCase{std::string("15\0", 3), std::nullopt}));

TEST(OidListForSql, WritesTheListBackInOneFormOrRefusesIt) {
  // Whatever the spacing of the input, the output has one comma and one blank between numbers.
  EXPECT_EQ(checked_oid_list(" 15 ,22,31"), "15, 22, 31");
  EXPECT_EQ(checked_oid_list(""), "");
  // One bad element refuses the whole list; the valid 15 is not kept.
  const nexolum::ComError e = nexolum::testing::raised([] { checked_oid_list("15, x"); });
  EXPECT_EQ(e.number(), nexolum::err::kTypeMismatch);
  EXPECT_EQ(e.description(), "A lista de OIDs deve conter apenas números inteiros separados por vírgulas.");
}

// Empty lists are appended at the start and in the middle: neither may leave a separator, or the
// result would begin with ", " or hold two in a row.
TEST(OidListForSql, AppendsWithTheSeparatorBetweenElementsOnly) {
  std::string list;
  append_list(list, "");
  append_oid(list, 1);
  append_list(list, "2, 3");
  append_list(list, "");
  append_oid(list, 4);
  EXPECT_EQ(list, "1, 2, 3, 4");
}

}  // namespace
}  // namespace quorvane
