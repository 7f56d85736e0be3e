#include "nexolum/util/digest.h"

#include <limits>

#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::util {
namespace {

// 32-bit signed arithmetic that raises the overflow error, as the run time does.
int32_t add32(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_add_overflow(a, b, &r)) raise_runtime(err::kOverflow);
  return r;
}

int32_t sub32(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_sub_overflow(a, b, &r)) raise_runtime(err::kOverflow);
  return r;
}

int32_t mul32(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) raise_runtime(err::kOverflow);
  return r;
}

int32_t to_long_range(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    raise_runtime(err::kOverflow);
  }
  return static_cast<int32_t>(v);
}

// The remainder of a truncating division (the sign of `v`) as a character: 65 + r.
char remainder_char(int64_t v) { return static_cast<char>(65 + v % 26); }

// The digest over the single-byte codes of the characters: `codes[i]` for i in [0, n).
template <class Codes>
std::string digest_of_codes(const Codes& codes, size_t count, int16_t nTipo) {
  const int32_t n = to_long_range(static_cast<int64_t>(count));
  int32_t S = 0;
  for (size_t i = 0; i < count; ++i) S = add32(S, codes[i]);

  std::string out(count + 1, '\0');
  int64_t T = 0;  // exact; only its remainder needs the 32-bit range
  for (int32_t i = 1; i <= n; ++i) {
    // 19 x code is a 16-bit product: at most 19 x 255 = 4845, so it cannot overflow.
    const auto weighted = static_cast<int16_t>(19 * codes[i - 1]);
    int32_t v = add32(weighted, S);
    v = add32(v, n - i);
    v = sub32(v, 7);
    v = mul32(v, nTipo);
    out[static_cast<size_t>(i - 1)] = remainder_char(v);
    T += v;
  }
  out[count] = remainder_char(to_long_range(T));
  return out;
}

bool all_ascii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Codes of an ASCII text: its bytes.
struct AsciiCodes {
  std::string_view s;
  int32_t operator[](size_t i) const { return static_cast<unsigned char>(s[i]); }
};

// Codes of any text: the code-page byte of each character.
struct CodePageCodes {
  std::u32string chars;
  int32_t operator[](size_t i) const { return windows1252_code(chars[i]); }
};

}  // namespace

std::string password_digest(std::string_view sEntrada, int16_t nTipo) {
  if (all_ascii(sEntrada)) return digest_of_codes(AsciiCodes{sEntrada}, sEntrada.size(), nTipo);
  CodePageCodes codes{text::to_u32(sEntrada)};
  const size_t count = codes.chars.size();
  return digest_of_codes(codes, count, nTipo);
}

}  // namespace nexolum::util
