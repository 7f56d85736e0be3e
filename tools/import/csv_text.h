// The text of CSV cells: decoding the bytes of a file (UTF-8 or cp1252) and the rule that keeps
// spreadsheets from running exported text as a formula.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::csv {

enum class Encoding { kUtf8, kCp1252 };

// The UTF-8 byte-order mark, which spreadsheets take as the sign of a UTF-8 file.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Where a text fails to be UTF-8: the 0-based offset of the first bad byte and that byte.
struct BadByte {
  size_t offset;
  unsigned char byte;
};

// The first byte of `bytes` that does not belong to well-formed UTF-8 (overlong forms,
// surrogates and code points past U+10FFFF included), or nothing when all of it is.
std::optional<BadByte> find_bad_utf8(std::string_view bytes);

// The UTF-8 text of cp1252 bytes. Every byte has a character: the five bytes the code page
// leaves undefined become the C1 controls of the same number, as Windows maps them (the table of
// nexolum/util/windows1252.cpp, read backwards).
std::string cp1252_to_utf8(std::string_view bytes);

// Text cells that a spreadsheet would run as a formula start with one of "=+-@". Such a cell is
// exported with a leading apostrophe, which spreadsheets show as the mark of a text cell; so is
// a cell that starts with an apostrophe followed by one of "=+-@'", so that its own apostrophe
// survives the way back. Importing removes a leading apostrophe only when one of "=+-@'" follows
// it: "'=1" imports as "=1", "''=1" as "'=1", "'abc" and "'" stay as they are. Export followed by
// import gives every text back unchanged.
std::string guard_formula(std::string text);
std::string unguard_formula(std::string text);

}  // namespace quorvane::csv
