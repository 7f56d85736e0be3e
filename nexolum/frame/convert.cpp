/*
 * Converts a Variant to a requested type, or raises. Most numeric targets funnel through
 * to_double, which reads the value, and then through a rounding step that checks the range, so a
 * new source type is mainly a matter for to_double. Texts go through parse_number, parse_bool_word
 * or date::parse, which report failure as nullopt and leave the raising to the caller. Objects are
 * replaced by their default value and the same conversion starts again. Apart from the values
 * themselves no state is kept.
 */
#include "nexolum/frame/convert.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "nexolum/frame/dispatch.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum {
namespace {

[[noreturn]] void mismatch() { raise_runtime(err::kTypeMismatch); }
[[noreturn]] void overflow() { raise_runtime(err::kOverflow); }

// Raises for the values that no scalar conversion accepts.
void check_scalar(const Variant& v) {
  // Only Null has an error of its own. Returning for other types is why callers put mismatch()
  // after this call.
  switch (v.type()) {
    case VarType::Null: raise_runtime(err::kInvalidUseOfNull);
    case VarType::Missing:
    case VarType::Array:
    case VarType::Bytes: mismatch();
    default: return;
  }
}

bool iequals_any(std::string_view s, std::initializer_list<std::string_view> words) {
  for (auto w : words) {
    if (text::iequals(s, w)) return true;
  }
  return false;
}

std::optional<bool> parse_bool_word(std::string_view s) {
  const std::string t = text::trim(s);
  if (iequals_any(t, {"True", "Verdadeiro"})) return true;
  if (iequals_any(t, {"False", "Falso"})) return false;
  return std::nullopt;
}

std::optional<double> parse_hex(std::string_view s) {
  // &Hxxxx and &Oxxxx, as automation clients read them.
  if (s.size() < 3 || s[0] != '&') return std::nullopt;
  // Setting bit 0x20 turns an ASCII capital into its small letter, so &H and &h are the same.
  const char kind = static_cast<char>(s[1] | 0x20);
  const int base = kind == 'h' ? 16 : kind == 'o' ? 8 : 0;
  if (base == 0) return std::nullopt;
  uint64_t v = 0;
  for (char c : s.substr(2)) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') d = (c | 0x20) - 'a' + 10;
    else return std::nullopt;
    // Stops 8 and 9 in an octal text, which the digit test above lets through.
    if (d >= base) return std::nullopt;
    v = v * base + d;
    // Testing after each digit keeps v within 32 bits, so the next multiplication by 16 cannot
    // overflow the 64-bit variable.
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  // Up to 4 hex digits is a 16-bit value, longer a 32-bit one, both signed.
  if (s.size() - 2 <= 4 && base == 16) return static_cast<double>(static_cast<int16_t>(v));
  // The digit count matters, not just the value: &HFFFF has four digits and gives -1, while
  // &H0FFFF has five and gives 65535. Octal texts come here at any length, so &O177777 is 65535.
  return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

}  // namespace

// Rewrites the text into C form in one pass and accepts it only if every character was used.
// "1.234,5" becomes "1234.5", and "1.5" becomes "15", because a point is grouping and not a
// decimal mark.
std::optional<double> parse_number(std::string_view s) {
  size_t i = 0;
  size_t e = s.size();
  while (i < e && (s[i] == ' ' || s[i] == '\t')) ++i;
  while (e > i && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  s = s.substr(i, e - i);
  if (s.empty()) return std::nullopt;
  if (s[0] == '&') return parse_hex(s);

  std::string plain;  // the number in C form, for strtod
  plain.reserve(s.size() + 2);
  size_t p = 0;
  if (s[p] == '+' || s[p] == '-') plain.push_back(s[p++]);
  bool digits = false;
  while (p < s.size()) {
    const char c = s[p];
    if (c >= '0' && c <= '9') {
      plain.push_back(c);
      digits = true;
    } else if (c == '.' && digits) {
      // grouping separator: ignored wherever it stands after the first digit
    } else {
      break;
    }
    ++p;
  }
  // The comma may come without digits on one side: ",5" is 0.5 and "5," is 5, but a lone "," fails
  // the digits test below. Points are not skipped after it, so "1,2.3" is refused.
  if (p < s.size() && s[p] == ',') {
    plain.push_back('.');
    ++p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
      plain.push_back(s[p++]);
      digits = true;
    }
  }
  if (!digits) return std::nullopt;
  if (p < s.size() && (s[p] == 'e' || s[p] == 'E' || s[p] == 'd' || s[p] == 'D')) {
    // strtod does not know the D exponent, so both letters are written as "e".
    plain.push_back('e');
    ++p;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) plain.push_back(s[p++]);
    bool exp_digits = false;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
      plain.push_back(s[p++]);
      exp_digits = true;
    }
    if (!exp_digits) return std::nullopt;
  }
  if (p != s.size()) return std::nullopt;
  // strtod follows the process locale; the point in plain is the decimal mark only while
  // LC_NUMERIC is "C".
  const double v = std::strtod(plain.c_str(), nullptr);
  // A number too large for a double, such as "1E400", comes back infinite and counts as no number,
  // so to_double raises a type mismatch for it and not an overflow.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::string number_to_text(double d) {
  // Also catches negative zero, which would print as "-0".
  if (d == 0) return "0";
  if (!std::isfinite(d)) return std::isnan(d) ? "NaN" : (d > 0 ? "Infinity" : "-Infinity");
  char buf[64];
  // Whole numbers below 1e15 print all their digits. Other values get 15 significant digits, which
  // hides binary noise (0.1 + 0.2 gives "0,3"); 1e15 itself prints as "1E+15".
  if (std::fabs(d) < 1e15 && d == std::trunc(d)) {
    std::snprintf(buf, sizeof buf, "%.0f", d);
  } else {
    std::snprintf(buf, sizeof buf, "%.15G", d);
  }
  std::string out(buf);
  for (char& c : out) {
    if (c == '.') c = ',';
  }
  return out;
}

