// The SQL functions that adapted statements call, with the results and errors of their SQL
// Server counterparts, and upper()/lower() that map every letter, accented ones included.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "nexolum/data/sqlite/dialect.h"
#include "nexolum/frame/date.h"
#include "nexolum/frame/text.h"

namespace nexolum::sqlite {
namespace {

constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
constexpr std::string_view kIntOverflow = "Arithmetic overflow error converting expression to data type int.";

std::string_view text_of(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  const auto n = static_cast<size_t>(sqlite3_value_bytes(v));
  return p ? std::string_view(p, n) : std::string_view();
}

void fail(sqlite3_context* ctx, std::string_view message) {
  sqlite3_result_error(ctx, message.data(), static_cast<int>(message.size()));
}

void result_text(sqlite3_context* ctx, std::string_view s) {
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

bool is_null(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// A message that quotes a value: `before`, the value, `after`.
std::string quoting(std::string_view before, std::string_view value, std::string_view after) {
  std::string message(before);
  message.append(value).append(after);
  return message;
}

// A text converted to int as SQL Server does: blanks around an optional sign and decimal digits;
// an empty or blank text (or a sign alone) is 0. Sets the error on `ctx` when it is not such a
// text or its value does not fit.
std::optional<int32_t> text_to_int32(sqlite3_context* ctx, std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  bool negative = false;
  if (b < e && (s[b] == '+' || s[b] == '-')) negative = s[b++] == '-';
  int64_t value = 0;
  for (size_t i = b; i < e; ++i) {
    if (s[i] < '0' || s[i] > '9') {
      fail(ctx, quoting("Conversion failed when converting the varchar value '", s, "' to data type int."));
      return std::nullopt;
    }
    value = std::min<int64_t>(value * 10 + (s[i] - '0'), int64_t{INT32_MAX} + 2);  // beyond any int
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) {
    fail(ctx, quoting("The conversion of the varchar value '", s, "' overflowed an int column."));
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

// A value converted to int as SQL Server does: whole numbers as they are, reals truncated toward
// zero, texts by text_to_int32. Sets the error on `ctx` for anything else or a value beyond 32
// bits. The caller handles NULL.
std::optional<int32_t> to_int32(sqlite3_context* ctx, sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 i = sqlite3_value_int64(v);
      if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int32_t>(i);
      break;
    }
    case SQLITE_FLOAT: {
      const double d = std::trunc(sqlite3_value_double(v));
      if (d >= INT32_MIN && d <= INT32_MAX) return static_cast<int32_t>(d);
      break;
    }
    case SQLITE_TEXT: return text_to_int32(ctx, text_of(v));
    default:
      fail(ctx, "Conversion failed when converting a binary value to data type int.");
      return std::nullopt;
  }
  fail(ctx, kIntOverflow);
  return std::nullopt;
}

// A value read as a date: the stored text ('yyyy-mm-dd HH:MM:SS'), a Brazilian date text
// ("dd/mm/yyyy" and the other forms of date::parse that name a year), or a day serial number.
std::optional<Date> to_date(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
      static const double kFirst = date::from_parts({date::kMinYear, 1, 1, 0, 0, 0})->serial;
      static const double kLast = date::from_parts({date::kMaxYear, 12, 31, 23, 59, 59})->serial;
      const double serial = sqlite3_value_double(v);
      if (serial >= kFirst && serial <= kLast) return Date{serial};
      return std::nullopt;
    }
    case SQLITE_TEXT: {
      const std::string_view s = text_of(v);
      if (auto d = date::parse_iso(s)) return d;
      // "dd/mm" alone would take the current year: not a date of its own.
      if (std::count(s.begin(), s.end(), '/') == 1) return std::nullopt;
      return date::parse(s);
    }
    default: return std::nullopt;
  }
}

void getdate(sqlite3_context* ctx, int, sqlite3_value**) { result_text(ctx, date::to_iso(date::now())); }

void to_integer(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  if (auto v = to_int32(ctx, argv[0])) sqlite3_result_int(ctx, *v);
}

// LEFT(x, n): the first n characters of a text (bytes of a binary value); Null when either is.
void left(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (is_null(argv[0]) || is_null(argv[1])) return sqlite3_result_null(ctx);
  const auto count = to_int32(ctx, argv[1]);
  if (!count) return;
  if (*count < 0) return fail(ctx, "Invalid length parameter passed to the left function.");
  const auto n = static_cast<size_t>(*count);
  if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) {
    const void* bytes = sqlite3_value_blob(argv[0]);
    const auto size = std::min(static_cast<size_t>(sqlite3_value_bytes(argv[0])), n);
    // No bytes are a blob of no bytes (the engine gives no memory for them, which would be Null).
    if (size == 0) return sqlite3_result_zeroblob(ctx, 0);
    return sqlite3_result_blob64(ctx, bytes, size, SQLITE_TRANSIENT);
  }
  result_text(ctx, text::left(text_of(argv[0]), n));
}

// DATEPART('hour', x) and the other units that adapt_sql writes; Null for a Null date.
void datepart(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (is_null(argv[1])) return sqlite3_result_null(ctx);
  const auto d = to_date(argv[1]);
  if (!d) return fail(ctx, "Conversion failed when converting date and/or time from character string.");
  const DateParts p = date::to_parts(*d);
  const std::string_view unit = text_of(argv[0]);
  int value = 0;
  if (unit == "year") {
    value = p.year;
  } else if (unit == "month") {
    value = p.month;
  } else if (unit == "day") {
    value = p.day;
  } else if (unit == "hour") {
    value = p.hour;
  } else if (unit == "minute") {
    value = p.minute;
  } else if (unit == "second") {
    value = p.second;
  } else {
    std::string message(1, '\'');
    message.append(unit).append("' is not a recognized datepart option.");
    return fail(ctx, message);
  }
  sqlite3_result_int(ctx, value);
}

template <std::string (*Map)(std::string_view)>
void map_case(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  result_text(ctx, Map(text_of(argv[0])));
}

struct Function {
  const char* name;
  int args;
  int flags;
  void (*call)(sqlite3_context*, int, sqlite3_value**);
};

const Function kFunctions[] = {
    {function_name::kGetDate, 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, getdate},
    {function_name::kToInteger, 1, kPure, to_integer},
    {function_name::kLeft, 2, kPure, left},
    {function_name::kDatePart, 2, kPure, datepart},
    {"upper", 1, kPure, map_case<text::upper>},
    {"lower", 1, kPure, map_case<text::lower>},
};

// The functions the schema's indexes are built with.
const Function kIndexFunctions[] = {
    {function_name::kUpper, 1, kPure, map_case<text::upper>},
};

void register_all(sqlite3* db, std::span<const Function> functions) {
  for (const Function& f : functions) {
    sqlite3_create_function_v2(db, f.name, f.args, f.flags, nullptr, f.call, nullptr, nullptr, nullptr);
  }
}

// Runs at every open of a connection in this process (sqlite3_auto_extension).
int on_open(sqlite3* db, const char** /*error*/, const sqlite3_api_routines* /*api*/) {
  register_index_functions(db);
  return SQLITE_OK;
}

// The index functions are known to every connection that this process opens, from the loading
// of the library on.
const int kIndexFunctionsAtOpen = sqlite3_auto_extension(reinterpret_cast<void (*)()>(&on_open));

}  // namespace

// Registration fails only when memory runs out; a statement that calls a function missing for
// that reason then fails with the engine's "no such function".
void register_functions(sqlite3* db) {
  register_all(db, kFunctions);
  register_index_functions(db);
}

void register_index_functions(sqlite3* db) { register_all(db, kIndexFunctions); }

}  // namespace nexolum::sqlite
