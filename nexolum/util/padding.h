// Bringing a text to a fixed length by cutting or padding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nexolum::util {

// `Data` brought to `Size` characters: the first `Size` characters when it is longer (whatever
// `Side` says); otherwise `Complemento` added whole once per missing character, before `Data`
// when `Side` is 1 and after it for any other `Side`. The result is not cut again, so a
// complement of several characters makes it longer than `Size`, and an empty one leaves `Data`
// as it is. Raises 5 (invalid argument) for a negative `Size` with a non-empty `Data`; an empty
// `Data` then gives empty text.
std::string complete_with(std::string_view Data, int16_t Size, int16_t Side, std::string_view Complemento);

}  // namespace nexolum::util
