// A literal rendering of the dialect translation for comparison in tests: every pass searches
// from the start of the whole text again after each rewrite, exactly as the rewrite rules read,
// with the text routines of the original (1-based positions, a cut of negative length fails).
#pragma once

#include <cstdint>
#include <string>

namespace nexolum::testing {

// Translates `statement` in place. Returns 0, or the error number of the failure (5 or 6), in
// which case `statement` holds the text as the passes had left it.
int32_t reference_translate(std::string& statement, const std::string& server);

}  // namespace nexolum::testing
