/*
 * Converts values both ways between component variants and the Duktape value stack, and carries
 * raised errors across as Error objects. push_variant goes outward and calls itself for array
 * items; to_variant fixes the stack index and hands over to to_variant_at, which recurses through
 * array_of with a depth count. Dates pass through wall-clock arithmetic and the local offset in
 * either direction. The helpers keep no state of their own, and the inner ones need absolute
 * indexes because they push onto the stack while reading.
 */
#include "js_values.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "js_component.h"

namespace quorvane::serve {

using nexolum::ComError;
using nexolum::Variant;
using nexolum::VarType;

namespace {

// Arrays nest at most this deep (a script's array that holds itself would never end).
constexpr int kMaxDepth = 32;

[[noreturn]] void type_mismatch() { nexolum::raise_runtime(nexolum::err::kTypeMismatch, kScriptSource); }

// `index` must be absolute: once the constructor is pushed, -1 would name it instead of the value
// being tested.
bool is_js_date(duk_context* ctx, duk_idx_t index) {
  if (!duk_is_object(ctx, index)) return false;
  duk_get_global_string(ctx, "Date");
  const bool date = duk_instanceof(ctx, index, -1);
  duk_pop(ctx);
  return date;
}

// Dates cross as instants: the components' date is a local date and time, a script's Date a
// number of milliseconds since 1970 in UTC. The local offset comes from the C library, as the
// engine's own does, so that the Date's getters give back the same date and time.
constexpr double kMsPerDay = 86'400'000.0;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, which puts the leap day last. January 1970 falls in year 1969,
  // with doy 306 and doe 135080 in era 4, and 4 * 146097 + 135080 - 719468 gives day 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// How far local time is ahead of UTC at the instant `utc_ms`, in milliseconds.
double local_offset_ms(double utc_ms) {
  const std::time_t t = static_cast<std::time_t>(std::floor(utc_ms / 1000.0));
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<double>(local.tm_gmtoff) * 1000.0;
}

void push_date(duk_context* ctx, nexolum::Date d) {
  const nexolum::DateParts p = nexolum::date::to_parts(d);
  const double wall = static_cast<double>(days_from_civil(p.year, p.month, p.day)) * kMsPerDay +
                      (p.hour * 3600.0 + p.minute * 60.0 + p.second) * 1000.0;
  // The offset depends on the instant being sought, so the wall time is first read as if it were
  // UTC, and the offset found there gives a closer instant for the second lookup. This matters
  // near a clock change.
  const double utc = wall - local_offset_ms(wall - local_offset_ms(wall));
  duk_get_global_string(ctx, "Date");
  duk_push_number(ctx, utc);
  duk_new(ctx, 1);
}

nexolum::Date date_of(duk_context* ctx, duk_idx_t date) {
  duk_get_prop_string(ctx, date, "getTime");
  duk_dup(ctx, date);
  duk_call_method(ctx, 0);
  const double utc = duk_get_number(ctx, -1);
  duk_pop(ctx);
  if (!std::isfinite(utc)) type_mismatch();  // an invalid Date
  // Milliseconds are rounded to the nearest second before the split into days, so 23:59:59.700
  // carries into the next day instead of producing second 60.
  const double wall = std::round((utc + local_offset_ms(utc)) / 1000.0) * 1000.0;
  // Rounding down keeps the time of day from going negative: one second before 1970 gives day -1
  // and 86399 seconds, that is 23:59:59.
  const double days = std::floor(wall / kMsPerDay);
  const int64_t seconds = static_cast<int64_t>((wall - days * kMsPerDay) / 1000.0);
  nexolum::DateParts p;
  civil_from_days(static_cast<int64_t>(days), p.year, p.month, p.day);
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>(seconds / 60 % 60);
  p.second = static_cast<int>(seconds % 60);
  auto d = nexolum::date::from_parts(p);
  if (!d) nexolum::raise_runtime(nexolum::err::kOverflow, kScriptSource);
  return *d;
}

Variant number_of(double d) {
  // 3.0 becomes Long 3, while 2147483648, 0.5, NaN and the infinities stay Double. The range is
  // tested before the cast because converting an out-of-range double to int32_t is undefined.
  if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int32_t>::min() &&
      d <= std::numeric_limits<int32_t>::max()) {
    return Variant(static_cast<int32_t>(d));
  }
  return Variant(d);
}

Variant to_variant_at(duk_context* ctx, duk_idx_t index, int depth);

Variant array_of(duk_context* ctx, duk_idx_t index, int depth) {
  // The outermost array has depth 0, so 32 levels pass and the 33rd raises.
  if (depth >= kMaxDepth) type_mismatch();
  const duk_size_t n = duk_get_length(ctx, index);
  nexolum::Array items;
  items.reserve(n);
  for (duk_size_t i = 0; i < n; ++i) {
    duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
    // Each item sits on top of the stack only while it is converted; a hole in the array reads as
    // undefined and becomes Empty.
    items.push_back(to_variant_at(ctx, duk_get_top_index(ctx), depth + 1));
    duk_pop(ctx);
  }
  return Variant(std::move(items));
}

Variant to_variant_at(duk_context* ctx, duk_idx_t index, int depth) {
  switch (duk_get_type(ctx, index)) {
    case DUK_TYPE_UNDEFINED: return Variant();
    case DUK_TYPE_NULL: return Variant::null();
    case DUK_TYPE_BOOLEAN: return Variant(static_cast<bool>(duk_get_boolean(ctx, index)));
    case DUK_TYPE_NUMBER: return number_of(duk_get_number(ctx, index));
    case DUK_TYPE_STRING: return Variant(text_at(ctx, index));
    default: break;
  }
  if (auto object = component_of(ctx, index)) return Variant(std::move(object));
  // Covers plain buffers as well as Uint8Array and ArrayBuffer objects, whose type tags differ;
  // hence the test sits after the switch.
  if (duk_is_buffer_data(ctx, index)) {
    duk_size_t size = 0;
    const auto* data = static_cast<const uint8_t*>(duk_get_buffer_data(ctx, index, &size));
    return Variant(nexolum::Bytes(data, data + size));
  }
  if (duk_is_array(ctx, index)) return array_of(ctx, index, depth);
  if (is_js_date(ctx, index)) return Variant(date_of(ctx, index));
  type_mismatch();
}

}  // namespace

