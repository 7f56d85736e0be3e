// Check digits of Brazilian payment documents: collection barcodes (arrecadação), bank-slip
// barcodes (cobrança) and bank-slip typeable lines (linha digitável).
//
// Lengths and positions count characters, from 1 at the left. There is no error handler: a
// character that is not a decimal digit, in a position that is read, raises 13 (type mismatch)
// as the conversion of that character does; positions that are not read do not matter.
#pragma once

#include <string>
#include <string_view>

namespace nexolum::util {

// The modulus-10 check digit of `digits`: weights 2, 1, 2, ... from the rightmost digit, a
// product of two digits counted as the sum of its digits; 10 - (sum mod 10), 0 instead of 10.
// Raises 13 for a non-digit.
int modulus10_digit(std::string_view digits);

// The modulus-11 check digit of `digits`: weights 2..9, again from 2, from the rightmost digit;
// r = 11 - (sum mod 11), 1 instead of 10 or 11. Raises 13 for a non-digit.
int modulus11_digit(std::string_view digits);

// A 44-character collection barcode: true when the digit at position 4 is the modulus-10 digit
// of the 43 others. False at once, `sCodigoBarra` unchanged, for another length. Otherwise, once
// position 4 is read, `sCodigoBarra` is replaced by the 43 other characters (also when one of
// them then raises 13).
bool dv10_geral_arrecadacao(std::string& sCodigoBarra);

// A 44-character bank-slip barcode: true when the digit at position 5 is the modulus-11 digit of
// the 43 others. Length and rewrite of `sCodigoBarra` as for dv10_geral_arrecadacao, without
// position 5.
bool dv11_cobranca(std::string& sCodigoBarra);

// A 47-character bank-slip typeable line: true when the check digits of the first three fields
// (positions 10, 21 and 32, over positions 1-9, 11-20 and 22-31) are their modulus-10 digits.
// Fields are checked in order, stopping at the first mismatch; positions 33-47 are not read.
// False for another length.
bool dv10_cobranca(std::string_view sCodigoBarra);

}  // namespace nexolum::util
