// An independent model of the calendar page, built on the standard library's civil calendar:
// what ShowCalendar must write for a shown date, given the link start (address and field name
// as they appear in the links).
#pragma once

#include <chrono>
#include <string>

namespace nexolum::testing {

// "dd/mm/yyyy" with the year in four digits, as the links carry dates.
std::string short_date(std::chrono::year_month_day ymd);

// The same day `months` months later (earlier when negative), cut to the target month's end.
std::chrono::year_month_day months_later(std::chrono::year_month_day ymd, int months);

// The whole calendar body for `shown`; `link_start` is what precedes "&date=" in each link
// ("cal.asp?campo=dtInicio").
std::string reference_calendar(std::chrono::year_month_day shown, const std::string& link_start);

}  // namespace nexolum::testing
