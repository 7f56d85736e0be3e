// The calendar behind dates, against the standard library's civil calendar.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "nexolum/frame/date.h"

namespace nexolum {
namespace {

// Compares from_parts, to_parts and days_in_month with std::chrono for each month from 1900 to
// 2100, converting both ways so that an error in either direction shows. Fixed values then cover
// rounding to seconds, serials below zero and the reading of ISO text.
TEST(Date, SerialNumbersMatchTheCivilCalendar) {
  using namespace std::chrono;
  const sys_days epoch = year{1899} / December / 30;
  for (int y = 1900; y <= 2100; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      const year_month_day first{year{y}, month{m}, day{1}};
      const year_month_day last{year_month_day_last{year{y}, month_day_last{month{m}}}};
      // A wrong month length or leap day shifts the serials at month ends, so the first and last
      // days are enough.
      for (const auto& ymd : {first, last}) {
        const DateParts parts{y, static_cast<int>(m), static_cast<int>(static_cast<unsigned>(ymd.day()))};
        const auto d = date::from_parts(parts);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->serial, static_cast<double>((sys_days(ymd) - epoch).count()));
        const DateParts back = date::to_parts(*d);
        EXPECT_EQ(back.year, parts.year);
        EXPECT_EQ(back.month, parts.month);
        EXPECT_EQ(back.day, parts.day);
      }
      EXPECT_EQ(date::days_in_month(y, static_cast<int>(m)),
                static_cast<int>(static_cast<unsigned>(year_month_day_last{year{y}, month_day_last{month{m}}}.day())));
    }
  }
}

TEST(Date, TimesRoundToTheSecond) {
  const auto d = date::from_parts({2009, 3, 5, 14, 7, 9});
  ASSERT_TRUE(d);
  EXPECT_EQ(date::to_iso(*d), "2009-03-05 14:07:09");
  EXPECT_EQ(date::to_iso(Date{d->serial + 0.4 / 86400}), "2009-03-05 14:07:09");
  // The serial just below 40000 rounds up to midnight, and the carry must reach the date instead
  // of giving second 60.
  EXPECT_EQ(date::to_iso(Date{std::nextafter(40000.0, 39999.0)}), "2009-07-06 00:00:00");
}

TEST(Date, DatesBeforeTheEpochKeepTheirTime) {
  const auto d = date::from_parts({1899, 12, 29, 6, 0, 0});
  ASSERT_TRUE(d);
  // The time is added away from zero: day -1 at 06:00 is -1.25, not -0.75.
  EXPECT_DOUBLE_EQ(d->serial, -1.25);
  EXPECT_EQ(date::to_text(*d), "29/12/1899 06:00:00");
}

TEST(Date, ReadsTheStoredForm) {
  EXPECT_EQ(date::to_text(*date::parse_iso("2010-01-01")), "01/01/2010");
  // A T separator and fractional seconds are accepted; the quarter second does not show in the
  // text.
  EXPECT_EQ(date::to_text(*date::parse_iso("2010-01-01T08:30:00.250")), "01/01/2010 08:30:00");
  EXPECT_FALSE(date::parse_iso("01/01/2010"));
  EXPECT_FALSE(date::parse_iso("2010-13-01 00:00:00"));
}

}  // namespace
}  // namespace nexolum
