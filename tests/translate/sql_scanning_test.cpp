// The shared SQL scanning: which numbers of a statement become parameters, and the tables a
// simple select reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nexolum/data/sql_literals.h"
#include "nexolum/data/sql_tables.h"

namespace nexolum::sql {
namespace {

// Feeds SQL text to parameterize and simple_select and compares what comes back with literal
// expectations. The parameterize half is table-driven: each row of the table runs as its own test,
// with the same two caller values bound every time. The simple_select half flattens the result to
// one string, so that table names, references and the position of the outer FROM are checked in a
// single comparison. No database is opened; the tests look only at text and bound values.
struct Case {
  const char* name;
  std::string input;
  std::string expected;            // the text with parameters; "" when the statement stays
  std::vector<Variant> params;     // what is bound, in order
};

// Lets GoogleTest print a failing parameter as its short name instead of a dump of the struct.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

class Parameterize : public ::testing::TestWithParam<Case> {};

TEST_P(Parameterize, TurnsOnlyWhatCannotChangeAResult) {
  const Case& c = GetParam();
  // The two caller values go to every row, whatever its number of markers. A row without "?"
  // expects neither of them among its params, and the row with three markers expects null for the
  // third.
  const Parameterized p = parameterize(c.input, {Variant("x"), Variant("y")});
  // An empty expected text means the statement must be left alone, so only the flag is checked and
  // the row's params are ignored.
  if (c.expected.empty()) {
    EXPECT_FALSE(p.changed);
    return;
  }
  ASSERT_TRUE(p.changed);
  EXPECT_EQ(p.text, c.expected);
  EXPECT_EQ(p.params, c.params);
}

// Numbers after ORDER BY or GROUP BY are column positions and stay, while those in LIMIT and
// HAVING are turned. A minus sign stays in the text: "-3" becomes "-?" with 3 bound. 2147483647 is
// the largest value that fits int32_t, so 2147483648 stays written out. Numbered, named or @
// parameters keep the whole statement unchanged, even where it holds a plain number such as "c =
// 2".
const Case kCases[] = {
    {"key", "SELECT * FROM item WHERE oid = 200004", "SELECT * FROM item WHERE oid = ?", {Variant(int32_t{200004})}},
    {"several_and_a_list", "select nome from item where cid = 46 and rescopo in (7, 26736) and excluido = 0",
     "select nome from item where cid = ? and rescopo in (?, ?) and excluido = ?",
     {Variant(int32_t{46}), Variant(int32_t{7}), Variant(int32_t{26736}), Variant(int32_t{0})}},
    {"callers_parameters_keep_their_places", "SELECT oid FROM t WHERE a = ? AND b = 5 AND c = ? AND d = ?",
     "SELECT oid FROM t WHERE a = ? AND b = ? AND c = ? AND d = ?",
     {Variant("x"), Variant(int32_t{5}), Variant("y"), Variant::null()}},
    {"writes", "UPDATE item SET excluido = 1 WHERE oid = 200001", "UPDATE item SET excluido = ? WHERE oid = ?",
     {Variant(int32_t{1}), Variant(int32_t{200001})}},
    {"insert_values", "insert into t (a, b) values (1, 'x2')", "insert into t (a, b) values (?, 'x2')",
     {Variant(int32_t{1})}},
    {"delete_and_limit", "DELETE FROM t WHERE a > -3", "DELETE FROM t WHERE a > -?", {Variant(int32_t{3})}},
    {"subquery_and_limit_after_order", "select a from t where b in (select c from u where d = 2) order by 1 limit 10",
     "select a from t where b in (select c from u where d = ?) order by 1 limit ?",
     {Variant(int32_t{2}), Variant(int32_t{10})}},
    {"having_after_group", "select a, count(*) from t group by 1 having count(*) > 2",
     "select a, count(*) from t group by 1 having count(*) > ?", {Variant(int32_t{2})}},
    {"select_list_stays", "select 1, oid + 2 AS n, (select 3) from t where oid = 4",
     "select 1, oid + 2 AS n, (select 3) from t where oid = ?", {Variant(int32_t{4})}},
    {"exists_select_list_stays", "select a from t where exists (select 1 from u where u.k = 9)",
     "select a from t where exists (select 1 from u where u.k = ?)", {Variant(int32_t{9})}},
    {"top_stays", "select top 5 a from t where b = 6", "select top 5 a from t where b = ?", {Variant(int32_t{6})}},
    {"top_in_parentheses_stays", "select top (5) a from t where b = 6", "select top (5) a from t where b = ?",
     {Variant(int32_t{6})}},
    {"type_sizes_stay", "select a from t where cast(b as varchar(10)) = c and d = 1",
     "select a from t where cast(b as varchar(10)) = c and d = ?", {Variant(int32_t{1})}},
    {"literals_names_comments_stay", "select a from t where b = '12' and [c3] = 4 -- 5\n and \"d6\" = 7 /* 8 */",
     "select a from t where b = '12' and [c3] = ? -- 5\n and \"d6\" = ? /* 8 */",
     {Variant(int32_t{4}), Variant(int32_t{7})}},
    {"numbers_that_are_not_whole_stay", "select a from t where b = 1.5 and c = 1e3 and d = 0x1F and e = 2",
     "select a from t where b = 1.5 and c = 1e3 and d = 0x1F and e = ?", {Variant(int32_t{2})}},
    {"beyond_32_bits_stays", "select a from t where b = 2147483648 and c = 2147483647",
     "select a from t where b = 2147483648 and c = ?", {Variant(int32_t{2147483647})}},
    {"nothing_to_turn", "select a from t where b = 'c'", "", {}},
    {"numbered_parameters", "select a from t where b = ?1 and c = 2", "", {}},
    {"named_parameters", "select a from t where b = :b and c = 2", "", {}},
    {"variables", "select a from t where b = @b and c = 2", "", {}},
    {"two_statements", "select a from t where b = 1; select 2", "", {}},
    {"trailing_semicolon", "select a from t where b = 1;", "select a from t where b = ?;", {Variant(int32_t{1})}},
    {"schema_statements", "CREATE TABLE t (a INTEGER DEFAULT 0)", "", {}},
    {"settings", "PRAGMA cache_size = 100", "", {}},
    {"identity_is_no_variable", "select @@identity from t where a = 1", "select @@identity from t where a = ?",
     {Variant(int32_t{1})}},
};
// The row's name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Parameterize, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Renders a shape as "name=reference,...@offset", or "none" when simple_select refuses the
// statement. The offset counts from zero: in "select nome from item" the FROM follows 7 + 5
// characters, giving "item=item@12".
std::string tables_of(const std::string& sql) {
  const auto shape = simple_select(sql);
  if (!shape) return "none";
  std::string out;
  for (const auto& t : shape->tables) out += (out.empty() ? "" : ",") + t.name + "=" + t.reference;
  return out + "@" + std::to_string(shape->from_at);
}

TEST(SimpleSelect, NamesEachTableWithItsReference) {
  EXPECT_EQ(tables_of("select nome from item where oid = 1"), "item=item@12");
  EXPECT_EQ(tables_of("SELECT * FROM item i, pessoa AS p WHERE i.oid = p.oid ORDER BY 1"), "item=i,pessoa=p@9");
  // The schema prefix and quotes are dropped from the name, but without an alias the reference
  // keeps its brackets, as in "u v=[u v]". The comma inside "in (1, 2)" must not start another
  // table.
  EXPECT_EQ(tables_of("select a from main.\"t\" x left outer join [u v] on x.k = 1 and x.j in (1, 2) cross join w"),
            "t=x,u v=[u v],w=w@9");
  // A derived table is skipped along with the tables inside it, so neither s nor u is listed.
  EXPECT_EQ(tables_of("select a from t join (select k from u) s using (k) where a = 1"), "t=t@9");
  // The FROM inside the select list is passed over; the outer one starts at offset 40.
  EXPECT_EQ(tables_of("select (select count(*) from u) as n, a from t limit 1"), "t=t@40");
}

TEST(SimpleSelect, RefusesSelectsWhoseRowsAreNotRowsOfTheirTables) {
  // Grouping, DISTINCT, aggregates and UNION break the link between result rows and table rows.
  // The others are refused for their form: an update, no table at all, a function as source, or a
  // second statement.
  for (const char* sql : {"select distinct a from t", "select count(*) from t", "select a from t group by a",
                          "select a from t union select b from u", "select a from t where b = 1 having a",
                          "select max(a) + 1 from t", "update t set a = 1", "select 1", "select a from f(1)",
                          "select a from t; select b from u"}) {
    // The statement is streamed into the message because all of them share this one assertion.
    EXPECT_EQ(tables_of(sql), "none") << sql;
  }
}

}  // namespace
}  // namespace nexolum::sql
