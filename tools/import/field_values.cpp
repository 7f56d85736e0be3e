/*
 * Checks how a cell is written before its value is used. Numbers and dates are trimmed and tested
 * for their shape, and only text that passes goes to the nexolum parser; whole numbers are read
 * with from_chars, and OID lists are split and read part by part. Text of the wrong shape comes
 * back as nullopt, which leaves the refusal to the caller.
 */
#include "field_values.h"

#include <cctype>
#include <charconv>

#include "nexolum/frame/convert.h"
#include "nexolum/frame/text.h"

namespace quorvane::transfer {
namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// Gives 0 when `at` is at or past the end, so callers can ask about the position after a "." or
// "," without a bounds check.
size_t digits_at(std::string_view s, size_t at) {
  size_t n = 0;
  while (at + n < s.size() && digit(s[at + n])) ++n;
  return n;
}

// Digits with "." only between groups of three: "1234", "1.234.567"; returns the end.
std::optional<size_t> whole_part(std::string_view s, size_t at) {
  const size_t head = digits_at(s, at);
  if (head == 0) return std::nullopt;
  size_t end = at + head;
  if (end >= s.size() || s[end] != '.') return end;
  // Once a "." follows, the first group may have at most three digits: "1234.567" is refused here,
  // while "1234" has already returned above.
  if (head > 3) return std::nullopt;
  while (end < s.size() && s[end] == '.') {
    // The whole run of digits is counted, so both "1.23" and "1.2345" fail. For "1.234.567" `end`
    // goes from 1 to 5 to 9.
    if (digits_at(s, end + 1) != 3) return std::nullopt;
    end += 4;
  }
  return end;
}

// The shape of a Brazilian number: sign, whole part, optional ",decimals", optional exponent.
bool number_shape(std::string_view s) {
  // For "-1.234,56" `at` starts at 1, moves to 6 after the whole part and to 9 after the decimals,
  // which is the length, so the shape holds.
  size_t at = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  const auto whole = whole_part(s, at);
  if (!whole) return false;
  at = *whole;
  if (at < s.size() && s[at] == ',') {
    const size_t decimals = digits_at(s, at + 1);
    if (decimals == 0) return false;
    at += 1 + decimals;
  }
  if (at < s.size() && (s[at] == 'E' || s[at] == 'e')) {
    ++at;
    if (at < s.size() && (s[at] == '-' || s[at] == '+')) ++at;
    const size_t exponent = digits_at(s, at);
    if (exponent == 0) return false;
    at += exponent;
  }
  // Anything left over, such as a second comma or a unit, refuses the cell.
  return at == s.size();
}

// "dd/mm/yyyy" or "yyyy-mm-dd" with a four-digit year, before an optional time.
bool four_digit_year(std::string_view date) {
  const size_t blank = date.find(' ');
  const std::string_view day = date.substr(0, blank);
  if (day.find('/') != std::string_view::npos) {
    const size_t last = day.rfind('/');
    // For "05/03/2025" the last slash is at 5 and 10 - 5 - 1 = 4 digits' room remains; the first
    // slash must be a different one, so "05/2025" fails.
    return day.size() - last - 1 == 4 && day.find('/') != last;
  }
  // "2025-03-05" has its first dash at 4, "25-03-05" at 2. Only positions are tested; the rest of
  // the date is left to the parser.
  return day.find('-') == 4;
}

}  // namespace

std::optional<double> brazilian_number(std::string_view cell) {
  const std::string s = nexolum::text::trim(cell);
  if (!number_shape(s)) return std::nullopt;
  return nexolum::parse_number(s);
}

std::optional<nexolum::Date> full_date(std::string_view cell) {
  const std::string s = nexolum::text::trim(cell);
  if (!four_digit_year(s)) return std::nullopt;
  return nexolum::date::parse(s);
}

std::optional<int32_t> whole_number(std::string_view cell) {
  const std::string s = nexolum::text::trim(cell);
  int32_t value = 0;
  // from_chars reads a '-' of its own: after a '+' that would be a second sign.
  if (s.starts_with("+-")) return std::nullopt;
  // from_chars does not accept a leading "+", so it is stepped over here.
  const char* first = s.data() + (s.starts_with('+') ? 1 : 0);
  const auto [end, error] = std::from_chars(first, s.data() + s.size(), value);
  // Stopping early refuses "12a", and a value beyond 32 bits sets the error.
  if (error != std::errc() || end != s.data() + s.size() || first == end) return std::nullopt;
  return value;
}

std::optional<std::vector<int32_t>> oid_list(std::string_view cell) {
  std::vector<int32_t> oids;
  for (const std::string& part : split_trimmed(cell, ',')) {
    const auto oid = whole_number(part);
    // One bad part refuses the whole list: "3,,5" has an empty middle part that is no number.
    if (!oid) return std::nullopt;
    oids.push_back(*oid);
  }
  return oids;
}

std::vector<std::string> split_trimmed(std::string_view text, char separator) {
  std::vector<std::string> parts;
  // Without this return, blank text would give one empty part instead of none. An empty part
  // between or after separators is kept: "a|" gives "a" and "".
  if (nexolum::text::trim(text).empty()) return parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(nexolum::text::trim(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace quorvane::transfer
