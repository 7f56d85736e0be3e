// The PostgreSQL adaptation in one pass. Output is produced lazily: `copied_` is the input
// position up to which the output is complete, so the blanks and comments after the last
// significant token are still pending when a rule adds text at the end of a select (LIMIT n goes
// before them). Each level of parentheses may carry the text that its closing parenthesis becomes
// (the end of a CAST), and the TOP n waiting for the end of its select.
#include "nexolum/data/odbc/postgresql_dialect.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "nexolum/data/odbc/scanner.h"
#include "nexolum/frame/text.h"

namespace nexolum::odbc {
namespace {

using scan::Kind;
using scan::Lexer;
using scan::Token;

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
      const bool after_dot = is_punct(prev_, '.');
      prev_ = handle(t, after_dot);
    }
    for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) close_top(*level);
    copy_to(sql_.size());
    return inserts_.empty() ? std::move(out_) : merge_inserts();
  }

 private:
  struct PendingTop {
    std::string_view count;
    size_t select_at = 0;   // output position of its SELECT
    bool member = false;    // the select follows UNION, EXCEPT or INTERSECT at its level
  };
  struct Level {
    bool compound = false;
    std::optional<PendingTop> top;
    std::string_view closing = ")";  // what the level's closing parenthesis becomes
  };

  std::string_view text_of(const Token& t) const { return sql_.substr(t.begin, t.end - t.begin); }
  bool is_word(const Token& t, std::string_view w) const {
    return t.kind == Kind::Word && text::iequals(text_of(t), w);
  }
  bool is_punct(const Token& t, char c) const { return t.kind == Kind::Punct && sql_[t.begin] == c; }

  void copy_to(size_t pos) {
    out_.append(sql_.substr(copied_, pos - copied_));
    copied_ = pos;
  }
  void skip_to(size_t pos) { copied_ = pos; }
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
        levels_.emplace_back();
        break;
      case ')': {
        close_top(levels_.back());
        const std::string_view closing = levels_.back().closing;
        if (levels_.size() > 1) levels_.pop_back();
        replace(t, closing);
        return t;
      }
      case ';':
        close_top(levels_.back());
        levels_.back().compound = false;
        break;
      case '{':
        if (auto last = odbc_literal(t)) return *last;
        break;
      case '+':
        if (prev_.kind == Kind::String || Lexer(lex_).next_significant().kind == Kind::String) {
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
      replace(w, "lastval()");
      return w;
    }
    if (text::iequals(name, "select")) return select(w);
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

  std::optional<Token> function_call(const Token& w, std::string_view name) {
    Lexer la = lex_;
    const Token open = la.next_significant();
    if (!is_punct(open, '(')) return std::nullopt;
    if (text::iequals(name, "isnull")) {
      replace(w, "COALESCE");
      return w;
    }
    if (text::iequals(name, "getdate")) {
      const Token close = la.next_significant();
      if (!is_punct(close, ')')) return std::nullopt;
      replace(w, "LOCALTIMESTAMP(0)");
      skip_to(close.end);
      lex_ = la;
      return close;
    }
    if (text::iequals(name, "convert")) return convert_integer(w, la);
    if (text::iequals(name, "datepart")) return datepart(w, la);
    return std::nullopt;
  }

  // Replaces everything from `w` to `comma` by `opening`; the level that the call's "(" opened
  // ends with `closing` instead of ")".
  Token open_cast(const Token& w, const Token& comma, Lexer la, std::string_view opening, std::string_view closing) {
    replace(w, opening);
    skip_to(comma.end);
    levels_.emplace_back();
    levels_.back().closing = closing;
    lex_ = la;
    return comma;
  }

  std::optional<Token> convert_integer(const Token& w, Lexer la) {
    const Token type = la.next_significant();
    const Token comma = la.next_significant();
    if (!(is_word(type, "integer") || is_word(type, "int")) || !is_punct(comma, ',')) return std::nullopt;
    return open_cast(w, comma, la, "CAST(", " AS INTEGER)");
  }

  std::optional<Token> datepart(const Token& w, Lexer la) {
    const Token unit = la.next_significant();
    const Token comma = la.next_significant();
    if (unit.kind != Kind::Word || !is_punct(comma, ',')) return std::nullopt;
    const auto canonical = datepart_unit(text_of(unit));
    if (!canonical) return std::nullopt;
    opening_ = "CAST(date_part('" + std::string(*canonical) + "', CAST(";
    return open_cast(w, comma, la, opening_, " AS TIMESTAMP)) AS INTEGER)");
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
    if (count.kind != Kind::Number || !std::all_of(digits.begin(), digits.end(), scan::is_digit)) return std::nullopt;
    Lexer after = la;
    const Token next = after.next_significant();
    if (is_word(next, "percent") || is_word(next, "with")) return std::nullopt;

    Level& level = levels_.back();
    close_top(level);
    copy_to(w.begin);
    level.top = PendingTop{digits, out_.size(), level.compound};
    copy_to(quantifier.end);
    skip_to(last.end);
    lex_ = la;
    return last;
  }

  // Ends the level's pending select with LIMIT n; a member of a compound select is put in
  // parentheses, so that its limit does not apply to the whole.
  void close_top(Level& level, bool wrap) {
    if (!level.top) return;
    out_.append(" LIMIT ").append(level.top->count);
    if (wrap) {
      out_.push_back(')');
      inserts_.emplace_back(level.top->select_at, "(");
    }
    level.top.reset();
  }
  void close_top(Level& level) {
    if (level.top) close_top(level, level.top->member);
  }

  // { d '...' } and { ts '...' } become TIMESTAMP '...', { t '...' } TIME '...'.
  std::optional<Token> odbc_literal(const Token& open) {
    Lexer la = lex_;
    const Token kind = la.next_non_blank();
    const Token literal = la.next_non_blank();
    const Token close = la.next_non_blank();
    if (kind.kind != Kind::Word || literal.kind != Kind::String || !is_punct(close, '}')) return std::nullopt;
    const std::string_view k = text_of(kind);
    std::string_view type;
    if (text::iequals(k, "d") || text::iequals(k, "ts")) {
      type = "TIMESTAMP ";
    } else if (text::iequals(k, "t")) {
      type = "TIME ";
    } else {
      return std::nullopt;
    }
    copy_to(open.begin);
    out_.append(type).append(text_of(literal));
    skip_to(close.end);
    lex_ = la;
    return close;
  }

  std::string merge_inserts() {
    std::stable_sort(inserts_.begin(), inserts_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string merged;
    merged.reserve(out_.size() + inserts_.size());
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
  Token prev_;
  std::vector<Level> levels_;
  std::vector<std::pair<size_t, std::string_view>> inserts_;
  std::string opening_;
};

}  // namespace

std::string adapt_to_postgresql(std::string_view sql) { return Adapter(sql).run(); }

}  // namespace nexolum::odbc
