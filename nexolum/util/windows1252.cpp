#include "nexolum/util/digest.h"

namespace nexolum::util {
namespace {

constexpr int kUnmappable = '?';

// The characters of bytes 0x80..0x9F; 0 marks a byte the code page leaves undefined, which
// Windows maps to and from the C1 control of the same number.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
};

}  // namespace

int windows1252_code(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  if (c <= 0x9F) {
    // A C1 control exists only where its byte has no character of its own.
    return kHighControls[c - 0x80] == 0 ? static_cast<int>(c) : kUnmappable;
  }
  if (c > 0xFFFF) return kUnmappable;
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == c) return 0x80 + i;
  }
  return kUnmappable;
}

}  // namespace nexolum::util
