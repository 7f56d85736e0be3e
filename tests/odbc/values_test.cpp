// Values through the server engine: what goes in comes back exactly, with the type the column
// declares; parameters bind texts, numbers, dates and bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nexolum/data/db/command.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/convert.h"
#include "tests/odbc/server_support.h"
#include "tests/support/fixtures.h"

namespace nexolum::testing::odbc_tests {
namespace {

// One column for each type under test. Only id is required, so a row can be written with id and a
// single other column. timestamp(0) keeps whole seconds, which is why the dates in the tests have
// no fractions.
constexpr const char* kTable =
    "CREATE TABLE valores (id integer PRIMARY KEY, curto smallint, longo integer, grande bigint, "
    "real double precision, exato numeric(20, 6), quando timestamp(0), texto text, bytes bytea, sim boolean)";

// Writes `value` into `column` of a new row through a table record set, and reads it back on
// another connection.
Variant round_trip(const ServerDatabase& db, int id, const char* column, const Variant& value) {
  // Writing and reading use different connections, so the value compared is the one the server
  // stored and not one kept by the writer's record set.
  auto writer = db.connect();
  auto rs = std::make_shared<db::Recordset>();
  rs->Open("valores", writer, db::cursor::kKeyset, db::lock::kOptimistic, db::command_type::kTable);
  rs->AddNew();
  // id is the primary key: within one database each call needs an id that was not used before.
  rs->SetField("id", id);
  rs->SetField(column, value);
  rs->Update();
  rs->Close();
  auto reader = db.connect();
  // The column name goes into the statement as it is, so it must be one of the names in kTable.
  auto back = reader->Execute("SELECT " + std::string(column) + " FROM valores WHERE id = " + std::to_string(id));
  return back->value_at(0);
}

// Every byte value once, zero included, then 70000 more in a pattern: i * 7 keeps its low eight
// bits, so i = 37 gives 259 - 256 = 3. The total of 70256 bytes also exercises a long value.
Bytes every_byte() {
  Bytes b;
  for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i));
  for (int i = 0; i < 70000; ++i) b.push_back(static_cast<uint8_t>(i * 7));
  return b;
}

TEST(OdbcValues, RoundTripExactlyWithTheDeclaredType) {
  REQUIRE_SERVER();
  ServerDatabase db(false);
  db.exec(kTable);
  // Characters of two and four UTF-8 bytes stand between two long runs of plain letters, so a
  // wrong length or a lost piece shows in the comparison.
  const std::string long_text = std::string(9000, 'a') + "ção 😀 " + std::string(5000, 'z');
  // `type` is what reading gives, which depends on the column and sometimes on the value: a bigint
  // reads as Long for 12 but as Double beyond 32 bits. 9007199254740993 has no exact double and
  // becomes 9007199254740992, so that case stores 9007199254740991, which a double holds exactly.
  const struct {
    const char* column;
    Variant value;
    VarType type;
  } cases[] = {
      {"curto", Variant(int16_t{-32768}), VarType::Integer},
      {"longo", Variant(int32_t{2147483647}), VarType::Long},
      {"longo", Variant(int32_t{-2147483647 - 1}), VarType::Long},
      {"grande", Variant(9007199254740993.0 - 1), VarType::Double},
      {"grande", Variant(int32_t{12}), VarType::Long},
      {"real", Variant(0.1), VarType::Double},
      {"real", Variant(1.0 / 3.0), VarType::Double},
      {"real", Variant(1e-300), VarType::Double},
      {"real", Variant(-123456789.123456789), VarType::Double},
      {"real", Variant(std::numeric_limits<double>::max()), VarType::Double},
      {"real", Variant(4.0), VarType::Double},
      {"exato", Variant(1234.5), VarType::Double},
      {"quando", Variant(*date::from_parts({2024, 2, 29, 23, 59, 59})), VarType::Date},
      {"quando", Variant(*date::from_parts({100, 1, 1, 0, 0, 0})), VarType::Date},
      {"quando", Variant(*date::from_parts({9999, 12, 31, 12, 0, 1})), VarType::Date},
      {"texto", Variant(std::string("Relatórios de ação: ÀÉÎÕÜ ß € 😀")), VarType::String},
      {"texto", Variant(std::string()), VarType::String},
      {"texto", Variant(long_text), VarType::String},
      {"bytes", Variant(every_byte()), VarType::Bytes},
      {"bytes", Variant(Bytes{}), VarType::Bytes},
      {"texto", Variant::null(), VarType::Null},
  };
  int id = 0;
  for (const auto& c : cases) {
    // The number shown is taken before the increment below: "#0" is the first case, stored with id
    // 1.
    SCOPED_TRACE(std::string(c.column) + " #" + std::to_string(id));
    const Variant back = round_trip(db, ++id, c.column, c.value);
    // The type is checked first, as it tells an empty text or empty bytes from a null.
    EXPECT_EQ(back.type(), c.type);
    if (c.type == VarType::Double) {
      // Compared without a tolerance: 0.1 and 1.0 / 3.0 must come back as the very same double.
      EXPECT_EQ(back.as_double(), to_double(c.value));
    } else if (c.type != VarType::Null) {
      // A null has no content to compare, so its type alone decides.
      EXPECT_EQ(back, c.value);
    }
  }
}

