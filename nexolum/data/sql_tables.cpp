#include "nexolum/data/sql_tables.h"

#include <algorithm>
#include <array>

#include "nexolum/data/sql_lexer.h"

namespace nexolum::sql {
namespace {

constexpr std::array<std::string_view, 8> kAggregates = {"count", "sum", "min", "max", "avg", "total",
                                                         "group_concat", "string_agg"};
// Words that make the rows of a select other than rows of its tables.
constexpr std::array<std::string_view, 6> kNotRowForRow = {"group", "having", "union", "except", "intersect", "window"};
// Words that end a FROM clause.
constexpr std::array<std::string_view, 4> kFromEnds = {"where", "order", "limit", "offset"};
// Words that cannot be an alias: they continue the FROM clause.
constexpr std::array<std::string_view, 13> kJoinWords = {"on", "using", "join", "left", "right", "inner", "cross",
                                                         "natural", "full", "outer", "indexed", "not", "as"};

bool is_one_of(std::string_view sql, const Token& t, const auto& words) {
  return t.kind == TokenKind::Word &&
         std::any_of(words.begin(), words.end(), [&](std::string_view w) { return is_word(sql, t, w); });
}

bool is_name(const Token& t) {
  return t.kind == TokenKind::Word || t.kind == TokenKind::Quoted || t.kind == TokenKind::Bracketed;
}

// A name without its quotes or brackets (doubled closing characters undone).
std::string unquoted(std::string_view sql, const Token& t) {
  std::string_view s = text_of(sql, t);
  if (t.kind == TokenKind::Word || s.size() < 2) return std::string(s);
  const char close = s.back();
  s = s.substr(1, s.size() - 2);
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    out.push_back(s[i]);
    if (s[i] == close && i + 1 < s.size() && s[i + 1] == close) ++i;
  }
  return out;
}

class ShapeReader {
 public:
  explicit ShapeReader(std::string_view sql) : sql_(sql), lex_(sql) {}

  std::optional<SelectShape> read() {
    if (!is_word(sql_, lex_.next_significant(), "select")) return std::nullopt;
    Lexer la = lex_;
    if (is_word(sql_, la.next_significant(), "distinct")) return std::nullopt;
    SelectShape shape;
    const Token from = select_list();
    if (!is_word(sql_, from, "from")) return std::nullopt;
    shape.from_at = from.begin;
    Token t = lex_.next_significant();
    while (true) {
      if (is_punct(sql_, t, '(')) {
        skip_parentheses();  // a subquery: its rows are not one table's
        t = after_reference(lex_.next_significant());
      } else if (is_name(t)) {
        TableReference ref;
        t = table_name(t, ref);
        if (is_punct(sql_, t, '(')) return std::nullopt;  // a table-valued function
        t = alias(t, ref);
        shape.tables.push_back(std::move(ref));
        t = after_reference(t);
      } else {
        return std::nullopt;
      }
      if (t.kind == TokenKind::End || is_one_of(sql_, t, kFromEnds) || is_punct(sql_, t, ';')) break;
      if (!separator(t)) return std::nullopt;
      t = lex_.next_significant();
    }
    return rest_is_row_for_row(t) ? std::optional(std::move(shape)) : std::nullopt;
  }

 private:
  // Reads the select list; returns the token after it (FROM, or what ends it). An aggregate
  // outside a subquery, or a word of kNotRowForRow, makes the shape none (an End token).
  Token select_list() {
    std::vector<bool> subquery;  // per open parenthesis
    while (true) {
      const Token t = lex_.next_significant();
      if (t.kind == TokenKind::End) return t;
      const bool inside_subquery = std::find(subquery.begin(), subquery.end(), true) != subquery.end();
      if (is_punct(sql_, t, '(')) {
        Lexer la = lex_;
        subquery.push_back(is_word(sql_, la.next_significant(), "select"));
      } else if (is_punct(sql_, t, ')')) {
        if (!subquery.empty()) subquery.pop_back();
      } else if (subquery.empty() && (is_word(sql_, t, "from") || is_punct(sql_, t, ';'))) {
        return t;
      } else if (!inside_subquery && is_one_of(sql_, t, kAggregates)) {
        Lexer la = lex_;
        if (is_punct(sql_, la.next_significant(), '(')) return Token{};
      } else if (subquery.empty() && is_one_of(sql_, t, kNotRowForRow)) {
        return Token{};
      }
    }
  }

