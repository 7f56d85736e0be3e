// The password digest: a short text of capital letters computed from a text and a kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nexolum::util {

// The digest of `sEntrada` with kind `nTipo` (n + 1 characters for n input characters).
// Raises 6 (overflow) when the 32-bit arithmetic overflows.
std::string password_digest(std::string_view sEntrada, int16_t nTipo);

// The single-byte code of a character in the Western European Windows code page; 63 ("?") for a
// character the code page lacks.
int windows1252_code(char32_t c);

}  // namespace nexolum::util
