// quorvane digest USER [PASSWORD] and quorvane check-barcode DIGITS: the password digest and the
// bank-slip check digits, for administrators working without a page.
#include <iostream>
#include <string>

#include "commands.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"
#include "nexolum/util/check_digits.h"
#include "nexolum/util/digest.h"

namespace quorvane::cli {
namespace {

namespace util = nexolum::util;

// The kind of digest that the log-in and the seller registration use.
constexpr int16_t kLoginDigestKind = 11;

// The password from standard input: its first line, without the line end.
bool read_password(std::string& password) {
  if (!std::getline(std::cin, password)) return false;
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return true;
}

// One check of the barcode command: its name, the length it applies to, and the digits it
// compares when it fails.
struct BarcodeCheck {
  std::string_view name;
  size_t length;
};

constexpr BarcodeCheck kCollection{"collection barcode, modulus 10 at position 4", 44};
constexpr BarcodeCheck kBankSlip{"bank-slip barcode, modulus 11 at position 5", 44};
constexpr BarcodeCheck kTypeableLine{"bank-slip typeable line, modulus 10 of fields 1-3", 47};

void print_line(const BarcodeCheck& check, std::string_view outcome) {
  std::cout << check.name << ": " << outcome << "\n";
}

// Why a general check digit fails: the digit found and the one computed from the others.
std::string general_mismatch(const std::string& digits, size_t position, int (*modulus)(std::string_view)) {
  std::string rest = digits;
  rest.erase(position - 1, 1);
  return "fails (found " + std::string(1, digits[position - 1]) + ", computed " +
         std::to_string(modulus(rest)) + ")";
}

// Why a typeable line fails: the first field whose check digit differs.
std::string typeable_line_mismatch(const std::string& digits) {
  struct Field {
    size_t start;  // 0-based
    size_t count;
  };
  static constexpr Field kFields[] = {{0, 9}, {10, 10}, {21, 10}};
  for (size_t i = 0; i < 3; ++i) {
    const Field& f = kFields[i];
    const int computed = util::modulus10_digit(std::string_view(digits).substr(f.start, f.count));
    const char found = digits[f.start + f.count];
    if (found - '0' != computed) {
      return "fails (field " + std::to_string(i + 1) + ": found " + std::string(1, found) + ", computed " +
             std::to_string(computed) + ")";
    }
  }
  return "fails";
}

// The digits of the arguments: blanks and points (as typeable lines are printed) left out.
std::string joined_digits(int argc, char** argv) {
  std::string digits;
  for (int i = 0; i < argc; ++i) {
    for (const char* p = argv[i]; *p; ++p) {
      if (*p != ' ' && *p != '.') digits.push_back(*p);
    }
  }
  return digits;
}

bool all_digits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return !s.empty();
}

}  // namespace

int digest_command(int argc, char** argv) {
  if (argc < 1 || argc > 2) {
    std::cerr << "usage: quorvane digest USER [PASSWORD]\n"
                 "  prints the digest that the log-in compares with the stored password;\n"
                 "  without PASSWORD, the password is read from the first line of standard input\n";
    return 2;
  }
  std::string password;
  if (argc == 2) {
    password = argv[1];
  } else if (!read_password(password)) {
    std::cerr << "quorvane digest: no password on standard input\n";
    return 2;
  }
  try {
    std::cout << util::password_digest(nexolum::text::upper(argv[0]) + password, kLoginDigestKind) << "\n";
  } catch (const nexolum::ComError& e) {
    std::cerr << "quorvane digest: cannot digest this text: " << e.description() << "\n";
    return 1;
  }
  return 0;
}

int check_barcode_command(int argc, char** argv) {
  if (argc < 1) {
    std::cerr << "usage: quorvane check-barcode DIGITS\n"
                 "  DIGITS: a 44-digit barcode or a 47-digit typeable line (blanks and points are ignored)\n";
    return 2;
  }
  const std::string digits = joined_digits(argc, argv);
  if (!all_digits(digits)) {
    std::cerr << "quorvane check-barcode: DIGITS must be decimal digits only\n";
    return 2;
  }
  if (digits.size() != 44 && digits.size() != 47) {
    std::cerr << "quorvane check-barcode: expected 44 digits (barcode) or 47 digits (typeable line), got "
              << digits.size() << "\n";
    return 2;
  }
  bool passed = false;
  const auto not_applicable = [&](const BarcodeCheck& check) {
    print_line(check, "not applicable (needs " + std::to_string(check.length) + " digits)");
  };
  if (digits.size() == 44) {
    std::string collection = digits;
    const bool collection_ok = util::dv10_geral_arrecadacao(collection);
    print_line(kCollection, collection_ok ? "passes" : general_mismatch(digits, 4, util::modulus10_digit));
    std::string bank_slip = digits;
    const bool bank_slip_ok = util::dv11_cobranca(bank_slip);
    print_line(kBankSlip, bank_slip_ok ? "passes" : general_mismatch(digits, 5, util::modulus11_digit));
    not_applicable(kTypeableLine);
    passed = collection_ok || bank_slip_ok;
  } else {
    not_applicable(kCollection);
    not_applicable(kBankSlip);
    passed = util::dv10_cobranca(digits);
    print_line(kTypeableLine, passed ? "passes" : typeable_line_mismatch(digits));
  }
  return passed ? 0 : 1;
}

}  // namespace quorvane::cli
