// Pass 4: the function table, and the rewrite of one row as it is defined.
#include <array>

#include "nexolum/data/translate_passes.h"
#include "nexolum/frame/error.h"

namespace nexolum::translate {
namespace {

// In this order: rows 8 and 9 before 10 and 14, whose opening tokens begin theirs.
constexpr std::array<FunctionRow, 15> kFunctionRows{{
    {U"DATEPART(HH,", U")", U"TO_NUMBER(TO_CHAR(", U", 'HH24'))"},
    {U"DATEPART(DD,", U")", U"TO_NUMBER(TO_CHAR(", U", 'DD'))"},
    {U"DATEPART(MM,", U")", U"TO_NUMBER(TO_CHAR(", U", 'MM'))"},
    {U"DATEPART(YY,", U")", U"TO_NUMBER(TO_CHAR(", U", 'YY'))"},
    {U"SUBSTRING(", U"", U"SUBSTR(", U""},
    {U"GETDATE(", U")", U"SYSDATE", U""},
    {U"CONVERT(INTEGER,", U")", U"TO_NUMBER(", U")"},
    {U"CONVERT(DATETIME,CONVERT(CHAR(10),", U"),103)", U"TO_DATE(TO_CHAR(", U", 'dd/mm/yyyy'), 'dd/mm/yyyy' )"},
    {U"CONVERT(DATETIME,CONVERT(CHAR(30),", U"),113)", U"TO_DATE(TO_CHAR(", U", 'dd/mm/yyyy hh24:mi:ss'))"},
    {U"CONVERT(DATETIME,", U",103)", U"TO_DATE(", U")"},
    {U"CONVERT(DATETIME(10),", U",103)", U"TO_DATE(", U")"},
    {U"CONVERT(MONEY,", U")", U"TO_NUMBER(", U")"},
    {U"CONVERT(FLOAT,", U")", U"TO_NUMBER(", U")"},
    {U"CONVERT(CHAR(10),", U",103)", U"TO_CHAR(", U", 'dd/mm/yyyy')"},
    {U"ISNULL(", U"", U"NVL(", U""},
}};

// Whether `a` and `b` agree (ignoring case) over the shorter of the two.
bool agree(TextView a, TextView b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    if (!same_letters(a[k], b[k])) return false;
  }
  return true;
}

// The one-sweep rewrite leaves a later call in place until the sweep reaches it, where the
// definition has already replaced it. That is the same as long as no token can run from the
// text before such a call into it, whether it still holds the opening token or already the
// replacement: no opening token overlaps an opening token or a replacement's start with its end,
// and no closing token overlaps either with its end. Every row of the table has that property;
// a row without it is rewritten by the definition.
bool sweep_is_exact(const FunctionRow& row) {
  for (size_t i = 1; i < row.open.size(); ++i) {
    const TextView tail = row.open.substr(i);
    if (agree(tail, row.open) || agree(tail, row.oracle_open)) return false;
  }
  for (size_t i = 1; i < row.close.size(); ++i) {
    const TextView tail = row.close.substr(i);
    if (agree(tail, row.open) || agree(tail, row.oracle_open)) return false;
  }
  return true;
}

// Replaces every occurrence of `from` (ignoring case) by `to`, left to right, without looking
// at what was put in.
Text replace_ignoring_case(const Text& t, TextView from, TextView to) {
  Text out;
  out.reserve(t.size());
  size_t pos = 0;
  for (size_t hit = find_token(t, from); hit != Text::npos; hit = find_token(t, from, pos)) {
    out.append(t, pos, hit - pos).append(to);
    pos = hit + from.size();
  }
  out.append(t, pos);
  return out;
}

}  // namespace

std::span<const FunctionRow> function_rows() { return kFunctionRows; }

void function_row_by_definition(Text& t, const FunctionRow& row) {
  for (size_t p = find_token(t, row.open); p != Text::npos; p = find_token(t, row.open)) {
    if (t.size() > kMaxFunctionPassLength) raise_runtime(err::kOverflow);
    const size_t start = p + row.open.size();
    size_t end = start;
    if (!row.close.empty()) {
      end = find_token(t, row.close, start);
      if (end == Text::npos) raise_runtime(err::kInvalidCall);  // the argument's length is negative
    }
    const Text argument = t.substr(start, end - start);
    Text call(row.open);
    call.append(argument).append(row.close);
    Text replacement(row.oracle_open);
    replacement.append(argument).append(row.oracle_close);
    t = replace_ignoring_case(t, call, replacement);
  }
}

void functions(Text& t) {
  static const std::array<bool, kFunctionRows.size()> exact = [] {
    std::array<bool, kFunctionRows.size()> flags{};
    for (size_t i = 0; i < kFunctionRows.size(); ++i) flags[i] = sweep_is_exact(kFunctionRows[i]);
    return flags;
  }();
  FunctionSweep sweep;
  for (size_t i = 0; i < kFunctionRows.size(); ++i) {
    const FunctionRow& row = kFunctionRows[i];
    if (exact[i] && sweep.run(t, row)) continue;
    function_row_by_definition(t, row);
  }
}

}  // namespace nexolum::translate
