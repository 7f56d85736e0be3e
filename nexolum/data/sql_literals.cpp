/*
 * Replaces whole-number literals of a statement by "?" markers and merges their values with the
 * caller's, so that statements differing only in such numbers get the same text. One pass hands
 * each token to word, punctuation or number; the first two keep a stack of parenthesis levels that
 * tells number where literals must stay. Output is copied lazily, up to each replaced literal. A
 * token that rules the rewriting out drops all work done so far and gives a default result.
 */
#include "nexolum/data/sql_literals.h"

#include <algorithm>
#include <array>

#include "nexolum/data/sql_lexer.h"
#include "nexolum/frame/text.h"

namespace nexolum::sql {
namespace {

constexpr std::array<std::string_view, 5> kStatements = {"select", "insert", "update", "delete", "with"};
// Words whose parenthesis holds the sizes of a type.
constexpr std::array<std::string_view, 28> kTypeWords = {
    "char",     "varchar",  "nchar",     "nvarchar", "character", "varying",  "decimal",  "numeric",
    "dec",      "float",    "real",      "double",   "binary",    "varbinary", "datetime", "datetime2",
    "time",     "int",      "integer",   "bigint",   "smallint",  "tinyint",  "bit",      "text",
    "money",    "number",   "varchar2",  "timestamp"};
// Words that end an ORDER BY or GROUP BY at their level.
constexpr std::array<std::string_view, 8> kClauseEnds = {"limit", "offset", "having", "union",
                                                         "except", "intersect", "window", "from"};

bool is_one_of(std::string_view sql, const Token& t, const auto& words) {
  return t.kind == TokenKind::Word &&
         std::any_of(words.begin(), words.end(), [&](std::string_view w) { return is_word(sql, t, w); });
}

// A whole decimal number within the 32-bit range.
bool small_whole_number(std::string_view digits, int32_t& value) {
  // Ten digits hold every 32-bit value and cannot overflow the 64-bit sum; longer texts are
  // refused even if they only have leading zeros. "1.5", "1e5" and "0x1F" fail at their first
  // character that is no digit, and 2147483648 fails the range test.
  if (digits.empty() || digits.size() > 10) return false;
  int64_t v = 0;
  for (char c : digits) {
    if (!is_digit(c)) return false;
    v = v * 10 + (c - '0');
  }
  if (v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// One parenthesis level of the statement (the statement itself is the outermost).
struct Level {
  bool inherited = false;    // opened where numbers stay (in a select list, a type's sizes)
  bool select_list = false;  // between SELECT (or RETURNING) and its end
  bool ordering = false;     // in an ORDER BY or GROUP BY
  bool keeps() const { return inherited || select_list || ordering; }
};

class Parameterizer {
 public:
  Parameterizer(std::string_view sql, const std::vector<Variant>& params) : sql_(sql), lex_(sql), params_(params) {}

  Parameterized run() {
    Parameterized out;
    Token t = lex_.next_significant();
    if (!is_one_of(sql_, t, kStatements)) return out;
    levels_.push_back({});
    for (; t.kind != TokenKind::End; t = lex_.next_significant()) {
      if (!step(t)) return Parameterized{};
      // Moved on only after step, so that the handlers see the two significant tokens before the
      // current one.
      older_ = previous_;
      previous_ = t;
    }
    // Markers alone change nothing, so the merged values are dropped here.
    if (literals_ == 0) return out;
    out.changed = true;
    out.text = std::move(text_);
    // The rest of the text after the last replaced literal.
    out.text.append(sql_.substr(copied_));
    out.params = std::move(merged_);
    return out;
  }

 private:
  // Handles one token; false when the statement must stay as it is.
  bool step(const Token& t) {
    switch (t.kind) {
      case TokenKind::Word: return word(t);
      case TokenKind::Punct: return punctuation(t);
      case TokenKind::Number: number(t); return true;
      default: return true;
    }
  }

  bool word(const Token& t) {
    Level& level = levels_.back();
    const std::string_view w = text_of(sql_, t);
    if (w.front() == '@' && !text::iequals(w, "@@identity")) return false;  // a named parameter
    // The list lasts until FROM, WHERE or another clause end: "select a, 1 from t where b = 5"
    // keeps the 1 and becomes "select a, 1 from t where b = ?" with 5.
    if (is_word(sql_, t, "select") || is_word(sql_, t, "returning")) {
      level.select_list = true;
      level.ordering = false;
    } else if (is_word(sql_, t, "where")) {
      level.select_list = false;
    } else if (is_word(sql_, t, "order") || is_word(sql_, t, "group")) {
      // Looks ahead on a copy, so BY still comes through the main loop. Without BY the word is
      // taken as a plain name and the level stays as it was.
      Lexer la = lex_;
      if (is_word(sql_, la.next_significant(), "by")) {
        level.ordering = true;
        level.select_list = false;
      }
    } else if (is_one_of(sql_, t, kClauseEnds)) {
      level.ordering = false;
      level.select_list = false;
    }
    return true;
  }

  bool punctuation(const Token& t) {
    switch (sql_[t.begin]) {
      case '(':
        // The new level inherits the ban for good: the 20 of varchar(20) stays, and so does each
        // number of a subquery within a select list, even after its WHERE. The list of "b in (1,
        // 2)" in a condition inherits nothing and is replaced.
        levels_.push_back({levels_.back().keeps() || is_one_of(sql_, previous_, kTypeWords)});
        return true;
      case ')':
        // The outermost level stays even when there are too many closing parentheses, because the
        // handlers read levels_.back() unchecked.
        if (levels_.size() > 1) levels_.pop_back();
        return true;
      case ';': {
        Lexer la = lex_;
        return la.next_significant().kind == TokenKind::End;  // a second statement: left as written
      }
      case '?': {
        Lexer la = lex_;
        // Uses next(), not next_significant(), because only a number directly after the "?" makes
        // it a numbered marker.
        if (la.next().kind == TokenKind::Number) return false;  // ?NNN
        // Markers and literals join one list in text order: "a = 7 and b = ?" with the caller's x
        // gives 7, x. A marker without a caller's value gets Null, which keeps later values in
        // step with their markers.
        merged_.push_back(caller_ < params_.size() ? params_[caller_] : Variant::null());
        ++caller_;
        return true;
      }
      case ':':
      case '$':
        return false;  // named parameters
      default:
        return true;
    }
  }

  void number(const Token& t) {
    if (levels_.back().keeps()) return;
    // The count of TOP stays as written, both in "top 10" and in "top (10)".
    if (is_word(sql_, previous_, "top") || (is_punct(sql_, previous_, '(') && is_word(sql_, older_, "top"))) return;
    int32_t value = 0;
    if (!small_whole_number(text_of(sql_, t), value)) return;
    // A minus sign is a token of its own and stays in the text: "b = -5" becomes "b = -?" with 5.
    text_.append(sql_.substr(copied_, t.begin - copied_)).push_back('?');
    copied_ = t.end;
    merged_.emplace_back(value);
    ++literals_;
  }

  std::string_view sql_;
  Lexer lex_;
  const std::vector<Variant>& params_;
  std::vector<Level> levels_;
  Token previous_;
  Token older_;
  std::string text_;
  size_t copied_ = 0;
  std::vector<Variant> merged_;
  size_t caller_ = 0;
  size_t literals_ = 0;
};

}  // namespace

Parameterized parameterize(std::string_view sql, const std::vector<Variant>& params) {
  return Parameterizer(sql, params).run();
}

}  // namespace nexolum::sql
