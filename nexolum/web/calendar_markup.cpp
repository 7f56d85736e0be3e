// The markup of the calendar page. The navigation table and the grid's head are single pieces
// without line ends; the grid's rows are one line per row start, cell and row end, the first of
// them following the head on the same output line. The grid table is left open, as the pages
// that host the calendar expect.
#include "nexolum/web/calendar_layout.h"
#include "nexolum/web/markup_escape.h"

namespace nexolum::calendar {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kRowStart = "\t<TR>\r\n";
constexpr std::string_view kRowEnd = "\t</TR>\r\n";
constexpr std::string_view kEmptyCell = "\t\t<TD class=Day>&nbsp;</TD>\r\n";

void append2(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10 % 10);
  out += static_cast<char>('0' + v % 10);
}

// The date a day cell hands to Choose: day and month in two digits, the year as it is.
std::string choose_date(int day, int month, int year) {
  std::string out;
  append2(out, day);
  out += '/';
  append2(out, month);
  out += '/';
  out += std::to_string(year);
  return out;
}

void append_day_cell(std::string& out, const ShownMonth& shown, int d) {
  const std::string date = choose_date(d, shown.month, shown.year);
  const std::string number = std::to_string(d);
  if (d == shown.day) {
    out.append("\t\t<TD class=Today><a class=Today href=javascript:Choose('").append(date).append("');>");
    out.append(number).append("</a></TD>").append(kLineEnd);
  } else {
    out.append("\t\t<TD class=Day><a href=javascript:Choose('").append(date).append("');>");
    out.append(number).append("</A></TD>").append(kLineEnd);
  }
}

// One navigation cell: a link to the calendar of `target` with the field name carried along.
std::string month_link(std::string_view align, std::string_view href_start, Date target, std::string_view arrows) {
  std::string out = "<TD class=nav ALIGN=";
  out.append(align).append("><A class=nav HREF=").append(href_start).append("&date=");
  out.append(date::to_display(target, false)).append(">").append(arrows).append("</A></TD>");
  return out;
}

}  // namespace

std::string_view body_tag() {
  return "<body style=\"font-size: 1pt;\" topmargin=2 bottommargin=2 rightmargin=2 leftmargin=2>";
}

std::string navigation_bar(const ShownMonth& shown, std::string_view script_name, std::string_view campo) {
  const Date before = previous_month(shown.date);
  const Date after = next_month(shown.date);
  const std::string href_start = std::string(script_name) + "?campo=" + markup::query_value(campo);
  std::string out = "<TABLE class=Calendar CELLSPACING=0 CELLPADDING=0><TR>";
  out += month_link("right", href_start, before, "&lt;&lt;");
  out.append("<TD class=nav ALIGN=center>").append(date::month_name(shown.month)).append(" / ");
  out.append(std::to_string(shown.year)).append("</TD>");
  out += month_link("left ", href_start, after, "&gt;&gt;");
  out += "</TR></TABLE>";
  return out;
}

std::string_view grid_head() {
  return "<TABLE class=Calendar CELLSPACING=0 CELLPADDING=2><TR>"
         "<TD class=DayOfTheweek>D</TD><TD class=DayOfTheweek>S</TD><TD class=DayOfTheweek>T</TD>"
         "<TD class=DayOfTheweek>Q</TD><TD class=DayOfTheweek>Q</TD><TD class=DayOfTheweek>S</TD>"
         "<TD class=DayOfTheweek>S</TD></TR>";
}

std::string grid_rows(const ShownMonth& shown) {
  std::string out;
  out.reserve(2048);
  int column = shown.first_weekday;
  if (column != 1) {
    out += kRowStart;
    for (int c = 1; c < column; ++c) out += kEmptyCell;
  }
  for (int d = 1; d <= shown.days; ++d) {
    if (column == 1) out += kRowStart;
    append_day_cell(out, shown, d);
    if (column == 7) {
      out += kRowEnd;
      column = 1;
    } else {
      ++column;
    }
  }
  if (column != 1) {
    for (; column <= 7; ++column) out += kEmptyCell;
    out += kRowEnd;
  }
  return out;
}

std::string_view body_end() { return "</body>\r\n"; }

}  // namespace nexolum::calendar
