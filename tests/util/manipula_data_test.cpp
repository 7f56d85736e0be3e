// ManipulaData through its C++ interface and by name, with the calendar checked against the
// standard library's.
#include <gtest/gtest.h>

#include <cctype>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "fixtures.h"
#include "nexolum/frame/error.h"
#include "nexolum/util/manipula_data.h"

namespace nexolum {
namespace {

namespace chr = std::chrono;

// The date value of a civil date and time, from the standard calendar: whole days since
// 30/12/1899, the time of day as a fraction away from zero (before 1899 too).
Date date_of(chr::year_month_day ymd, int h = 0, int m = 0, int s = 0) {
  // The difference of two sys_days is a signed whole number of days: 1 January 1900 gives 2,
  // 30/12/1899 gives 0, and any day before that is negative.
  const auto days = (chr::sys_days(ymd) - chr::sys_days(chr::year(1899) / 12 / 30)).count();
  // Seconds since midnight over the seconds of a day, so 14:07:09 is 50829 / 86400, about 0.5883.
  // The divisor is a double; with an integer one every time of day would come out as 0.
  const double time = (h * 3600 + m * 60 + s) / 86400.0;
  // On the negative side the fraction is subtracted, so 29/12/1899 at 06:00 is -1.25 and not
  // -0.75. Day 0 takes the adding branch.
  return Date{days < 0 ? days - time : days + time};
}

// Pads to at least two digits, so 5 gives "05". A longer number is not cut, and the buffer has
// room for seven digits.
std::string two(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02u", v);
  return buf;
}

// Builds the expected display form without going through ManipulaData. The year is not padded, so
// this matches a four-digit year only from 1000 on; the tests for year 100 spell their text out
// instead.
std::string dmy(chr::year_month_day ymd) {
  return two(static_cast<unsigned>(ymd.day())) + "/" + two(static_cast<unsigned>(ymd.month())) + "/" +
         std::to_string(static_cast<int>(ymd.year()));
}

// The year-first counterpart of dmy, used inside the SQL literals and for DataUniversal. It has
// the same limit: years below 1000 would come out shorter than four digits.
std::string iso(chr::year_month_day ymd) {
  return std::to_string(static_cast<int>(ymd.year())) + "-" + two(static_cast<unsigned>(ymd.month())) + "-" +
         two(static_cast<unsigned>(ymd.day()));
}

// googletest builds the fixture anew for each test, so make_manipula_data is called once per test.
class ManipulaDataTest : public ::testing::Test {
 protected:
  ManipulaDataRef data_ = make_manipula_data();
  // Day, month, minute and second have one digit each, so lost zero padding shows, and day and
  // month differ, so swapping them shows too. The hour, 14, tells a 24-hour clock from a 12-hour
  // one.
  const Date march5_ = date_of(chr::year(2009) / 3 / 5, 14, 7, 9);
};

// Covers 2400 months, among them February 1900 (28 days) and February 2000 (29 days), the two
// sides of the century leap rule. The checks are ASSERTs, so the first wrong month ends the test
// instead of repeating the failure for every later one. These serials are all positive; dates
// before 1899 are left to PrepDataFormats.
TEST_F(ManipulaDataTest, FirstAndLastDaysOfEveryMonthOverTwoCenturies) {
  for (int y = 1900; y <= 2099; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      const chr::year_month_day first{chr::year(y), chr::month(m), chr::day(1)};
      // Converting year_month_day_last to year_month_day makes the standard calendar work out the
      // month's length, so no table of lengths is needed here.
      const chr::year_month_day last{chr::year_month_day_last(chr::year(y), chr::month_day_last(chr::month(m)))};
      const auto month = static_cast<int16_t>(m);
      const auto year = static_cast<int16_t>(y);
      ASSERT_EQ(data_->PrepDataSemDia(month, year, kFalse), date_of(first)) << y << "-" << m;
      ASSERT_EQ(data_->PrepDataSemDia(month, year, kTrue), date_of(last)) << y << "-" << m;
      // A plain 1 asks for the last day just as kTrue does. DataAgora differs: there 1 counts as
      // false.
      ASSERT_EQ(data_->PrepDataSemDia(month, year, 1), date_of(last)) << y << "-" << m;
      for (const auto& ymd : {first, last}) {
        const Date d = date_of(ymd);
        ASSERT_EQ(data_->PrepData(d, kFalse, kFalse), dmy(ymd));
        // A date without a fraction still shows its time when asked to; midnight is written out,
        // not dropped.
        ASSERT_EQ(data_->PrepData(d, kTrue, kFalse), dmy(ymd) + " 00:00:00");
        // The third argument asks for the parts to be read again as a date. One second short of
        // the day's last, the text must stay on the same day after that round trip.
        ASSERT_EQ(data_->PrepData(date_of(ymd, 23, 59, 58), kTrue, kTrue), dmy(ymd) + " 23:59:58");
        ASSERT_EQ(data_->PrepData_SQL(d, kFalse), "{ d '" + iso(ymd) + "' }");
        ASSERT_EQ(data_->PrepData_SQL(date_of(ymd, 8, 5, 1), kTrue), "{ ts '" + iso(ymd) + " 08:05:01' }");
        // DataUniversal takes text, not a date value, so it is fed the display form that the lines
        // above check.
        ASSERT_EQ(data_->DataUniversal(dmy(ymd)), iso(ymd));
      }
    }
  }
}

// Fixes the defaults and the flags: with no second argument the time is shown, 1 works like kTrue,
// and any third argument leaves this date's text unchanged.
TEST_F(ManipulaDataTest, PrepDataFormats) {
  EXPECT_EQ(data_->PrepData(march5_), "05/03/2009 14:07:09");
  EXPECT_EQ(data_->PrepData(march5_, kFalse), "05/03/2009");
  EXPECT_EQ(data_->PrepData(march5_, 1), "05/03/2009 14:07:09");
  EXPECT_EQ(data_->PrepData(march5_, kTrue, kTrue), "05/03/2009 14:07:09");
  EXPECT_EQ(data_->PrepData(march5_, kFalse, 5), "05/03/2009");
  // From year 100 on, re-reading the parts gives the same date.
  const Date year100 = date_of(chr::year(100) / 3 / 1, 1, 2, 3);
  // The year is padded to four digits. This serial is negative, so the case also checks that a
  // time subtracted from the day count is read back as 01:02:03.
  EXPECT_EQ(data_->PrepData(year100, kTrue, kTrue), "01/03/0100 01:02:03");
  EXPECT_EQ(data_->PrepData(year100, kTrue, kFalse), "01/03/0100 01:02:03");
  EXPECT_EQ(data_->PrepData(date_of(chr::year(9999) / 12 / 31), kFalse, kTrue), "31/12/9999");
  EXPECT_EQ(data_->PrepData_SQL(year100, kTrue), "{ ts '0100-03-01 01:02:03' }");
  // Before year 100 the parts do not read back as a date.
  EXPECT_EQ(testing::raised([&] { data_->PrepData(Date{-700000}, kTrue, kTrue); }).number(), err::kTypeMismatch);
}

// The month is checked apart from the year: a month outside 1 to 12 raises a business-rule error
// with its own source and text, while a year that makes no date raises a type mismatch.
TEST_F(ManipulaDataTest, PrepDataSemDiaExamplesAndMonthRule) {
  EXPECT_EQ(data_->PrepDataSemDia(2, 2008, kTrue), date_of(chr::year(2008) / 2 / 29));
  EXPECT_EQ(data_->PrepDataSemDia(2, 2009, kTrue), date_of(chr::year(2009) / 2 / 28));
  EXPECT_EQ(data_->PrepDataSemDia(4, 2009, kFalse), date_of(chr::year(2009) / 4 / 1));
  EXPECT_EQ(data_->PrepDataSemDia(12, 2009, kTrue), date_of(chr::year(2009) / 12 / 31));
  // 2000 is divisible by 400 and has a 29 February; 1900, in the next line, is divisible by 100
  // only and has none.
  EXPECT_EQ(data_->PrepDataSemDia(2, 2000, kTrue), date_of(chr::year(2000) / 2 / 29));
  EXPECT_EQ(data_->PrepDataSemDia(2, 1900, kTrue), date_of(chr::year(1900) / 2 / 28));
  // 0 and 13 lie just outside the valid range, -1 is below it, and 32767 is the largest int16_t,
  // which must meet the month rule and not an overflow.
  for (int16_t month : {int16_t{0}, int16_t{13}, int16_t{-1}, int16_t{32767}}) {
    const ComError e = testing::raised([&] { data_->PrepDataSemDia(month, 2009, kTrue); });
    EXPECT_EQ(e.number(), err::kBusinessRule) << month;
    EXPECT_EQ(e.source(), "Nexolum.ManipulaData");
    EXPECT_EQ(e.description(), "O mês informado não é valido");
  }
  // A year that makes no date.
  EXPECT_EQ(testing::raised([&] { data_->PrepDataSemDia(1, 10000, kFalse); }).number(), err::kTypeMismatch);
  // Both the first-day and the last-day path must refuse the year, so 10000 is tried with each
  // flag.
  EXPECT_EQ(testing::raised([&] { data_->PrepDataSemDia(1, 10000, kTrue); }).number(), err::kTypeMismatch);
  EXPECT_EQ(testing::raised([&] { data_->PrepDataSemDia(1, -5, kTrue); }).number(), err::kTypeMismatch);
}

// The flag picks the kind of literal as well as its content: with time the text opens with "ts",
// without it with "d". Leaving the flag out means with time.
TEST_F(ManipulaDataTest, PrepDataSqlLiterals) {
  EXPECT_EQ(data_->PrepData_SQL(march5_), "{ ts '2009-03-05 14:07:09' }");
  EXPECT_EQ(data_->PrepData_SQL(march5_, 1), "{ ts '2009-03-05 14:07:09' }");
  EXPECT_EQ(data_->PrepData_SQL(march5_, kFalse), "{ d '2009-03-05' }");
  EXPECT_EQ(data_->PrepData_SQL(date_of(chr::year(2010) / 1 / 1), kFalse), "{ d '2010-01-01' }");
}

// A moment between two seconds shows as the nearest second, the next day's midnight included,
// alike in the display form (with or without re-reading the parts) and in the SQL literal.
TEST_F(ManipulaDataTest, FractionsOfASecondShowAsTheNearestSecond) {
  // One second as a fraction of a day, the unit in which the moments below are shifted.
  const double second = 1 / 86400.0;
  const Date after_nine = Date{march5_.serial + 0.6 * second};  // 14:07:09.6
  // 23:59:59.7 rounds to 86400 seconds, a full day, so the carry must reach the date and not show
  // as 24:00:00.
  const Date before_midnight = Date{date_of(chr::year(2009) / 3 / 5, 23, 59, 59).serial + 0.7 * second};
  const struct {
    Date value;
    std::string display;
    std::string literal;
  } cases[] = {
      {after_nine, "05/03/2009 14:07:10", "{ ts '2009-03-05 14:07:10' }"},
      {before_midnight, "06/03/2009 00:00:00", "{ ts '2009-03-06 00:00:00' }"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(data_->PrepData(c.value), c.display);
    EXPECT_EQ(data_->PrepData(c.value, kTrue, kTrue), c.display);
    EXPECT_EQ(data_->PrepData_SQL(c.value), c.literal);
  }
  // The rounding counts even when the time is not shown: 5 March at 23:59:59.7 is displayed as 6
  // March, so the date-only and the full form never name different days.
  EXPECT_EQ(data_->PrepData(before_midnight, kFalse), "06/03/2009");
  EXPECT_EQ(data_->PrepData_SQL(before_midnight, kFalse), "{ d '2009-03-06' }");
}

// Minuto_hora takes its argument by reference. It returns hours and minutes as text and leaves in
// the argument the minutes that make no full hour: 125 gives "2:05" and leaves 125 - 120 = 5.
TEST_F(ManipulaDataTest, MinutoHora) {
  struct Case {
    int32_t minutes;
    std::string expected;
    int32_t left;
  };
  // A negative number yields no hours and is kept whole; being below 10 it still gets a leading
  // zero, hence "0:0-5" and "0:0-70". 1966079 is 32767 * 60 + 59, the largest input whose hours
  // fit in 16 bits.
  const Case cases[] = {{125, "2:05", 5},     {600, "10:00", 0},          {59, "0:59", 59}, {0, "0:00", 0},
                        {60, "1:00", 0},      {-5, "0:0-5", -5},          {-70, "0:0-70", -70},
                        {1966079, "32767:59", 59}, {610, "10:10", 10}};
  for (const Case& c : cases) {
    // The table is const and the call changes its argument, so each case works on a copy.
    int32_t m = c.minutes;
    EXPECT_EQ(data_->Minuto_hora(m), c.expected) << c.minutes;
    EXPECT_EQ(m, c.left) << c.minutes;
  }
  // One minute more than the largest case above makes 32768 hours. The call raises an overflow,
  // yet the argument has already been reduced: 1966080 - 32767 * 60 = 60.
  int32_t too_many = 1966080;
  EXPECT_EQ(testing::raised([&] { data_->Minuto_hora(too_many); }).number(), err::kOverflow);
  EXPECT_EQ(too_many, 60);  // the 32767 hours counted before the overflow are gone
}

// The text is cut by position, with no look at the calendar or the separators: characters 7-10,
// 4-5 and 1-2 are joined with hyphens, so even 31 February passes. Text that is not ten characters
// long gives an empty string.
TEST_F(ManipulaDataTest, DataUniversalTakesCharactersAsTheyStand) {
  EXPECT_EQ(data_->DataUniversal("05/03/2009"), "2009-03-05");
  EXPECT_EQ(data_->DataUniversal("31.02.2009"), "2009-02-31");
  EXPECT_EQ(data_->DataUniversal("5/03/2009"), "");
  EXPECT_EQ(data_->DataUniversal("05/03/20091"), "");
  EXPECT_EQ(data_->DataUniversal(""), "");
  // This is ten characters but eleven bytes in UTF-8, so the length and the cuts must count
  // characters.
  EXPECT_EQ(data_->DataUniversal("ab/cd/éfgh"), "éfgh-cd-ab");
}

// Today's local date, as the C library gives it.
std::string local_today() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  // The reentrant form fills the caller's own tm instead of a buffer shared by the whole process.
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d/%m/%Y", &tm);
  return buf;
}

// "dd/mm/yyyy hh:mm:ss": digits everywhere but at the separators.
bool has_date_and_time_shape(const std::string& s) {
  const std::string shape = "dd/dd/dddd dd:dd:dd";
  // Equal lengths are settled first, so the loop can index both strings with the same i.
  if (s.size() != shape.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    // The cast matters: isdigit is undefined for a negative char, which a byte of an accented
    // letter may be.
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != shape[i]) return false;
  }
  return true;
}

