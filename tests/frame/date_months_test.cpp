// Weekdays, month steps and month names of dates, against the standard library's calendar.
#include <gtest/gtest.h>

#include <chrono>

#include "nexolum/frame/date.h"

namespace nexolum {
namespace {

namespace chr = std::chrono;

// Checks weekdays and month steps against std::chrono across years 100 to 9999, then times of day
// and month names against fixed values. Start dates and expected results in the large loop both go
// through date_of, which counts days from 30 December 1899, so 1 January 1900 becomes 2. It
// carries no time, which is why the cases with hours use from_parts.
Date date_of(chr::year_month_day ymd) {
  return Date{static_cast<double>((chr::sys_days(ymd) - chr::sys_days(chr::year(1899) / 12 / 30)).count())};
}

TEST(DateMonths, WeekdaysAndMonthStepsMatchTheCivilCalendar) {
  // Single-year steps cover both ends of the range and the years around the epoch; elsewhere 37
  // years are skipped at a time to limit the run.
  for (int y = 100; y <= 9999; y += (y < 120 || y > 9980 || (y > 1890 && y < 2110)) ? 1 : 37) {
    for (unsigned m = 1; m <= 12; ++m) {
      for (unsigned d : {1u, 15u, 28u, 29u, 30u, 31u}) {
        const chr::year_month_day ymd{chr::year(y), chr::month(m), chr::day(d)};
        if (!ymd.ok()) continue;
        const Date value = date_of(ymd);
        // c_encoding gives Sunday as 0, while weekday counts from Sunday as 1.
        ASSERT_EQ(date::weekday(value), static_cast<int>(chr::weekday(chr::sys_days(ymd)).c_encoding()) + 1) << y;
        for (int step : {-13, -1, 1, 12}) {
          const chr::year_month target = chr::year_month(ymd.year(), ymd.month()) + chr::months(step);
          const auto moved = date::add_months(value, step);
          // January of year 100 less one month would land in year 99, so no date may come back.
          if (static_cast<int>(target.year()) < 100 || static_cast<int>(target.year()) > 9999) {
            EXPECT_FALSE(moved) << y << "-" << m << " " << step;
            continue;
          }
          const chr::day last = chr::year_month_day_last(target.year(), chr::month_day_last(target.month())).day();
          ASSERT_TRUE(moved);
          // A day the target month lacks falls back to its last day: 31 January plus one month is
          // 28 or 29 February.
          ASSERT_EQ(*moved, date_of({target.year(), target.month(), std::min(ymd.day(), last)})) << y << "-" << m;
        }
      }
    }
  }
}

TEST(DateMonths, StepsKeepTheTimeOfDayAndWeekdaysIgnoreIt) {
  const Date evening = *date::from_parts({2009, 3, 31, 18, 30, 5});
  EXPECT_EQ(date::to_iso(*date::add_months(evening, -1)), "2009-02-28 18:30:05");
  const Date before_1900 = *date::from_parts({1899, 12, 29, 6, 0, 0});  // a Friday
  EXPECT_EQ(date::weekday(before_1900), 6);
  // 1900 is not a leap year, so 29 December moves to 28 February.
  EXPECT_EQ(date::to_iso(*date::add_months(before_1900, 2)), "1900-02-28 06:00:00");
}

TEST(DateMonths, MonthNames) {
  EXPECT_EQ(date::month_name(1), "janeiro");
  EXPECT_EQ(date::month_name(3), "março");
  EXPECT_EQ(date::month_name(12), "dezembro");
  EXPECT_EQ(date::month_name(0), "");
  EXPECT_EQ(date::month_name(13), "");
}

}  // namespace
}  // namespace nexolum
