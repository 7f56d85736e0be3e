// Adapting SQL Server statements to the embedded engine in one pass over the text. The shared
// scanner (data/sql_lexer.h) splits the text into tokens; only words and characters outside
// literals and comments are looked at, and everything that no rule rewrites is copied byte for
// byte.
#include "nexolum/data/sqlite/dialect.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "nexolum/data/sql_lexer.h"
#include "nexolum/frame/date.h"
#include "nexolum/frame/text.h"

namespace nexolum::sqlite {
namespace {

using sql::is_blank;
using sql::is_digit;
using sql::Lexer;
using sql::Token;
using Kind = sql::TokenKind;

// The DATEPART units, short and long, by the name the registered function takes.
std::optional<std::string_view> datepart_unit(std::string_view unit) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kUnits{{
      {"year", "year"},     {"yyyy", "year"},     {"yy", "year"},   {"month", "month"},
      {"mm", "month"},      {"m", "month"},       {"day", "day"},   {"dd", "day"},
      {"d", "day"},         {"hour", "hour"},     {"hh", "hour"},   {"minute", "minute"},
      {"mi", "minute"},     {"n", "minute"},      {"second", "second"},
      {"ss", "second"},     {"s", "second"},
  }};
  for (const auto& [name, canonical] : kUnits) {
    if (text::iequals(unit, name)) return canonical;
  }
  return std::nullopt;
}

std::string quote_literal(std::string_view value) { return sql::quoted(value, '\''); }

// The content of a terminated string literal ('it''s' gives it's); nullopt when unterminated.
std::optional<std::string> literal_content(std::string_view literal) {
  if (literal.size() < 2 || literal.back() != '\'') return std::nullopt;
  return text::replace_all(literal.substr(1, literal.size() - 2), "''", "'");
}

// One adaptation of one text. Output is produced lazily: `copied_` is the input position up to
// which the output is complete, so the blanks and comments after the last significant token are
// still pending when a rule needs to add text at the end of a select (LIMIT n goes before them).
class Adapter {
 public:
  explicit Adapter(std::string_view sql) : sql_(sql), lex_(sql) {
    out_.reserve(sql.size() + 16);
    levels_.emplace_back();
  }

  std::string run() {
    if (is_session_language()) return {};
    while (true) {
      const Token t = lex_.next_significant();
      if (t.kind == Kind::End) break;
      const bool after_dot = is_punct(recent_[0], '.');
      remember(handle(t, after_dot));
    }
    for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) close_top(*level);
    copy_to(sql_.size());
    return inserts_.empty() ? std::move(out_) : merge_inserts();
  }

 private:
  // A TOP n waiting for the end of its select, where LIMIT n goes.
  struct PendingTop {
    std::string_view count;
    size_t select_at = 0;   // output position of its SELECT
    bool member = false;    // the select follows UNION, EXCEPT or INTERSECT at its level
  };
  // One level of parentheses (the statement itself is the outermost).
  struct Level {
    bool compound = false;  // a UNION, EXCEPT or INTERSECT was met at this level
    bool select_list = false;  // between a SELECT and its FROM (parentheses inside it too)
    std::optional<PendingTop> top;
    size_t concat_until = 0;  // input position where a chain of "+" that joins texts ends
  };

  std::string_view text_of(const Token& t) const { return sql::text_of(sql_, t); }
  bool is_word(const Token& t, std::string_view w) const { return sql::is_word(sql_, t, w); }
  bool is_punct(const Token& t, char c) const { return sql::is_punct(sql_, t, c); }
  bool only_blanks(size_t from, size_t to) const {
    return std::all_of(sql_.begin() + static_cast<std::ptrdiff_t>(from),
                       sql_.begin() + static_cast<std::ptrdiff_t>(to), is_blank);
  }

  void copy_to(size_t pos) {
    out_.append(sql_.substr(copied_, pos - copied_));
    copied_ = pos;
  }
  void skip_to(size_t pos) { copied_ = pos; }
  // A new level of parentheses: inside a select list it belongs to the list until a SELECT of
  // its own.
  void open_level() {
    const bool in_select_list = levels_.back().select_list;
    levels_.emplace_back().select_list = in_select_list;
  }
  // Up to `pos`: drops what lies there when it is only blanks, copies it when it holds a comment.
  void keep_comments_to(size_t pos) {
    if (only_blanks(copied_, pos)) {
      skip_to(pos);
    } else {
      copy_to(pos);
    }
  }
  void replace(const Token& t, std::string_view with) {
    copy_to(t.begin);
    out_.append(with);
    skip_to(t.end);
  }