TEST_F(ManipulaDataTest, DataAgoraTakesOnlyMinusOneAsTrue) {
  // The calls are enclosed by two readings of the local date. If these differ, midnight fell
  // between them and the round is repeated; if they agree, every result in between must carry that
  // date. The failure below is reached only when all three rounds crossed midnight.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string before = local_today();
    const std::string plain = data_->DataAgora(kFalse);
    // 1 is not the value that counts as true here, so the time is left out as with kFalse.
    const std::string one = data_->DataAgora(1);
    const std::string full = data_->DataAgora();
    const std::string after = local_today();
    if (before != after) continue;  // midnight passed
    EXPECT_EQ(plain, before);
    EXPECT_EQ(one, before);
    EXPECT_TRUE(has_date_and_time_shape(full)) << full;
    EXPECT_EQ(full.substr(0, 10), before);
    return;
  }
  FAIL() << "the date kept changing";
}

// Calls by name receive Variants, so these checks cover what the typed interface cannot show:
// conversion of arguments, defaults for those left out, writing back by reference, and matching of
// names whatever their case.
TEST_F(ManipulaDataTest, ByNameWithDefaultsAndByReference) {
  Args minutes{Variant(int32_t{125})};
  EXPECT_EQ(data_->invoke("Minuto_hora", CallKind::Method, minutes), Variant("2:05"));
  EXPECT_EQ(minutes[0], Variant(int32_t{5}));

  Args text_minutes{Variant("600")};
  EXPECT_EQ(data_->invoke("minuto_HORA", CallKind::Method, text_minutes), Variant("10:00"));
  // The argument came in as text, so only the numeric value of what was written back is compared,
  // not its type.
  EXPECT_EQ(to_long(text_minutes[0]), 0);

  Args unchanged{Variant(int32_t{42})};
  data_->invoke("Minuto_hora", CallKind::Method, unchanged);
  EXPECT_EQ(unchanged[0], Variant(int32_t{42}));

  Args overflow{Variant(int32_t{2000000})};
  EXPECT_EQ(testing::raised([&] { data_->invoke("Minuto_hora", CallKind::Method, overflow); }).number(), err::kOverflow);
  // The reduced argument is written back although the call raised an error: 2000000 - 1966020
  // leaves 33980.
  EXPECT_EQ(overflow[0], Variant(int32_t{2000000 - 32767 * 60}));

  EXPECT_EQ(data_->call("PrepData", {march5_}), Variant("05/03/2009 14:07:09"));
  EXPECT_EQ(data_->call("PrepData", {march5_, false}), Variant("05/03/2009"));
  // An argument passed as missing takes its default, here with time, while the one after it keeps
  // its place.
  EXPECT_EQ(data_->call("PrepData", {march5_, Variant::missing(), true}), Variant("05/03/2009 14:07:09"));
  // Text is converted to a date, and a numeric 0 serves as false.
  EXPECT_EQ(data_->call("PrepData", {Variant("05/03/2009 14:07:09"), int32_t{0}}), Variant("05/03/2009"));
  EXPECT_EQ(data_->call("PrepData_SQL", {march5_}), Variant("{ ts '2009-03-05 14:07:09' }"));
  EXPECT_EQ(data_->call("PrepData_SQL", {march5_, false}), Variant("{ d '2009-03-05' }"));
  EXPECT_EQ(data_->call("PrepDataSemDia", {int32_t{2}, int32_t{2008}, true}), Variant(date_of(chr::year(2008) / 2 / 29)));
  EXPECT_EQ(data_->call("DataUniversal", {Variant("05/03/2009")}), Variant("2009-03-05"));
  // Ten characters are the date alone, nineteen the date with its time. An integer 1 stays 1 and
  // counts as false, whereas the boolean true counts as true.
  EXPECT_EQ(data_->call("DataAgora", {int32_t{1}}).as_string().size(), 10u);
  EXPECT_EQ(data_->call("DataAgora", {true}).as_string().size(), 19u);
  EXPECT_EQ(data_->call("DataAgora").as_string().size(), 19u);

  const ComError month = testing::raised([&] { data_->call("PrepDataSemDia", {int32_t{13}, int32_t{2009}, true}); });
  EXPECT_EQ(month.number(), err::kBusinessRule);
  EXPECT_EQ(month.source(), "Nexolum.ManipulaData");
  // The last-day flag has no default, so leaving it out is an error of its own and not a request
  // for the first day.
  EXPECT_EQ(testing::raised([&] { data_->call("PrepDataSemDia", {int32_t{2}, int32_t{2009}}); }).number(),
            err::kArgumentNotOptional);
  EXPECT_EQ(testing::raised([&] { data_->call("Minuto_hora"); }).number(), err::kArgumentNotOptional);
  EXPECT_EQ(testing::raised([&] { data_->call("PrepData", {Variant("não é data")}); }).number(), err::kTypeMismatch);
  EXPECT_EQ(testing::raised([&] { data_->call("Agora"); }).number(), err::kNoSuchMember);
}

}  // namespace
}  // namespace nexolum
