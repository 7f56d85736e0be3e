/*
 * Moves values across ODBC in both directions. On the way out, ParameterBuffers::bind turns each
 * Variant into a C type, an SQL type and a buffer whose address the driver keeps until execution.
 * On the way in, read_column picks a fixed-size C type from the column's SQL type, or hands the
 * column to read_long, which collects a text or binary value piece by piece. Both sides share the
 * UTF-16 conversions, and every ODBC return code passes through check, which raises the
 * statement's diagnostics.
 */
#include "nexolum/data/odbc/values.h"

#include <cmath>
#include <string_view>

#include "nexolum/data/db/engine.h"
#include "nexolum/data/odbc/errors.h"
#include "nexolum/frame/convert.h"
#include "nexolum/frame/date.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::odbc {
namespace {

// read_long views the driver's buffer as char16_t and bind sends char16_t units as they are, so
// the two types must have one size.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

// Texts longer than this many characters are sent as long texts.
constexpr size_t kLongText = 4000;

}  // namespace

std::u16string to_utf16(std::string_view utf8) {
  std::u16string out;
  // Enough for valid UTF-8, which never has fewer bytes than the same text has UTF-16 units.
  out.reserve(utf8.size());
  for (char32_t c : text::to_u32(utf8)) {
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // A character beyond 16 bits becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
      // upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
  return out;
}

std::string from_utf16(const char16_t* p, size_t n) {
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    char32_t c = p[i];
    // The bound on i + 1 comes before the reads of p[i + 1], so a high surrogate at the very end
    // falls through to the next branch. A full pair takes two units: 0xD83D 0xDE00 gives 0x10000 +
    // 0xF400 + 0x200 = U+1F600.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // Half a pair has no valid UTF-8 form, so the replacement character takes its place.
      c = 0xFFFD;
    }
    text::append_utf8(out, c);
  }
  return out;
}

namespace {

// SQL_SUCCESS_WITH_INFO passes as success; read_long depends on this, since a piece that did not
// hold the whole value is reported that way.
void check(SQLRETURN rc, SQLHSTMT stmt) {
  if (!SQL_SUCCEEDED(rc)) raise_diagnostics(SQL_HANDLE_STMT, stmt, {});
}

SQL_TIMESTAMP_STRUCT to_timestamp(Date d) {
  const DateParts p = date::to_parts(d);
  // Zeroed first, so the fraction, which is not set below, is sent as 0.
  SQL_TIMESTAMP_STRUCT ts{};
  ts.year = static_cast<SQLSMALLINT>(p.year);
  ts.month = static_cast<SQLUSMALLINT>(p.month);
  ts.day = static_cast<SQLUSMALLINT>(p.day);
  ts.hour = static_cast<SQLUSMALLINT>(p.hour);
  ts.minute = static_cast<SQLUSMALLINT>(p.minute);
  ts.second = static_cast<SQLUSMALLINT>(p.second);
  return ts;
}

// Reads a text or binary column in pieces; `wide` texts come as UTF-16 and leave as UTF-8.
Variant read_long(SQLHSTMT stmt, SQLUSMALLINT column, bool wide) {
  std::vector<unsigned char> piece(8192);
  // The units of a text are kept until the last piece: a character of two units may end one
  // piece and start the next.
  std::u16string units;
  Bytes bytes;
  const SQLSMALLINT c_type = wide ? SQL_C_WCHAR : SQL_C_BINARY;
  // The driver ends each wide piece with a null unit inside the buffer, so a full piece of 8192
  // bytes carries 8190 bytes of text.
  const size_t terminator = wide ? sizeof(SQLWCHAR) : 0;
  while (true) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(stmt, column, c_type, piece.data(), static_cast<SQLLEN>(piece.size()), &indicator);
    // The answer when an earlier call has already delivered the whole value; what was collected so
    // far is the result.
    if (rc == SQL_NO_DATA) break;
    check(rc, stmt);
    if (indicator == SQL_NULL_DATA) return Variant::null();
    // The indicator tells the bytes that were left before this call, not those in this piece, so
    // it counts only when it is below the room. A binary value of 10000 bytes comes with indicator
    // 10000 (8192 taken), then 1808 (1808 taken). With SQL_NO_TOTAL the length is unknown and the
    // piece is taken as full.
    size_t got = piece.size() - terminator;
    if (indicator != SQL_NO_TOTAL && static_cast<size_t>(indicator) < got) got = static_cast<size_t>(indicator);
    if (wide) {
      const auto* first = reinterpret_cast<const char16_t*>(piece.data());
      units.append(first, got / sizeof(SQLWCHAR));
    } else {
      bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
    }
    // Plain success marks the last piece; success with info means that more is waiting.
    if (rc == SQL_SUCCESS) break;
  }
  if (wide) return from_utf16(units.data(), units.size());
  return bytes;
}

