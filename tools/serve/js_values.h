// Values between the components and page scripts.
//
// To a script: Empty and Missing are undefined, Null is null, every number type a number,
// Boolean a boolean, Date a Date (its local date and time), String a string, a byte array a
// Uint8Array, an array of values an Array, an object a component wrapper (js_component.h), an
// object reference to nothing null.
// From a script: undefined is Empty, null Null, a boolean Boolean, a whole number in the 32-bit
// range Long and any other number Double, a string String, a Date Date, an Array an array of
// values, a Uint8Array or ArrayBuffer a byte array, a component wrapper its object. Anything else
// (a function, a plain object) raises 13 (type mismatch).
//
// A raised error reaches a script as an Error whose `number`, `source` and `description` are the
// raised values (its message is the description).
#pragma once

#include <optional>

#include "duktape.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/variant.h"

namespace quorvane::serve {

// Error source of what the script host itself raises.
inline constexpr std::string_view kScriptSource = "Quorvane.Page";

void push_variant(duk_context* ctx, const nexolum::Variant& value);
// Raises ComError (13) for a value that has no Variant form.
nexolum::Variant to_variant(duk_context* ctx, duk_idx_t index);

// The string at `index` (its bytes, NULs included); empty when it is not a string.
std::string text_at(duk_context* ctx, duk_idx_t index);

// A by-reference argument: a plain object with a `value` property ({value: x}).
bool is_ref_box(duk_context* ctx, duk_idx_t index);

// Pushes an Error carrying the raised error's number, source and description.
void push_com_error(duk_context* ctx, const nexolum::ComError& error);
// The raised error that the value at `index` carries (an Error with a numeric `number`).
std::optional<nexolum::ComError> com_error_of(duk_context* ctx, duk_idx_t index);

// Runs `body` (a native function's work); a ComError or other C++ failure it raises is thrown
// into the script as an Error of push_com_error. The engine's own unwinding passes through.
template <class Body>
duk_ret_t script_call(duk_context* ctx, Body&& body) {
  try {
    return body();
  } catch (const nexolum::ComError& e) {
    push_com_error(ctx, e);
  } catch (const std::exception& e) {
    push_com_error(ctx, nexolum::ComError(nexolum::err::kInternal, std::string(kScriptSource), e.what()));
  }
  return duk_throw(ctx);
}

}  // namespace quorvane::serve
