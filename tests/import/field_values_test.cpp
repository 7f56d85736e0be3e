// Numbers, dates and OID lists in cells, as the Brazilian settings write them; what is refused
// rather than guessed.
#include <gtest/gtest.h>

#include "field_values.h"

namespace quorvane::transfer {
namespace {

// A cell without a value is one that must be refused.
struct NumberCase {
  const char* cell;
  std::optional<double> value;
};

class NumberCases : public ::testing::TestWithParam<NumberCase> {};

// The doubles are compared exactly, so a result that is off by one rounding step fails too.
TEST_P(NumberCases, AreReadOrRefused) { EXPECT_EQ(brazilian_number(GetParam().cell), GetParam().value); }

// A dot only groups thousands, and each group after the first has three digits: "1.234" is 1234,
// while "1.23" and "1234.56" are refused instead of being read as decimals. The comma needs digits
// on both sides, and blanks may stand around the number but not in it.
INSTANTIATE_TEST_SUITE_P(
    Cells, NumberCases,
    ::testing::Values(NumberCase{"1234,5", 1234.5}, NumberCase{"1.234,56", 1234.56}, NumberCase{"1.234", 1234},
                      NumberCase{"1.234.567,8", 1234567.8}, NumberCase{"-0,75", -0.75}, NumberCase{" 12 ", 12},
                      NumberCase{"+3", 3}, NumberCase{"1E+16", 1e16}, NumberCase{"1,5E-05", 1.5e-5},
                      NumberCase{"1234.56", std::nullopt}, NumberCase{"1.23", std::nullopt},
                      NumberCase{"12.34,5", std::nullopt}, NumberCase{"1234.567", std::nullopt},
                      NumberCase{"R$ 10,00", std::nullopt}, NumberCase{"10,", std::nullopt},
                      NumberCase{",5", std::nullopt}, NumberCase{"", std::nullopt}, NumberCase{"1 000", std::nullopt},
                      NumberCase{"dez", std::nullopt}));

// With slashes the day comes first, with hyphens the year, so the first two cells are both 5
// March.
TEST(Dates, WithAFourDigitYearAreRead) {
  EXPECT_EQ(full_date("05/03/2025"), nexolum::date::parse("05/03/2025"));
  EXPECT_EQ(full_date("2025-03-05"), nexolum::date::parse("05/03/2025"));
  EXPECT_EQ(full_date(" 05/03/2025 14:30:10 "), nexolum::date::parse("05/03/2025 14:30:10"));
  EXPECT_EQ(full_date("5/3/2025"), nexolum::date::parse("05/03/2025"));
}

// The separator is tied to the order: "2025/03/05" and "05-03-2025" mix the two forms and are
// refused, as is 31 April.
TEST(Dates, WithoutOneOrImpossibleAreRefused) {
  for (const char* cell : {"05/03/25", "05/03", "31/04/2025", "2025/03/05", "amanhã", "", "05-03-2025"}) {
    EXPECT_FALSE(full_date(cell)) << cell;
  }
}

// An empty or blank cell is a valid list of no OIDs, which differs from a refusal; an empty place
// between two commas is refused.
TEST(OidLists, AreWholeNumbersBetweenCommas) {
  EXPECT_EQ(oid_list("3, 5 ,7"), (std::vector<int32_t>{3, 5, 7}));
  EXPECT_EQ(oid_list(""), std::vector<int32_t>{});
  EXPECT_EQ(oid_list("  "), std::vector<int32_t>{});
  EXPECT_FALSE(oid_list("3,,5"));
  EXPECT_FALSE(oid_list("3;5"));
  EXPECT_FALSE(oid_list("3, x"));
  EXPECT_FALSE(oid_list("99999999999"));
}

TEST(WholeNumbers, AreDecimalIntegersOf32Bits) {
  EXPECT_EQ(whole_number(" 42 "), 42);
  EXPECT_EQ(whole_number("-7"), -7);
  EXPECT_FALSE(whole_number("4,2"));
  // One more than the largest 32-bit integer, 2147483647.
  EXPECT_FALSE(whole_number("2147483648"));
  EXPECT_FALSE(whole_number("+"));
  // One sign only.
  EXPECT_FALSE(whole_number("+-7"));
  // Blanks are allowed around the number, not between its sign and its digits.
  EXPECT_FALSE(whole_number("+ 7"));
  // The rule of one sign also holds for each entry of a list.
  EXPECT_FALSE(oid_list("3, +-5"));
}

}  // namespace
}  // namespace quorvane::transfer
