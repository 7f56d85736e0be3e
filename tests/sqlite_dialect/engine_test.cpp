// Adapted statements run by the engine through a connection: results and errors of the functions
// that the adaptation calls.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "tests/support/fixtures.h"
#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/date.h"
#include "nexolum/frame/error.h"

namespace nexolum::sqlite {
namespace {

using testing::TestDatabase;

// Runs SQL Server style statements through a db::Connection on an embedded SQLite database and
// checks the values, row limits and errors that come back. SetUp first fills t_dialeto through
// db_, then opens conn_ on the same database, so the seeding does not pass through the connection
// under test. Most checks read a single cell through value, while refusals go through error_of,
// which turns the thrown ComError into a value to compare. The expected numbers depend on the
// three seeded rows, so a change to them reaches many tests.
class DialectEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Row 2 has the NULL valor that the null checks read and a quando at midnight, the only one
    // that can equal a bare date. The accented names show whether functions count and map
    // characters instead of bytes.
    testing::exec_sql(db_,
                      "CREATE TABLE t_dialeto (id INTEGER PRIMARY KEY, nome TEXT, quando DATETIME, valor INTEGER);"
                      "INSERT INTO t_dialeto (id, nome, quando, valor) VALUES"
                      " (1, 'ação', '2009-03-05 14:07:09', 10),"
                      " (2, 'Ênio', '2009-03-05 00:00:00', NULL),"
                      " (3, 'zé', '2010-01-01 23:59:58', 30);");
    conn_->ConnectionString(db_.connection_string());
    conn_->Open();
  }

  // The first column of the first row.
  Variant value(const std::string& sql) {
    auto rs = conn_->Execute(sql);
    EXPECT_TRUE(rs && !rs->IsEOF()) << sql;
    // EXPECT_TRUE records the failure but does not stop the test, so this guard keeps a null or
    // empty recordset from being read.
    if (!rs || rs->IsEOF()) return Variant();
    return rs->Fields()->Item(Variant(int32_t{0}))->Value();
  }

  // The error the statement raises; fails the test when it raises none.
  ComError error_of(const std::string& sql) {
    try {
      conn_->Execute(sql);
    } catch (const ComError& e) {
      return e;
    }
    // Reached only when Execute did not throw. The failure is already recorded here, and the blank
    // error lets the caller finish its own comparisons.
    ADD_FAILURE() << "no error for " << sql;
    return ComError(0, "", "");
  }

  // Declared before conn_, so it is destroyed after it: the fixture lets go of the connection
  // before the database goes away.
  testing::EmbeddedDatabase db_;
  std::shared_ptr<db::Connection> conn_ = std::make_shared<db::Connection>();
};

TEST_F(DialectEngine, IsNullReplacesNull) {
  EXPECT_EQ(value("select ISNULL(valor, -1) from t_dialeto where id = 2").as_long(), -1);
  // Lower case and a space before the parenthesis must still be recognised as the same function.
  EXPECT_EQ(value("select isnull (valor, -1) from t_dialeto where id = 1").as_long(), 10);
}

// SQL Server joins texts with "+"; where an operand shows a text, the engine joins them too,
// NULL included. Two text columns alone stay an addition (documented in dialect.h).
TEST_F(DialectEngine, PlusJoinsTextsWhereAnOperandShowsThem) {
  EXPECT_EQ(value("select 'a' + 'b'"), Variant("ab"));
  EXPECT_EQ(value("select nome + ' - ' + nome from t_dialeto where id = 1"), Variant("ação - ação"));
  // The literal on the left makes the first sum a text, and that carries on to the next operand:
  // 'n' + 'zé' + 'zé' gives 'nzézé'.
  EXPECT_EQ(value("select 'n' + nome + nome from t_dialeto where id = 3"), Variant("nzézé"));
  EXPECT_TRUE(value("select 'x' + NULL").is_null());
  // Row 1 holds the integer 10, so the literal '5' is read as a number and the result is 15, not
  // the text '105'.
  EXPECT_EQ(value("select valor + '5' from t_dialeto where id = 1"), Variant(int32_t{15}));
}