bool is_binary(SQLSMALLINT t) { return t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY; }
bool is_whole(SQLSMALLINT t) {
  return t == SQL_SMALLINT || t == SQL_INTEGER || t == SQL_TINYINT || t == SQL_BIGINT || t == SQL_BIT;
}
bool is_real(SQLSMALLINT t) {
  return t == SQL_DOUBLE || t == SQL_FLOAT || t == SQL_REAL || t == SQL_NUMERIC || t == SQL_DECIMAL;
}
bool is_moment(SQLSMALLINT t) {
  return t == SQL_TYPE_TIMESTAMP || t == SQL_TYPE_DATE || t == SQL_TYPE_TIME || t == SQL_TIMESTAMP ||
         t == SQL_DATE || t == SQL_TIME;
}

}  // namespace

db::FieldKind kind_of_sql_type(SQLSMALLINT t) {
  switch (t) {
    case SQL_SMALLINT: return db::FieldKind::Integer16;
    case SQL_INTEGER: return db::FieldKind::Integer32;
    case SQL_TINYINT: return db::FieldKind::Byte;
    case SQL_BIT: return db::FieldKind::Boolean;
    case SQL_BIGINT: return db::FieldKind::Any;  // counts and sums: a Long when they fit
    default: break;
  }
  if (is_real(t)) return db::FieldKind::Real;
  if (is_moment(t)) return db::FieldKind::Date;
  if (is_binary(t)) return db::FieldKind::Bytes;
  // Types that no test above recognizes are treated as texts, in line with read_column, which
  // reads them as wide characters.
  return db::FieldKind::Text;
}

size_t max_value_bytes(Engine engine) {
  return engine == Engine::PostgreSQL ? size_t{0x3FFFFFFF} : size_t{0x7FFFFFFF};
}

