#include "nexolum/data/translate.h"

#include <optional>

#include "nexolum/data/translate_passes.h"
#include "nexolum/frame/text.h"

namespace nexolum {
namespace translate {

char32_t fold_beyond_ascii(char32_t c) { return text::lower(c); }

size_t find_token(TextView t, TextView token, size_t from) {
  if (token.size() > t.size()) return TextView::npos;
  const size_t last = t.size() - token.size();
  // The first character in both cases, and any other character that folds to it.
  const char32_t first = fold(token.front());
  const char32_t first_upper = (first >= U'a' && first <= U'z') ? first - 32 : first;
  for (size_t i = from; i <= last; ++i) {
    const char32_t c = t[i];
    if (c != first && c != first_upper && (c < 0x80 || fold_beyond_ascii(c) != first)) continue;
    if (token_at(t, i, token)) return i;
  }
  return TextView::npos;
}

namespace {

// Replaces every occurrence of `from` (exact letters), left to right, without looking at what
// was put in.
void replace_exact(Text& t, TextView from, TextView to) {
  size_t hit = t.find(from);
  if (hit == Text::npos) return;
  Text out;
  out.reserve(t.size() + t.size() / 8);
  size_t pos = 0;
  for (; hit != Text::npos; hit = t.find(from, pos)) {
    out.append(t, pos, hit - pos).append(to);
    pos = hit + from.size();
  }
  out.append(t, pos);
  t = std::move(out);
}

}  // namespace

void concatenation(Text& t) {
  replace_exact(t, U"+' '+", U" || ' ' || ");
  replace_exact(t, U"+''+", U" || ' ' || ");
  replace_exact(t, U"+ ' ' +", U" || ' ' || ");
  replace_exact(t, U"+ '' +", U" || ' ' || ");
  replace_exact(t, U"+LTRIM('')+", U" || LTRIM('') || ");
  replace_exact(t, U"+ltrim('')+", U" || LTRIM('') || ");
  replace_exact(t, U"space(", U" rpad('z',");
}

}  // namespace translate

bool translate_sql(std::string& psqlstat, const std::string& pservidor) {
  if (pservidor == "SQLSERVER") return true;
  translate::Text t = text::to_u32(psqlstat);
  // Bytes that do not form UTF-8 stay as they are unless a pass rewrites something; only for
  // such a statement is a copy kept to tell.
  std::optional<translate::Text> original;
  if (text::to_utf8(t) != psqlstat) original = t;
  auto store = [&] {
    if (!original || t != *original) psqlstat = text::to_utf8(t);
  };
  try {
    translate::right_outer_joins(t);
    translate::left_outer_joins(t);
    translate::concatenation(t);
    translate::functions(t);
    translate::left_calls(t);
  } catch (...) {
    store();
    throw;
  }
  store();
  return true;
}

}  // namespace nexolum
