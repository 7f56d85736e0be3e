// Number texts typed in forms: normalising to the Brazilian display form, and reading a number
// written with a decimal point.
#pragma once

#include <string>
#include <string_view>

namespace nexolum::util {

// "int": a 16-bit whole number; "dbl": two decimals grouped by thousands ("1.234,50"); any
// other TIPO: Valor unchanged. Never raises: Valor comes back unchanged when it cannot be read.
std::string format_number(std::string_view Valor, std::string_view TIPO);

// A number written with a decimal point ("12.5"), independently of regional settings. Raises 13
// when a part is empty or not a number, 6 when a part exceeds the 32-bit range.
double my_cdbl(std::string_view sValor);

}  // namespace nexolum::util
