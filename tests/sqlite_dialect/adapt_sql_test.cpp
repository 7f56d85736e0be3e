// The text adaptation alone: each case is a statement in the SQL Server dialect and the text the
// engine receives.
#include <gtest/gtest.h>

#include <string>

#include "nexolum/data/sqlite/dialect.h"

namespace nexolum::sqlite {
namespace {

// One statement and the exact text that adapt_sql must make of it. Equal input and expected text
// state that the statement passes through untouched.
struct Case {
  // Becomes the last part of the test's name, so it must be unique within its array and hold only
  // letters, digits and underscores.
  const char* name;
  std::string input;
  std::string expected;
};

// Google Test prints the parameter of a failing case with this operator; without it the message
// would show the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

// Holds no state; it only ties the one test below to the case arrays, each of which makes a group
// of tests from it.
class AdaptSql : public ::testing::TestWithParam<Case> {};

// The whole text is compared, so the blanks, comments, letter case and line breaks that must
// survive count as much as the rewritten words.
TEST_P(AdaptSql, GivesTheEngineText) { EXPECT_EQ(adapt_sql(GetParam().input), GetParam().expected); }

const Case kFunctions[] = {
    {"isnull", "select ISNULL(a,0) + isnull (b, 0) from t", "select IFNULL(a,0) + IFNULL (b, 0) from t"},
    {"isnull_between_comment_and_paren", "select IsNull/* x */(a, 0)", "select IFNULL/* x */(a, 0)"},
    {"getdate", "select GETDATE(), getdate ( ) as agora", "select nexolum_getdate(), nexolum_getdate ( ) as agora"},
    {"substring", "select SUBSTRING(nome, 2, 3) from item", "select substr(nome, 2, 3) from item"},
    {"left", "select LEFT(nome, 3), left (nome,1) from item", "select nexolum_left(nome, 3), nexolum_left (nome,1) from item"},
    {"convert_integer",
     "select max(CONVERT(INTEGER, substring(descricao, 8, 100))) from chaveunica",
     "select max(nexolum_to_integer(substr(descricao, 8, 100))) from chaveunica"},
    {"convert_int_with_blanks", "select convert ( int , x ) from t", "select nexolum_to_integer (x ) from t"},
    {"convert_keeps_comments", "select CONVERT(INTEGER /* n */, x)", "select nexolum_to_integer( /* n */x)"},
    {"datepart_units",
     "select datepart(hh, d), DATEPART ( yyyy , d ), datepart(MINUTE,d), datepart(dd, d), datepart(mm, d), "
     "datepart(yy, d), datepart(mi, d), datepart(ss, d)",
     "select nexolum_datepart('hour', d), nexolum_datepart ('year' , d ), nexolum_datepart('minute',d), "
     "nexolum_datepart('day', d), nexolum_datepart('month', d), nexolum_datepart('year', d), "
     "nexolum_datepart('minute', d), nexolum_datepart('second', d)"},
    {"identity", "select @@identity ID_OP", "select last_insert_rowid() ID_OP"},
    {"identity_upper_case", "SELECT @@IDENTITY", "SELECT last_insert_rowid()"},
};
// The function passed last names each test after its case, so a failure reads
// Functions/AdaptSql.GivesTheEngineText/isnull and not just an index.
INSTANTIATE_TEST_SUITE_P(Functions, AdaptSql, ::testing::ValuesIn(kFunctions),
                         [](const auto& info) { return std::string(info.param.name); });

// A word counts only when it stands whole: a neighbouring letter, accented ones included, or a dot
// before it makes it another name. A function name also needs its parenthesis, which is what tells
// LEFT JOIN from LEFT(. Literals, quoted and bracketed names and comments are passed over. Two
// entries do change, escaped_quotes and accented_text: the real call after the literal is
// rewritten, which proves that the scan found the literal's true end, past the doubled quote in
// 'it''s isnull('.
const Case kLeftAlone[] = {
    {"names_containing_tokens", "select myleft(a, 1), x_isnull(b), isnull_x(c), getdate2() from t",
     "select myleft(a, 1), x_isnull(b), isnull_x(c), getdate2() from t"},
    {"accented_names_around_tokens", "select ãisnull(x), isnullã(x), leftção(y) from ação",
     "select ãisnull(x), isnullã(x), leftção(y) from ação"},
    {"qualified_names", "select t.isnull(c), dbo.left(d, 1) from t", "select t.isnull(c), dbo.left(d, 1) from t"},
    {"names_without_call", "select isnull, getdate, left from t", "select isnull, getdate, left from t"},
    {"left_join", "select * from a LEFT JOIN b on a.id = b.id left outer join (select 1 x) c on 1 = 1",
     "select * from a LEFT JOIN b on a.id = b.id left outer join (select 1 x) c on 1 = 1"},
    {"other_conversions", "select CONVERT(VARCHAR, x), CONVERT(CHAR(10), d, 103) from t",
     "select CONVERT(VARCHAR, x), CONVERT(CHAR(10), d, 103) from t"},
    {"getdate_with_argument", "select getdate(1)", "select getdate(1)"},
    {"unknown_datepart_unit", "select datepart(week, d) from t", "select datepart(week, d) from t"},
    {"other_identity_names", "select @@identityx, @identity", "select @@identityx, @identity"},
    {"tokens_in_literals_and_comments",
     "select 'ISNULL(a) GETDATE() @@identity {d ''2009-01-01''}', \"isnull(\", [left(]]x] -- isnull(x) left(y,1)\n"
     "from t /* select top 5 convert(int, x) */ where a = 'select top 1'",
     "select 'ISNULL(a) GETDATE() @@identity {d ''2009-01-01''}', \"isnull(\", [left(]]x] -- isnull(x) left(y,1)\n"
     "from t /* select top 5 convert(int, x) */ where a = 'select top 1'"},
    {"escaped_quotes", "select 'it''s isnull(' , isnull(a,'x''y)')", "select 'it''s isnull(' , IFNULL(a,'x''y)')"},
    {"accented_text", "select nome from ação where descrição = 'Não é ISNULL(' and left(descrição, 2) = 'çã'",
     "select nome from ação where descrição = 'Não é ISNULL(' and nexolum_left(descrição, 2) = 'çã'"},
    {"unterminated_literal", "select 'abc isnull(", "select 'abc isnull("},
    {"unterminated_comment", "select 1 /* isnull(", "select 1 /* isnull("},
    {"other_set_statements", "set language english", "set language english"},
    {"set_language_in_a_batch", "set language portuguese; select 1", "set language portuguese; select 1"},
    {"empty", "", ""},
};
// The unterminated entries show that an open literal or comment reaches to the end of the text and
// comes back as it was, without an exception. SET LANGUAGE portuguese is kept here because another
// statement follows it; alone it is removed, as a later array shows.
INSTANTIATE_TEST_SUITE_P(LeftAlone, AdaptSql, ::testing::ValuesIn(kLeftAlone),
                         [](const auto& info) { return std::string(info.param.name); });

// TOP n goes from the start of a select and comes back as LIMIT n at the end of that same select:
// before its closing parenthesis, its semicolon, or trailing blanks and comments. Each level has
// its own end. In nested_subqueries the inner TOP 2 becomes LIMIT 2 before the first closing
// parenthesis and the TOP 1 around it becomes LIMIT 1 before the next, while the outermost select
// gets none.
const Case kTop[] = {
    {"simple", "select top 5 nome from item order by nome", "select nome from item order by nome LIMIT 5"},
    {"distinct", "SELECT DISTINCT TOP 10 a FROM t", "SELECT DISTINCT a FROM t LIMIT 10"},
    {"parenthesised_count", "select top (3) a from t;", "select a from t LIMIT 3;"},
    {"star_and_line_breaks", "SELECT TOP 1\n  * FROM t\nWHERE a = 1\n", "SELECT * FROM t\nWHERE a = 1 LIMIT 1\n"},
    {"before_trailing_comment", "select top 5 a from t -- primeiros\n", "select a from t LIMIT 5 -- primeiros\n"},
    {"nested_subqueries",
     "select a from t where id in (select top 1 id from u where x in (select top 2 x from v order by x) "
     "order by id) and b = 1",
     "select a from t where id in (select id from u where x in (select x from v order by x LIMIT 2) "
     "order by id LIMIT 1) and b = 1"},
    {"outer_and_inner",
     "select top 3 a, (select top 1 b from u where u.k = t.k order by b desc) as b from t order by a",
     "select a, (select b from u where u.k = t.k order by b desc LIMIT 1) as b from t order by a LIMIT 3"},
    {"function_calls_inside", "select top 2 isnull(a, 0) from t where f(b) = (c)",
     "select IFNULL(a, 0) from t where f(b) = (c) LIMIT 2"},
    {"rewritten_calls_inside",
     "select top 1 convert(int, x), datepart(hh, d), {d '2009-03-05'} from t where (a) in (select top 2 a from u)",
     "select nexolum_to_integer(x), nexolum_datepart('hour', d), '2009-03-05 00:00:00' from t where (a) in "
     "(select a from u LIMIT 2) LIMIT 1"},
    {"two_statements", "select top 1 a from t; select top 2 b from u", "select a from t LIMIT 1; select b from u LIMIT 2"},
    {"first_member_of_union", "select top 2 a from t union select b from u",
     "SELECT * FROM (select a from t LIMIT 2) union select b from u"},
    {"last_member_of_union", "select a from t union all select top 1 b from u order by 1",
     "select a from t union all SELECT * FROM (select b from u LIMIT 1) order by 1"},
    {"percent_left_alone", "select top 5 percent a from t", "select top 5 percent a from t"},
    {"with_ties_left_alone", "select top 5 with ties a from t order by a", "select top 5 with ties a from t order by a"},
    {"parameter_count_left_alone", "select top (?) a from t", "select top (?) a from t"},
    {"column_named_top", "select top from t", "select top from t"},
};
// In SQLite a LIMIT belongs to a whole UNION and not to one member, so a limited member is wrapped
// as SELECT * FROM (...). An ORDER BY after the last member sorts the union and therefore stays
// outside the wrapper. PERCENT, WITH TIES and a parameter as the count are not translated, and the
// statement then keeps its TOP unchanged.
INSTANTIATE_TEST_SUITE_P(Top, AdaptSql, ::testing::ValuesIn(kTop),
                         [](const auto& info) { return std::string(info.param.name); });

// The braces of an ODBC escape go and the quoted text stays. Only a {d} value grows: '2009-03-05'
// gets 00:00:00 added, which gives it the same form as a {ts} value. A date with month 13 loses
// its braces but gets no time. Other escapes, such as {fn} and {oj}, keep their braces.
const Case kLiteralsAndSession[] = {
    {"odbc_date", "where d >= { d '2009-03-05' }", "where d >= '2009-03-05 00:00:00'"},
    {"odbc_timestamp", "where d < {ts '2009-03-05 14:07:09'} and e = {TS'2010-01-01 00:00:00'}",
     "where d < '2009-03-05 14:07:09' and e = '2010-01-01 00:00:00'"},
    {"odbc_time", "select { t '10:00:00' }", "select '10:00:00'"},
    {"odbc_fraction_kept", "where d = { ts '2009-03-05 14:07:09.250' }", "where d = '2009-03-05 14:07:09.250'"},
    {"odbc_invalid_date_kept", "where d = { d '2009-13-05' }", "where d = '2009-13-05'"},
    {"odbc_other_escapes", "select { fn ucase(x) }, {oj t}", "select { fn ucase(x) }, {oj t}"},
    {"session_statement", "set language portuguese", ""},
    {"session_statement_any_case_and_blanks", "  SET   LANGUAGE\tPortuguese ;\n", ""},
};
// For the session statement the result is an empty text, so nothing is left to run. Extra blanks,
// a tab, a closing semicolon and a line break do not prevent this; another language does, as set
// language english among the untouched cases shows.
INSTANTIATE_TEST_SUITE_P(LiteralsAndSession, AdaptSql, ::testing::ValuesIn(kLiteralsAndSession),
                         [](const auto& info) { return std::string(info.param.name); });

// "+" between texts, as its operands show it; what shows nothing stays an addition.
const Case kConcatenation[] = {
    {"two_literals", "select 'a' + 'b'", "select 'a' || 'b'"},
    {"names_around_a_blank", "select nome + ' ' + sobrenome from pessoa", "select nome || ' ' || sobrenome from pessoa"},
    {"without_blanks", "select nome+''+sobrenome from pessoa", "select nome||''||sobrenome from pessoa"},
    {"literal_ends_the_chain", "select a + b + 'x' from t", "select a || b || 'x' from t"},
    {"literal_starts_the_chain", "select 'x' + t.a + f(b, 1) + (c) as d from t",
     "select 'x' || t.a || f(b, 1) || (c) as d from t"},
    {"trim_of_a_literal", "select nome+LTRIM('')+sobrenome, a + rtrim(' x ') from t",
     "select nome||LTRIM('')||sobrenome, a || rtrim(' x ') from t"},
    {"chain_ends_at_comparison", "select 1 from t where a + 'x' = b + c", "select 1 from t where a || 'x' = b + c"},
    {"inside_parentheses_only", "select (a + 'x') + 1 from t", "select (a || 'x') + 1 from t"},
    {"rewritten_call_operand", "select isnull(a, '') + 'x' from t", "select IFNULL(a, '') || 'x' from t"},
    {"two_columns_stay", "select nome + sobrenome from pessoa", "select nome + sobrenome from pessoa"},
    {"numbers_stay", "select a + 1, 2 + 3 from t", "select a + 1, 2 + 3 from t"},
    {"number_texts_stay", "select a + '3', ' -1.5 ' + b from t", "select a + '3', ' -1.5 ' + b from t"},
    {"plus_inside_literal", "select 'a + b' from t", "select 'a + b' from t"},
    {"trim_of_a_column_stays", "select ltrim(a) + b from t", "select ltrim(a) + b from t"},
};
// SQLite's + is arithmetic and would make 0 of 'a' + 'b', hence the change to ||. One operand that
// is surely text, a literal or a trimmed literal, turns every + of its chain, also those before
// it: a + b + 'x' becomes a || b || 'x'. A comparison or a parenthesis ends the chain, so the + in
// = b + c and the one in (a + 'x') + 1 stay. A literal that reads as a number, such as '3' or '
// -1.5 ', proves nothing, and the sum is kept.
INSTANTIATE_TEST_SUITE_P(Concatenation, AdaptSql, ::testing::ValuesIn(kConcatenation),
                         [](const auto& info) { return std::string(info.param.name); });

// UPPER( in conditions, orders and statements without a select list calls the function of the
// index on names; in a select list (parentheses and CASE inside it included) it stays, so that an
// unnamed column keeps its name. A subquery's own conditions are conditions again.
const Case kUpper[] = {
    {"condition", "SELECT oid FROM PessoaJuridica_r WHERE upper(nome) = upper(?)",
     "SELECT oid FROM PessoaJuridica_r WHERE nexolum_upper(nome) = nexolum_upper(?)"},
    {"join_and_order", "select a.x from a join b on UPPER(a.n) = upper (b.n) order by Upper(a.n)",
     "select a.x from a join b on nexolum_upper(a.n) = nexolum_upper (b.n) order by nexolum_upper(a.n)"},
    {"select_list", "select upper(nome), (upper(x)), case when upper(y) = 'A' then 1 end from item",
     "select upper(nome), (upper(x)), case when upper(y) = 'A' then 1 end from item"},
    {"select_without_from", "select upper('ação')", "select upper('ação')"},
    {"subquery_in_select_list", "select (select count(*) from item where upper(nome) = 'A') n, upper(b) from t",
     "select (select count(*) from item where nexolum_upper(nome) = 'A') n, upper(b) from t"},
    {"subquery_in_condition", "select x from t where x in (select upper(n) from u where upper(m) = 'B')",
     "select x from t where x in (select upper(n) from u where nexolum_upper(m) = 'B')"},
    {"compound", "select upper(a) from t where upper(a) = 'X' union select upper(b) from u",
     "select upper(a) from t where nexolum_upper(a) = 'X' union select upper(b) from u"},
    {"after_a_batch_separator", "select upper(a); update t set a = upper(b) where upper(c) = 'C'",
     "select upper(a); update t set a = nexolum_upper(b) where nexolum_upper(c) = 'C'"},
    {"names_left_alone", "select 1 from t where myupper(a) = t.upper(b) and upper = 'upper(x)'",
     "select 1 from t where myupper(a) = t.upper(b) and upper = 'upper(x)'"},
};
// Whether a call is in a select list is decided anew as the text moves on. In compound, upper(a)
// stays in the first list, changes after WHERE, and upper(b) stays again because UNION SELECT
// opens a new list. In subquery_in_select_list the inner condition changes, but after the closing
// parenthesis the outer list goes on and upper(b) stays. An UPDATE after a semicolon has no select
// list, so both its SET value and its condition change.
INSTANTIATE_TEST_SUITE_P(Upper, AdaptSql, ::testing::ValuesIn(kUpper),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nexolum::sqlite
