// The program's digest and check-barcode commands, run as an administrator runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "nexolum/util/digest.h"

namespace {

// The exit code is -1 when the program did not end by exiting, for instance when a signal killed
// it, so that case matches none of the expected codes.
struct Outcome {
  int exit_code;
  std::string out;
};

// Runs the program with `arguments` (shell words), standard error discarded.
Outcome run(const std::string& arguments, const std::string& input = "") {
  // The program's path is quoted so that spaces in it survive, while the arguments are left to the
  // shell to split; a test that needs an empty or accented word quotes it itself.
  std::string command = std::string("'") + QUORVANE_PROGRAM + "' " + arguments + " 2>/dev/null";
  // The input goes through printf '%s', which leaves percent signs and backslashes alone, but it
  // must hold no single quote. The program comes last in the pipeline, so the status is its own.
  // Without input it reads from /dev/null and meets the end at once instead of waiting.
  if (!input.empty()) command = "printf '%s' '" + input + "' | " + command;
  else command += " </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string out;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  // pclose returns a wait status, not an exit code, and it has to be decoded with the macros
  // below.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(DigestCommand, PrintsTheLogInDigest) {
  const Outcome o = run("digest admin senha");
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.out, nexolum::util::password_digest("ADMINsenha", 11) + "\n");
  // The user name goes upper case, accents included; the password stays as typed.
  EXPECT_EQ(run("digest 'joão' 'Çé1'").out, nexolum::util::password_digest("JOÃOÇé1", 11) + "\n");
  // A literal expected value, so this check does not depend on password_digest as the others do.
  EXPECT_EQ(run("digest '' abc").out, "AQGW\n");
}

// With only the user name given, the password is read from standard input. Its line end is not
// part of it: the digest equals that of "senha" without one.
TEST(DigestCommand, ReadsThePasswordFromStandardInput) {
  const Outcome o = run("digest admin", "senha\n");
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.out, nexolum::util::password_digest("ADMINsenha", 11) + "\n");
}

TEST(DigestCommand, UsageAndOverflow) {
  EXPECT_EQ(run("digest").exit_code, 2);
  EXPECT_EQ(run("digest a b c").exit_code, 2);
  EXPECT_EQ(run("digest admin").exit_code, 2);  // no password on standard input
  // The arguments are well formed, so this is a failure (1) and not wrong usage (2), and nothing
  // may reach standard output.
  const Outcome long_text = run("digest admin " + std::string(2000, 'x'));
  EXPECT_EQ(long_text.exit_code, 1);
  EXPECT_EQ(long_text.out, "");
}

// One passing check is enough for exit code 0, even when another fails. A check that needs a
// different number of digits is reported as not applicable.
TEST(CheckBarcodeCommand, SaysWhichCheckPasses) {
  const Outcome slip = run("check-barcode 00193373700000001000500940144816060680935031");
  EXPECT_EQ(slip.exit_code, 0);
  EXPECT_EQ(slip.out,
            "collection barcode, modulus 10 at position 4: fails (found 9, computed 7)\n"
            "bank-slip barcode, modulus 11 at position 5: passes\n"
            "bank-slip typeable line, modulus 10 of fields 1-3: not applicable (needs 47 digits)\n");

  // The line is typed in groups, as five shell words with points; joined and without the points
  // they make the 47 digits needed.
  const Outcome line = run("check-barcode 00190.50095 40144.816069 06809.350314 3 37370000000100");
  EXPECT_EQ(line.exit_code, 0);
  EXPECT_EQ(line.out,
            "collection barcode, modulus 10 at position 4: not applicable (needs 44 digits)\n"
            "bank-slip barcode, modulus 11 at position 5: not applicable (needs 44 digits)\n"
            "bank-slip typeable line, modulus 10 of fields 1-3: passes\n");

  const Outcome utility = run("check-barcode 83620000000667800481001809756573100158963608");
  EXPECT_EQ(utility.exit_code, 0);
  EXPECT_NE(utility.out.find("collection barcode, modulus 10 at position 4: passes\n"), std::string::npos);
}

TEST(CheckBarcodeCommand, FailuresAndUsage) {
  const Outcome bad_line = run("check-barcode 00190500954014481606906809350314337370000000100" + std::string{});
  EXPECT_EQ(bad_line.exit_code, 0);
  // Differs from the line above only in the last digit of field 2, its check digit, changed from 9
  // to 0. The message must name that field and both digits.
  const Outcome field2 = run("check-barcode 00190500954014481606006809350314337370000000100");
  EXPECT_EQ(field2.exit_code, 1);
  EXPECT_NE(field2.out.find("fails (field 2: found 0, computed 9)"), std::string::npos) << field2.out;
  // The slip barcode of the previous test with its fifth digit, the modulus 11 check digit,
  // changed from 3 to 4, so that no check passes.
  const Outcome neither = run("check-barcode 00194373700000001000500940144816060680935031");
  EXPECT_EQ(neither.exit_code, 1);
  EXPECT_EQ(run("check-barcode").exit_code, 2);
  EXPECT_EQ(run("check-barcode 0019337370000000100050094014481606068093503").exit_code, 2);  // 43 digits
  // The length is 44, but the last character is a letter: this is refused as wrong usage, not
  // judged as a failed check.
  EXPECT_EQ(run("check-barcode 0019337370000000100050094014481606068093503x").exit_code, 2);
}

}  // namespace
