/*
 * Converts between date serials, calendar fields and text. A serial counts days from 30 December
 * 1899, with the time of day as its fraction. The readers fill a DateParts and leave all range
 * checks to from_parts, which makes the serial or returns nullopt; the writers go the other way,
 * through to_parts. Both directions rest on a pair of day-count functions based on 1970, shifted
 * by kEpochOffset.
 */
#include "nexolum/frame/date.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <vector>

namespace nexolum::date {
namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so that the leap day is the last day of the year; January and
  // February belong to the year before.
  y -= m <= 2;
  // The adjustment for negative years makes the truncating division round down.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // (153 * k + 2) / 5 is the number of days before the k-th month after March: 0 for March, 31 for
  // April, 61 for May.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days. For 1 January 1970 the era is 4, yoe is 369 and doy is 306, so
  // doe is 135080 and 584388 + 135080 - 719468 gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era: for doe 146096 the result is 145999 / 365 = 399, where without it the year would come out
  // as 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverse of the month formula above: doy 306 gives 1532 / 153 = 10, which is January, and day
  // 306 - 306 + 1 = 1.
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

const int64_t kEpochOffset = days_from_civil(1899, 12, 30);

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<int> to_int(std::string_view s) {
  // Nine digits always fit in an int, so the result of from_chars needs no check. Signs and blanks
  // are refused, as is an empty field.
  if (!all_digits(s) || s.size() > 9) return std::nullopt;
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// Keeps empty fields, so "1//2024" has three parts and fails in to_int. The parts are views into s
// and must not outlive it.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t hit = s.find(sep, start);
    parts.push_back(s.substr(start, hit == std::string_view::npos ? std::string_view::npos : hit - start));
    if (hit == std::string_view::npos) break;
    start = hit + 1;
  }
  return parts;
}

int window_year(std::string_view field, int value) {
  // The digits written decide, not the value: "29" is 2029 and "30" is 1930, but "0029" stays 29.
  if (field.size() <= 2) return value < 30 ? 2000 + value : 1900 + value;
  return value;
}

bool parse_date_part(std::string_view s, DateParts& p) {
  // One separator serves the whole date; in "1/2-2024" the second field is "2-2024", which to_int
  // refuses.
  const char sep = s.find('/') != std::string_view::npos ? '/' : '-';
  const auto fields = split(s, sep);
  // Day and month alone take the current year, but only with "/": "10-12" is refused.
  if (fields.size() == 2 && sep == '/') {
    const auto d = to_int(fields[0]);
    const auto m = to_int(fields[1]);
    if (!d || !m) return false;
    p.day = *d;
    p.month = *m;
    p.year = to_parts(today()).year;
    return true;
  }
  if (fields.size() != 3) return false;
  const auto a = to_int(fields[0]);
  const auto b = to_int(fields[1]);
  const auto c = to_int(fields[2]);
  if (!a || !b || !c) return false;
  // A first field of three or more digits can only be a year, so 2024-03-05 and 2024/03/05 are
  // both read as 5 March. Otherwise the day comes first.
  if (fields[0].size() >= 3) {  // year first
    p.year = *a;
    p.month = *b;
    p.day = *c;
  } else {
    p.day = *a;
    p.month = *b;
    p.year = window_year(fields[2], *c);
  }
  return true;
}

bool parse_time_part(std::string_view s, DateParts& p) {
  const auto fields = split(s, ':');
  if (fields.size() < 2 || fields.size() > 3) return false;
  const auto h = to_int(fields[0]);
  const auto m = to_int(fields[1]);
  // Stays 0 when the text has only hours and minutes.
  std::optional<int> sec = 0;
  if (fields.size() == 3) {
    std::string_view secs = fields[2];
    const size_t dot = secs.find('.');
    if (dot != std::string_view::npos) {
      // Fractions of a second must be digits but are then dropped, not rounded: "10:20:30.9" gives
      // second 30.
      if (dot + 1 < secs.size() && !all_digits(secs.substr(dot + 1))) return false;
      secs = secs.substr(0, dot);
    }
    sec = to_int(secs);
  }
  if (!h || !m || !sec) return false;
  p.hour = *h;
  p.minute = *m;
  p.second = *sec;
  return true;
}

