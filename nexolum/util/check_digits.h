// Check digits of Brazilian payment documents: collection barcodes, bank-slip barcodes and
// bank-slip typeable lines. No error handler: a non-digit raises 13 (type mismatch).
#pragma once

#include <string>
#include <string_view>

namespace nexolum::util {

// 44 digits; checks position 4 (modulus 10). Leaves the 43 other digits in `sCodigoBarra`.
bool dv10_geral_arrecadacao(std::string& sCodigoBarra);
// 44 digits; checks position 5 (modulus 11). Leaves the 43 other digits in `sCodigoBarra`.
bool dv11_cobranca(std::string& sCodigoBarra);
// 47 digits; checks the digits of the first three fields (modulus 10).
bool dv10_cobranca(std::string_view sCodigoBarra);

}  // namespace nexolum::util
