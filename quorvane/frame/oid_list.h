// OID lists as the visibility and group operations exchange them: OIDs in decimal separated by
// a comma and a blank ("15, 22, 31"); the empty text is the empty list.
//
// A list that comes from outside (a page, the session) is checked before it goes into SQL: it
// must be 32-bit integers separated by commas, each with optional blanks around it. Anything
// else (an empty element, a letter, a quote, a second statement) is refused before any SQL is
// built.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The OIDs of `list` in order; std::nullopt when it is not such a list. "" gives no OIDs.
std::optional<std::vector<int32_t>> parse_oid_list(std::string_view list);

// `list` rewritten as "a, b, c" for insertion into SQL; raises 13 (type mismatch, with a
// description saying what is expected) when it is not a list of integers.
std::string checked_oid_list(std::string_view list);
// As checked_oid_list for a list that goes into an "in (...)": it must name at least one OID,
// since "in ()" is no statement on the database servers. The empty list raises 13 as well.
std::string checked_filled_oid_list(std::string_view list);

// Appends `oid` to `list` with the separator ", " (none before the first).
void append_oid(std::string& list, int32_t oid);
// Appends the list `more` to `list` with the separator ", " (nothing when `more` is empty).
void append_list(std::string& list, std::string_view more);

}  // namespace quorvane
