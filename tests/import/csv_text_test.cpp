// Decoding cells (UTF-8 checked, cp1252 converted) and the formula guard of exported text.
#include <gtest/gtest.h>

#include "csv_text.h"

namespace quorvane::csv {
namespace {

// No offset means that the text is valid; otherwise the offset counts bytes from 0.
struct Utf8Case {
  const char* name;
  std::string bytes;
  std::optional<size_t> bad_offset;
};

class Utf8Cases : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Cases, FindTheFirstBadByte) {
  const auto bad = find_bad_utf8(GetParam().bytes);
  // Both sides must agree on whether there is a bad byte before the expected offset is read,
  // because that offset may be absent.
  ASSERT_EQ(bad.has_value(), GetParam().bad_offset.has_value());
  if (bad) {
    EXPECT_EQ(bad->offset, *GetParam().bad_offset);
  }
}

// The offset is that of the byte that starts the bad sequence, even where a later byte makes it
// bad: "ab" and a lone lead byte give 2, not the length 3. The overlong cases spell "/" in two and
// three bytes, the surrogate is U+D800, and the case beyond Unicode is U+110000, one past the last
// code point.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Cases,
    ::testing::Values(Utf8Case{"Ascii", "Loja 1", std::nullopt},
                      Utf8Case{"Accents", "Ótica São João", std::nullopt},
                      Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", std::nullopt},
                      Utf8Case{"Cp1252Accent", "Caf\xE9", 3},
                      Utf8Case{"Truncated", "ab\xC3", 2},
                      Utf8Case{"Overlong", "\xC0\xAF", 0},
                      Utf8Case{"OverlongThreeBytes", "x\xE0\x80\xAF", 1},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", 0},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", 0},
                      Utf8Case{"LoneContinuation", "a\x80", 1}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

// A hex escape in a literal takes in every hex digit after it, so a letter from a to f right
// behind one would change the byte; here "o", "x", a blank or another escape follows.
TEST(Cp1252, MapsEveryByteAsWindowsDoes) {
  EXPECT_EQ(cp1252_to_utf8("Caf\xE9 \xC7\xE3o"), "Café Ção");
  EXPECT_EQ(cp1252_to_utf8("\x80 \x9C \x96 \x93x\x94"), "€ œ – “x”");
  // The five bytes the code page leaves undefined: the C1 controls of the same number.
  EXPECT_EQ(cp1252_to_utf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
  // From 0xA0 up, a byte and its code point have the same number.
  EXPECT_EQ(cp1252_to_utf8("\xA0\xFF"), "\u00A0ÿ");
}

struct GuardCase {
  const char* stored;
  const char* exported;
};

class GuardCases : public ::testing::TestWithParam<GuardCase> {};

// The second check is the round trip: whatever the export adds, the import must take off again,
// and nothing else.
TEST_P(GuardCases, ExportGuardsAndImportGivesTheTextBack) {
  EXPECT_EQ(guard_formula(GetParam().stored), GetParam().exported);
  EXPECT_EQ(unguard_formula(guard_formula(GetParam().stored)), GetParam().stored);
}

// Text that begins with "=", "+", "-" or "@" gets an apostrophe. So does text that the import
// would otherwise shorten: "'=1" would come back as "=1", and "''x" as "'x". "'abc" and a lone
// apostrophe are left alone by the import and need no guard. A blank before the "=" also means no
// guard.
INSTANTIATE_TEST_SUITE_P(Texts, GuardCases,
                         ::testing::Values(GuardCase{"=SOMA(A1:A9)", "'=SOMA(A1:A9)"}, GuardCase{"+55 51", "'+55 51"},
                                           GuardCase{"-5", "'-5"}, GuardCase{"@loja", "'@loja"},
                                           GuardCase{"'=1", "''=1"}, GuardCase{"''x", "'''x"},
                                           GuardCase{"'abc", "'abc"}, GuardCase{"'", "'"}, GuardCase{"", ""},
                                           GuardCase{"Loja = boa", "Loja = boa"}, GuardCase{" =1", " =1"}));

// These texts need not come from our own export. One apostrophe goes when a formula character or
// another apostrophe follows it, so "''abc" loses just the first; an unguarded "=1+1" is taken as
// it is.
TEST(FormulaGuard, ImportRemovesOnlyAnApostropheBeforeAFormulaCharacter) {
  EXPECT_EQ(unguard_formula("'=1+1"), "=1+1");
  EXPECT_EQ(unguard_formula("''abc"), "'abc");
  EXPECT_EQ(unguard_formula("'abc"), "'abc");
  EXPECT_EQ(unguard_formula("=1+1"), "=1+1");
}

}  // namespace
}  // namespace quorvane::csv
