#include "js_values.h"

#include <cmath>
#include <cstring>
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

bool is_js_date(duk_context* ctx, duk_idx_t index) {
  if (!duk_is_object(ctx, index)) return false;
  duk_get_global_string(ctx, "Date");
  const bool date = duk_instanceof(ctx, index, -1);
  duk_pop(ctx);
  return date;
}

void push_date(duk_context* ctx, nexolum::Date d) {
  const nexolum::DateParts p = nexolum::date::to_parts(d);
  duk_get_global_string(ctx, "Date");
  for (int part : {p.year, p.month - 1, p.day, p.hour, p.minute, p.second}) duk_push_int(ctx, part);
  duk_new(ctx, 6);
}

int date_part(duk_context* ctx, duk_idx_t date, const char* getter) {
  duk_get_prop_string(ctx, date, getter);
  duk_dup(ctx, date);
  duk_call_method(ctx, 0);
  const double v = duk_get_number(ctx, -1);
  duk_pop(ctx);
  if (!std::isfinite(v)) type_mismatch();  // an invalid Date
  return static_cast<int>(v);
}

nexolum::Date date_of(duk_context* ctx, duk_idx_t date) {
  nexolum::DateParts p;
  p.year = date_part(ctx, date, "getFullYear");
  p.month = date_part(ctx, date, "getMonth") + 1;
  p.day = date_part(ctx, date, "getDate");
  p.hour = date_part(ctx, date, "getHours");
  p.minute = date_part(ctx, date, "getMinutes");
  p.second = date_part(ctx, date, "getSeconds");
  auto d = nexolum::date::from_parts(p);
  if (!d) nexolum::raise_runtime(nexolum::err::kOverflow, kScriptSource);
  return *d;
}

Variant number_of(double d) {
  if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int32_t>::min() &&
      d <= std::numeric_limits<int32_t>::max()) {
    return Variant(static_cast<int32_t>(d));
  }
  return Variant(d);
}

Variant to_variant_at(duk_context* ctx, duk_idx_t index, int depth);

Variant array_of(duk_context* ctx, duk_idx_t index, int depth) {
  if (depth >= kMaxDepth) type_mismatch();
  const duk_size_t n = duk_get_length(ctx, index);
  nexolum::Array items;
  items.reserve(n);
  for (duk_size_t i = 0; i < n; ++i) {
    duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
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
    case DUK_TYPE_STRING: {
      duk_size_t size = 0;
      const char* s = duk_get_lstring(ctx, index, &size);
      return Variant(std::string(s, size));
    }
    default: break;
  }
  if (auto object = component_of(ctx, index)) return Variant(std::move(object));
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

bool is_ref_box(duk_context* ctx, duk_idx_t index) {
  index = duk_normalize_index(ctx, index);
  if (!duk_is_object(ctx, index) || duk_is_array(ctx, index) || duk_is_function(ctx, index) ||
      duk_is_buffer_data(ctx, index) || component_of(ctx, index) || is_js_date(ctx, index)) {
    return false;
  }
  return duk_has_prop_string(ctx, index, "value");
}

void push_com_error(duk_context* ctx, const ComError& error) {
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
  if (description.empty()) description = text("message");
  return ComError(static_cast<int32_t>(number), text("source"), std::move(description));
}

}  // namespace quorvane::serve