TEST_F(DialectEngine, GetDateIsNowAsADate) {
  const Variant v = value("select GETDATE() as agora");
  ASSERT_EQ(v.type(), VarType::Date);
  // The serial counts days, so the difference times 86400 is in seconds. Five seconds of slack
  // cover the time between the statement and the call to now.
  EXPECT_LT(std::abs(v.as_date().serial - date::now().serial) * 86400.0, 5.0);
}

TEST_F(DialectEngine, ConvertIntegerReadsWholeNumbers) {
  struct Case {
    const char* sql;
    int32_t expected;
  };
  // Blanks around the number are ignored, empty text counts as 0, and numeric fractions are cut
  // toward zero, so -12.9 gives -12 and not -13. 2147483647 is the largest 32-bit value. The last
  // case gets its empty text from a zero-length substring.
  const Case cases[] = {
      {"select CONVERT(INTEGER, '12')", 12},
      {"select convert(int, ' -7 ')", -7},
      {"select CONVERT(INTEGER, '')", 0},
      {"select CONVERT(INTEGER, 12.9)", 12},
      {"select CONVERT(INTEGER, -12.9)", -12},
      {"select CONVERT(INTEGER, '2147483647')", 2147483647},
      {"select CONVERT(INTEGER, substring(nome, 1, 0)) from t_dialeto where id = 1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(value(c.sql).as_long(), c.expected) << c.sql;
  // NULL stays NULL, unlike empty text, which converts to 0.
  EXPECT_TRUE(value("select CONVERT(INTEGER, valor) from t_dialeto where id = 2").is_null());
}

TEST_F(DialectEngine, ConvertIntegerRefusesWhatIsNotAWholeNumber) {
  struct Case {
    const char* sql;
    const char* message;
  };
  // The text '1.5' is refused although the number 12.9 is accepted and cut. 2147483648 is one past
  // the int range, and overflow has one message for text and another for a numeric expression.
  const Case cases[] = {
      {"select CONVERT(INTEGER, 'abc')", "Conversion failed when converting the varchar value 'abc' to data type int."},
      {"select CONVERT(INTEGER, '1.5')", "Conversion failed when converting the varchar value '1.5' to data type int."},
      {"select CONVERT(INTEGER, '2147483648')", "The conversion of the varchar value '2147483648' overflowed an int column."},
      {"select CONVERT(INTEGER, 3000000000)", "Arithmetic overflow error converting expression to data type int."},
  };
  for (const auto& c : cases) {
    const ComError e = error_of(c.sql);
    EXPECT_EQ(e.number(), err::kStatementRefused) << c.sql;
    EXPECT_EQ(e.description(), c.message) << c.sql;
  }
}

// The highest number after a prefix, as the numbering of the object store reads it: one text
// after the prefix that is not a number makes the whole query fail.
TEST_F(DialectEngine, MaximumOfConvertedSubstringsFailsOnANonNumber) {
  testing::exec_sql(db_, "CREATE TABLE t_chave (descricao TEXT);"
                         "INSERT INTO t_chave VALUES ('##PED##9'), ('##PED##10'), ('##NF##3');");
  const std::string sql =
      "select isnull(max(convert(integer, substring(descricao, 8, 100))) + 1, 1) as nNumOrd "
      "from t_chave where descricao like '##PED##%'";
  // The prefix '##PED##' has 7 characters, so the substring from 8 gives '9' and '10'. Compared as
  // integers the maximum is 10 and the result 11; compared as texts '9' would win. The LIKE leaves
  // the NF row out.
  EXPECT_EQ(value(sql).as_long(), 11);
  testing::exec_sql(db_, "INSERT INTO t_chave VALUES ('##PED##x1')");
  EXPECT_EQ(error_of(sql).number(), err::kStatementRefused);
}

TEST_F(DialectEngine, LeftAndSubstringCountCharacters) {
  // In UTF-8 'ç' and 'ã' take two bytes each, so counting bytes would cut a letter in half here.
  EXPECT_EQ(value("select LEFT(nome, 2) from t_dialeto where id = 1").as_string(), "aç");
  EXPECT_EQ(value("select SUBSTRING(nome, 2, 2) from t_dialeto where id = 1").as_string(), "çã");
  // A length beyond the end gives the whole text, and zero gives empty text; only the negative
  // length below is an error.
  EXPECT_EQ(value("select left('Ênio', 10)").as_string(), "Ênio");
  EXPECT_EQ(value("select left('Ênio', 0)").as_string(), "");
  EXPECT_TRUE(value("select left(valor, 1) from t_dialeto where id = 2").is_null());
  EXPECT_EQ(error_of("select left('abc', -1)").description(), "Invalid length parameter passed to the left function.");
}

TEST_F(DialectEngine, DatePartOfAStoredDate) {
  struct Case {
    const char* unit;
    int32_t expected;
  };
  const Case cases[] = {{"yyyy", 2009}, {"yy", 2009}, {"mm", 3}, {"dd", 5}, {"hh", 14}, {"mi", 7}, {"ss", 9},
                        {"year", 2009}, {"month", 3}, {"day", 5}, {"hour", 14}, {"minute", 7}, {"second", 9}};
  for (const auto& c : cases) {
    const std::string sql = std::string("select DATEPART(") + c.unit + ", quando) from t_dialeto where id = 1";
    EXPECT_EQ(value(sql).as_long(), c.expected) << sql;
  }
  // A date given as text is read day first: 05/03/2009 is 5 March, so dd is 5 and not 3.
  EXPECT_EQ(value("select datepart(dd, '05/03/2009')").as_long(), 5);
  EXPECT_EQ(error_of("select datepart(dd, 'amanhã')").number(), err::kStatementRefused);
}

TEST_F(DialectEngine, TopLimitsRows) {
  auto rs = conn_->Execute("select top 2 id from t_dialeto order by id desc");
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->Field("id").as_long(), 3);
  rs->MoveNext();
  EXPECT_EQ(rs->Field("id").as_long(), 2);
  rs->MoveNext();
  EXPECT_TRUE(rs->IsEOF());
  // The limit also has to work inside a subquery, together with its ORDER BY: only id 1 is
  // selected, so one row matches.
  EXPECT_EQ(value("select count(*) from t_dialeto where id in (select top 1 id from t_dialeto order by id)").as_long(), 1);
  // TOP belongs to its own branch of the union. One row from the first branch and id 3 from the
  // second make 2; a limit over the whole union would leave 1.
  EXPECT_EQ(value("select count(*) from (select top 1 id from t_dialeto union select id from t_dialeto where id = 3)")
                .as_long(),
            2);
}

TEST_F(DialectEngine, IdentityIsTheLastInsertedRow) {
  conn_->Execute("insert into t_dialeto (nome) values ('novo')");
  // The insert gives no id, so SQLite assigns one more than the highest, 3 + 1 = 4. Both
  // statements run on conn_, because the last inserted row is known per connection.
  EXPECT_EQ(value("select @@identity ID_OP").as_long(), 4);
}

TEST_F(DialectEngine, OdbcLiteralsCompareWithStoredDates) {
  // A bare date literal means midnight, so it equals row 2 but not row 1, which is at 14:07:09 on
  // the same day. The half-open range below catches both.
  EXPECT_EQ(value("select count(*) from t_dialeto where quando = { d '2009-03-05' }").as_long(), 1);
  EXPECT_EQ(value("select count(*) from t_dialeto where quando >= {d '2009-03-05'} and quando < {d '2009-03-06'}")
                .as_long(),
            2);
  EXPECT_EQ(value("select id from t_dialeto where quando = { ts '2010-01-01 23:59:58' }").as_long(), 3);
}

TEST_F(DialectEngine, UpperAndLowerMapAccentedLetters) {
  EXPECT_EQ(value("select upper('ação')").as_string(), "AÇÃO");
  EXPECT_EQ(value("select lower('ÊNIO Zé')").as_string(), "ênio zé");
  // SQLite's built-in upper changes only ASCII letters and would give 'Zé', so this row is found
  // only with a mapping that knows accents.
  EXPECT_EQ(value("select count(*) from t_dialeto where upper(nome) = 'ZÉ'").as_long(), 1);
  EXPECT_TRUE(value("select upper(valor) from t_dialeto where id = 2").is_null());
}

TEST_F(DialectEngine, SessionStatementIsAccepted) {
  // The statement has no rows to give, and Execute returns a null recordset instead of an empty
  // one.
  EXPECT_EQ(conn_->Execute("set language portuguese"), nullptr);
}

}  // namespace
}  // namespace nexolum::sqlite