  bool is_session_language() const {
    Lexer la(sql_);
    if (!is_word(la.next_significant(), "set") || !is_word(la.next_significant(), "language") ||
        !is_word(la.next_significant(), "portuguese")) {
      return false;
    }
    Token rest = la.next_significant();
    if (is_punct(rest, ';')) rest = la.next_significant();
    return rest.kind == Kind::End;
  }

  // Handles one significant token (and any it consumes with it); returns the last one consumed.
  Token handle(const Token& t, bool after_dot) {
    if (t.kind == Kind::Punct) return punctuation(t);
    if (t.kind == Kind::Word && !after_dot) {
      if (auto last = word(t)) return *last;
    }
    copy_to(t.end);
    return t;
  }

  Token punctuation(const Token& t) {
    switch (sql_[t.begin]) {
      case '(':
        open_level();
        break;
      case ')':
        close_top(levels_.back());
        if (levels_.size() > 1) levels_.pop_back();
        break;
      case ';':
        close_top(levels_.back());
        levels_.back().compound = false;
        levels_.back().select_list = false;
        break;
      case '{':
        if (auto last = odbc_literal(t)) return *last;
        break;
      case '+':
        if (concatenates(t)) {
          replace(t, "||");
          return t;
        }
        break;
      default:
        break;
    }
    copy_to(t.end);
    return t;
  }

  std::optional<Token> word(const Token& w) {
    const std::string_view name = text_of(w);
    if (text::iequals(name, "@@identity")) {
      replace(w, "last_insert_rowid()");
      return w;
    }
    if (text::iequals(name, "select")) {
      levels_.back().select_list = true;
      return select(w);
    }
    if (text::iequals(name, "from")) {
      levels_.back().select_list = false;
      return std::nullopt;
    }
    if (text::iequals(name, "union") || text::iequals(name, "except") || text::iequals(name, "intersect")) {
      Level& level = levels_.back();
      close_top(level, true);
      level.compound = true;
      return std::nullopt;
    }
    if (text::iequals(name, "order")) {
      Level& level = levels_.back();
      if (level.top && level.top->member) close_top(level, true);
      return std::nullopt;
    }
    return function_call(w, name);
  }

  // Function names followed by "(": renamed, and for CONVERT and DATEPART the first argument
  // rewritten too (these consume the "(", so they open its level).
  std::optional<Token> function_call(const Token& w, std::string_view name) {
    Lexer la = lex_;
    const Token open = la.next_significant();
    if (!is_punct(open, '(')) return std::nullopt;
    if (text::iequals(name, "isnull")) {
      replace(w, "IFNULL");
      return w;
    }
    if (text::iequals(name, "substring")) {
      replace(w, "substr");
      return w;
    }
    if (text::iequals(name, "left")) {
      replace(w, function_name::kLeft);
      return w;
    }
    // Where a condition or an order can use it, the function of the index on item names; in a
    // select list the call keeps its name, which the column is named after.
    if (text::iequals(name, "upper") && !levels_.back().select_list) {
      replace(w, function_name::kUpper);
      return w;
    }
    if (text::iequals(name, "getdate")) {
      if (!is_punct(la.next_significant(), ')')) return std::nullopt;
      replace(w, function_name::kGetDate);
      return w;
    }
    if (text::iequals(name, "convert")) return convert_integer(w, open, la);
    if (text::iequals(name, "datepart")) return datepart(w, open, la);
    return std::nullopt;
  }

  // CONVERT(INTEGER, x) and CONVERT(INT, x) become a call of one argument.
  std::optional<Token> convert_integer(const Token& w, const Token& open, Lexer la) {
    const Token type = la.next_significant();
    const Token comma = la.next_significant();
    if (!(is_word(type, "integer") || is_word(type, "int")) || !is_punct(comma, ',')) return std::nullopt;
    replace(w, function_name::kToInteger);
    copy_to(open.end);
    open_level();
    keep_comments_to(type.begin);
    skip_to(type.end);
    keep_comments_to(comma.begin);
    skip_to(comma.end);
    Lexer after = la;
    keep_comments_to(after.next_significant().begin);
    lex_ = la;
    return comma;
  }

