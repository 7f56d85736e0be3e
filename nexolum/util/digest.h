// The password digest: a short text of capital letters computed from a text and a kind. Stored
// passwords are digests made this way, so every constant and every overflow below is part of
// the stored data's format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nexolum::util {

// The digest of `sEntrada` with kind `nTipo`: n + 1 characters for n input characters. With
// code(i) the Windows-1252 byte of character i and S the sum of all codes, character i is
// 65 + v(i) rem 26 for v(i) = (19 x code(i) + S + (n - i) - 7) x nTipo, and the last one
// 65 + T rem 26 for T the sum of all v(i) (remainders take the sign of the dividend, so a
// negative kind gives characters below "A"). "abc" with kind 11 gives "AQGW".
// Raises 6 (overflow) when S, v(i) or an intermediate of v(i) leaves the 32-bit signed range,
// or T does (with kind 11, texts of some hundred characters and more).
std::string password_digest(std::string_view sEntrada, int16_t nTipo);

// The single-byte code of a character in the Western European Windows code page (Windows-1252):
// "ç" 231, "€" 128, "Ž" 142; the C1 controls of its five unused bytes map to those bytes, as
// Windows maps them. 63 ("?") for a character the code page lacks.
int windows1252_code(char32_t c);

}  // namespace nexolum::util