int16_t round_to_integer(double d) {
  // nearbyint follows the current rounding mode, which is half to even unless the program changes
  // it.
  const double r = std::nearbyint(d);
  // The range is tested after rounding: 32767.4 passes as 32767, but 32767.5 rounds to 32768 and
  // raises. Written as a negated test so that NaN, for which both comparisons are false, raises
  // too.
  if (!(r >= -32768.0 && r <= 32767.0)) overflow();
  return static_cast<int16_t>(r);
}

int32_t round_to_long(double d) {
  const double r = std::nearbyint(d);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) overflow();
  return static_cast<int32_t>(r);
}

// Goes one step only. The to_* functions call themselves on the result, so a default value that is
// itself an object is followed further there.
Variant resolve_default(const Variant& v) {
  if (!v.is_object()) return v;
  if (!v.as_object()) raise_runtime(err::kObjectNotSet);
  return v.as_object()->default_value();
}

double to_double(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return 0;
    case VarType::Integer: return v.as_integer();
    case VarType::Long: return v.as_long();
    case VarType::Byte: return v.as_byte();
    // True is -1 in automation, so to_integer and to_long give -1 as well, and to_byte raises an
    // overflow for it.
    case VarType::Boolean: return v.as_bool() ? -1 : 0;
    case VarType::Double: return v.as_double();
    case VarType::Date: return v.as_date().serial;
    case VarType::String: {
      if (auto n = parse_number(v.as_string())) return *n;
      if (auto b = parse_bool_word(v.as_string())) return *b ? -1 : 0;
      mismatch();
    }
    case VarType::Object: return to_double(resolve_default(v));
    // Null raises its own error inside check_scalar; whatever gets past it is a type mismatch.
    default: check_scalar(v); mismatch();
  }
}

int32_t to_long(const Variant& v) {
  switch (v.type()) {
    case VarType::Integer: return v.as_integer();
    case VarType::Long: return v.as_long();
    case VarType::Byte: return v.as_byte();
    // A double holds every 32-bit integer exactly, so the detour loses nothing.
    default: return round_to_long(to_double(v));
  }
}

int16_t to_integer(const Variant& v) {
  switch (v.type()) {
    case VarType::Integer: return v.as_integer();
    case VarType::Byte: return v.as_byte();
    // Long comes this way on purpose, to get the range check: 40000 raises an overflow.
    default: return round_to_integer(to_double(v));
  }
}

