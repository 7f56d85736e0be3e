/*
 * Treats strings as UTF-8 and counts positions in characters rather than bytes. decode_at and
 * append_utf8 do the conversion in each direction, and the slicing, case and search functions are
 * built on them. Positions taken or returned by mid and find start at 1, with 0 from find meaning
 * no match. Trimming, replace_all, iequals and ascii_lower work directly on bytes and decode
 * nothing.
 */
#include "nexolum/frame/text.h"

#include <unicode/uchar.h>

namespace nexolum::text {
namespace {

// Decodes one character at `i`, advancing `i`. Malformed sequences yield U+FFFD for one byte.
char32_t decode_at(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t c = 0;
  // The lead byte tells how many continuation bytes follow and which of its bits carry data. For
  // C3 A7, c starts as 3 and becomes (3 << 6) | 0x27 = 0xE7, the letter ç.
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // i + extra is the index of the last byte needed. A sequence cut short still advances i by one,
  // so the loops that call this always end.
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      // Skips the lead byte alone, so the byte that broke the sequence is read again as a possible
      // start and a valid character there is not lost.
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return c;
}

// Byte offset of the character with 0-based index `index` (s.size() when past the end).
size_t byte_offset(std::string_view s, size_t index) {
  size_t i = 0;
  while (index > 0 && i < s.size()) {
    decode_at(s, i);
    --index;
  }
  return i;
}

// ASCII bytes bypass the decoder, and their mapped value is cast to a single byte, so map must
// keep ASCII within ASCII. Other characters may change their byte length, and a malformed byte
// comes out as an encoded U+FFFD.
template <class Map>
std::string map_chars(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(map(static_cast<char32_t>(b))));
      ++i;
      continue;
    }
    append_utf8(out, map(decode_at(s, i)));
  }
  return out;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::u32string to_u32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) out.push_back(decode_at(s, i));
  return out;
}

std::string to_utf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) append_utf8(out, c);
  return out;
}

size_t length(std::string_view s) {
  size_t n = 0;
  size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
    } else {
      decode_at(s, i);
    }
    ++n;
  }
  return n;
}

std::string mid(std::string_view s, size_t start, size_t count) {
  if (start < 1) start = 1;
  const size_t from = byte_offset(s, start - 1);
  if (count == std::string_view::npos) return std::string(s.substr(from));
  // The second offset is counted from the first. For mid("março", 4, 1), from is 3 and the ç takes
  // two bytes, so to is 5.
  const size_t to = from + byte_offset(s.substr(from), count);
  return std::string(s.substr(from, to - from));
}

std::string left(std::string_view s, size_t count) { return std::string(s.substr(0, byte_offset(s, count))); }

std::string right(std::string_view s, size_t count) {
  const size_t n = length(s);
  // Also keeps the unsigned n - count below from wrapping around.
  if (count >= n) return std::string(s);
  return std::string(s.substr(byte_offset(s, n - count)));
}

char32_t upper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  // ICU's simple mapping turns one character into exactly one, so the character count never
  // changes and ß stays ß.
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t lower(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

std::string upper(std::string_view s) { return map_chars(s, [](char32_t c) { return upper(c); }); }
std::string lower(std::string_view s) { return map_chars(s, [](char32_t c) { return lower(c); }); }

std::string ltrim(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return std::string(s.substr(b));
}

std::string rtrim(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return std::string(s.substr(0, e));
}

std::string trim(std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

// Decodes both strings first so that the result is a character position: "ç" in "março" is found
// at 4, although bytes would put the "o" after it at 6.
size_t find(std::string_view s, std::string_view needle, size_t start, bool ignore_case) {
  if (start < 1) start = 1;
  const std::u32string hay = to_u32(s);
  const std::u32string pat = to_u32(needle);
  // A start just past the last character is still accepted, which lets an empty needle match
  // there.
  if (start > hay.size() + 1) return 0;
  if (pat.empty()) return start;
  if (pat.size() > hay.size()) return 0;
  for (size_t i = start - 1; i + pat.size() <= hay.size(); ++i) {
    size_t k = 0;
    while (k < pat.size() &&
           (ignore_case ? lower(hay[i + k]) == lower(pat[k]) : hay[i + k] == pat[k])) {
      ++k;
    }
    if (k == pat.size()) return i + 1;
  }
  return 0;
}

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (true) {
    const size_t hit = s.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(pos, hit - pos)).append(to);
    // Continues after the match in the source, so inserted text is never searched again and
    // matches do not overlap: replacing "aa" by "a" in "aaa" gives "aa".
    pos = hit + from.size();
  }
  out.append(s.substr(pos));
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  // Folding ASCII letters never changes the length, so unequal sizes settle the answer, and b[i]
  // stays in range below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Bytes of non-ASCII characters pass unchanged, so names differing in the case of an accented
// letter remain different keys in the class registry and the member tables.
std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

}  // namespace nexolum::text