// Long texts are read in pieces: a character beyond the 16-bit range (two UTF-16 units) that
// falls across the end of a piece comes back whole.
TEST(OdbcValues, LongTextsKeepCharactersThatCrossTheirPieces) {
  REQUIRE_SERVER();
  ServerDatabase db(false);
  db.exec(kTable);
  int id = 0;
  for (const int base : {4096, 8192, 16384}) {
    // Eight lengths around each size move the characters over its end one unit at a time. With
    // base 4096 and n = 4095, the first emoji takes the UTF-16 units 4095 and 4096, one on each
    // side; with n = 4092 the second emoji does.
    for (int n = base - 6; n <= base + 1; ++n) {
      const std::string text = std::string(static_cast<size_t>(n), 'a') + "😀ç😀" + "ãã";
      SCOPED_TRACE("length " + std::to_string(n));
      EXPECT_EQ(round_trip(db, ++id, "texto", Variant(text)), Variant(text));
    }
  }
}

TEST(OdbcValues, WritesAreConvertedToTheColumnsType) {
  REQUIRE_SERVER();
  ServerDatabase db(false);
  db.exec(kTable);
  // A Brazilian date text in a date column, a number text in a number column.
  EXPECT_EQ(round_trip(db, 1, "quando", Variant(std::string("31/01/2024 10:11:12"))),
            Variant(*date::from_parts({2024, 1, 31, 10, 11, 12})));
  // The point groups thousands and the comma starts the decimals, so "1.234,5" is 1234.5.
  EXPECT_EQ(round_trip(db, 2, "real", Variant(std::string("1.234,5"))).as_double(), 1234.5);
  EXPECT_EQ(round_trip(db, 3, "longo", Variant(std::string("46"))), Variant(int32_t{46}));
  // A text that is no number is refused before it reaches the server.
  auto c = db.connect();
  // This row is never sent: both assignments fail in SetField and Update is not called.
  auto rs = std::make_shared<db::Recordset>();
  rs->Open("valores", c, db::cursor::kKeyset, db::lock::kOptimistic, db::command_type::kTable);
  rs->AddNew();
  EXPECT_EQ(error_number([&] { rs->SetField("real", Variant(std::string("muito"))); }), err::kTypeMismatch);
  // 40000 is a number, but a smallint ends at 32767, so the error is an overflow and not a type
  // mismatch.
  EXPECT_EQ(error_number([&] { rs->SetField("curto", 40000); }), err::kOverflow);
}