  // DATEPART(hh, x) becomes nexolum_datepart('hour', x).
  std::optional<Token> datepart(const Token& w, const Token& open, Lexer la) {
    const Token unit = la.next_significant();
    const Token comma = la.next_significant();
    if (unit.kind != Kind::Word || !is_punct(comma, ',')) return std::nullopt;
    const auto canonical = datepart_unit(text_of(unit));
    if (!canonical) return std::nullopt;
    replace(w, function_name::kDatePart);
    copy_to(open.end);
    open_level();
    keep_comments_to(unit.begin);
    out_.append("'").append(*canonical).append("'");
    skip_to(unit.end);
    copy_to(comma.end);
    lex_ = la;
    return comma;
  }

  // SELECT [DISTINCT | ALL] TOP n, also TOP (n): TOP n leaves, and LIMIT n is added when the
  // select ends. TOP n PERCENT and TOP n WITH TIES are left as they are.
  std::optional<Token> select(const Token& w) {
    Lexer la = lex_;
    Token quantifier = w;
    Token top = la.next_significant();
    if (is_word(top, "distinct") || is_word(top, "all")) {
      quantifier = top;
      top = la.next_significant();
    }
    if (!is_word(top, "top")) return std::nullopt;
    Token count = la.next_significant();
    Token last = count;
    if (is_punct(count, '(')) {
      count = la.next_significant();
      last = la.next_significant();
      if (!is_punct(last, ')')) return std::nullopt;
    }
    const std::string_view digits = text_of(count);
    if (count.kind != Kind::Number || !std::all_of(digits.begin(), digits.end(), is_digit)) return std::nullopt;
    Lexer after = la;
    const Token next = after.next_significant();
    if (is_word(next, "percent") || is_word(next, "with")) return std::nullopt;

    Level& level = levels_.back();
    close_top(level);  // only for text the engine refuses anyway (two selects without ";")
    copy_to(w.begin);
    level.top = PendingTop{digits, out_.size(), level.compound};
    copy_to(quantifier.end);
    copy_to(top.begin);
    skip_to(last.end);
    keep_comments_to(next.begin);
    lex_ = la;
    return last;
  }

  // Ends the level's pending select with LIMIT n. A select that is one member of a compound
  // select becomes a subquery of its own, so that its limit does not apply to the whole.
  void close_top(Level& level, bool wrap) {
    if (!level.top) return;
    out_.append(" LIMIT ").append(level.top->count);
    if (wrap) {
      out_.push_back(')');
      inserts_.emplace_back(level.top->select_at, "SELECT * FROM (");
    }
    level.top.reset();
  }
  void close_top(Level& level) {
    if (level.top) close_top(level, level.top->member);
  }

  // { d 'yyyy-mm-dd' }, { ts 'yyyy-mm-dd hh:mm:ss' } and { t '...' }, with blanks anywhere inside
  // the braces, become the quoted literal. Dates are written as the database stores them.
  std::optional<Token> odbc_literal(const Token& open) {
    Lexer la = lex_;
    const Token kind = la.next_non_blank();
    const Token literal = la.next_non_blank();
    const Token close = la.next_non_blank();
    if (kind.kind != Kind::Word || literal.kind != Kind::String || !is_punct(close, '}')) return std::nullopt;
    const std::string_view k = text_of(kind);
    const bool is_date = text::iequals(k, "d") || text::iequals(k, "ts");
    if (!is_date && !text::iequals(k, "t")) return std::nullopt;
    auto content = literal_content(text_of(literal));
    if (!content) return std::nullopt;
    // A fraction of a second is kept as written: the stored form has none, and rounding would
    // change comparisons.
    if (is_date && content->find('.') == std::string::npos) {
      if (auto d = date::parse_iso(*content)) *content = date::to_iso(*d);
    }
    replace(open, quote_literal(*content));
    skip_to(close.end);
    lex_ = la;
    return close;
  }

