// Text operations on UTF-8 strings that count characters (code points), never bytes.
// Positions are 1-based, as the operations of the libraries describe them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nexolum::text {

// Decoding and encoding. Invalid UTF-8 bytes decode as U+FFFD, one character each.
std::u32string to_u32(std::string_view s);
std::string to_utf8(std::u32string_view s);
void append_utf8(std::string& out, char32_t c);

// Number of characters: "Relatórios" has 10.
size_t length(std::string_view s);

// The `count` characters from 1-based position `start` (fewer at the end; empty past it).
std::string mid(std::string_view s, size_t start, size_t count = std::string_view::npos);
std::string left(std::string_view s, size_t count);
std::string right(std::string_view s, size_t count);

// Simple one-to-one case mapping of every character (ß stays ß, ã becomes Ã).
std::string upper(std::string_view s);
std::string lower(std::string_view s);
char32_t upper(char32_t c);
char32_t lower(char32_t c);

// Removes blanks (U+0020 only) at the start, the end, or both.
std::string trim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

// 1-based character position of `needle` in `s` from character `start`, or 0 when absent.
// `ignore_case` compares characters by their lower-case mapping.
size_t find(std::string_view s, std::string_view needle, size_t start = 1, bool ignore_case = false);

// Replaces every occurrence of `from` (exact letters) by `to`.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);

// Case-insensitive comparison of names (member names, column names): ASCII letters only.
bool iequals(std::string_view a, std::string_view b);
std::string ascii_lower(std::string_view s);

}  // namespace nexolum::text