TEST(OdbcValues, ParametersAreBoundByType) {
  REQUIRE_SERVER();
  ServerDatabase db(false);
  db.exec(kTable);
  // Row 2 has nulls in real, quando and bytes, which the null cases below count on. Its text holds
  // one quote, doubled here only for SQL, and a question mark that looks like a marker.
  db.exec("INSERT INTO valores (id, texto, real, quando, bytes) VALUES "
          "(1, 'ação', 2.5, '2024-01-31 10:00:00', '\\x00ff'), (2, 'O''Brien ? x', NULL, NULL, NULL)");
  auto c = db.connect();
  auto count = [&](const std::string& where, const std::vector<Variant>& params) {
    auto cmd = std::make_shared<db::Command>();
    cmd->ActiveConnection(c);
    cmd->CommandText("SELECT count(*) FROM valores WHERE " + where);
    // Parameters are appended in the order of the markers. Each gets the same arguments apart from
    // its value, so the value alone tells the binding whether it is a text, a number, a date or
    // bytes.
    for (const auto& p : params) cmd->Parameters()->Append(cmd->CreateParameter("", 200, 1, 0, p));
    auto rs = cmd->Execute();
    return to_long(rs->value_at(0));
  };
  EXPECT_EQ(count("texto = ?", {Variant(std::string("ação"))}), 1);
  EXPECT_EQ(count("texto = ?", {Variant(std::string("O'Brien ? x"))}), 1);  // no injection, no marker
  EXPECT_EQ(count("real = ?", {Variant(2.5)}), 1);
  EXPECT_EQ(count("id = ?", {Variant(2.0)}), 1);
  // Two integer widths in one statement, each matching one row, give 2; swapped or dropped values
  // would still have to match both ids.
  EXPECT_EQ(count("id = ? OR id = ?", {Variant(int16_t{1}), Variant(int32_t{2})}), 2);
  EXPECT_EQ(count("quando = ?", {Variant(*date::from_parts({2024, 1, 31, 10, 0, 0}))}), 1);
  // The value starts with a zero byte, which would cut it short if it were bound as a terminated
  // text.
  EXPECT_EQ(count("bytes = ?", {Variant(Bytes{0x00, 0xff})}), 1);
  // Neither row has a null texto, so the bound null matches nothing. IS NOT DISTINCT FROM is
  // needed because "= NULL" is not true for any row.
  EXPECT_EQ(count("texto = ? OR texto IS NOT DISTINCT FROM ?", {Variant(std::string("nada")), Variant::null()}), 0);
  EXPECT_EQ(count("real IS NOT DISTINCT FROM ?", {Variant::null()}), 1);
}

TEST(OdbcValues, ExpressionsReadAsTheirTypes) {
  REQUIRE_SERVER();
  ServerDatabase db;
  auto c = db.connect();
  // Without a FROM clause count(*) sees one row, so the statement gives a single row with n = 1.
  // The other columns have no table column to take their type from.
  auto rs = c->Execute(
      "SELECT count(*) AS n, 1.5 AS x, GETDATE() AS agora, upper('ação') AS u, lower('ÇÃO') AS l, "
      "NULL AS nada, CAST(NULL AS integer) AS nulo, 3000000000 AS muito");
  // PostgreSQL counts in bigint; a value that fits 32 bits still reads as a Long.
  EXPECT_EQ(rs->Field("n"), Variant(int32_t{1}));
  EXPECT_EQ(rs->Field("x").as_double(), 1.5);
  EXPECT_EQ(rs->Field("agora").type(), VarType::Date);
  // Serials count days, so 60.0 / 86400 is one minute. The clocks of the server and of the test
  // machine, both in local time, must agree to within that.
  EXPECT_LT(std::abs(rs->Field("agora").as_date().serial - date::now().serial), 60.0 / 86400);
  EXPECT_EQ(rs->Field("u"), Variant(std::string("AÇÃO")));
  EXPECT_EQ(rs->Field("l"), Variant(std::string("ção")));
  // A null without a declared type and one cast to integer must read alike.
  EXPECT_TRUE(rs->Field("nada").is_null());
  EXPECT_TRUE(rs->Field("nulo").is_null());
  // Above the 32-bit limit of 2147483647, so it reads as a Double.
  EXPECT_EQ(rs->Field("muito"), Variant(3000000000.0));
}

}  // namespace
}  // namespace nexolum::testing::odbc_tests
