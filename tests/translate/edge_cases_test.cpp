// The translation of single statements: the rewrites of every pass, their odd corners, and the
// failures with the text they leave.
#include <gtest/gtest.h>

#include <string>

#include "nexolum/data/translate.h"
#include "nexolum/frame/error.h"

namespace nexolum {
namespace {

struct Case {
  const char* input;
  const char* output;  // the statement afterwards, also after a failure
  int error;           // 0, or the number raised
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class TranslateCase : public ::testing::TestWithParam<Case> {};

TEST_P(TranslateCase, RewritesTheStatementInPlace) {
  const Case& c = GetParam();
  std::string statement = c.input;
  int error = 0;
  try {
    EXPECT_TRUE(translate_sql(statement, "Oracle"));
  } catch (const ComError& e) {
    error = e.number();
  }
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(statement, c.output);
}

// Outer joins.
INSTANTIATE_TEST_SUITE_P(
    Joins, TranslateCase,
    ::testing::Values(
        Case{"select a.x from a, b where a.id =* b.id", "select a.x from a, b where a.id(+) = b.id", 0},
        Case{"select a.nome from a, b where a.id =* b.id", "select a.nome from a, b where a.id(+) = b.id", 0},
        // The character before the operator is dropped, blank or not.
        Case{"select a.nome from a, b where a.id=*b.id", "select a.nome from a, b where a.i(+) =b.id", 0},
        Case{"select x from t where Relatórios.ção=*b.id", "select x from t where Relatórios.çã(+) =b.id", 0},
        // "=**": the "=" put in makes a new operator with the next "*".
        Case{"a =** b", "a(+)(+) = b", 0},
        Case{"a *= b and b.x = 1", "a = b(+) and b.x = 1", 0},
        Case{"select a.nome from a, b where a.id *= b.id and b.x = 1",
             "select a.nome from a, b where a.id = b.id(+) and b.x = 1", 0},
        Case{"select a.nome from a, b where a.id *= b.id", "select a.nome from a, b where a.id = b.id(+) ", 0},
        Case{"select a.x from a, b where a.id *= b.id group by a.x",
             "select a.x from a, b where a.id = b.id(+) group by a.x", 0},
        Case{"select a.x from a, b, c where a.id *= b.id and a.k *= c.k order by 1",
             "select a.x from a, b, c where a.id = b.id(+) and a.k = c.k(+) order by 1", 0},
        // The "and" ends the condition also inside a longer word, in any letter case.
        Case{"select a.x from a, b where a.id *= b.standard_id", "select a.x from a, b where a.id = b.s(+) andard_id", 0},
        Case{"where a.id *= b.id AND ção = 1", "where a.id = b.id(+) AND ção = 1", 0},
        // "order by" is preferred to "group by" wherever both stand.
        Case{"where a *= b group by x order by y", "where a = b group by x(+) order by y", 0},
        // Two operators before the same "and": the second drops the blank of the first mark.
        Case{"where a *= b *= c and d", "where a = b = c(+)(+) and d", 0},
        // "**=": the operator left after the rewrite is found again.
        Case{"where a **= b and c", "where a = b(+)(+) and c", 0},
        // An "and" right after the operator: the condition is only the "*".
        Case{"where a *=and b", "where a (+) and b", 0}));

// Concatenation and padding.
INSTANTIATE_TEST_SUITE_P(
    Concatenation, TranslateCase,
    ::testing::Values(
        Case{"select nome+' '+sobrenome from pessoa", "select nome || ' ' || sobrenome from pessoa", 0},
        Case{"select nome + ' ' + sobrenome from pessoa", "select nome  || ' ' ||  sobrenome from pessoa", 0},
        Case{"select nome+''+sobrenome, space(3) from pessoa", "select nome || ' ' || sobrenome,  rpad('z',3) from pessoa",
             0},
        Case{"select nome + '' + ção", "select nome  || ' ' ||  ção", 0},
        Case{"select a+LTRIM('')+b, a+ltrim('')+b, a+Ltrim('')+b",
             "select a || LTRIM('') || b, a || LTRIM('') || b, a+Ltrim('')+b", 0},
        // Replacing matches the exact letters.
        Case{"select SPACE(2), Space(2)", "select SPACE(2), Space(2)", 0}));

// Functions.
INSTANTIATE_TEST_SUITE_P(
    Functions, TranslateCase,
    ::testing::Values(
        Case{"select datepart(hh, data) from t where nome = 'Maria'",
             "select TO_NUMBER(TO_CHAR( data, 'HH24')) from t where nome = 'Maria'", 0},
        Case{"select DATEPART(DD,criação), DATEPART(MM,x), DATEPART(YY,x)",
             "select TO_NUMBER(TO_CHAR(criação, 'DD')), TO_NUMBER(TO_CHAR(x, 'MM')), TO_NUMBER(TO_CHAR(x, 'YY'))", 0},
        Case{"select GETDATE()", "select SYSDATE", 0},
        Case{"select SUBSTRING(nome,1,3), substring(x,2,2)", "select SUBSTR(nome,1,3), SUBSTR(x,2,2)", 0},
        Case{"select CONVERT(CHAR(10),criadoem,103) from item", "select TO_CHAR(criadoem, 'dd/mm/yyyy') from item", 0},
        Case{"select CONVERT(DATETIME,CONVERT(CHAR(10),criadoem),103) from item",
             "select TO_DATE(TO_CHAR(criadoem, 'dd/mm/yyyy'), 'dd/mm/yyyy' ) from item", 0},
        Case{"select CONVERT(DATETIME,CONVERT(CHAR(30),criadoem),113)",
             "select TO_DATE(TO_CHAR(criadoem, 'dd/mm/yyyy hh24:mi:ss'))", 0},
        Case{"select CONVERT(DATETIME,'01/02/2003',103), CONVERT(DATETIME(10),x,103)",
             "select TO_DATE('01/02/2003'), TO_DATE(x)", 0},
        Case{"select CONVERT(INTEGER,a), CONVERT(MONEY,b), CONVERT(FLOAT,c)",
             "select TO_NUMBER(a), TO_NUMBER(b), TO_NUMBER(c)", 0},
        Case{"select ISNULL(a,0) + ISNULL(b,0) from t", "select NVL(a,0) + NVL(b,0) from t", 0},
        // Calls with the same argument in other letters take the letters of the first one.
        Case{"select datepart(hh, X), DATEPART(HH, x)", "select TO_NUMBER(TO_CHAR( X, 'HH24')), TO_NUMBER(TO_CHAR( X, 'HH24'))",
             0},
        Case{"select DATEPART(MM,ação), datepart(mm,AÇÃO)", "select TO_NUMBER(TO_CHAR(ação, 'MM')), TO_NUMBER(TO_CHAR(ação, 'MM'))",
             0},
        // The closing token is the first one after the opening token: a nested call is cut there.
        Case{"select CONVERT(INTEGER,ISNULL(a,0))", "select TO_NUMBER(NVL(a,0))", 0},
        Case{"select CONVERT(INTEGER,CONVERT(INTEGER,a))", "select TO_NUMBER(TO_NUMBER(a))", 0},
        // A call that a rewrite forms ("GETD" + "ATE(") is matched only by later rounds, so it
        // keeps its own letters.
        Case{"select GETDATE(x), GETDATE(GETD)ATE(X)", "select SYSDATEx, SYSDATESYSDATEX", 0},
        Case{"select GETDATE(GETD)ATE(getd)", "select SYSDATESYSDATEgetd", 0},
        // A blank inside the token: not a token.
        Case{"select DATEPART(HH , x)", "select DATEPART(HH , x)", 0}));

// LEFT.
INSTANTIATE_TEST_SUITE_P(
    Left, TranslateCase,
    ::testing::Values(Case{"select LEFT(nome,3) from item", "select SubStr(nome, 1,3) from item", 0},
                      Case{"select left(ação,2), Left(b,1)", "select SubStr(ação, 1,2), SubStr(b, 1,1)", 0},
                      // The first comma ends the first argument, also inside a nested call.
                      Case{"select LEFT(LTRIM(a,b),2)", "select SubStr(LTRIM(a, 1,b),2)", 0},
                      Case{"select LEFT(LEFT(a,1),2)", "select SubStr(SubStr(a, 1, 1,1),2)", 0}));

// Failures: the number and the text as the passes had left it.
INSTANTIATE_TEST_SUITE_P(
    Failures, TranslateCase,
    ::testing::Values(
        Case{"select DATEPART(HH, criadoem from item", "select DATEPART(HH, criadoem from item", 5},
        // "=*" at the very start.
        Case{"=* b", "=* b", 5},
        // The condition's end ("order by", searched from the start) lies before the operator;
        // pass 1 had already rewritten its operator.
        Case{"select x from t where a =* b order by a.id *= b.id", "select x from t where a(+) = b order by a.id *= b.id",
             5},
        // Pass 4 fails after its earlier rows and the earlier passes.
        Case{"select a+' '+b, ISNULL(c,0), GETDATE(), CONVERT(INTEGER,x", "select a || ' ' || b, ISNULL(c,0), SYSDATE, CONVERT(INTEGER,x", 5},
        Case{"select LEFT(nome) from item", "select LEFT(nome) from item", 5},
        Case{"select LEFT(a,1), LEFT(b)", "select SubStr(a, 1,1), LEFT(b)", 5}));

TEST(Translate, BytesThatAreNotUtf8StayUnlessSomethingIsRewritten) {
  std::string statement = "select \xff from t";
  EXPECT_TRUE(translate_sql(statement, "Oracle"));
  EXPECT_EQ(statement, "select \xff from t");

  statement = "select \xff, ISNULL(a,0) from t";
  EXPECT_TRUE(translate_sql(statement, "Oracle"));
  EXPECT_EQ(statement, "select \uFFFD, NVL(a,0) from t");
}

TEST(Translate, SqlServerMarkerLeavesTheTextAlone) {
  std::string statement = "select a.id =* b.id, ISNULL(x,0), LEFT(y) from t";
  EXPECT_TRUE(translate_sql(statement, "SQLSERVER"));
  EXPECT_EQ(statement, "select a.id =* b.id, ISNULL(x,0), LEFT(y) from t");

  statement = "select ISNULL(x,0) from t";
  EXPECT_TRUE(translate_sql(statement, "SqlServer"));
  EXPECT_EQ(statement, "select NVL(x,0) from t");
}

// A statement of `length` characters: `head`, then blanks and accented letters up to the length.
std::string statement_of(size_t length, const std::string& head) {
  std::string s = head;
  size_t count = 0;
  for (size_t i = 0; i < head.size(); ++i) count += (static_cast<unsigned char>(head[i]) & 0xC0) != 0x80;
  for (bool accent = false; count < length; ++count, accent = !accent) s += accent ? "ç" : " ";
  return s;
}

TEST(Translate, FunctionPassFailsWithOverflowOnlyAboveThe16BitLength) {
  // Pass 1 makes the head two characters longer: the limit applies to the text pass 4 sees.
  const std::string head = "select a.id =* b.id, ISNULL(x,0)";
  std::string fits = statement_of(32765, head);
  EXPECT_TRUE(translate_sql(fits, "Oracle"));
  EXPECT_EQ(fits.substr(0, 32), "select a.id(+) = b.id, NVL(x,0) ");

  const std::string too_long = statement_of(32766, head);
  std::string statement = too_long;
  try {
    translate_sql(statement, "Oracle");
    ADD_FAILURE() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), err::kOverflow);
  }
  EXPECT_EQ(statement, "select a.id(+) = b.id, ISNULL(x,0)" + too_long.substr(head.size()));

