/*
 * Turns text lists of OIDs into numbers and back, so that a checked list is rebuilt from parsed
 * integers and not copied from its input. Both checking functions rest on one strict parser, where
 * a single bad element rejects the whole list. The append helpers supply the separator.
 */
#include "quorvane/frame/oid_list.h"

#include <charconv>

#include "nexolum/frame/error.h"

namespace quorvane {
namespace {

constexpr std::string_view kSeparator = ", ";
constexpr std::string_view kNotAList =
    "A lista de OIDs deve conter apenas números inteiros separados por vírgulas.";

std::string_view trim_blanks(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// One element: an optional minus sign and digits, within 32 bits.
std::optional<int32_t> parse_element(std::string_view s) {
  s = trim_blanks(s);
  if (s.empty() || (s[0] != '-' && (s[0] < '0' || s[0] > '9'))) return std::nullopt;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Both tests are needed: "12x" converts but stops at the x, while 2147483648 is read to its end
  // and reports overflow.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::vector<int32_t>> parse_oid_list(std::string_view list) {
  std::vector<int32_t> oids;
  // Only the empty text is an empty list; a text of blanks goes on and fails as an empty element.
  if (list.empty()) return oids;
  // A trailing comma leaves one more element: "15," gives 15, then an empty part, and the list is
  // refused.
  for (size_t start = 0;;) {
    const size_t comma = list.find(',', start);
    const auto oid = parse_element(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (!oid) return std::nullopt;
    oids.push_back(*oid);
    if (comma == std::string_view::npos) return oids;
    start = comma + 1;
  }
}

std::string checked_oid_list(std::string_view list) {
  const auto oids = parse_oid_list(list);
  if (!oids) nexolum::RaiseError(nexolum::err::kTypeMismatch, "Quorvane", std::string(kNotAList));
  std::string out;
  for (int32_t oid : *oids) append_oid(out, oid);
  return out;
}

std::string checked_filled_oid_list(std::string_view list) {
  std::string out = checked_oid_list(list);
  if (out.empty()) nexolum::RaiseError(nexolum::err::kTypeMismatch, "Quorvane", std::string(kNotAList));
  return out;
}

void append_oid(std::string& list, int32_t oid) {
  if (!list.empty()) list.append(kSeparator);
  list.append(std::to_string(oid));
}

void append_list(std::string& list, std::string_view more) {
  if (more.empty()) return;
  if (!list.empty()) list.append(kSeparator);
  list.append(more);
}

}  // namespace quorvane
