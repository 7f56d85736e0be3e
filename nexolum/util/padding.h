// Bringing a text to a fixed length by cutting or padding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nexolum::util {

// `Data` cut to `Size` characters, or padded with `Complemento` once per missing character, on
// the left when `Side` is 1 and on the right otherwise. Raises 5 for a negative `Size` with a
// non-empty `Data`.
std::string complete_with(std::string_view Data, int16_t Size, int16_t Side, std::string_view Complemento);

}  // namespace nexolum::util
