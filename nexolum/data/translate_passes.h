// The five passes of the dialect translation, working on the statement decoded into characters
// so that positions count characters. Each pass rewrites `t` in place; when it raises, `t` holds
// the text as it stood when the pass gave up (everything rewritten before the failure).
//
// The rewrites are defined as "find the first token from the start, rewrite around it, search
// again from the start". The passes produce exactly that result, but resume the search where an
// earlier occurrence cannot appear, so that their cost grows with the length of the text rather
// than with the number of rewrites times the length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nexolum::translate {

using Text = std::u32string;
using TextView = std::u32string_view;

// Characters and tokens compared without regard to letter case (simple lower-case mapping).
char32_t fold_beyond_ascii(char32_t c);
inline char32_t fold(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  return fold_beyond_ascii(c);
}
inline bool same_letters(char32_t a, char32_t b) { return a == b || fold(a) == fold(b); }
// Whether `token` occurs at index `at` of `t`, ignoring case.
inline bool token_at(TextView t, size_t at, TextView token) {
  if (at > t.size() || t.size() - at < token.size()) return false;
  for (size_t k = 0; k < token.size(); ++k) {
    if (!same_letters(t[at + k], token[k])) return false;
  }
  return true;
}
// 0-based index of the first occurrence of `token` at or after `from`, ignoring case; npos if none.
size_t find_token(TextView t, TextView token, size_t from = 0);

// Statements longer than this fail in pass 4, which holds the length in a 16-bit integer.
constexpr size_t kMaxFunctionPassLength = 32767;

// Pass 1: "a =* b" becomes "a(+) = b" (the character before the operator is dropped).
void right_outer_joins(Text& t);
// Pass 2: "a *= b and" becomes "a = b(+) and" (the condition ends at the next "and", else the
// first "order by", else the first "group by", else at the end).
void left_outer_joins(Text& t);
// Pass 3: concatenation with "+" becomes "||", and "space(" becomes "rpad('z',".
void concatenation(Text& t);
// Pass 4: the function table (DATEPART, SUBSTRING, GETDATE, CONVERT, ISNULL).
void functions(Text& t);
// Pass 5: "LEFT(x,n)" becomes "SubStr(x, 1,n)".
void left_calls(Text& t);

// One row of the function table: opening and closing token in the SQL Server text, and what
// they become.
struct FunctionRow {
  TextView open;
  TextView close;
  TextView oracle_open;
  TextView oracle_close;
};

// The rows of pass 4, in the order they are applied.
std::span<const FunctionRow> function_rows();

// Pass 4 for one row, as defined: while the opening token is found, cut the argument up to the
// closing token and replace every occurrence of the whole call. Raises 5 for an opening token
// without its closing token and 6 for a text longer than kMaxFunctionPassLength.
void function_row_by_definition(Text& t, const FunctionRow& row);
// Pass 4 for one row in one sweep over the text, with the same result as the definition. Its
// working storage is kept from one row to the next.
class FunctionSweep {
 public:
  // Returns false and leaves `t` unchanged when the text has a shape that the sweep does not
  // decide (calls of the row nested in each other or overlapping, a missing closing token, a
  // length that may pass the limit); the caller then applies the definition. Raises only 6, for
  // a text that is already too long when the first token is found.
  bool run(Text& t, const FunctionRow& row);

  struct Cell {
    char32_t ch;
    uint32_t round;  // the round whose replacement wrote the character; 0 for the original text
  };

 private:
  std::vector<Cell> cells_;
  Text spare_;
};

}  // namespace nexolum::translate
