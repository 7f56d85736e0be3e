// Pass 5: LEFT(x,n) becomes SubStr(x, 1,n).
#include <algorithm>
#include <map>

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
  size_t next = find_token(t, kLeft);
  if (next == Text::npos) return;
  const size_t n = t.size();
  std::map<size_t, uint32_t> inserted;  // original index of a comma -> ", 1" put before it
  Text out;
  out.reserve(n + n / 4);
  size_t comma = next;  // moves forward only: the first comma at or after the search start
  size_t x = 0;
  while (true) {
    const size_t next_insertion = inserted.empty() ? Text::npos : inserted.begin()->first;
    const size_t stop = std::min({next, next_insertion, n});
    out.append(t, x, stop - x);
    x = stop;
    if (x == n) break;
    if (x == next_insertion) {
      for (uint32_t k = 0; k < inserted.begin()->second; ++k) out.append(kFrom1);
      inserted.erase(inserted.begin());
      continue;
    }
    // A "Left(" token at x.
    const size_t search = x + kLeft.size();
    comma = std::max(comma, search);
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
    next = find_token(t, kLeft, x);
  }
  t = std::move(out);
}

}  // namespace nexolum::translate