void append2(std::string& out, int v) {
  out.push_back(static_cast<char>('0' + (v / 10) % 10));
  out.push_back(static_cast<char>('0' + v % 10));
}

void append4(std::string& out, int v) {
  append2(out, v / 100);
  append2(out, v % 100);
}

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The 0 for a bad month makes any day too large, and the test keeps the table index in range.
  if (month < 1 || month > 12) return 0;
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

std::optional<Date> from_parts(const DateParts& p) {
  if (p.year < kMinYear || p.year > kMaxYear || p.month < 1 || p.month > 12 || p.day < 1 ||
      p.day > days_in_month(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 ||
      p.minute > 59 || p.second < 0 || p.second > 59) {
    return std::nullopt;
  }
  const int64_t days = days_from_civil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) - kEpochOffset;
  const double time = (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
  // Before the epoch the time is subtracted, because the whole part alone names the day:
  // 29/12/1899 06:00 is -1.25, not -0.75. to_parts relies on this when it takes the size of the
  // fraction as the time.
  return Date{days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time};
}

DateParts to_parts(Date d) {
  double day = std::trunc(d.serial);
  double frac = std::fabs(d.serial - day);
  // Fractions such as 1/3 of a day are not exact in binary, so the seconds are rounded; cutting
  // them off could lose one.
  auto secs = static_cast<int64_t>(std::llround(frac * 86400.0));
  // Rounding can reach a full day, which would show as hour 24: serial 1.999999 gives 86400
  // seconds and becomes day 2 at 00:00:00.
  if (secs >= 86400) {
    secs -= 86400;
    day += d.serial >= 0 ? 1 : -1;
  }
  DateParts p;
  civil_from_days(static_cast<int64_t>(day) + kEpochOffset, p.year, p.month, p.day);
  p.hour = static_cast<int>(secs / 3600);
  p.minute = static_cast<int>((secs / 60) % 60);
  p.second = static_cast<int>(secs % 60);
  return p;
}

Date now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  // The local time zone applies. localtime_r fills the caller's own tm, so threads do not share a
  // buffer.
  localtime_r(&t, &tm);
  return *from_parts({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
}

Date today() { return Date{std::trunc(now().serial)}; }

std::optional<Date> parse(std::string_view text) {
  text = trim_blanks(text);
  if (text.empty()) return std::nullopt;
  DateParts p;
  const size_t blank = text.find_first_of(" T");
  std::string_view first = text.substr(0, blank);
  std::string_view rest = blank == std::string_view::npos ? std::string_view{} : trim_blanks(text.substr(blank + 1));
  // A colon in the first piece means a time without a date; nothing may follow it, and the date
  // stays as a new DateParts has it.
  if (first.find(':') != std::string_view::npos) {
    if (!rest.empty() || !parse_time_part(first, p)) return std::nullopt;
  } else {
    if (!parse_date_part(first, p)) return std::nullopt;
    if (!rest.empty() && !parse_time_part(rest, p)) return std::nullopt;
  }
  return from_parts(p);
}

namespace {

// The form dates are stored in, "yyyy-mm-dd hh:mm:ss" or "yyyy-mm-dd", read without splitting:
// the database gives it for every date column of every row read.
std::optional<DateParts> stored_form(std::string_view t) {
  // The two lengths are those of the full form and of the date alone; with the shorter one the
  // time fields stay 0.
  if (t.size() != 19 && t.size() != 10) return std::nullopt;
  static constexpr char kShape[] = "dddd-dd-dd dd:dd:dd";
  int value[6] = {0, 0, 0, 0, 0, 0};
  int field = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (kShape[i] == 'd') {
      if (c < '0' || c > '9') return std::nullopt;
      value[field] = value[field] * 10 + (c - '0');
    } else if (c == kShape[i] || (i == 10 && c == 'T')) {
      // Each separator moves on to the next number. The shape has five, so field ends at 5 at
      // most, the last index of value.
      ++field;
    } else {
      return std::nullopt;
    }
  }
  DateParts p;
  p.year = value[0];
  p.month = value[1];
  p.day = value[2];
  p.hour = value[3];
  p.minute = value[4];
  p.second = value[5];
  return p;
}

}  // namespace

std::optional<Date> parse_iso(std::string_view text) {
  // A text of the stored shape is decided here for good: "2024-02-30" gives nullopt without trying
  // the slower reading. That one serves texts such as "2024-3-5" or times with fractions.
  if (auto stored = stored_form(text)) return from_parts(*stored);
  DateParts p;
  const size_t blank = text.find_first_of(" T");
  const std::string_view first = text.substr(0, blank);
  const auto fields = split(first, '-');
  if (fields.size() != 3) return std::nullopt;
  const auto y = to_int(fields[0]);
  const auto m = to_int(fields[1]);
  const auto d = to_int(fields[2]);
  if (!y || !m || !d) return std::nullopt;
  p.year = *y;
  p.month = *m;
  p.day = *d;
  // The text is not trimmed, so a trailing blank leads to an empty time and a refusal.
  if (blank != std::string_view::npos && !parse_time_part(text.substr(blank + 1), p)) return std::nullopt;
  return from_parts(p);
}

namespace {

void append_time(std::string& out, const DateParts& p) {
  append2(out, p.hour);
  out.push_back(':');
  append2(out, p.minute);
  out.push_back(':');
  append2(out, p.second);
}

}  // namespace

std::string to_display(Date d, bool with_time) {
  const DateParts p = to_parts(d);
  std::string out;
  out.reserve(19);
  append2(out, p.day);
  out.push_back('/');
  append2(out, p.month);
  out.push_back('/');
  append4(out, p.year);
  if (with_time) {
    out.push_back(' ');
    append_time(out, p);
  }
  return out;
}

std::string to_text(Date d) {
  const DateParts p = to_parts(d);
  // Midnight is judged on the rounded parts, so serial 1 gives "31/12/1899" and 1.5 gives
  // "31/12/1899 12:00:00".
  return to_display(d, p.hour != 0 || p.minute != 0 || p.second != 0);
}

std::string time_text(Date d) {
  std::string out;
  out.reserve(8);
  append_time(out, to_parts(d));
  return out;
}

// Writes the time even at midnight, which gives the 19-character form that stored_form reads.
std::string to_iso(Date d) {
  const DateParts p = to_parts(d);
  std::string out;
  out.reserve(19);
  append4(out, p.year);
  out.push_back('-');
  append2(out, p.month);
  out.push_back('-');
  append2(out, p.day);
  out.push_back(' ');
  append_time(out, p);
  return out;
}

int weekday(Date d) {
  // Day 0 (30 December 1899) was a Saturday.
  const auto day = static_cast<int64_t>(std::trunc(d.serial));
  // 1 is Sunday and 7 is Saturday: day 0 gives 6 + 1 = 7. The second modulo is for days before the
  // epoch, where % gives a negative remainder; day -7 gives -1, then 6, and again 7.
  return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

std::optional<Date> add_months(Date d, int months) {
  DateParts p = to_parts(d);
  // Counts months from year 0 so that steps over a year end need no special case; 64 bits keep a
  // large months from overflowing.
  const int64_t index = static_cast<int64_t>(p.year) * 12 + (p.month - 1) + months;
  if (index < static_cast<int64_t>(kMinYear) * 12 || index > static_cast<int64_t>(kMaxYear) * 12 + 11) return std::nullopt;
  p.year = static_cast<int>(index / 12);
  p.month = static_cast<int>(index % 12) + 1;
  // The day is cut to the length of the new month, so 31/01/2024 plus one month is 29/02/2024, and
  // going back one month from there gives 29/01/2024.
  p.day = std::min(p.day, days_in_month(p.year, p.month));
  return from_parts(p);
}

std::string_view month_name(int month) {
  static constexpr std::string_view kNames[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                                "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  // A number outside 1 to 12 gives an empty name.
  return month >= 1 && month <= 12 ? kNames[month - 1] : std::string_view{};
}

}  // namespace nexolum::date