  // A "+" that joins texts, as its operands show: one operand of its chain (a + b + c, read
  // left to right) is a string literal that does not read as a number (a number and such a text
  // add up), or LTRIM('...') / RTRIM('...'). Every "+" of such a chain joins, since the left
  // part of each is text already. Between text columns alone the operands show nothing, and the
  // "+" stays an addition.
  bool concatenates(const Token& plus) {
    Level& level = levels_.back();
    if (plus.begin < level.concat_until) return true;
    bool text = left_operand_is_text();
    Lexer la = lex_;
    size_t chain_end = 0;
    while (true) {
      const Operand op = scan_operand(la);
      if (!op.valid) break;
      text = text || op.text;
      chain_end = op.end;
      Lexer peek = la;
      if (!is_punct(peek.next_significant(), '+')) break;
      la = peek;
    }
    if (text) level.concat_until = chain_end;
    return text;
  }

  struct Operand {
    bool valid = false;
    bool text = false;  // a text literal or a trim of one
    size_t end = 0;     // where it ends in the input
  };

  // One operand: a literal or a (qualified) name, with the parentheses of a call after it, or a
  // parenthesized expression.
  Operand scan_operand(Lexer& la) const {
    const Token first = la.next_significant();
    Operand op;
    if (is_punct(first, '(')) {
      op.valid = true;
      op.end = skip_parentheses(la);
      return op;
    }
    if (first.kind != Kind::Word && first.kind != Kind::Number && first.kind != Kind::String &&
        first.kind != Kind::Quoted && first.kind != Kind::Bracketed) {
      return op;
    }
    op.valid = true;
    op.text = is_text_literal(first);
    op.end = first.end;
    Token last = first;
    while (true) {
      Lexer peek = la;
      const Token next = peek.next_significant();
      if (is_punct(next, '.')) {
        last = peek.next_significant();
        op.end = last.end;
        la = peek;
        continue;
      }
      if (is_punct(next, '(') && last.kind == Kind::Word) {
        Lexer inner = peek;
        const Token argument = inner.next_significant();
        op.text = op.text || (is_trim(last) && is_text_literal(argument) && is_punct(inner.next_significant(), ')'));
        op.end = skip_parentheses(peek);
        la = peek;
      }
      return op;
    }
  }

  // After an opening parenthesis: reads to its closing one and returns where that ends.
  size_t skip_parentheses(Lexer& la) const {
    int depth = 1;
    while (true) {
      const Token t = la.next_significant();
      if (t.kind == Kind::End) return t.end;
      if (is_punct(t, '(')) ++depth;
      if (is_punct(t, ')') && --depth == 0) return t.end;
    }
  }

  // The operand just before the "+": a text literal, or a trim of one.
  bool left_operand_is_text() const {
    if (is_text_literal(recent_[0])) return true;
    return is_punct(recent_[0], ')') && is_text_literal(recent_[1]) && is_punct(recent_[2], '(') && is_trim(recent_[3]);
  }

  bool is_trim(const Token& t) const { return is_word(t, "ltrim") || is_word(t, "rtrim"); }
  bool is_text_literal(const Token& t) const {
    if (t.kind != Kind::String) return false;
    const auto content = literal_content(text_of(t));
    return content && !reads_as_number(*content);
  }
  // Optional blanks and sign, digits with at most one decimal point, optional blanks.
  static bool reads_as_number(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    bool point = false;
    for (; i < s.size() && s[i] != ' '; ++i) {
      if (is_digit(s[i])) {
        digits = true;
      } else if (s[i] == '.' && !point) {
        point = true;
      } else {
        return false;
      }
    }
    while (i < s.size() && s[i] == ' ') ++i;
    return digits && i == s.size();
  }

  void remember(const Token& t) {
    for (size_t i = recent_.size() - 1; i > 0; --i) recent_[i] = recent_[i - 1];
    recent_[0] = t;
  }

  std::string merge_inserts() {
    std::stable_sort(inserts_.begin(), inserts_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string merged;
    merged.reserve(out_.size() + inserts_.size() * 16);
    size_t at = 0;
    for (const auto& [pos, text] : inserts_) {
      merged.append(out_, at, pos - at).append(text);
      at = pos;
    }
    merged.append(out_, at);
    return merged;
  }

  std::string_view sql_;
  Lexer lex_;
  std::string out_;
  size_t copied_ = 0;
  std::array<Token, 4> recent_{};  // the last significant tokens handled, most recent first
  std::vector<Level> levels_;
  std::vector<std::pair<size_t, std::string_view>> inserts_;  // output position, text
};

}  // namespace

std::string adapt_sql(std::string_view sql) { return Adapter(sql).run(); }

}  // namespace nexolum::sqlite
