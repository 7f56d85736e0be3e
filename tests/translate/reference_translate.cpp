/*
 * Turns a SQL Server statement into Oracle's dialect by plain text substitution, as the expected
 * result for the differential tests. Five passes run in a fixed order over a UTF-32 copy, each on
 * the text the one before it left. Apart from the third, they search again from the start after
 * every rewrite, so an operator or token that a rewrite forms is found too. A failure in any pass
 * ends the run, and the text reached by then still goes back to the caller along with the error
 * number.
 */
#include "reference_translate.h"

#include <vector>

#include "nexolum/frame/text.h"

namespace nexolum::testing {
namespace {

using Text = std::u32string;

// Thrown by the text routines (5) and by pass4 (6); reference_translate catches it and returns the
// number.
struct Failure {
  int32_t number;
};

// --- the text routines, 1-based ---------------------------------------------------------------

bool equal_chars(char32_t a, char32_t b, bool ignore_case) {
  return ignore_case ? text::lower(a) == text::lower(b) : a == b;
}

// Position of `what` in `s` from position `start`, 0 when absent.
long InStr(long start, const Text& s, const Text& what, bool ignore_case) {
  const long n = static_cast<long>(s.size());
  const long m = static_cast<long>(what.size());
  // When the remaining text is shorter than the token the loop does not run and the result is 0.
  // The start must be at least 1, as s is indexed from i - 1.
  for (long i = start; i + m - 1 <= n; ++i) {
    bool same = true;
    for (long k = 0; k < m && same; ++k) same = equal_chars(s[i - 1 + k], what[k], ignore_case);
    if (same) return i;
  }
  return 0;
}

Text Mid(const Text& s, long start, long length) {
  // The passes do not test for a missing token: its position 0 makes the computed length negative,
  // and this check turns that into error 5.
  if (start < 1 || length < 0) throw Failure{5};
  const long n = static_cast<long>(s.size());
  // Without this, substr would throw its own out_of_range for a start more than one past the end.
  if (start > n) return Text();
  return s.substr(start - 1, length);
}

Text Mid(const Text& s, long start) { return Mid(s, start, static_cast<long>(s.size())); }

Text Left(const Text& s, long length) {
  if (length < 0) throw Failure{5};
  return s.substr(0, length);
}

// Scans once from left to right and does not search the text it puts in. An empty token would
// never move the scan forward, so it must not be passed.
Text Replace(const Text& s, const Text& what, const Text& with, bool ignore_case) {
  Text out;
  long from = 1;
  for (long hit = InStr(1, s, what, ignore_case); hit > 0; hit = InStr(from, s, what, ignore_case)) {
    out += Mid(s, from, hit - from) + with;
    from = hit + static_cast<long>(what.size());
  }
  return out + Mid(s, from);
}

long Len(const Text& s) { return static_cast<long>(s.size()); }

constexpr bool kFind = true;      // finding a token ignores case
constexpr bool kExact = false;    // replacing matches the exact letters

// --- the passes -----------------------------------------------------------------------------

void pass1(Text& s) {
  long p = InStr(1, s, U"=*", kFind);
  while (p > 0) {
    // Position p - 2 also drops the character before the operator: "a.id=*b" gives "a.i(+) =b". An
    // operator at position 1 asks for length -1 and fails with 5.
    s = Left(s, p - 2) + U"(+) =" + Mid(s, p + 2);
    p = InStr(1, s, U"=*", kFind);
  }
}

void pass2(Text& s) {
  long p = InStr(1, s, U"*=", kFind);
  while (p > 0) {
    // Only "and" is searched from the operator on; the other two may be found before it, which
    // makes the condition's length negative and raises 5.
    const long a = InStr(p, s, U"and", kFind);
    const long o = InStr(1, s, U"order by", kFind);
    const long g = InStr(1, s, U"group by", kFind);
    const long e = a > 0 ? a : o > 0 ? o : g;
    Text condition;
    Text rest;
    if (e > 0) {
      condition = Mid(s, p, e - 1 - p);
      rest = Mid(s, e);
    } else {
      condition = Mid(s, p);
    }
    // Drops the "*" and keeps the "=". In "a *= b and c", p is 3 and e is 8, so the condition is
    // "*= b" and the result "a = b(+) and c".
    s = Left(s, p - 1) + Mid(condition, 2) + U"(+) " + rest;
    p = InStr(1, s, U"*=", kFind);
  }
}

// Neighbouring literals share a plus, and the scan uses it up: "a+' '+' '+b" becomes "a || ' ' ||
// ' '+b".
void pass3(Text& s) {
  s = Replace(s, U"+' '+", U" || ' ' || ", kExact);
  s = Replace(s, U"+''+", U" || ' ' || ", kExact);
  s = Replace(s, U"+ ' ' +", U" || ' ' || ", kExact);
  s = Replace(s, U"+ '' +", U" || ' ' || ", kExact);
  s = Replace(s, U"+LTRIM('')+", U" || LTRIM('') || ", kExact);
  s = Replace(s, U"+ltrim('')+", U" || LTRIM('') || ", kExact);
  s = Replace(s, U"space(", U" rpad('z',", kExact);
}

// Opening token, closing token, and the Oracle text for each; an empty closing token means that
// only the opening is replaced.
struct Row {
  Text a, b, c, d;
};

// The order matters: if "CONVERT(DATETIME," ran before the nested forms, it would take their
// ",103)" and leave the inner CONVERT without a closing token.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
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
  };
  return table;
}

void pass4(Text& s) {
  for (const Row& row : rows()) {
    long p = InStr(1, s, row.a, kFind);
    while (p > 0) {
      // Tested before each rewrite, so a text without function tokens may be longer, and the last
      // rewrite may pass the limit.
      if (Len(s) > 32767) throw Failure{6};
      const long start = p + Len(row.a);
      const long q = row.b.empty() ? start : InStr(start, s, row.b, kFind);
      const Text argument = Mid(s, start, q - start);
      // Replaces every call whose argument matches without regard to case, all with the first
      // one's letters: "ISNULL(" rows have an empty argument, so all their openings change at
      // once.
      s = Replace(s, row.a + argument + row.b, row.c + argument + row.d, kFind);
      p = InStr(1, s, row.a, kFind);
    }
  }
}

void pass5(Text& s) {
  if (InStr(1, s, U"LEFT(", kFind) == 0) return;
  long p = InStr(1, s, U"Left(", kFind);
  while (p > 0) {
    const long comma = InStr(p + 5, s, U",", kFind);
    // The 5 is the length of "Left(". The original comma stays behind the added ", 1":
    // "LEFT(nome,3)" becomes "SubStr(nome, 1,3)". With no comma the length is negative and error 5
    // follows.
    s = Left(s, p - 1) + U"SubStr(" + Mid(s, p + 5, comma - (p + 5)) + U", 1" + Mid(s, comma);
    p = InStr(1, s, U"Left(", kFind);
  }
}

}  // namespace

int32_t reference_translate(std::string& statement, const std::string& server) {
  if (server == "SQLSERVER") return 0;
  const Text original = text::to_u32(statement);
  Text s = original;
  int32_t error = 0;
  try {
    pass1(s);
    pass2(s);
    pass3(s);
    pass4(s);
    pass5(s);
  } catch (const Failure& f) {
    // The passes assign s only after a whole rewrite is computed, so it holds the last finished
    // step here.
    error = f.number;
  }
  // An unchanged statement is not written back, because the round trip through UTF-32 would alter
  // bytes that are not UTF-8.
  if (s != original) statement = text::to_utf8(s);
  return error;
}

}  // namespace nexolum::testing
