// Conversions between values under the Brazilian conventions.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures.h"
#include "nexolum/frame/convert.h"
#include "nexolum/frame/error.h"

namespace nexolum {
namespace {

using testing::error_number;

// Wraps literals in a Variant, converts them and compares the result or, through error_number, the
// number of the error raised. The tests share no state and run from rounding and range limits
// through number texts, special values and booleans to dates. The last one covers coerce, which
// takes its target type as a run-time value instead of having it in the function name. Where cases
// sit in a loop, the input is streamed into the message so that a failure names its case.
TEST(Convert, WholeNumbersRoundHalfToEven) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {0.5, 0}, {1.5, 2}, {-0.5, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(to_long(Variant(c.in)), c.out) << c.in;
    EXPECT_EQ(to_integer(Variant(c.in)), c.out) << c.in;
  }
}

TEST(Convert, RangesOverflow) {
  // The limit applies to the rounded value: 32767.5 is a tie, goes to the even 32768 and so no
  // longer fits 16 bits.
  EXPECT_EQ(error_number([] { to_integer(Variant(32767.5)); }), err::kOverflow);
  EXPECT_EQ(to_integer(Variant(-32768.0)), -32768);
  EXPECT_EQ(error_number([] { to_integer(Variant(int32_t{40000})); }), err::kOverflow);
  EXPECT_EQ(error_number([] { to_long(Variant(2147483648.0)); }), err::kOverflow);
  EXPECT_EQ(to_long(Variant(-2147483648.0)), INT32_MIN);
  EXPECT_EQ(error_number([] { to_byte(Variant(int32_t{256})); }), err::kOverflow);
  EXPECT_EQ(error_number([] { to_byte(Variant(int32_t{-1})); }), err::kOverflow);
  // A well-formed number that is too large is an overflow, not a type mismatch.
  EXPECT_EQ(error_number([] { to_long(Variant("99999999999")); }), err::kOverflow);
}

TEST(Convert, NumberTextsFollowBrazilianConventions) {
  // The point groups thousands and is dropped, even in "1.5", which reads as 15; the comma marks
  // decimals. Four hex digits are taken as a signed 16-bit value, so &HFFFF is -1.
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"12", 12},          {"12,5", 12.5},      {"1.234,5", 1234.5}, {"1.234.567", 1234567},
               {" -3,25 ", -3.25},  {"+7", 7},           {",5", 0.5},         {"1,5E3", 1500},
               {"1.5", 15},         {"&H10", 16},        {"&HFFFF", -1},      {"0", 0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(to_double(Variant(c.text)), c.value) << c.text;
  }
  // A leading comma is accepted above, but a leading point is not. Blank text is a mismatch,
  // unlike an empty Variant, which converts to 0.
  for (const char* bad : {"", " ", "abc", "1,2,3", "12a", ".5", ",", "1,5E", "--1", "1 2"}) {
    EXPECT_EQ(error_number([&] { to_double(Variant(bad)); }), err::kTypeMismatch) << bad;
  }
  // Text follows the same half-to-even rule as numbers: 2,5 gives 2 and 3,5 gives 4.
  EXPECT_EQ(to_long(Variant("2,5")), 2);
  EXPECT_EQ(to_integer(Variant("3,5")), 4);
}

TEST(Convert, NumbersAsText) {
  EXPECT_EQ(to_text(Variant(12.5)), "12,5");
  EXPECT_EQ(to_text(Variant(-0.25)), "-0,25");
  EXPECT_EQ(to_text(Variant(1e16)), "1E+16");
  EXPECT_EQ(to_text(Variant(1234567.0)), "1234567");
  // The binary sum is slightly above 0.3; the text has too few digits to show the difference.
  EXPECT_EQ(to_text(Variant(0.1 + 0.2)), "0,3");
  EXPECT_EQ(to_text(Variant(int16_t{-5})), "-5");
  EXPECT_EQ(to_text(Variant(uint8_t{200})), "200");
  EXPECT_EQ(to_text(Variant(true)), "True");
  EXPECT_EQ(to_text(Variant(false)), "False");
}

