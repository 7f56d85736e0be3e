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
#include <span>
#include <string>
#include <string_view>

namespace nexolum::translate {

using Text = std::u32string;
using TextView = std::u32string_view;

// Characters and tokens compared without regard to letter case (simple lower-case mapping).
char32_t fold(char32_t c);
bool same_letters(char32_t a, char32_t b);
// Whether `token` occurs at index `at` of `t`, ignoring case.
bool token_at(TextView t, size_t at, TextView token);
// 0-based index of the first occurrence of `token` at or after `from`, ignoring case; npos if none.
size_t find_token(TextView t, TextView token, size_t from = 0);

// Statements longer than this fail in pass 4 (the length was a 16-bit integer there).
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
// The same in one sweep over the text. Returns false and leaves `t` unchanged when the text has
// a shape that the sweep does not decide (calls of the row nested in each other or overlapping,
// a missing closing token, a length that may pass the limit); the caller then applies the
// definition. Raises only 6, for a text that is already too long when the first token is found.
bool function_row_in_one_sweep(Text& t, const FunctionRow& row);

}  // namespace nexolum::translate
