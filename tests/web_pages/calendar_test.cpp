// The calendar page against an independent model of the civil calendar: every month of eight
// centuries and of the first and last years that dates reach, which date the query string
// names, the links' escaping, and what happens without a bound page.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>
#include <utility>

#include "fixtures.h"
#include "nexolum/host/inprocess.h"
#include "nexolum/web/calendario.h"
#include "reference_calendar.h"

namespace nexolum {
namespace {

namespace chr = std::chrono;
using nexolum::testing::months_later;
using nexolum::testing::reference_calendar;
using nexolum::testing::short_date;
using QueryPairs = host::InProcessRequest::QueryPairs;

// The same text opens reference_calendar's output. It stands here on its own for the months that
// fail, where the tag is all that gets written.
constexpr std::string_view kBodyTag =
    "<body style=\"font-size: 1pt;\" topmargin=2 bottommargin=2 rightmargin=2 leftmargin=2>";

// Goes through localtime_r because the default day is the local one, while
// std::chrono::system_clock counts in UTC. tm_year counts from 1900 and tm_mon from 0, so 13 May
// 2009 arrives as 109, 4 and 13.
chr::year_month_day local_today() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return chr::year(tm.tm_year + 1900) / (tm.tm_mon + 1) / tm.tm_mday;
}

// The thread's calendar as a page uses it: bound to a request whose query string each test sets.
class CalendarPage : public ::testing::Test {
 protected:
  CalendarPage() {
    // Binding has to come before the first show(), since ShowCalendar on an unbound calendar
    // raises error 91. Both members are already built here through their default initializers.
    calendar_->OnStartPage(request_);
    calendar_->ScriptName("cal.asp");
  }

  // What one ShowCalendar writes for the query `pairs`.
  std::string show(QueryPairs pairs) {
    request_->request()->set_query(std::move(pairs));
    // The response keeps growing over a test, so the length before the call marks where this page
    // begins. Without it the second show() of a test would also return the first page.
    const size_t mark = request_->response()->size();
    calendar_->ShowCalendar();
    return request_->response()->text_from(mark);
  }

  // Passing campo=dt is what makes the expected link start "cal.asp?campo=dt" in the tests that
  // use this helper.
  std::string show_date(chr::year_month_day ymd) { return show({{"date", short_date(ymd)}, {"campo", "dt"}}); }

  std::shared_ptr<host::InProcessRequestContext> request_ = host::make_request();
  CalendarioRef calendar_ = make_calendario();
};

TEST_F(CalendarPage, EveryMonthOfEightCenturiesMatchesTheCivilCalendar) {
  std::set<std::pair<unsigned, unsigned>> shapes;  // (weekday of the 1st, days of the month)
  // 1601 to 2400 is two full 400-year cycles of the Gregorian leap rule, so it holds century years
  // with a leap day (2000, 2400) as well as without (1700, 1800, 1900).
  for (int y = 1601; y <= 2400; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      const chr::year_month ym{chr::year(y), chr::month(m)};
      const unsigned last = static_cast<unsigned>(chr::year_month_day_last(ym.year(), chr::month_day_last(ym.month())).day());
      // Picks a day that varies from month to month yet stays within 1 to last. For May 2009 it is
      // 1 + 24113 % 31 = 27.
      const unsigned some_day = 1 + static_cast<unsigned>(y * 12 + m) % last;
      // The last day is drawn besides the varying one because it is the day that must be cut when
      // a neighbouring month is shorter.
      for (unsigned d : {some_day, last}) {
        const chr::year_month_day shown = ym / chr::day(d);
        // ASSERT rather than EXPECT ends the test at the first wrong page, instead of printing up
        // to 19200 whole-page differences.
        ASSERT_EQ(show_date(shown), reference_calendar(shown, "cal.asp?campo=dt")) << short_date(shown);
      }
      // The set drops repeats, so its final size counts distinct shapes: 7 weekdays times 4 month
      // lengths gives 28.
      shapes.emplace(chr::weekday(chr::sys_days(ym / 1)).c_encoding(), last);
    }
  }
  // Months of 28, 29, 30 and 31 days, each starting on every weekday, were all drawn.
  EXPECT_EQ(shapes.size(), 28u);
}

TEST_F(CalendarPage, TheFirstAndLastYearsOfDatesAreDrawn) {
  for (int y : {100, 101, 9998, 9999}) {
    for (unsigned m = 1; m <= 12; ++m) {
      // These two months have no neighbour on one side within the range of dates, so a link cannot
      // be written; the next test covers them. Day 15 exists in every month, so no cutting happens
      // here.
      if ((y == 100 && m == 1) || (y == 9999 && m == 12)) continue;
      const chr::year_month_day shown = chr::year(y) / chr::month(m) / 15;
      ASSERT_EQ(show_date(shown), reference_calendar(shown, "cal.asp?campo=dt")) << short_date(shown);
    }
  }
}