TEST(Convert, EmptyNullMissing) {
  EXPECT_EQ(to_long(Variant()), 0);
  EXPECT_EQ(to_text(Variant()), "");
  EXPECT_FALSE(to_bool(Variant()));
  EXPECT_EQ(to_date(Variant()).serial, 0.0);
  // Null raises its own error instead of turning into zero or empty text as an empty Variant does.
  EXPECT_EQ(error_number([] { to_long(Variant::null()); }), err::kInvalidUseOfNull);
  EXPECT_EQ(error_number([] { to_text(Variant::null()); }), err::kInvalidUseOfNull);
  EXPECT_EQ(error_number([] { to_date(Variant::null()); }), err::kInvalidUseOfNull);
  EXPECT_EQ(error_number([] { to_long(Variant::missing()); }), err::kTypeMismatch);
  EXPECT_EQ(error_number([] { to_text(Variant(Array{1, 2})); }), err::kTypeMismatch);
  EXPECT_EQ(error_number([] { to_text(Variant::nothing()); }), err::kObjectNotSet);
}

TEST(Convert, Booleans) {
  // True is -1 as a number, yet reading a number back as a boolean accepts other nonzero values,
  // such as 2.
  EXPECT_EQ(to_long(Variant(true)), -1);
  EXPECT_EQ(to_integer(Variant(false)), 0);
  EXPECT_TRUE(to_bool(Variant(int32_t{2})));
  EXPECT_TRUE(to_bool(Variant("True")));
  EXPECT_TRUE(to_bool(Variant("verdadeiro")));
  EXPECT_FALSE(to_bool(Variant("Falso")));
  EXPECT_TRUE(to_bool(Variant("-1")));
  EXPECT_FALSE(to_bool(Variant("0")));
  EXPECT_EQ(error_number([] { to_bool(Variant("talvez")); }), err::kTypeMismatch);
}

TEST(Convert, DatesAndTexts) {
  const Date d = to_date(Variant("05/03/2009 14:07:09"));
  EXPECT_EQ(to_text(Variant(d)), "05/03/2009 14:07:09");
  EXPECT_EQ(to_text(Variant(to_date(Variant("5/3/2009")))), "05/03/2009");
  EXPECT_EQ(date::to_iso(to_date(Variant("2009-3-5 4:7:9"))), "2009-03-05 04:07:09");
  // Two-digit years split between 29 and 30: 29 becomes 2029, 30 becomes 1930.
  EXPECT_EQ(date::to_iso(to_date(Variant("31/12/29"))), "2029-12-31 00:00:00");
  EXPECT_EQ(date::to_iso(to_date(Variant("01/01/30"))), "1930-01-01 00:00:00");
  // Days must exist in their month and hours stop at 23. "05/13/2009" fails because day and month
  // are not swapped to make it fit.
  for (const char* bad : {"31/02/2009", "2009-02-29", "32/01/2009", "05/03/2009 24:00:00", "hoje", "05/13/2009"}) {
    EXPECT_EQ(error_number([&] { to_date(Variant(bad)); }), err::kTypeMismatch) << bad;
  }
  EXPECT_EQ(to_date(Variant(int32_t{1})).serial, 1.0);
  // Serial 0 is 30/12/1899, so half a day is noon on that date. Midnight, by contrast, is left out
  // of the text.
  EXPECT_EQ(to_text(Variant(Date{0.5})), "30/12/1899 12:00:00");
  EXPECT_DOUBLE_EQ(to_double(Variant(d)), d.serial);
  EXPECT_TRUE(is_date(Variant("29/02/2008")));
  EXPECT_FALSE(is_date(Variant("29/02/2009")));
}

TEST(Convert, CoerceKeepsValues) {
  EXPECT_EQ(coerce(Variant(int32_t{5}), VarType::String), Variant("5"));
  EXPECT_EQ(coerce(Variant("5"), VarType::Long), Variant(int32_t{5}));
  EXPECT_EQ(coerce(Variant(2.5), VarType::Integer), Variant(int16_t{2}));
  EXPECT_TRUE(is_numeric(Variant("1.234,5")));
  EXPECT_FALSE(is_numeric(Variant("abc")));
  // Asking whether Null is numeric answers false and does not raise.
  EXPECT_FALSE(is_numeric(Variant::null()));
}

}  // namespace
}  // namespace nexolum
