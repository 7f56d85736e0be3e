// The password digest against a straightforward 64-bit reimplementation, with the character
// codes taken from the C library's own Windows-1252 converter.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"
#include "nexolum/util/digest.h"

namespace nexolum::util {
namespace {

// The Windows-1252 byte of one character by iconv, or nothing when the code page lacks it.
std::optional<int> iconv_code(char32_t c) {
  static iconv_t cd = iconv_open("WINDOWS-1252", "UTF-32LE");
  char in_buf[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                    static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
  char out_buf[8];
  char* in = in_buf;
  char* out = out_buf;
  size_t in_left = sizeof in_buf;
  size_t out_left = sizeof out_buf;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1) || out_left != sizeof out_buf - 1) {
    return std::nullopt;
  }
  return static_cast<unsigned char>(out_buf[0]);
}

std::vector<int> reference_codes(const std::string& utf8) {
  std::vector<int> codes;
  for (char32_t c : text::to_u32(utf8)) codes.push_back(iconv_code(c).value_or('?'));
  return codes;
}

bool fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// The digest in 64-bit arithmetic, each 32-bit step checked; nothing where one leaves the range.
std::optional<std::string> reference_digest(const std::vector<int>& codes, int k) {
  const auto n = static_cast<int64_t>(codes.size());
  int64_t S = 0;
  for (int c : codes) S += c;
  if (!fits32(S)) return std::nullopt;
  std::string out;
  int64_t T = 0;
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t a = 19 * codes[i - 1] + S;
    const int64_t b = a + (n - i);
    const int64_t x = b - 7;
    const int64_t v = x * k;
    if (!fits32(a) || !fits32(b) || !fits32(x) || !fits32(v)) return std::nullopt;
    out.push_back(static_cast<char>(65 + v % 26));
    T += v;
  }
  if (!fits32(T)) return std::nullopt;
  out.push_back(static_cast<char>(65 + T % 26));
  return out;
}

// The library's digest, or nothing when it raises the overflow error.
std::optional<std::string> digest_or_overflow(const std::string& s, int16_t k) {
  try {
    return password_digest(s, k);
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), err::kOverflow) << s.size();
    return std::nullopt;
  }
}

std::string repeated(const std::string& unit, size_t times) {
  std::string s;
  for (size_t i = 0; i < times; ++i) s += unit;
  return s;
}

TEST(PasswordDigest, WorkedExamples) {
  EXPECT_EQ(password_digest("abc", 11), "AQGW");
  EXPECT_EQ(password_digest("abc", 1), "ASKC");
  EXPECT_EQ(password_digest("abc", -1), "A/7?");
  EXPECT_EQ(password_digest("", 11), "A");
  EXPECT_EQ(password_digest("", -32768), "A");
  EXPECT_EQ(password_digest("qualquer texto", 0), std::string(15, 'A'));
}

TEST(PasswordDigest, LetterCaseMattersAndLengthIsOnePlusCharacters) {
  EXPECT_NE(password_digest("ADMINsenha", 11), password_digest("ADMINSENHA", 11));
  EXPECT_NE(password_digest("adminsenha", 11), password_digest("ADMINsenha", 11));
  EXPECT_EQ(password_digest("Relatórios", 11).size(), 11u);
  EXPECT_EQ(password_digest("ADMINsenha", 11), password_digest("ADMINsenha", 11));
}

TEST(PasswordDigest, ManyTextsMatchTheReference) {
  const std::vector<std::string> texts = {
      "a", "Z", "ADMINsenha", "JOÃOsenha123", "MARIAçãoÉÊÍ", "ação", "pão de queijo", "€uro",
      "Žluťoučký kůň", "ÿÿÿÿ", "日本語", "emoji 😀", "\t\n", "~!@#$%^&*()_+", "\x7f",
      "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ",
      "‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ", std::string(300, 'x'), repeated("Çç", 150)};
  for (const std::string& s : texts) {
    const std::vector<int> codes = reference_codes(s);
    for (int16_t k : {int16_t{11}, int16_t{1}, int16_t{-1}, int16_t{0}, int16_t{7}, int16_t{-11},
                      int16_t{255}, int16_t{32767}, int16_t{-32768}}) {
      EXPECT_EQ(digest_or_overflow(s, k), reference_digest(codes, k)) << s << " kind " << k;
    }
  }
}

