#include "nexolum/util/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "nexolum/frame/convert.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::util {
namespace {

constexpr int kSignificantDigits = 15;

// Adds one to a text of decimal digits.
void increment_digits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// |d| x 10^decimals as a text of digits: the 15 significant digits that the run time shows of a
// double, rounded half away from zero to `decimals` decimals.
std::string scaled_digits(double d, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*e", kSignificantDigits - 1, std::fabs(d));
  std::string digits;
  digits.push_back(buf[0]);
  digits.append(buf + 2, kSignificantDigits - 1);
  const int exponent = std::atoi(buf + 2 + kSignificantDigits);  // after "e"
  // |d| = digits x 10^(exponent - 14), so |d| x 10^decimals = digits x 10^(exponent - 14 + decimals).
  const int shift = exponent - (kSignificantDigits - 1) + decimals;
  if (shift >= 0) return digits.append(static_cast<size_t>(shift), '0');
  const int dropped = -shift;
  if (dropped > kSignificantDigits) return "0";
  const size_t kept = static_cast<size_t>(kSignificantDigits - dropped);
  const bool round_up = digits[kept] >= '5';
  digits.resize(kept);
  if (digits.empty()) digits.push_back('0');
  if (round_up) increment_digits(digits);
  return digits;
}

// A typed number with "." and "," in the regional form: with both, the points group
// thousands and go; a point alone is the decimal point.
std::string regional_number_text(std::string_view Valor) {
  const bool has_point = Valor.find('.') != std::string_view::npos;
  const bool has_comma = Valor.find(',') != std::string_view::npos;
  if (has_point && has_comma) return text::replace_all(Valor, ".", "");
  return text::replace_all(Valor, ".", ",");
}

// A 32-bit whole number read under the regional rules (a decimal comma rounds, ties to even).
int32_t read_long(std::string_view s) { return to_long(Variant(s)); }

// True when the number text starts with a minus sign (after blanks, as numbers are read).
bool starts_negative(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  return first != std::string_view::npos && s[first] == '-';
}

}  // namespace

std::string format_grouped(double d, int decimals) {
  std::string digits = scaled_digits(d, decimals);
  const size_t fraction = static_cast<size_t>(decimals);
  if (digits.size() < fraction + 1) digits.insert(0, fraction + 1 - digits.size(), '0');
  const std::string_view whole = std::string_view(digits).substr(0, digits.size() - fraction);
  std::string out;
  if (d < 0 && digits.find_first_not_of('0') != std::string::npos) out.push_back('-');
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out.push_back('.');
    out.push_back(whole[i]);
  }
  if (fraction == 0) return out;
  out.push_back(',');
  out.append(digits, digits.size() - fraction, fraction);
  return out;
}

std::string format_number(std::string_view Valor, std::string_view TIPO) {
  try {
    if (TIPO == "int") return std::to_string(to_integer(Variant(Valor)));
    if (TIPO == "dbl") return format_grouped(to_double(Variant(regional_number_text(Valor))), 2);
  } catch (const ComError&) {
    // A text that is not a number in the form asked for comes back as it was typed.
  }
  return std::string(Valor);
}

double my_cdbl(std::string_view sValor) {
  const size_t point = sValor.find('.');
  if (point == std::string_view::npos) return read_long(sValor);
  const std::string_view whole_text = sValor.substr(0, point);
  const std::string_view fraction_text = sValor.substr(point + 1);
  const int32_t whole = read_long(whole_text);
  const int32_t fraction = read_long(fraction_text);
  const double magnitude = fraction / std::pow(10.0, static_cast<double>(text::length(fraction_text)));
  // The fraction belongs to the whole number, so it takes its sign: -1.5 is minus one and a half
  // (also -0.5, whose whole part reads as 0).
  return starts_negative(whole_text) ? whole - magnitude : whole + magnitude;
}

}  // namespace nexolum::util
