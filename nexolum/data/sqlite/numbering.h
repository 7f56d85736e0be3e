// The statement with which the libraries read the next number of a numbering (the largest number
// stored in chaveunica for a code, plus 1), answered through the schema's index of each row's
// code and number instead of reading every row of the code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nexolum::sqlite {

// For the numbering statement, in any letter case and spacing,
//   SELECT ISNULL(MAX(CONVERT(INTEGER, SUBSTRING(DESCRICAO, <position>, 8000))) + 1, <start>)
//   AS nNumOrd FROM chaveunica WHERE DESCRICAO >= ? AND DESCRICAO < ?
// the engine statement that gives the same result and errors: the indexed largest number when
// every row of the code is "##CODE##" followed by digits only (within 32 bits) and the bounds are
// the code's (a prefix ending in '#' and the same with '$'), the statement as written otherwise.
// nullopt for any other text.
std::optional<std::string> indexed_numbering(std::string_view sql);

}  // namespace nexolum::sqlite