void ParameterBuffers::bind(SQLHSTMT stmt, const std::vector<Variant>& values, size_t max_value_bytes) {
  for (size_t i = 0; i < values.size(); ++i) {
    const Variant v = resolve_default(values[i]);
    // The driver would copy a value the server cannot take, and fail for want of memory or
    // with a length cut to 32 bits; it is refused here instead, as the embedded engine does.
    const size_t length = v.is_string() ? v.as_string().size() : v.type() == VarType::Bytes ? v.as_bytes().size() : 0;
    if (length > max_value_bytes) {
      RaiseError(err::kStatementRefused, std::string(kSource),
                 "string or blob too big: " + std::to_string(length) + " bytes in one value, where the server stores " +
                     std::to_string(max_value_bytes) + " at most");
    }
    // A NULL gets a buffer too, because its indicator's address is what tells the driver that it
    // is NULL.
    Buffer& b = buffers_.emplace_back();
    const auto index = static_cast<SQLUSMALLINT>(i + 1);
    SQLSMALLINT c_type = SQL_C_CHAR;
    SQLSMALLINT sql_type = SQL_VARCHAR;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLPOINTER data = nullptr;
    auto store = [&b](const void* p, size_t n) {
      b.data.assign(static_cast<const unsigned char*>(p), static_cast<const unsigned char*>(p) + n);
      b.indicator = static_cast<SQLLEN>(n);
    };
    switch (v.type()) {
      case VarType::Empty:
      case VarType::Null:
      case VarType::Missing:
        // The types stay at their VARCHAR defaults and the data pointer stays null.
        b.indicator = SQL_NULL_DATA;
        break;
      case VarType::Integer:
      case VarType::Long:
      case VarType::Byte:
      case VarType::Boolean: {
        const SQLINTEGER n = v.type() == VarType::Boolean ? (v.as_bool() ? 1 : 0) : to_long(v);
        store(&n, sizeof n);
        c_type = SQL_C_SLONG;
        sql_type = SQL_INTEGER;
        break;
      }
      case VarType::Double: {
        const double d = v.as_double();
        // Whole values take the narrowest type that holds them: 3.0 goes as INTEGER, 3e9 as
        // BIGINT, 2.5 as DOUBLE. A NaN is unequal to itself and an infinity is outside both
        // ranges, so both reach the last branch and are never cast to an integer.
        if (d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX) {
          const SQLINTEGER n = static_cast<SQLINTEGER>(d);
          store(&n, sizeof n);
          c_type = SQL_C_SLONG;
          sql_type = SQL_INTEGER;
        } else if (d == std::trunc(d) && d > -9.2e18 && d < 9.2e18) {
          const SQLBIGINT n = static_cast<SQLBIGINT>(d);
          store(&n, sizeof n);
          c_type = SQL_C_SBIGINT;
          sql_type = SQL_BIGINT;
        } else {
          store(&d, sizeof d);
          c_type = SQL_C_DOUBLE;
          sql_type = SQL_DOUBLE;
        }
        break;
      }
      case VarType::Date:
        b.timestamp = to_timestamp(v.as_date());
        b.indicator = sizeof b.timestamp;
        c_type = SQL_C_TYPE_TIMESTAMP;
        sql_type = SQL_TYPE_TIMESTAMP;
        // The length of "yyyy-mm-dd hh:mm:ss", a timestamp without fraction.
        size = 19;
        break;
      case VarType::String: {
        const std::u16string wide = to_utf16(v.as_string());
        store(wide.data(), wide.size() * sizeof(char16_t));
        c_type = SQL_C_WCHAR;
        sql_type = wide.size() > kLongText ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
        // The size counts UTF-16 units, while store was given bytes. An empty text is declared one
        // unit long, since drivers may refuse a variable-length type of size 0.
        size = std::max<size_t>(wide.size(), 1);
        break;
      }
      case VarType::Bytes:
        store(v.as_bytes().data(), v.as_bytes().size());
        c_type = SQL_C_BINARY;
        sql_type = SQL_LONGVARBINARY;
        size = std::max<size_t>(v.as_bytes().size(), 1);
        break;
      default:
        raise_runtime(err::kTypeMismatch);
    }
    if (c_type == SQL_C_TYPE_TIMESTAMP) {
      data = &b.timestamp;
    } else if (!b.data.empty()) {
      data = b.data.data();
    } else if (b.indicator != SQL_NULL_DATA) {
      // The indicator keeps the 0 that store set, so the added byte is not part of the value.
      b.data.push_back(0);  // an empty text or byte array still needs an address
      data = b.data.data();
    }
    // The driver notes the addresses of the data and the indicator and reads them at execution;
    // neither may change or move before then.
    check(SQLBindParameter(stmt, index, SQL_PARAM_INPUT, c_type, sql_type, size, digits, data,
                           static_cast<SQLLEN>(b.data.size()), &b.indicator),
          stmt);
  }
}

Variant read_column(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT sql_type, db::FieldKind kind) {
  SQLLEN indicator = 0;
  if (is_whole(sql_type)) {
    // Every whole type is fetched into 64 bits, and `kind` then decides the type of the result;
    // the other branches do not look at `kind`.
    SQLBIGINT n = 0;
    check(SQLGetData(stmt, column, SQL_C_SBIGINT, &n, sizeof n, &indicator), stmt);
    if (indicator == SQL_NULL_DATA) return Variant::null();
    return db::whole_number(n, kind);
  }
  // NUMERIC and DECIMAL come this way too, so they are read with the precision of a double.
  if (is_real(sql_type)) {
    double d = 0;
    check(SQLGetData(stmt, column, SQL_C_DOUBLE, &d, sizeof d, &indicator), stmt);
    if (indicator == SQL_NULL_DATA) return Variant::null();
    return d;
  }
  if (is_moment(sql_type)) {
    SQL_TIMESTAMP_STRUCT ts{};
    check(SQLGetData(stmt, column, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator), stmt);
    if (indicator == SQL_NULL_DATA) return Variant::null();
    // ODBC puts the current date into a time read as a timestamp. A fixed day makes the same time
    // give the same value whenever it is read.
    if (sql_type == SQL_TYPE_TIME || sql_type == SQL_TIME) ts.year = 1899, ts.month = 12, ts.day = 30;
    if (auto d = date::from_parts({ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second})) return *d;
    raise_runtime(err::kOverflow, kSource);  // a year the dates of the libraries cannot hold
  }
  return read_long(stmt, column, !is_binary(sql_type));
}

}  // namespace nexolum::odbc
