// The pieces of the calendar page that Calendario.ShowCalendar writes, in the order it writes
// them, and the dates they are made of. Internal to the calendar.
#pragma once

#include <string>
#include <string_view>

#include "nexolum/frame/date.h"

namespace nexolum::calendar {

// The month a calendar shows, worked out from the shown date.
struct ShownMonth {
  Date date;              // the shown date (its day is the Today cell)
  int year = 0;
  int month = 0;
  int day = 0;
  int days = 0;           // number of days of the month
  int first_weekday = 0;  // weekday of the month's first day, 1 = Sunday to 7 = Saturday
};

ShownMonth shown_month(Date shown);

// The shown date from the query's values: `date_value` when it reads as a date; else the date
// that `month`, `day` and `year` name (whole numbers, blanks around them allowed, a two-digit
// year in the usual window); else today.
Date shown_date(std::string_view date_value, std::string_view month, std::string_view day, std::string_view year);

// The date one calendar month before or after, the day kept or cut to the month's last day.
// Raise 5 (invalid procedure call) outside the years 100..9999.
Date previous_month(Date d);
Date next_month(Date d);

// <body style="font-size: 1pt;" topmargin=2 bottommargin=2 rightmargin=2 leftmargin=2>
std::string_view body_tag();
// The navigation table: links to the previous and next month (to `script_name` with `campo`
// and the date), the month's name and the year between them. `script_name` and `campo` are
// the texts as given; they are escaped here. Raises as previous_month and next_month.
std::string navigation_bar(const ShownMonth& shown, std::string_view script_name, std::string_view campo);
// The grid table's start and its row of weekday letters.
std::string_view grid_head();
// The grid's rows, one line per row start, cell and row end: empty cells before the first day
// and after the last, the shown day as the Today cell.
std::string grid_rows(const ShownMonth& shown);
// </body> and the line end.
std::string_view body_end();

}  // namespace nexolum::calendar
