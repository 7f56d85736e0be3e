// The statement that reads the next number of a numbering from chaveunica: the largest integer
// after the prefix "##CODE##" over the rows that begin with it, plus 1, or the starting value
// when there is none. The prefix and the first text after all texts that begin with it are bound
// (in this order); the position and the starting value are written into the text.
#pragma once

#include <cstdint>
#include <string>

namespace nexolum {

// `position`: where the number begins in DESCRICAO (the prefix's length plus 1).
std::string numbering_query(int16_t position, int32_t start);

}  // namespace nexolum
