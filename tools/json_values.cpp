/*
 * Converts between JSON and Variant in both directions, with base64 text for byte values.
 * from_json maps plain JSON values by their type and hands each object to tagged, which picks the
 * Variant type from the object's only key. to_json goes the other way and adds a tag where plain
 * JSON would lose the type. Arrays recurse in both directions, so the depth of the input sets the
 * stack use; the caller has to bound it.
 */
#include "json_values.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "nexolum/frame/dispatch.h"

namespace quorvane::cli {

using nexolum::Variant;
using nexolum::VarType;

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Accepts whole numbers from lo to hi inclusive: with 0 and 255, 255 passes and 256 throws. A
// number written as 1.0 is a float to the parser and is refused.
int64_t integer_of(const Json& j, const char* tag, int64_t lo, int64_t hi) {
  if (!j.is_number_integer()) throw std::invalid_argument(std::string(tag) + " takes a whole number");
  // An unsigned value past the signed range would wrap when read as signed.
  if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(hi)) {
    throw std::invalid_argument(std::string(tag) + " value out of range");
  }
  const auto v = j.get<int64_t>();
  if (v < lo || v > hi) throw std::invalid_argument(std::string(tag) + " value out of range");
  return v;
}

Variant tagged(const Json& j, const RefResolver& refs) {
  if (j.size() != 1) throw std::invalid_argument("a tagged value has exactly one key: " + j.dump());
  const auto first = j.begin();
  const std::string& key = first.key();
  const Json& value = first.value();
  // The value beside $empty, $missing and $nothing is not looked at, so {"$empty": false} is Empty
  // too.
  if (key == "$empty") return Variant();
  if (key == "$missing") return Variant::missing();
  // The cast sets the width that tells Integer, Long and Byte apart; integer_of has already
  // checked that the value fits.
  if (key == "$int") return static_cast<int16_t>(integer_of(value, "$int", INT16_MIN, INT16_MAX));
  if (key == "$long") return static_cast<int32_t>(integer_of(value, "$long", INT32_MIN, INT32_MAX));
  if (key == "$byte") return static_cast<uint8_t>(integer_of(value, "$byte", 0, 255));
  if (key == "$double") {
    if (!value.is_number()) throw std::invalid_argument("$double takes a number");
    return value.get<double>();
  }
  if (key == "$date") {
    if (!value.is_string()) throw std::invalid_argument("$date takes \"YYYY-MM-DD HH:MM:SS\"");
    auto d = nexolum::date::parse_iso(value.get<std::string>());
    if (!d) throw std::invalid_argument("not a date: " + value.get<std::string>());
    return *d;
  }
  if (key == "$bytes") {
    if (!value.is_string()) throw std::invalid_argument("$bytes takes base64 text");
    return base64_decode(value.get<std::string>());
  }
  if (key == "$ref") {
    if (!value.is_string()) throw std::invalid_argument("$ref takes a name");
    return Variant(refs(value.get<std::string>()));
  }
  if (key == "$nothing") return Variant::nothing();
  throw std::invalid_argument("unknown value tag: " + key);
}

}  // namespace

Variant from_json(const Json& j, const RefResolver& refs) {
  switch (j.type()) {
    case Json::value_t::null: return Variant::null();
    case Json::value_t::boolean: return j.get<bool>();
    case Json::value_t::string: return j.get<std::string>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      // The parser stores non-negative integers as unsigned, so 3000000000 becomes a Double here,
      // and a value above the int64_t range is never read as signed. A negative one such as
      // -3000000000 reaches the last return below.
      if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return j.get<double>();
      const auto v = j.get<int64_t>();
      if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
      return static_cast<double>(v);
    }
    case Json::value_t::number_float: return j.get<double>();
    case Json::value_t::array: {
      nexolum::Array items;
      for (const auto& e : j) items.push_back(from_json(e, refs));
      return items;
    }
    case Json::value_t::object: return tagged(j, refs);
    default: throw std::invalid_argument("unsupported value: " + j.dump());
  }
}

Json to_json(const Variant& v) {
  switch (v.type()) {
    case VarType::Empty: return Json{{"$empty", true}};
    case VarType::Null: return nullptr;
    case VarType::Missing: return Json{{"$missing", true}};
    case VarType::Integer: return Json{{"$int", v.as_integer()}};
    case VarType::Long: return v.as_long();
    case VarType::Byte: return Json{{"$byte", v.as_byte()}};
    case VarType::Boolean: return v.as_bool();
    case VarType::Double: return Json{{"$double", v.as_double()}};
    case VarType::Date: return Json{{"$date", nexolum::date::to_iso(v.as_date())}};
    case VarType::String: return v.as_string();
    case VarType::Bytes: return Json{{"$bytes", base64_encode(v.as_bytes())}};
    case VarType::Array: {
      Json a = Json::array();
      for (const auto& e : v.as_array()) a.push_back(to_json(e));
      return a;
    }
    case VarType::Object:
      // A null reference has no class to ask for a name, so it is tested first.
      if (!v.as_object()) return Json{{"$nothing", true}};
      // Output only: tagged knows no $object key, so such a reply cannot be passed back as a
      // value.
      return Json{{"$object", std::string(v.as_object()->class_name())}};
  }
  return nullptr;
}

std::string base64_encode(const nexolum::Bytes& bytes) {
  std::string out;
  // Each started group of 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One byte is left over. For 77, n >> 18 is 19 (T) and the next six bits are 16 (Q), which gives
  // "TQ==".
  if (i + 1 == bytes.size()) {
    const uint32_t n = bytes[i] << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

// Collects six bits per character and emits a byte once eight are there. For "TQ==", 19 and 16
// make 12 bits: the top eight are 77, and the four left over are dropped. Padding, spaces and line
// breaks are skipped wherever they stand.
nexolum::Bytes base64_decode(const std::string& text) {
  nexolum::Bytes out;
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=' || c == '\n' || c == '\r' || c == ' ') continue;
    const char* p = std::strchr(kAlphabet, c);
    // strchr also finds the terminating zero, so a zero character needs its own test or it would
    // count as index 64.
    if (!p || c == '\0') throw std::invalid_argument("not base64 text");
    buffer = (buffer << 6) | static_cast<uint32_t>(p - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

}  // namespace quorvane::cli
