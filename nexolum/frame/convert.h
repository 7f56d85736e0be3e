// Conversions between values, by the rules of automation clients under fixed Brazilian regional
// conventions (decimal ",", grouping ".", dates dd/mm/yyyy, 24-hour times).
//
// Every conversion raises a ComError with the library name as source:
//   6  Overflow            the value is out of the target's range
//   13 Type mismatch       the value cannot be converted (a text that is not a number, Missing,
//                          an array)
//   94 Invalid use of Null Null where a value is needed
//   91 Object not set      an object reference to nothing
// Empty converts to 0, to empty text, to False and to the date 30/12/1899.
// An object converts through its default value (a field's Value).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "nexolum/frame/variant.h"

namespace nexolum {

int16_t to_integer(const Variant& v);
int32_t to_long(const Variant& v);
uint8_t to_byte(const Variant& v);
bool to_bool(const Variant& v);
double to_double(const Variant& v);
Date to_date(const Variant& v);
std::string to_text(const Variant& v);
Bytes to_bytes(const Variant& v);

// The value itself, or the default value of an object (a field's Value), once.
Variant resolve_default(const Variant& v);

// Whole numbers: rounded half to even (2.5 -> 2, 3.5 -> 4); out of range raises 6.
int16_t round_to_integer(double d);
int32_t round_to_long(double d);

// Reads a number text: blanks around it, an optional sign, digits with "." grouping anywhere
// after the first digit, an optional "," and decimals, an optional exponent (E or D).
// std::nullopt when the text is not a number.
std::optional<double> parse_number(std::string_view text);

// A number as text: up to 15 significant digits, "," as decimal separator, no grouping,
// exponent form (1E+16, 1E-05) for very large or small numbers.
std::string number_to_text(double d);

// True when the value converts to a number (numbers, Empty, number texts, Booleans, Dates are
// not: as automation clients test it, a Date is not numeric).
bool is_numeric(const Variant& v);
// True when the value converts to a date (dates and date texts).
bool is_date(const Variant& v);

// The value converted to the given type (Empty, Null and Missing come back unchanged for their
// own type; any other target raises as the matching to_* above).
Variant coerce(const Variant& v, VarType target);

}  // namespace nexolum
