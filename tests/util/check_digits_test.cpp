// Check digits of collection barcodes, bank-slip barcodes and typeable lines: public sample
// documents, documents built with the digits computed here, and the failure rules.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "nexolum/frame/error.h"
#include "nexolum/util/check_digits.h"

namespace nexolum::util {
namespace {

// Modulus 10 as the bank federation describes it, digit by digit from the right.
int expected_mod10(const std::string& digits) {
  int sum = 0;
  for (size_t k = 0; k < digits.size(); ++k) {
    const int d = digits[digits.size() - 1 - k] - '0';
    const int product = d * (k % 2 == 0 ? 2 : 1);
    sum += product / 10 + product % 10;
  }
  return (10 - sum % 10) % 10;
}

int mod11_sum(const std::string& digits) {
  static const int kWeights[] = {2, 3, 4, 5, 6, 7, 8, 9};
  int sum = 0;
  for (size_t k = 0; k < digits.size(); ++k) sum += (digits[digits.size() - 1 - k] - '0') * kWeights[k % 8];
  return sum;
}

int expected_mod11(const std::string& digits) {
  const int r = 11 - mod11_sum(digits) % 11;
  return (r == 10 || r == 11) ? 1 : r;
}

std::string random_digits(std::mt19937& rng, size_t n) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + digit(rng)));
  return s;
}

// A barcode: the 43 digits with `dv` inserted at 1-based `position`.
std::string with_digit(std::string digits43, size_t position, int dv) {
  digits43.insert(position - 1, 1, static_cast<char>('0' + dv));
  return digits43;
}

// A typeable line with the three field digits computed here; fields 4 and 5 as given.
std::string typeable_line(const std::string& f1, const std::string& f2, const std::string& f3, const std::string& tail) {
  return f1 + std::to_string(expected_mod10(f1)) + f2 + std::to_string(expected_mod10(f2)) + f3 +
         std::to_string(expected_mod10(f3)) + tail;
}

void expect_type_mismatch(const std::function<void()>& call) {
  try {
    call();
    FAIL() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), err::kTypeMismatch);
    EXPECT_EQ(e.source(), "Nexolum");
  }
}

TEST(CheckDigits, PublicSampleDocuments) {
  // A Banco do Brasil bank slip: its barcode and its typeable line.
  std::string bb_barcode = "00193373700000001000500940144816060680935031";
  EXPECT_TRUE(dv11_cobranca(bb_barcode));
  EXPECT_TRUE(dv10_cobranca("00190500954014481606906809350314337370000000100"));
  // Two bank slips of one issuer, as printed (points and blanks taken out).
  EXPECT_TRUE(dv10_cobranca("10491234569500010004000000000190493660000000100"));
  EXPECT_TRUE(dv10_cobranca("10491234569500010004000000000273193670000000100"));
  // A utility bill (collection document, segment 3: energy).
  std::string utility = "83620000000667800481001809756573100158963608";
  EXPECT_TRUE(dv10_geral_arrecadacao(utility));
}

TEST(CheckDigits, BuiltDocumentsPassOnlyWithTheirDigit) {
  std::mt19937 rng(20090305);
  for (int round = 0; round < 200; ++round) {
    const std::string base = random_digits(rng, 43);
    for (int dv = 0; dv <= 9; ++dv) {
      std::string collection = with_digit(base, 4, dv);
      EXPECT_EQ(dv10_geral_arrecadacao(collection), dv == expected_mod10(base)) << base;
      EXPECT_EQ(collection, base);
      std::string slip = with_digit(base, 5, dv);
      EXPECT_EQ(dv11_cobranca(slip), dv == expected_mod11(base)) << base;
      EXPECT_EQ(slip, base);
    }
    const std::string line = typeable_line(random_digits(rng, 9), random_digits(rng, 10), random_digits(rng, 10),
                                           random_digits(rng, 15));
    EXPECT_TRUE(dv10_cobranca(line)) << line;
  }
}

TEST(CheckDigits, Modulus11RemainderZeroOrOneTakesDigitOne) {
  std::mt19937 rng(7);
  int found_r11 = 0;
  int found_r10 = 0;
  while (found_r11 < 3 || found_r10 < 3) {
    const std::string base = random_digits(rng, 43);
    const int remainder = mod11_sum(base) % 11;
    if (remainder > 1) continue;
    (remainder == 0 ? found_r11 : found_r10)++;
    for (int dv = 0; dv <= 9; ++dv) {
      std::string slip = with_digit(base, 5, dv);
      EXPECT_EQ(dv11_cobranca(slip), dv == 1) << base << " remainder " << remainder;
    }
  }
  EXPECT_EQ(modulus11_digit(std::string(43, '0')), 1);  // sum 0: r = 11
}

