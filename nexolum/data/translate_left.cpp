// Pass 5: LEFT(x,n) becomes SubStr(x, 1,n).
#include <vector>

#include "nexolum/data/translate_passes.h"
#include "nexolum/frame/error.h"

namespace nexolum::translate {
namespace {

constexpr TextView kLeft = U"Left(";
constexpr TextView kSubStr = U"SubStr(";
constexpr TextView kFrom1 = U", 1";

}  // namespace

// Each rewrite turns the token into "SubStr(" and puts ", 1" before the first comma after it;
// neither can be part of a "Left(" (no comma, digit or blank in it), so the next token is the
// next one of the original text, perhaps inside the first argument (a nested call). The first
// comma after a token is the first original comma after it, or the ", 1" already put before
// that comma; either way the new ", 1" goes before that original comma. So the text is kept as
// the original characters plus a count of ", 1" before each comma.
void left_calls(Text& t) {
  const size_t first = find_token(t, kLeft);
  if (first == Text::npos) return;
  const size_t n = t.size();
  std::vector<uint32_t> inserted(n, 0);
  Text out(t, 0, first);
  out.reserve(n + n / 4);
  size_t comma = first;  // moves forward only: the first comma at or after the search start
  auto render_inserted = [&](size_t x) {
    for (uint32_t k = 0; k < inserted[x]; ++k) out.append(kFrom1);
  };
  for (size_t x = first; x < n;) {
    render_inserted(x);
    if (token_at(t, x, kLeft)) {
      const size_t search = x + kLeft.size();
      if (comma < search) comma = search;
      while (comma < n && t[comma] != U',') ++comma;
      if (comma == n) {
        // No comma after the token: the text stays as it is from here on (with no comma left,
        // nothing was inserted after x either).
        out.append(t, x);
        t = std::move(out);
        raise_runtime(err::kInvalidCall);
      }
      ++inserted[comma];
      out.append(kSubStr);
      x = search;
      continue;
    }
    out.push_back(t[x]);
    ++x;
  }
  t = std::move(out);
}

}  // namespace nexolum::translate
