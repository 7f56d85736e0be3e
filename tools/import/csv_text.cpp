/*
 * Checks and converts the bytes of CSV cells, and adds or removes the apostrophe that marks
 * formula-like text. The UTF-8 check stops at the first faulty sequence, while the cp1252
 * conversion accepts every byte. The two apostrophe functions share one test, which is what makes
 * them inverses of each other.
 */
#include "csv_text.h"

#include <array>

#include "nexolum/frame/text.h"
#include "nexolum/util/digest.h"

namespace quorvane::csv {
namespace {

// Continuation bytes are 10xxxxxx.
bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The characters of the cp1252 bytes 0x80..0x9F: the code page's own table is kept one way
// (character to byte), so it is read backwards once.
const std::array<char32_t, 32>& high_characters() {
  static const std::array<char32_t, 32> table = [] {
    std::array<char32_t, 32> t{};
    // Each entry starts as the control of the same number; the bytes for which the search below
    // finds no character keep it.
    for (int i = 0; i < 32; ++i) t[i] = static_cast<char32_t>(0x80 + i);  // the C1 control
    // Starts past the single-byte range, so the C1 defaults are not searched. U+20AC, whose code
    // is 0x80, lands in entry 0.
    for (char32_t c = 0x100; c <= 0xFFFF; ++c) {
      const int code = nexolum::util::windows1252_code(c);
      if (code >= 0x80 && code <= 0x9F) t[code - 0x80] = c;
    }
    return t;
  }();
  return table;
}

bool formula_start(char c) { return c == '=' || c == '+' || c == '-' || c == '@'; }

// An apostrophe that import removes: one followed by a formula start or another apostrophe.
bool guarding_apostrophe(std::string_view text) {
  return text.size() >= 2 && text[0] == '\'' && (formula_start(text[1]) || text[1] == '\'');
}

}  // namespace

std::optional<BadByte> find_bad_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    char32_t c = 0;
    char32_t min = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards only code points past U+10FFFF, so
    // none of them is accepted as a lead byte.
    if (b >= 0xC2 && b <= 0xDF) length = 2, c = b & 0x1F, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) length = 3, c = b & 0x0F, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) length = 4, c = b & 0x07, min = 0x10000;
    else return BadByte{i, b};
    // A sequence cut short by the end of the text is reported at its lead byte, as are the other
    // faults below.
    if (i + length > n) return BadByte{i, b};
    for (size_t k = 1; k < length; ++k) {
      if (!continuation(p[i + k])) return BadByte{i, b};
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    // E0 80 80 has the right shape but decodes to 0, below the minimum of 0x800 for three bytes,
    // and so is refused as overlong.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return BadByte{i, b};
    i += length;
  }
  return std::nullopt;
}

std::string cp1252_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else {
      // From 0xA0 up, a cp1252 byte equals its code point; only 0x80 to 0x9F need the table.
      nexolum::text::append_utf8(out, b <= 0x9F ? high_characters()[b - 0x80] : static_cast<char32_t>(b));
    }
  }
  return out;
}

std::string guard_formula(std::string text) {
  if (!text.empty() && (formula_start(text[0]) || guarding_apostrophe(text))) text.insert(text.begin(), '\'');
  return text;
}

std::string unguard_formula(std::string text) {
  if (guarding_apostrophe(text)) text.erase(text.begin());
  return text;
}

}  // namespace quorvane::csv
