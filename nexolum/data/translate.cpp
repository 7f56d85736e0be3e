#include "nexolum/data/translate.h"

#include "nexolum/data/translate_passes.h"
#include "nexolum/frame/text.h"

namespace nexolum {
namespace translate {

char32_t fold(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  return text::lower(c);
}

bool same_letters(char32_t a, char32_t b) { return a == b || fold(a) == fold(b); }

bool token_at(TextView t, size_t at, TextView token) {
  if (at > t.size() || t.size() - at < token.size()) return false;
  for (size_t k = 0; k < token.size(); ++k) {
    if (!same_letters(t[at + k], token[k])) return false;
  }
  return true;
}

size_t find_token(TextView t, TextView token, size_t from) {
  if (token.size() > t.size()) return TextView::npos;
  const size_t last = t.size() - token.size();
  const char32_t first = fold(token.front());
  for (size_t i = from; i <= last; ++i) {
    if (fold(t[i]) == first && token_at(t, i, token)) return i;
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
  const translate::Text original = t;
  // The statement keeps its own bytes unless a pass changed something.
  auto store = [&] {
    if (t != original) psqlstat = text::to_utf8(t);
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