uint8_t to_byte(const Variant& v) {
  if (v.type() == VarType::Byte) return v.as_byte();
  const double r = std::nearbyint(to_double(v));
  if (!(r >= 0 && r <= 255)) overflow();
  return static_cast<uint8_t>(r);
}

bool to_bool(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return false;
    case VarType::Boolean: return v.as_bool();
    case VarType::String: {
      if (auto b = parse_bool_word(v.as_string())) return *b;
      if (auto n = parse_number(v.as_string())) return *n != 0;
      mismatch();
    }
    case VarType::Object: return to_bool(resolve_default(v));
    // Any nonzero number is True, and Null raises through to_double.
    default: return to_double(v) != 0;
  }
}

Date to_date(const Variant& v) {
  switch (v.type()) {
    case VarType::Date: return v.as_date();
    case VarType::String: {
      // A text must look like a date or time; "45000" raises here although the number 45000
      // converts.
      if (auto d = date::parse(v.as_string())) return *d;
      mismatch();
    }
    case VarType::Object: return to_date(resolve_default(v));
    default: {
      const double serial = to_double(v);
      // Dates run from 1 January 100 to 31 December 9999.
      if (!(serial >= -657434.0 && serial < 2958466.0)) overflow();
      // The number is taken as a serial unchanged: 1.5 is 31/12/1899 12:00.
      return Date{serial};
    }
  }
}

std::string to_text(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return {};
    case VarType::Integer: return std::to_string(v.as_integer());
    case VarType::Long: return std::to_string(v.as_long());
    case VarType::Byte: return std::to_string(v.as_byte());
    case VarType::Boolean: return v.as_bool() ? "True" : "False";
    case VarType::Double: return number_to_text(v.as_double());
    case VarType::Date: return date::to_text(v.as_date());
    case VarType::String: return v.as_string();
    case VarType::Bytes: {
      const Bytes& b = v.as_bytes();
      // The bytes are copied one for one with no decoding, so to_bytes on the text gives them
      // back.
      return std::string(b.begin(), b.end());
    }
    case VarType::Object: return to_text(resolve_default(v));
    default: check_scalar(v); mismatch();
  }
}

Bytes to_bytes(const Variant& v) {
  switch (v.type()) {
    case VarType::Bytes: return v.as_bytes();
    case VarType::String: return Bytes(v.as_string().begin(), v.as_string().end());
    case VarType::Object: return to_bytes(resolve_default(v));
    case VarType::Null: raise_runtime(err::kInvalidUseOfNull);
    // Numbers are not turned into text first: they raise, and so does Empty.
    default: mismatch();
  }
}

bool is_numeric(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
    case VarType::Boolean:
    case VarType::Double: return true;
    // Narrower than to_double, which also takes the Boolean words: the text "True" is not numeric
    // here. An object is not resolved and gives false.
    case VarType::String: return parse_number(v.as_string()).has_value();
    default: return false;
  }
}

bool is_date(const Variant& v) {
  if (v.type() == VarType::Date) return true;
  if (v.type() == VarType::String) return date::parse(v.as_string()).has_value();
  // Numbers give false although to_date accepts them as serials, and so does an object whatever
  // its default value.
  return false;
}

Variant coerce(const Variant& v, VarType target) {
  // The only way through for an object or an array, since no case below produces one.
  if (v.type() == target) return v;
  switch (target) {
    // For these three targets the value is dropped, whatever it was, and nothing is raised.
    case VarType::Empty: return Variant();
    case VarType::Null: return Variant::null();
    case VarType::Missing: return Variant::missing();
    case VarType::Integer: return to_integer(v);
    case VarType::Long: return to_long(v);
    case VarType::Byte: return to_byte(v);
    case VarType::Boolean: return to_bool(v);
    case VarType::Double: return to_double(v);
    case VarType::Date: return to_date(v);
    case VarType::String: return to_text(v);
    case VarType::Bytes: return to_bytes(v);
    default: mismatch();
  }
}

}  // namespace nexolum