  void skip_parentheses() {
    int depth = 1;
    while (depth > 0) {
      const Token t = lex_.next_significant();
      if (t.kind == TokenKind::End) return;
      if (is_punct(sql_, t, '(')) ++depth;
      if (is_punct(sql_, t, ')')) --depth;
    }
  }

  // name or schema.name; returns the token after it.
  Token table_name(const Token& first, TableReference& ref) {
    Token last = first;
    Token t = lex_.next_significant();
    while (is_punct(sql_, t, '.')) {
      const Token part = lex_.next_significant();
      if (!is_name(part)) return Token{TokenKind::Punct, part.begin, part.begin};
      last = part;
      t = lex_.next_significant();
    }
    ref.name = unquoted(sql_, last);
    ref.reference = std::string(sql_.substr(first.begin, last.end - first.begin));
    return t;
  }

  // [AS] alias; returns the token after it.
  Token alias(const Token& t, TableReference& ref) {
    Token name = t;
    if (is_word(sql_, t, "as")) name = lex_.next_significant();
    if (!is_name(name) || is_one_of(sql_, name, kJoinWords) || is_one_of(sql_, name, kFromEnds) ||
        is_one_of(sql_, name, kNotRowForRow)) {
      return name;
    }
    ref.reference = std::string(text_of(sql_, name));
    return lex_.next_significant();
  }

  // Skips INDEXED BY x, NOT INDEXED, an alias of a subquery, ON ..., USING (...); returns the
  // token that follows (a separator or what ends the clause).
  Token after_reference(Token t) {
    while (true) {
      if (is_word(sql_, t, "indexed")) {
        lex_.next_significant();  // BY
        lex_.next_significant();  // the index
      } else if (is_word(sql_, t, "not")) {
        lex_.next_significant();  // INDEXED
      } else if (is_word(sql_, t, "on")) {
        t = condition();
        continue;
      } else if (is_word(sql_, t, "using")) {
        lex_.next_significant();
        skip_parentheses();
      } else if (is_word(sql_, t, "as") || (is_name(t) && !is_one_of(sql_, t, kJoinWords) &&
                                             !is_one_of(sql_, t, kFromEnds) && !is_one_of(sql_, t, kNotRowForRow))) {
        if (is_word(sql_, t, "as")) lex_.next_significant();
      } else {
        return t;
      }
      t = lex_.next_significant();
    }
  }

  // The condition of an ON, up to the next separator or end of the clause at this level.
  Token condition() {
    while (true) {
      const Token t = lex_.next_significant();
      if (t.kind == TokenKind::End || is_punct(sql_, t, ',') || is_punct(sql_, t, ';') ||
          is_one_of(sql_, t, kFromEnds) || is_one_of(sql_, t, kNotRowForRow) || is_join_start(t)) {
        return t;
      }
      if (is_punct(sql_, t, '(')) skip_parentheses();
    }
  }

  bool is_join_start(const Token& t) const {
    return is_word(sql_, t, "join") || is_word(sql_, t, "left") || is_word(sql_, t, "right") ||
           is_word(sql_, t, "inner") || is_word(sql_, t, "cross") || is_word(sql_, t, "natural") ||
           is_word(sql_, t, "full");
  }

  // A comma or [NATURAL] [LEFT|RIGHT|FULL|INNER|CROSS] [OUTER] JOIN; true when one was read.
  bool separator(const Token& t) {
    if (is_punct(sql_, t, ',')) return true;
    Token w = t;
    while (is_join_start(w) || is_word(sql_, w, "outer")) {
      if (is_word(sql_, w, "join")) return true;
      w = lex_.next_significant();
    }
    return false;
  }

  // The rest of the statement holds no GROUP BY, HAVING or compound select at the top.
  bool rest_is_row_for_row(Token t) {
    int depth = 0;
    for (; t.kind != TokenKind::End; t = lex_.next_significant()) {
      if (is_punct(sql_, t, '(')) ++depth;
      if (is_punct(sql_, t, ')')) --depth;
      if (depth == 0 && is_one_of(sql_, t, kNotRowForRow)) return false;
      if (depth == 0 && is_punct(sql_, t, ';')) {
        Lexer la = lex_;
        return la.next_significant().kind == TokenKind::End;
      }
    }
    return true;
  }

  std::string_view sql_;
  Lexer lex_;
};

}  // namespace

std::optional<SelectShape> simple_select(std::string_view sql) { return ShapeReader(sql).read(); }

}  // namespace nexolum::sql