// Every length up to well past the first overflow, so the exact boundary is where the
// reference puts it.
TEST(PasswordDigest, OverflowBoundaryByLength) {
  struct Case {
    std::string unit;
    int16_t kind;
  };
  const std::vector<Case> cases = {{"a", 11}, {"z", 11}, {"Senha123", 11}, {"ÿ", 11}, {"ção", 11},
                                   {"!", 11},  {"a", -11}, {"a", 1},       {"ÿ", 300}, {"a", 32767}};
  for (const Case& c : cases) {
    std::optional<size_t> first_overflow;
    std::string s;
    for (size_t times = 1; times <= 6000 && (!first_overflow || times < *first_overflow + 20); ++times) {
      s += c.unit;
      const auto expected = reference_digest(reference_codes(s), c.kind);
      ASSERT_EQ(digest_or_overflow(s, c.kind), expected) << c.unit << " x " << times << " kind " << c.kind;
      if (!expected && !first_overflow) first_overflow = times;
    }
    EXPECT_TRUE(first_overflow.has_value()) << c.unit << " kind " << c.kind;
  }
}

TEST(PasswordDigest, KnownBoundaryForLowerCaseLetters) {
  // With kind 11 the total of "aaa..." first leaves 32 bits at 1406 characters.
  EXPECT_TRUE(reference_digest(reference_codes(std::string(1405, 'a')), 11).has_value());
  EXPECT_FALSE(reference_digest(reference_codes(std::string(1406, 'a')), 11).has_value());
  EXPECT_EQ(password_digest(std::string(1405, 'a'), 11), *reference_digest(reference_codes(std::string(1405, 'a')), 11));
  EXPECT_THROW(password_digest(std::string(1406, 'a'), 11), ComError);
}

// An intermediate of v(1) leaving 32 bits raises even when the "- 7" would bring it back and the
// kind 0 would make v(1) zero. L "ÿ"-like characters: v(1)'s sum before "- 7" is
// 256 L + 4844 - d for a deficit d taken off the last character's code.
TEST(PasswordDigest, IntermediateOverflowRaisesEvenWhenTheResultWouldFit) {
  constexpr size_t kLength = 8388590;  // 256 x kLength + 4844 = INT32_MAX + 237
  const auto text_with_deficit = [](int d) {
    std::string s;
    s.reserve(2 * kLength);
    for (size_t i = 0; i + 1 < kLength; ++i) s += "ÿ";
    text::append_utf8(s, static_cast<char32_t>(255 - d));
    return s;
  };
  EXPECT_EQ(password_digest(text_with_deficit(237), 0), std::string(kLength + 1, 'A'));
  try {
    password_digest(text_with_deficit(236), 0);
    FAIL() << "no overflow";
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), err::kOverflow);
  }
}

TEST(Windows1252Code, NamedCharacters) {
  struct Case {
    char32_t c;
    int code;
  };
  const Case cases[] = {{U'a', 97},     {U'ç', 231},    {U'€', 128},    {U'Ž', 142},   {U'ž', 158},
                        {U'Ÿ', 159},    {U'ÿ', 255},    {U'\u00A0', 160}, {U'—', 151}, {U'ł', 63},
                        {U'日', 63},    {U'\U0001F600', 63}, {U'\uFFFD', 63}, {U'\u0080', 63},
                        {U'\u0081', 0x81}, {U'\u008D', 0x8D}, {U'\u008F', 0x8F}, {U'\u0090', 0x90},
                        {U'\u009D', 0x9D}, {U'\u0000', 0}};
  for (const Case& c : cases) EXPECT_EQ(windows1252_code(c.c), c.code) << static_cast<uint32_t>(c.c);
}

TEST(Windows1252Code, AgreesWithTheCLibraryOnTheBasicPlane) {
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    // The five unused bytes map to their C1 controls in Windows only.
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) continue;
    ASSERT_EQ(windows1252_code(c), iconv_code(c).value_or('?')) << static_cast<uint32_t>(c);
  }
}

}  // namespace
}  // namespace nexolum::util
