// Number texts typed in forms: normalising to the Brazilian display form, and reading a number
// written with a decimal point. Both follow the fixed Brazilian conventions ("," decimal, "."
// grouping).
#pragma once

#include <string>
#include <string_view>

namespace nexolum::util {

// Selected by TIPO, compared exactly:
//   "int": Valor as a 16-bit whole number in decimal (a fraction rounds to the nearest integer,
//          ties to even): "12,5" gives "12";
//   "dbl": Valor with both "." and "," loses its points (grouping); a "." alone is the decimal
//          point. The number comes back with two decimals, rounded half away from zero, and
//          grouped by thousands: "1234.5" and "1.234,5" give "1.234,50", "1.234" gives "1,23";
//   any other TIPO: Valor unchanged.
// Never raises: Valor comes back unchanged when it is not a number or beyond the 16-bit range
// for "int".
std::string format_number(std::string_view Valor, std::string_view TIPO);

// `d` with exactly `decimals` decimals (0 or more; rounded half away from zero, as numbers are
// shown), "," before them, "." between groups of thousands and at least one digit before the
// comma: 1024 with 3 decimals gives "1.024,000", 0.5 gives "0,500", -1234.5 with 2 "-1.234,50".
std::string format_grouped(double d, int decimals);

// A number written with a decimal point, independently of regional settings: without "." the
// text read as a 32-bit whole number; otherwise I + F / 10^n for the 32-bit whole numbers I and
// F before and after the first "." (n = characters after it): "3.05" gives 3.05. The fraction
// takes the sign of the text before the point: "-1.5" gives -1.5, "-0.25" gives -0.25.
// Raises 13 when I or F is empty or not a number (".5", "12."), 6 when one exceeds 32 bits.
double my_cdbl(std::string_view sValor);

}  // namespace nexolum::util