  // Without a function token the length does not matter.
  statement = statement_of(40000, "select LEFT(a,1)");
  EXPECT_TRUE(translate_sql(statement, "Oracle"));
  EXPECT_EQ(statement.substr(0, 21), "select SubStr(a, 1,1)");
}

TEST(Translate, FunctionPassFailsWhenItsRewritesPassTheLength) {
  // Each DATEPART(HH,...) call grows by 15 characters. With 200 characters of room, rounds 1 to
  // 14 start within the limit (the 14th at 32,762 characters); the 15th starts at 32,777 and
  // fails, leaving the first 14 calls rewritten.
  std::string head;
  for (int i = 0; i < 40; ++i) head += "DATEPART(HH,c" + std::to_string(i) + ") ";
  std::string statement = statement_of(32767 - 200, head);
  try {
    translate_sql(statement, "Oracle");
    ADD_FAILURE() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), err::kOverflow);
  }
  EXPECT_EQ(statement.find("DATEPART(HH,c13)"), std::string::npos);
  EXPECT_NE(statement.find("TO_NUMBER(TO_CHAR(c13, 'HH24'))"), std::string::npos);
  EXPECT_NE(statement.find("DATEPART(HH,c14)"), std::string::npos);
}

}  // namespace
}  // namespace nexolum
