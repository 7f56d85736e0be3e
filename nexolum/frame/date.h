// Date values: a serial number of days since 30 December 1899, the fraction being the time of
// day, as automation clients keep them. Calendar is the proleptic Gregorian one, years 100..9999.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nexolum {

struct Date {
  double serial = 0.0;
  friend bool operator==(const Date&, const Date&) = default;
};

struct DateParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

namespace date {

constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;

bool is_leap(int year);
int days_in_month(int year, int month);

// A date from valid parts; std::nullopt when a part is out of range (31 April, 25:00).
std::optional<Date> from_parts(const DateParts& parts);
// Parts of a date, the time rounded to the second.
DateParts to_parts(Date d);

// The current local date and time, to the second.
Date now();
// Today at midnight.
Date today();

// Reads a date text: "dd/mm/yyyy", "dd/mm/yy", "dd/mm" (this year), "yyyy-mm-dd" (also without
// leading zeros), each optionally followed by a time "HH:MM" or "HH:MM:SS"; or a time alone
// (on 30/12/1899). std::nullopt when the text is not a valid date.
std::optional<Date> parse(std::string_view text);

// "dd/mm/yyyy" at midnight, "dd/mm/yyyy HH:MM:SS" otherwise.
std::string to_text(Date d);
// "dd/mm/yyyy", followed by " HH:MM:SS" when `with_time` (the year in four digits).
std::string to_display(Date d, bool with_time);
// "HH:MM:SS", 24-hour clock.
std::string time_text(Date d);
// "yyyy-mm-dd HH:MM:SS", as the database stores dates.
std::string to_iso(Date d);
// Reads "yyyy-mm-dd", "yyyy-mm-dd HH:MM:SS" or "yyyy-mm-ddTHH:MM:SS[.fff]" (database form).
std::optional<Date> parse_iso(std::string_view text);

// The day of the week, 1 = Sunday to 7 = Saturday.
int weekday(Date d);
// The date `months` calendar months later (earlier when negative), at the same time of day; a
// day that the target month lacks becomes its last day (31 March - 1 gives 28 or 29 February).
// std::nullopt when the result falls outside the years 100..9999.
std::optional<Date> add_months(Date d, int months);
// The month's full name as the Brazilian settings write it ("janeiro", "março"); 1..12.
std::string_view month_name(int month);

}  // namespace date
}  // namespace nexolum