void push_variant(duk_context* ctx, const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
    case VarType::Missing: duk_push_undefined(ctx); return;
    case VarType::Null: duk_push_null(ctx); return;
    case VarType::Integer: duk_push_int(ctx, v.as_integer()); return;
    case VarType::Long: duk_push_int(ctx, v.as_long()); return;
    case VarType::Byte: duk_push_uint(ctx, v.as_byte()); return;
    case VarType::Boolean: duk_push_boolean(ctx, v.as_bool()); return;
    case VarType::Double: duk_push_number(ctx, v.as_double()); return;
    case VarType::Date: push_date(ctx, v.as_date()); return;
    case VarType::String: duk_push_lstring(ctx, v.as_string().data(), v.as_string().size()); return;
    case VarType::Bytes: {
      const auto& bytes = v.as_bytes();
      void* data = duk_push_fixed_buffer(ctx, bytes.size());
      if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
      // The view is built over the plain buffer, which is then removed from beneath it so that one
      // value is left.
      duk_push_buffer_object(ctx, -1, 0, bytes.size(), DUK_BUFOBJ_UINT8ARRAY);
      duk_remove(ctx, -2);
      return;
    }
    case VarType::Array: {
      const auto& items = v.as_array();
      duk_push_array(ctx);
      for (size_t i = 0; i < items.size(); ++i) {
        push_variant(ctx, items[i]);
        duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
      }
      return;
    }
    case VarType::Object:
      if (v.is_nothing()) {
        duk_push_null(ctx);
      } else {
        push_component(ctx, v.as_object());
      }
      return;
  }
}

Variant to_variant(duk_context* ctx, duk_idx_t index) {
  return to_variant_at(ctx, duk_normalize_index(ctx, index), 0);
}

std::string text_at(duk_context* ctx, duk_idx_t index) {
  duk_size_t size = 0;
  const char* s = duk_get_lstring(ctx, index, &size);
  // Duktape sets the size to 0 for a non-string, which matches the empty literal used in place of
  // null.
  return std::string(s ? s : "", size);
}

bool is_ref_box(duk_context* ctx, duk_idx_t index) {
  index = duk_normalize_index(ctx, index);
  // Arrays, functions, buffers, components and Dates are ruled out first, since they could carry a
  // `value` property too.
  if (!duk_is_object(ctx, index) || duk_is_array(ctx, index) || duk_is_function(ctx, index) ||
      duk_is_buffer_data(ctx, index) || component_of(ctx, index) || is_js_date(ctx, index)) {
    return false;
  }
  return duk_has_prop_string(ctx, index, "value");
}

void push_com_error(duk_context* ctx, const ComError& error) {
  // The description goes in as an argument, so a percent sign in it is not taken as a format
  // directive.
  duk_push_error_object(ctx, DUK_ERR_ERROR, "%s", error.description().c_str());
  duk_push_int(ctx, error.number());
  duk_put_prop_string(ctx, -2, "number");
  duk_push_lstring(ctx, error.source().data(), error.source().size());
  duk_put_prop_string(ctx, -2, "source");
  duk_push_lstring(ctx, error.description().data(), error.description().size());
  duk_put_prop_string(ctx, -2, "description");
}

std::optional<ComError> com_error_of(duk_context* ctx, duk_idx_t index) {
  index = duk_normalize_index(ctx, index);
  if (!duk_is_object(ctx, index)) return std::nullopt;
  duk_get_prop_string(ctx, index, "number");
  // NaN fails both comparisons below, so a missing or non-numeric `number` takes the same exit as
  // one outside the 32-bit range.
  const double number = duk_is_number(ctx, -1) ? duk_get_number(ctx, -1) : std::nan("");
  const bool numbered = number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
  duk_pop(ctx);
  if (!numbered) return std::nullopt;
  auto text = [&](const char* key) {
    duk_get_prop_string(ctx, index, key);
    std::string s = duk_is_string(ctx, -1) ? duk_get_string(ctx, -1) : "";
    duk_pop(ctx);
    return s;
  };
  std::string description = text("description");
  // An Error to which a script added only a `number` still has its text in `message`.
  if (description.empty()) description = text("message");
  return ComError(static_cast<int32_t>(number), text("source"), std::move(description));
}

}  // namespace quorvane::serve
