// Text operations count characters, not bytes.
#include <gtest/gtest.h>

#include "nexolum/frame/text.h"

namespace nexolum::text {
namespace {

// Checks that text functions measure and cut UTF-8 by character, with positions starting at 1 and
// 0 meaning not found. "€ação" is 5 characters in 9 bytes.
TEST(Text, CountsCharacters) {
  EXPECT_EQ(length("Relatórios"), 10u);
  EXPECT_EQ(length(""), 0u);
  EXPECT_EQ(length("€ação"), 5u);
  EXPECT_EQ(mid("Relatórios", 6, 3), "óri");
  EXPECT_EQ(mid("ação", 3), "ão");
  EXPECT_EQ(mid("ação", 9), "");
  EXPECT_EQ(left("ação", 2), "aç");
  EXPECT_EQ(right("ação", 2), "ão");
  EXPECT_EQ(right("ação", 10), "ação");
}

TEST(Text, SimpleCaseMapping) {
  // ß stays because its capital form would take two letters.
  EXPECT_EQ(upper("ação é ß"), "AÇÃO É ß");
  EXPECT_EQ(lower("AÇÃO É"), "ação é");
  EXPECT_EQ(upper("abc"), "ABC");
}

TEST(Text, FindsByCharacterPosition) {
  EXPECT_EQ(find("ação and", "and"), 6u);
  EXPECT_EQ(find("AÇÃO", "ção", 1, true), 2u);
  EXPECT_EQ(find("AÇÃO", "ção", 1, false), 0u);
  EXPECT_EQ(find("abcabc", "abc", 2), 4u);
  // An empty search text is found at the start position.
  EXPECT_EQ(find("abc", "", 2), 2u);
  EXPECT_EQ(find("abc", "x"), 0u);
}

TEST(Text, TrimsBlanksOnly) {
  // The tab is not a blank, so it also protects the space before it.
  EXPECT_EQ(trim("  a b \t "), "a b \t");
  EXPECT_EQ(ltrim("  a "), "a ");
  EXPECT_EQ(rtrim("  a "), "  a");
  EXPECT_EQ(replace_all("a+b+c", "+", " || "), "a || b || c");
}

TEST(Text, InvalidBytesAreOneCharacterEach) {
  // 0xFF cannot occur in UTF-8, and 0xC3 lacks its second byte.
  const std::string bad = "a\xff\xc3";
  EXPECT_EQ(length(bad), 3u);
  EXPECT_EQ(to_u32(bad)[1], U'\uFFFD');
}

}  // namespace
}  // namespace nexolum::text