TEST(CheckDigits, Modulus10MultipleOfTenTakesDigitZero) {
  std::mt19937 rng(11);
  int found = 0;
  while (found < 3) {
    const std::string base = random_digits(rng, 43);
    if (expected_mod10(base) != 0) continue;
    ++found;
    std::string zero = with_digit(base, 4, 0);
    EXPECT_TRUE(dv10_geral_arrecadacao(zero)) << base;
  }
  EXPECT_EQ(modulus10_digit("0000000000"), 0);
  EXPECT_EQ(modulus10_digit("9"), 1);   // 9 x 2 = 18 counts 1 + 8 = 9
  EXPECT_EQ(modulus10_digit("55"), 4);  // 5 x 1 + (5 x 2 = 10: 1 + 0)
}

TEST(CheckDigits, WrongLengthGivesFalseAndLeavesTheText) {
  for (size_t n : {0u, 43u, 45u, 47u}) {
    std::string s(n, '1');
    const std::string before = s;
    EXPECT_FALSE(dv10_geral_arrecadacao(s)) << n;
    EXPECT_FALSE(dv11_cobranca(s)) << n;
    EXPECT_EQ(s, before);
  }
  for (size_t n : {44u, 46u, 48u}) EXPECT_FALSE(dv10_cobranca(std::string(n, '0'))) << n;
  // 44 bytes but 43 characters: the length counts characters.
  std::string accented = "é" + std::string(42, '0');
  EXPECT_FALSE(dv11_cobranca(accented));
  EXPECT_EQ(accented, "é" + std::string(42, '0'));
}

TEST(CheckDigits, BarcodeChecksLeaveTheOtherDigits) {
  std::string slip = "00193373700000001000500940144816060680935031";
  ASSERT_TRUE(dv11_cobranca(slip));
  EXPECT_EQ(slip, "0019373700000001000500940144816060680935031");
  EXPECT_FALSE(dv11_cobranca(slip));  // now 43 digits
  EXPECT_EQ(slip, "0019373700000001000500940144816060680935031");

  std::string wrong = "00194373700000001000500940144816060680935031";
  EXPECT_FALSE(dv11_cobranca(wrong));
  EXPECT_EQ(wrong, "0019373700000001000500940144816060680935031");

  std::string utility = "83620000000667800481001809756573100158963608";
  ASSERT_TRUE(dv10_geral_arrecadacao(utility));
  EXPECT_EQ(utility, "8360000000667800481001809756573100158963608");
}

TEST(CheckDigits, NonDigitsFailAsConversionsWhereTheyAreRead) {
  // The found digit itself: nothing rewritten yet.
  std::string at_dv = "0019X373700000001000500940144816060680935031";
  expect_type_mismatch([&] { dv11_cobranca(at_dv); });
  EXPECT_EQ(at_dv, "0019X373700000001000500940144816060680935031");
  // A later digit: the rewrite has happened.
  std::string later = "00193373700000001000 00940144816060680935031";
  expect_type_mismatch([&] { dv11_cobranca(later); });
  EXPECT_EQ(later, "0019373700000001000 00940144816060680935031");
  std::string accented = "836200000006678004810018097565731001589636é8";
  expect_type_mismatch([&] { dv10_geral_arrecadacao(accented); });
  EXPECT_EQ(accented, "83600000006678004810018097565731001589636é8");
  std::string dotted = "8362.000000667800481001809756573100158963608";
  expect_type_mismatch([&] { dv10_geral_arrecadacao(dotted); });
}

TEST(CheckDigits, TypeableLineChecksFieldsInOrder) {
  const std::string line = "00190500954014481606906809350314337370000000100";
  const auto changed = [&](size_t position, char c) {
    std::string s = line;
    s[position - 1] = c;
    return s;
  };
  // Another digit in its place.
  const auto other = [&](size_t position) {
    return changed(position, static_cast<char>('0' + (line[position - 1] - '0' + 1) % 10));
  };
  EXPECT_FALSE(dv10_cobranca(other(10)));
  EXPECT_FALSE(dv10_cobranca(other(21)));
  EXPECT_FALSE(dv10_cobranca(other(32)));
  EXPECT_FALSE(dv10_cobranca(other(15)));  // a data digit of field 2
  EXPECT_FALSE(dv10_cobranca(other(1)));
  EXPECT_TRUE(dv10_cobranca(other(33)));   // the general digit is not checked here
  EXPECT_TRUE(dv10_cobranca(other(47)));
  EXPECT_TRUE(dv10_cobranca(changed(40, 'x')));   // nor read
  expect_type_mismatch([&] { dv10_cobranca(changed(15, '-')); });
  expect_type_mismatch([&] { dv10_cobranca(changed(21, 'a')); });
  // Field 1 fails first, so field 2 is never read.
  std::string both = other(10);
  both[14] = '-';
  EXPECT_FALSE(dv10_cobranca(both));
  // 47 characters, one of them accented, in field 3.
  std::string accented = line;
  accented.replace(24, 1, "ã");
  expect_type_mismatch([&] { dv10_cobranca(accented); });
}

}  // namespace
}  // namespace nexolum::util
