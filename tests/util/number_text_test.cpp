// Padding, the Brazilian display form of typed numbers, and numbers written with a point.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "nexolum/frame/error.h"
#include "nexolum/util/number_format.h"
#include "nexolum/util/padding.h"

namespace nexolum::util {
namespace {

// Gives the number of the ComError that the call raises, or 0 if it returns normally, so a missing
// error shows up as a wrong number. Other exception types pass through and fail the test.
int error_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const ComError& e) {
    return e.number();
  }
  return 0;
}

TEST(CompleteWith, CutsOrPads) {
  struct Case {
    std::string data;
    int16_t size;
    int16_t side;
    std::string complement;
    std::string expected;
  };
  // Text longer than the size loses its end, whichever side is asked for. Side 1 pads on the left,
  // and the other values tried pad on the right. The complement is added once per missing
  // character and is not trimmed: "42" at size 5 with "ab" gets three copies, eight characters in
  // all. Sizes count characters, so "ação" at 6 lacks two.
  const Case cases[] = {
      {"42", 5, 1, " ", "   42"},
      {"42", 5, 1, "0", "00042"},
      {"42", 5, 2, "0", "42000"},
      {"42", 5, 0, "0", "42000"},
      {"42", 5, -1, "0", "42000"},
      {"123456", 4, 1, " ", "1234"},
      {"123456", 4, 2, " ", "1234"},
      {"42", 2, 1, "0", "42"},
      {"", 3, 1, "ab", "ababab"},
      {"", 3, 2, "*", "***"},
      {"42", 5, 1, "ab", "ababab42"},
      {"42", 5, 1, "", "42"},
      {"ação", 6, 1, "*", "**ação"},
      {"Relatórios", 6, 1, " ", "Relató"},
      {"x", 0, 1, " ", ""},
      {"", 0, 1, " ", ""},
      {"", -2, 1, " ", ""},
      {"7", 3, 1, "ç", "çç7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(complete_with(c.data, c.size, c.side, c.complement), c.expected)
        << c.data << " " << c.size << " " << c.side << " '" << c.complement << "'";
  }
}

// A negative size is refused only when there is text to cut; the table above shows that empty text
// with size -2 just gives an empty string.
TEST(CompleteWith, NegativeSizeWithTextIsAnInvalidArgument) {
  EXPECT_EQ(error_of([] { complete_with("abc", -1, 1, " "); }), err::kInvalidCall);
  EXPECT_EQ(error_of([] { complete_with("a", -32768, 2, "0"); }), err::kInvalidCall);
}

TEST(FormatNumber, DisplayFormWithTwoDecimals) {
  struct Case {
    std::string valor;
    std::string tipo;
    std::string expected;
  };
  // For "dbl" a lone point is the decimal separator ("1.234" gives "1,23"), but next to a comma it
  // groups thousands. For "int" it groups in either case. A result rounded to zero loses its minus
  // sign. Text that is no number, an integer beyond 16 bits such as 40000, and a type name in
  // other letter case all come back unchanged.
  const Case cases[] = {
      {"1234.5", "dbl", "1.234,50"},
      {"1.234,5", "dbl", "1.234,50"},
      {"1234,5", "dbl", "1.234,50"},
      {"1.234", "dbl", "1,23"},
      {"7", "dbl", "7,00"},
      {"0", "dbl", "0,00"},
      {"0.5", "dbl", "0,50"},
      {",5", "dbl", "0,50"},
      {"-1234.5", "dbl", "-1.234,50"},
      {"-0.001", "dbl", "0,00"},
      {"1000000", "dbl", "1.000.000,00"},
      {"1.234.567,891", "dbl", "1.234.567,89"},
      {"999.995", "dbl", "1.000,00"},
      {"0,125", "dbl", "0,13"},  // halves round away from zero
      {"2.675", "dbl", "2,68"},  // as the 15 digits of the double show it
      {"-0,125", "dbl", "-0,13"},
      {"123456789012345678", "dbl", "123.456.789.012.346.000,00"},
      {"1e3", "dbl", "1.000,00"},
      {" 7 ", "dbl", "7,00"},
      {"abc", "dbl", "abc"},
      {"", "dbl", ""},
      {"1,2,3", "dbl", "1,2,3"},
      {"12", "int", "12"},
      {"12,5", "int", "12"},  // ties to even
      {"13,5", "int", "14"},
      {"1.234", "int", "1234"},  // a point groups thousands here
      {"-32768", "int", "-32768"},
      {"32767", "int", "32767"},
      {"40000", "int", "40000"},
      {"-32769", "int", "-32769"},
      {"abc", "int", "abc"},
      {"", "int", ""},
      {"1234.5", "DBL", "1234.5"},
      {"12", "Int", "12"},
      {"1234.5", "", "1234.5"},
      {"x.y", "texto", "x.y"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_number(c.valor, c.tipo), c.expected) << c.valor << " " << c.tipo;
}

TEST(MyCDbl, ReadsAPointAsDecimalSeparator) {
  struct Case {
    std::string text;
    double expected;
  };
  // With a point, the fraction keeps its leading zeros ("3.05") and the sign survives a zero whole
  // part ("-0.25"). Without a point the value is read as a whole number, the comma being decimal
  // and ties going to even: "12,5" gives 12 and "13,5" gives 14.
  const Case cases[] = {
      {"12", 12},          {"12.5", 12.5},       {"3.05", 3.05},   {"1234.567", 1234.567},
      {"0.25", 0.25},      {"10", 10},           {"12,5", 12},     {"13,5", 14},
      {"-1.5", -1.5},      {"-0.25", -0.25},     {"-7", -7},       {" 2.5", 2.5},
      {"2147483647.5", 2147483647.5},            {"1.000001", 1.000001},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(my_cdbl(c.text), c.expected) << c.text;
}

TEST(MyCDbl, EmptyOrNonNumericPartsAndOverflow) {
  // Once there is a point, both sides of it must be numbers; an empty side is not taken as zero.
  for (const char* text : {".5", "12.", "", ".", "abc", "1.x", "a.5"}) {
    EXPECT_EQ(error_of([&] { my_cdbl(text); }), err::kTypeMismatch) << text;
  }
  // The 32-bit limit, 2147483647, holds for each side of the point on its own, so "1.3000000000"
  // overflows although its value is small.
  for (const char* text : {"3000000000", "3000000000.5", "1.3000000000"}) {
    EXPECT_EQ(error_of([&] { my_cdbl(text); }), err::kOverflow) << text;
  }
}

}  // namespace
}  // namespace nexolum::util
