#include "nexolum/util/check_digits.h"

#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::util {
namespace {

constexpr size_t kBarcodeLength = 44;
constexpr size_t kTypeableLineLength = 47;

// The value of one character, as converting it to a number gives it.
int digit_value(char c) {
  if (c < '0' || c > '9') raise_runtime(err::kTypeMismatch);
  return c - '0';
}

bool is_ascii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// A text with one byte per character, so that character positions are byte positions: ASCII
// text as it is, any other character replaced by a non-digit placeholder.
class Positions {
 public:
  explicit Positions(std::string_view s) : ascii_(is_ascii(s)) {
    if (ascii_) {
      view_ = s;
      return;
    }
    for (char32_t c : text::to_u32(s)) mapped_.push_back(c < 0x80 ? static_cast<char>(c) : '\x80');
    view_ = mapped_;
  }
  Positions(const Positions&) = delete;
  Positions& operator=(const Positions&) = delete;

  bool ascii() const { return ascii_; }
  size_t length() const { return view_.size(); }
  // The characters from 1-based position `start`, `count` of them.
  std::string_view span(size_t start, size_t count) const { return view_.substr(start - 1, count); }
  int digit(size_t position) const { return digit_value(view_[position - 1]); }

 private:
  bool ascii_;
  std::string mapped_;
  std::string_view view_;
};

// Removes the character at 1-based `position` from `s`.
void remove_character(std::string& s, size_t position, bool ascii) {
  if (ascii) {
    s.erase(position - 1, 1);
  } else {
    s = text::left(s, position - 1) + text::mid(s, position + 1);
  }
}

// The check of a 44-character barcode whose general check digit stands at `position`: reads
// that digit, takes it out of `barcode`, and compares it with the digit that `modulus` computes
// from the 43 characters left.
bool check_general_digit(std::string& barcode, size_t position, int (*modulus)(std::string_view)) {
  int found;
  bool ascii;
  {
    const Positions positions(barcode);
    if (positions.length() != kBarcodeLength) return false;
    found = positions.digit(position);
    ascii = positions.ascii();
  }
  remove_character(barcode, position, ascii);
  const Positions rest(barcode);
  return modulus(rest.span(1, rest.length())) == found;
}

}  // namespace

int modulus10_digit(std::string_view digits) {
  int sum = 0;
  int weight = 2;
  for (size_t i = digits.size(); i-- > 0;) {
    const int product = digit_value(digits[i]) * weight;
    sum += product > 9 ? product - 9 : product;  // the sum of the two digits of 10..18
    weight = 3 - weight;
  }
  const int check = 10 - sum % 10;
  return check == 10 ? 0 : check;
}

int modulus11_digit(std::string_view digits) {
  int sum = 0;
  int weight = 2;
  for (size_t i = digits.size(); i-- > 0;) {
    sum += digit_value(digits[i]) * weight;
    weight = weight == 9 ? 2 : weight + 1;
  }
  const int r = 11 - sum % 11;
  return r >= 10 ? 1 : r;
}

bool dv10_geral_arrecadacao(std::string& sCodigoBarra) {
  return check_general_digit(sCodigoBarra, 4, modulus10_digit);
}

bool dv11_cobranca(std::string& sCodigoBarra) { return check_general_digit(sCodigoBarra, 5, modulus11_digit); }

bool dv10_cobranca(std::string_view sCodigoBarra) {
  struct Field {
    size_t start;
    size_t count;  // data positions; the check digit follows them
  };
  static constexpr Field kFields[] = {{1, 9}, {11, 10}, {22, 10}};
  const Positions positions(sCodigoBarra);
  if (positions.length() != kTypeableLineLength) return false;
  for (const Field& f : kFields) {
    const int computed = modulus10_digit(positions.span(f.start, f.count));
    if (positions.digit(f.start + f.count) != computed) return false;
  }
  return true;
}

}  // namespace nexolum::util
