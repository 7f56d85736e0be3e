// What the additional-data form operations share (crm/forms.cpp writes the fields,
// crm/forms_values.cpp reads and saves their values).
#pragma once

#include <cstdint>
#include <string>

#include "nexolum/frame/convert.h"

namespace quorvane::forms {

// The birth-date definition: its value is kept as text in svalor whatever its type code, and its
// date input gets the birth-date check.
constexpr int32_t kBirthDate = 16353;
// dadoadicional.rlista of a definition without an object list: a free input.
constexpr int32_t kFreeInput = 7;

// A stored value as it goes into a text: Null gives the empty text, anything else its text.
inline std::string joined_text(const nexolum::Variant& value) {
  return value.is_null() ? std::string() : nexolum::to_text(value);
}

}  // namespace quorvane::forms