TEST_F(CalendarPage, AMonthWithoutAPreviousOrNextMonthFailsAfterTheBodyTag) {
  for (const char* date : {"01/01/0100", "31/01/0100", "01/12/9999", "31/12/9999"}) {
    // When ShowCalendar fails, show() never returns its text, so the test takes its own mark to
    // read what was written before the error.
    const size_t mark = request_->response()->size();
    EXPECT_EQ(nexolum::testing::error_number([&] { show({{"date", date}}); }), 5) << date;
    EXPECT_EQ(request_->response()->text_from(mark), kBodyTag) << date;
  }
}

TEST_F(CalendarPage, TheLinksCarryTheNeighbouringMonthsCutToTheirLastDay) {
  struct Case {
    // The expected neighbours are written out by hand, so this test checks the cutting without
    // relying on months_later. The rows cover February with and without a leap day and the turn of
    // the year in both directions.
    chr::year_month_day shown, before, after;
  } cases[] = {
      {chr::year(2009) / 3 / 31, chr::year(2009) / 2 / 28, chr::year(2009) / 4 / 30},
      {chr::year(2008) / 3 / 31, chr::year(2008) / 2 / 29, chr::year(2008) / 4 / 30},
      {chr::year(2008) / 2 / 29, chr::year(2008) / 1 / 29, chr::year(2008) / 3 / 29},
      {chr::year(2009) / 12 / 31, chr::year(2009) / 11 / 30, chr::year(2010) / 1 / 31},
      {chr::year(2010) / 1 / 31, chr::year(2009) / 12 / 31, chr::year(2010) / 2 / 28},
  };
  for (const auto& c : cases) {
    const std::string out = show_date(c.shown);
    // The searched text runs from the date to the arrows, which ties the earlier date to the back
    // link. Finding the date alone would also succeed if the two links were swapped.
    EXPECT_NE(out.find("&date=" + short_date(c.before) + ">&lt;&lt;</A>"), std::string::npos) << short_date(c.shown);
    EXPECT_NE(out.find("&date=" + short_date(c.after) + ">&gt;&gt;</A>"), std::string::npos) << short_date(c.shown);
  }
}

// Which date a query string shows: nothing in `shown` means today.
struct QueryCase {
  // Also becomes the last part of the test's name, so it must be unique in the table and hold only
  // characters GoogleTest accepts there, such as letters and digits.
  const char* name;
  QueryPairs query;
  std::optional<chr::year_month_day> shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// QueryCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class CalendarQuery : public CalendarPage, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(CalendarQuery, ShowsTheDateTheQueryNames) {
  // A case that expects today can straddle midnight, with the page drawn for one day and compared
  // with another. The second round then reads the new day; cases with a fixed date are compared in
  // the first round.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const chr::year_month_day today = local_today();
    const chr::year_month_day shown = GetParam().shown.value_or(today);
    QueryPairs query = GetParam().query;
    query.emplace_back("campo", "dt");
    const std::string out = show(query);
    if (!GetParam().shown && local_today() != today) continue;  // midnight passed during the call
    EXPECT_EQ(out, reference_calendar(shown, "cal.asp?campo=dt"));
    return;
  }
}

