// The dates behind the calendar: which date is shown, the shape of its month, and the months
// before and after it.
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"
#include "nexolum/web/calendar_layout.h"

namespace nexolum::calendar {
namespace {

bool is_whole_number(std::string_view s, size_t max_digits) {
  if (s.empty() || s.size() > max_digits) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The date that the month, day and year values name, in that order. Each is a whole number;
// the date reader then checks the day against the month and places a two-digit year.
std::optional<Date> date_of_fields(std::string_view month, std::string_view day, std::string_view year) {
  const std::string m = text::trim(month);
  const std::string d = text::trim(day);
  const std::string y = text::trim(year);
  if (!is_whole_number(m, 2) || !is_whole_number(d, 2) || !is_whole_number(y, 4)) return std::nullopt;
  return date::parse(d + "/" + m + "/" + y);
}

Date moved(Date d, int months) {
  const auto result = date::add_months(d, months);
  if (!result) raise_runtime(err::kInvalidCall);
  return *result;
}

}  // namespace

ShownMonth shown_month(Date shown) {
  const DateParts p = date::to_parts(shown);
  ShownMonth m;
  m.date = shown;
  m.year = p.year;
  m.month = p.month;
  m.day = p.day;
  m.days = date::days_in_month(p.year, p.month);
  m.first_weekday = date::weekday(*date::from_parts({p.year, p.month, 1}));
  return m;
}

Date shown_date(std::string_view date_value, std::string_view month, std::string_view day, std::string_view year) {
  if (const auto d = date::parse(date_value)) return *d;
  if (const auto d = date_of_fields(month, day, year)) return *d;
  return date::today();
}

Date previous_month(Date d) { return moved(d, -1); }
Date next_month(Date d) { return moved(d, 1); }

}  // namespace nexolum::calendar
