#include "nexolum/data/sqlite/values.h"

#include <sqlite3.h>

#include <string_view>

#include "nexolum/data/sqlite/errors.h"
#include "nexolum/frame/convert.h"
#include "nexolum/frame/error.h"

namespace nexolum::sqlite {
namespace {

Variant whole_number(sqlite3_int64 v, db::FieldKind kind) {
  if (kind == db::FieldKind::Integer16 && v >= INT16_MIN && v <= INT16_MAX) return static_cast<int16_t>(v);
  if (kind == db::FieldKind::Byte && v >= 0 && v <= 255) return static_cast<uint8_t>(v);
  if (kind == db::FieldKind::Boolean) return v != 0;
  if (kind == db::FieldKind::Real) return static_cast<double>(v);
  if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
  return static_cast<double>(v);
}

// Text that has exactly the form the database stores dates in.
bool looks_like_stored_date(std::string_view s) {
  if (s.size() != 19) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool digit = c >= '0' && c <= '9';
    switch (i) {
      case 4: case 7: if (c != '-') return false; break;
      case 10: if (c != ' ') return false; break;
      case 13: case 16: if (c != ':') return false; break;
      default: if (!digit) return false;
    }
  }
  return true;
}

// Binds a byte array: one of no bytes as a zero-length blob (a blob bound from no memory would
// be NULL), one longer than the engine stores refused with its "too big" error.
int bind_bytes(sqlite3_stmt* stmt, int index, const Bytes& bytes) {
  if (bytes.empty()) return sqlite3_bind_zeroblob(stmt, index, 0);
  return sqlite3_bind_blob64(stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

}  // namespace

void bind_value(sqlite3_stmt* stmt, int index, const Variant& value) {
  // Only an object is read through its default value; anything else is bound as it is, without
  // a copy of its text or bytes.
  const Variant resolved = value.is_object() ? resolve_default(value) : Variant();
  const Variant& v = value.is_object() ? resolved : value;
  int rc = SQLITE_OK;
  switch (v.type()) {
    case VarType::Empty:
    case VarType::Null:
    case VarType::Missing: rc = sqlite3_bind_null(stmt, index); break;
    case VarType::Integer: rc = sqlite3_bind_int(stmt, index, v.as_integer()); break;
    case VarType::Long: rc = sqlite3_bind_int(stmt, index, v.as_long()); break;
    case VarType::Byte: rc = sqlite3_bind_int(stmt, index, v.as_byte()); break;
    case VarType::Boolean: rc = sqlite3_bind_int(stmt, index, v.as_bool() ? 1 : 0); break;
    case VarType::Double: {
      const double d = v.as_double();
      // Whole numbers are bound as integers so that they compare equal to integer keys.
      if (d == static_cast<double>(static_cast<sqlite3_int64>(d)) && d > -9.2e18 && d < 9.2e18) {
        rc = sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(d));
      } else {
        rc = sqlite3_bind_double(stmt, index, d);
      }
      break;
    }
    case VarType::Date: {
      const std::string iso = date::to_iso(v.as_date());
      rc = sqlite3_bind_text(stmt, index, iso.data(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
      break;
    }
    case VarType::String:
      rc = sqlite3_bind_text64(stmt, index, v.as_string().data(), v.as_string().size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
      break;
    case VarType::Bytes: rc = bind_bytes(stmt, index, v.as_bytes()); break;
    default: raise_runtime(err::kTypeMismatch);
  }
  if (rc != SQLITE_OK) raise_engine_error(sqlite3_db_handle(stmt), rc);
}

Variant read_value(sqlite3_stmt* stmt, int col, db::FieldKind kind) {
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL: return Variant::null();
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
      if (kind == db::FieldKind::Date) return Date{static_cast<double>(v)};
      return whole_number(v, kind);
    }
    case SQLITE_FLOAT: {
      const double d = sqlite3_column_double(stmt, col);
      if (kind == db::FieldKind::Date) return Date{d};
      return d;
    }
    case SQLITE_BLOB: {
      const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, col));
      const int n = sqlite3_column_bytes(stmt, col);
      return Bytes(p, p + n);
    }
    default: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
      std::string_view s(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
      if (kind == db::FieldKind::Date || (kind == db::FieldKind::Any && looks_like_stored_date(s))) {
        if (auto d = date::parse_iso(s)) return *d;
      }
      return std::string(s);
    }
  }
}

}  // namespace nexolum::sqlite