// The rows fix an order of choice: a valid date wins, then month, day and year together, then
// today. A date is read day first, so 05/03/09 is 5 March 2009, unless the year leads as in
// 2009-05-13. The three fields go by name, so month 3 and day 5 give that same 5 March. A field
// set that is incomplete or names no real day falls back to today as a whole.
const QueryCase kQueryCases[] = {
    {"NoQuery", {}, std::nullopt},
    {"Date", {{"date", "13/05/2009"}}, chr::year(2009) / 5 / 13},
    {"DateWithBlanksAndTime", {{"date", " 13/05/2009 10:30 "}}, chr::year(2009) / 5 / 13},
    {"DateTwoDigitYear", {{"date", "05/03/09"}}, chr::year(2009) / 3 / 5},
    {"DateYearFirst", {{"date", "2009-05-13"}}, chr::year(2009) / 5 / 13},
    {"DateWinsOverFields", {{"date", "13/05/2009"}, {"month", "1"}, {"day", "2"}, {"year", "2010"}}, chr::year(2009) / 5 / 13},
    {"FieldsInTheirOwnOrder", {{"month", "3"}, {"day", "5"}, {"year", "2009"}}, chr::year(2009) / 3 / 5},
    {"FieldsDayAboveTwelve", {{"month", "5"}, {"day", "13"}, {"year", "2009"}}, chr::year(2009) / 5 / 13},
    {"FieldsWhenDateIsNoDate", {{"date", "ontem"}, {"month", "02"}, {"day", "29"}, {"year", "2008"}}, chr::year(2008) / 2 / 29},
    {"FieldsWhenDateDoesNotExist", {{"date", "31/02/2009"}, {"month", "4"}, {"day", "30"}, {"year", "2009"}}, chr::year(2009) / 4 / 30},
    {"FieldsTwoDigitYear", {{"month", "12"}, {"day", "25"}, {"year", "09"}}, chr::year(2009) / 12 / 25},
    {"FieldsWithBlanks", {{"month", " 7"}, {"day", "4 "}, {"year", " 1999 "}}, chr::year(1999) / 7 / 4},
    {"BadDateAlone", {{"date", "32/01/2009"}}, std::nullopt},
    {"EmptyDate", {{"date", ""}}, std::nullopt},
    {"FieldsNoLeapDay", {{"month", "2"}, {"day", "29"}, {"year", "2009"}}, std::nullopt},
    {"FieldsMonthThirteen", {{"month", "13"}, {"day", "5"}, {"year", "2009"}}, std::nullopt},
    {"FieldsNotNumbers", {{"month", "maio"}, {"day", "5"}, {"year", "2009"}}, std::nullopt},
    {"FieldsWithSeparators", {{"month", "3-5"}, {"day", "5"}, {"year", "2009"}}, std::nullopt},
    {"FieldsMissingYear", {{"month", "3"}, {"day", "5"}}, std::nullopt},
    {"FieldsYearOutOfRange", {{"month", "3"}, {"day", "5"}, {"year", "10000"}}, std::nullopt},
    {"FieldsHugeNumbers", {{"month", "99999999999"}, {"day", "5"}, {"year", "2009"}}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Queries, CalendarQuery, ::testing::ValuesIn(kQueryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The address is the page's own and goes in as set; the field name is encoded as a query value.
TEST_F(CalendarPage, LinksCarryTheAddressAndEncodeTheField) {
  calendar_->ScriptName("/cal/cal.asp?a=1&b=2");
  const std::string out = show({{"date", "13/05/2009"}, {"campo", "dt início&x=1 2"}});
  // The address keeps its own ? and &, and ?campo= is still appended after them. In the field the
  // blank becomes %20, & becomes %26, = becomes %3D, and í becomes its two UTF-8 bytes, %C3%AD.
  const std::string link_start = "/cal/cal.asp?a=1&b=2?campo=dt%20in%C3%ADcio%26x%3D1%202";
  EXPECT_EQ(out, reference_calendar(chr::year(2009) / 5 / 13, link_start));
  // Without campo and ScriptName the links start with the query mark.
  calendar_->ScriptName("");
  EXPECT_EQ(show({{"date", "13/05/2009"}}), reference_calendar(chr::year(2009) / 5 / 13, "?campo="));
}

TEST(Calendario, WritesOnlyThroughABoundPage) {
  auto request = host::make_request();
  CalendarioRef calendar = make_calendario();
  using nexolum::testing::error_number;
  EXPECT_EQ(error_number([&] { calendar->ShowCalendar(); }), 91);
  EXPECT_EQ(error_number([&] { calendar->OnStartPage(nullptr); }), 91);
  // A number where the page object belongs gives 424, while an object of the wrong kind, as in the
  // next line, gives 13.
  EXPECT_EQ(error_number([&] { calendar->call("OnStartPage", {Variant(5)}); }), 424);
  EXPECT_EQ(error_number([&] { calendar->call("OnStartPage", {Variant(make_calendario())}); }), 13);
  calendar->call("OnStartPage", {Variant(request)});
  calendar->let("ScriptName", "c.asp");
  EXPECT_EQ(calendar->get("ScriptName"), Variant("c.asp"));
  request->request()->set_query({{"date", "01/02/2009"}});
  calendar->call("ShowCalendar");
  EXPECT_EQ(request->response()->text(), reference_calendar(chr::year(2009) / 2 / 1, "c.asp?campo="));
  calendar->call("OnEndPage");
  EXPECT_EQ(error_number([&] { calendar->ShowCalendar(); }), 91);
  // The text is still the single page from before OnEndPage: the refused call added nothing, not
  // even the body tag.
  EXPECT_EQ(request->response()->text(), reference_calendar(chr::year(2009) / 2 / 1, "c.asp?campo="));
}

}  // namespace
}  // namespace nexolum
