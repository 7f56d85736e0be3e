/*
 * Builds the calendar page expected for a date from the standard library's calendar types, so the
 * tests can compare it byte for byte with what the component writes. The page is a navigation
 * table, whose links come from months_later and short_date, followed by a table of weeks made of
 * cells. Everything is computed from the arguments and a constant table of month names, with no
 * state kept between calls. Spacing, letter case and line ends in the literals are part of the
 * expected result.
 */
#include "reference_calendar.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace nexolum::testing {
namespace chr = std::chrono;
namespace {

const char* const kMonths[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                               "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

// Fills with zeros on the left: 5 at width 2 gives "05". A longer value stays whole, and the test
// on the width keeps the unsigned subtraction from wrapping round.
std::string padded(unsigned value, size_t width) {
  std::string s = std::to_string(value);
  return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
}

std::string cell(const std::optional<unsigned>& day, chr::year_month_day shown) {
  if (!day) return "\t\t<TD class=Day>&nbsp;</TD>\r\n";
  // The year is not padded here, unlike in short_date: in the year 100 a cell carries 15/02/100
  // while the links carry 15/03/0100.
  const std::string date = padded(*day, 2) + "/" + padded(static_cast<unsigned>(shown.month()), 2) + "/" +
                           std::to_string(static_cast<int>(shown.year()));
  if (*day == static_cast<unsigned>(shown.day())) {
    return "\t\t<TD class=Today><a class=Today href=javascript:Choose('" + date + "');>" + std::to_string(*day) +
           "</a></TD>\r\n";
  }
  return "\t\t<TD class=Day><a href=javascript:Choose('" + date + "');>" + std::to_string(*day) + "</A></TD>\r\n";
}

}  // namespace

std::string short_date(chr::year_month_day ymd) {
  return padded(static_cast<unsigned>(ymd.day()), 2) + "/" + padded(static_cast<unsigned>(ymd.month()), 2) + "/" +
         padded(static_cast<unsigned>(static_cast<int>(ymd.year())), 4);
}

// Adding months to a year_month carries into the year and leaves the day out, so the day can be
// cut afterwards. 31/01/2010 plus one month gives February 2010, whose last day is 28, hence
// 28/02/2010.
chr::year_month_day months_later(chr::year_month_day ymd, int months) {
  const chr::year_month target = chr::year_month(ymd.year(), ymd.month()) + chr::months(months);
  const chr::day last = chr::year_month_day_last(target.year(), chr::month_day_last(target.month())).day();
  return {target.year(), target.month(), std::min(ymd.day(), last)};
}

std::string reference_calendar(chr::year_month_day shown, const std::string& link_start) {
  std::string out =
      "<body style=\"font-size: 1pt;\" topmargin=2 bottommargin=2 rightmargin=2 leftmargin=2>"
      "<TABLE class=Calendar CELLSPACING=0 CELLPADDING=0><TR><TD class=nav ALIGN=right><A class=nav HREF=" +
      link_start + "&date=" + short_date(months_later(shown, -1)) + ">&lt;&lt;</A></TD><TD class=nav ALIGN=center>" +
      kMonths[static_cast<unsigned>(shown.month()) - 1] + " / " + std::to_string(static_cast<int>(shown.year())) +
      "</TD><TD class=nav ALIGN=left ><A class=nav HREF=" + link_start + "&date=" +
      short_date(months_later(shown, 1)) + ">&gt;&gt;</A></TD></TR></TABLE><br>";
  out += "<TABLE class=Calendar CELLSPACING=0 CELLPADDING=2><TR>";
  for (const char* letter : {"D", "S", "T", "Q", "Q", "S", "S"}) {
    out += std::string("<TD class=DayOfTheweek>") + letter + "</TD>";
  }
  out += "</TR>";

  // The month laid out in whole weeks: blanks before the first day and after the last.
  const chr::weekday first{chr::sys_days(shown.year() / shown.month() / 1)};
  const unsigned last = static_cast<unsigned>(chr::year_month_day_last(shown.year(), chr::month_day_last(shown.month())).day());
  // c_encoding is 0 for Sunday, matching the first column, so it equals the number of blanks
  // needed. May 2009 starts on a Friday: 5 blanks and 31 days make 36 slots, filled up to 42, or
  // six rows. The parentheses matter, as braces would create one slot holding that number.
  std::vector<std::optional<unsigned>> slots(first.c_encoding());
  for (unsigned d = 1; d <= last; ++d) slots.emplace_back(d);
  while (slots.size() % 7 != 0) slots.emplace_back();
  for (size_t week = 0; week < slots.size(); week += 7) {
    out += "\t<TR>\r\n";
    for (size_t i = week; i < week + 7; ++i) out += cell(slots[i], shown);
    out += "\t</TR>\r\n";
  }
  out += "</body>\r\n";
  return out;
}

}  // namespace nexolum::testing
