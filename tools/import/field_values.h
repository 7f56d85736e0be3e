// The cells that hold numbers, dates and lists of OIDs, read the way the Brazilian settings
// write them. Each returns nothing when the cell does not hold such a value; the caller refuses
// the row then, naming the column.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nexolum/frame/date.h"

namespace quorvane::transfer {

// A number as "1234,5", "1.234,56", "-0,75" or "1E+16": "," before the decimals, "." only
// between groups of three digits. "1234.56" is refused rather than read as 123456, which is what
// the Brazilian grouping would make of it. Blanks around it are ignored.
std::optional<double> brazilian_number(std::string_view cell);

// A date as "dd/mm/yyyy" or "yyyy-mm-dd", either with a time "HH:MM" or "HH:MM:SS" after a
// blank; the year in four digits (a two-digit or missing year is refused, not guessed).
std::optional<nexolum::Date> full_date(std::string_view cell);

// A 32-bit whole number in decimal, blanks around it ignored.
std::optional<int32_t> whole_number(std::string_view cell);

// The OIDs of "3, 5 ,7": whole numbers separated by commas. Empty text is the empty list.
std::optional<std::vector<int32_t>> oid_list(std::string_view cell);

// The parts of `text` between `separator`s, each trimmed of blanks; empty text gives none.
std::vector<std::string> split_trimmed(std::string_view text, char separator);

}  // namespace quorvane::transfer
