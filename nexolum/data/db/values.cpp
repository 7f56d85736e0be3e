// Column kinds and the conversion of written values to them.
#include <cctype>

#include "nexolum/data/db/engine.h"
#include "nexolum/frame/convert.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::db {

int32_t data_type_of(FieldKind kind) {
  switch (kind) {
    case FieldKind::Integer16: return data_type::kSmallInt;
    case FieldKind::Integer32: return data_type::kInteger;
    case FieldKind::Byte: return data_type::kUnsignedTinyInt;
    case FieldKind::Boolean: return data_type::kBoolean;
    case FieldKind::Real: return data_type::kDouble;
    case FieldKind::Date: return data_type::kDate;
    case FieldKind::Text: return data_type::kVarWChar;
    case FieldKind::Bytes: return data_type::kVarBinary;
    case FieldKind::Any: return data_type::kVariant;
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn when a new kind is not handled.
  return data_type::kVariant;
}

// Matches words anywhere in the lower-cased type, so lengths and suffixes do not matter:
// "VARCHAR(60)" contains "char" and becomes Text. The first match wins, which makes the order of
// the tests part of the result.
FieldKind kind_of_declared_type(const std::string& declared) {
  const std::string t = text::ascii_lower(declared);
  auto has = [&](std::string_view w) { return t.find(w) != std::string::npos; };
  if (t.empty()) return FieldKind::Any;
  // The longer integer names must be tested before "int", which they all contain; otherwise
  // SMALLINT would become Integer32.
  if (has("smallint")) return FieldKind::Integer16;
  if (has("tinyint")) return FieldKind::Byte;
  // A 64-bit integer does not fit Integer32, so it is handled as a double, which is exact for
  // whole numbers up to 2^53.
  if (has("bigint")) return FieldKind::Real;
  if (has("int")) return FieldKind::Integer32;
  if (has("bit") || has("bool")) return FieldKind::Boolean;
  if (has("date") || has("time")) return FieldKind::Date;
  if (has("char") || has("text") || has("clob")) return FieldKind::Text;
  if (has("blob") || has("binary") || has("image")) return FieldKind::Bytes;
  if (has("real") || has("floa") || has("doub") || has("num") || has("dec") || has("money")) return FieldKind::Real;
  return FieldKind::Any;
}

Variant to_column_value(const Variant& value, FieldKind kind) {
  const Variant v = resolve_default(value);
  // Empty is stored as Null for every kind, before the conversions below could turn it into 0 or
  // an empty text.
  if (v.is_null() || v.is_empty()) return Variant::null();
  switch (kind) {
    case FieldKind::Integer16: return to_integer(v);
    case FieldKind::Integer32: return to_long(v);
    case FieldKind::Byte: return to_byte(v);
    case FieldKind::Boolean: return to_bool(v);
    case FieldKind::Real: return to_double(v);
    case FieldKind::Date: return to_date(v);
    case FieldKind::Text: return to_text(v);
    case FieldKind::Bytes: return to_bytes(v);
    case FieldKind::Any:
      // With no declared type there is nothing to convert to, so only values that cannot be a
      // single column value are refused; the rest pass unchanged.
      if (v.is_missing() || v.is_array() || v.is_object()) raise_runtime(err::kTypeMismatch);
      return v;
  }
  return v;
}

// Picks the narrowest fitting form for the column's kind. A value outside that kind's range is
// widened, not cut: 40000 in an Integer16 column comes back as a 32-bit integer, and 3000000000 as
// a double.
Variant whole_number(int64_t v, FieldKind kind) {
  if (kind == FieldKind::Integer16 && v >= INT16_MIN && v <= INT16_MAX) return static_cast<int16_t>(v);
  if (kind == FieldKind::Byte && v >= 0 && v <= 255) return static_cast<uint8_t>(v);
  if (kind == FieldKind::Boolean) return v != 0;
  if (kind == FieldKind::Real) return static_cast<double>(v);
  if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
  return static_cast<double>(v);
}

namespace {

// Where the part of a connection string that starts at `pos` ends: at the next ';', except
// inside a value written in braces ("Pwd={a;b}"), which runs to its closing '}' ("}}" is a '}'
// of the value).
size_t part_end(std::string_view s, size_t pos) {
  // In "Pwd={a;b};X=1" the '=' is at 3 and the brace opens at 4, so the scan passes the ';' at 6,
  // stops at the '}' at 8 and the part ends at 9. A ';' found before any '=' ends a part that has
  // no value.
  const size_t eq = s.find_first_of("=;", pos);
  if (eq == std::string_view::npos) return s.size();
  if (s[eq] == ';') return eq;
  size_t at = s.find_first_not_of(' ', eq + 1);
  if (at != std::string_view::npos && s[at] == '{') {
    for (++at; at < s.size(); ++at) {
      if (s[at] != '}') continue;
      if (at + 1 < s.size() && s[at + 1] == '}') {
        ++at;
        continue;
      }
      break;
    }
    // A brace that is never closed takes the rest of the string as its value.
    if (at >= s.size()) return s.size();
  } else {
    at = eq;
  }
  const size_t end = s.find(';', at);
  return end == std::string_view::npos ? s.size() : end;
}

}  // namespace

// Uses the same part boundaries as parse_connection_string, so a ';' inside a braced password does
// not leave its tail in the output: "Pwd={a;b};X=1" becomes "Pwd=***;X=1".
std::string without_password(std::string_view s) {
  std::string out;
  size_t pos = 0;
  while (pos <= s.size()) {
    const size_t end = part_end(s, pos);
    const std::string_view part = s.substr(pos, end - pos);
    const size_t eq = part.find('=');
    const std::string key = eq == std::string_view::npos ? std::string() : text::ascii_lower(text::trim(part.substr(0, eq)));
    if (key == "pwd" || key == "password") {
      out.append(part.substr(0, eq + 1)).append("***");
    } else {
      out.append(part);
    }
    if (end < s.size()) out.push_back(';');
    pos = end + 1;
  }
  return out;
}

std::map<std::string, std::string> parse_connection_string(std::string_view s) {
  std::map<std::string, std::string> parts;
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t end = part_end(s, pos);
    const std::string_view part = s.substr(pos, end - pos);
    const size_t eq = part.find('=');
    if (eq != std::string_view::npos) {
      // Keys are stored in lower case, and a repeated key keeps its last value. Braces around a
      // value are kept as written.
      parts[text::ascii_lower(text::trim(part.substr(0, eq)))] = text::trim(part.substr(eq + 1));
    }
    pos = end + 1;
  }
  return parts;
}

}  // namespace nexolum::db
