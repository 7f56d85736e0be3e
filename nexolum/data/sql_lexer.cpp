/*
 * Cuts SQL text into tokens by looking at the first character, and at the second where one is not
 * enough, then moving pos_ past the whole token. Tokens hold offsets only, so the helpers need the
 * same text that the lexer was given. Each call of next() short of the end moves forward by at
 * least one byte, which lets the loops here run until End; after that it returns End again.
 */
#include "nexolum/data/sql_lexer.h"

#include <algorithm>

#include "nexolum/frame/text.h"

namespace nexolum::sql {
namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_word_start(char c) {
  // Where char is signed, a byte such as 0xC3 is negative and would fail the comparison without
  // the cast.
  return is_ascii_letter(c) || c == '_' || c == '@' || c == '#' || static_cast<unsigned char>(c) >= 0x80;
}
bool is_word_char(char c) { return is_word_start(c) || is_digit(c) || c == '$'; }
// Signs are not included, so "1e-5" gives the three tokens "1e", "-" and "5".
bool is_number_char(char c) { return is_digit(c) || is_ascii_letter(c) || c == '.' || c == '_'; }

}  // namespace

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

Token Lexer::next() {
  const size_t begin = pos_;
  if (begin >= sql_.size()) return {TokenKind::End, begin, begin};
  const char c = sql_[begin];
  TokenKind kind = TokenKind::Punct;
  if (is_blank(c)) {
    kind = TokenKind::Blank;
    skip_while(is_blank);
  } else if (c == '-' && at(1) == '-') {
    kind = TokenKind::Comment;
    // Without a newline find gives npos, which min cuts to the end of the text. The newline itself
    // is left for the next blank token.
    pos_ = std::min(sql_.find('\n', pos_), sql_.size());
  } else if (c == '/' && at(1) == '*') {
    kind = TokenKind::Comment;
    const size_t close = sql_.find("*/", pos_ + 2);
    pos_ = close == std::string_view::npos ? sql_.size() : close + 2;
  } else if (c == '\'') {
    kind = TokenKind::String;
    skip_quoted('\'');
  } else if (c == '"') {
    kind = TokenKind::Quoted;
    skip_quoted('"');
  } else if (c == '[') {
    kind = TokenKind::Bracketed;
    skip_quoted(']');
  } else if (is_digit(c) || (c == '.' && is_digit(at(1)))) {
    kind = TokenKind::Number;
    ++pos_;
    skip_while(is_number_char);
  } else if (is_word_start(c)) {
    kind = TokenKind::Word;
    skip_while(is_word_char);
  } else {
    ++pos_;
  }
  return {kind, begin, pos_};
}

Token Lexer::next_significant() {
  Token t = next();
  while (t.kind == TokenKind::Blank || t.kind == TokenKind::Comment) t = next();
  return t;
}

Token Lexer::next_non_blank() {
  Token t = next();
  while (t.kind == TokenKind::Blank) t = next();
  return t;
}

// A closing character followed by another is an escape, and the search goes on after both. In
// 'it''s' the quotes at 3 and 4 are skipped as a pair and the one at 6 closes, leaving pos_ at 7.
void Lexer::skip_quoted(char close) {
  size_t i = pos_ + 1;
  while (true) {
    i = sql_.find(close, i);
    if (i == std::string_view::npos) {
      pos_ = sql_.size();
      return;
    }
    if (i + 1 < sql_.size() && sql_[i + 1] == close) {
      i += 2;
      continue;
    }
    pos_ = i + 1;
    return;
  }
}

bool is_word(std::string_view sql, const Token& t, std::string_view w) {
  return t.kind == TokenKind::Word && text::iequals(text_of(sql, t), w);
}

bool is_punct(std::string_view sql, const Token& t, char c) { return t.kind == TokenKind::Punct && sql[t.begin] == c; }

std::string quoted(std::string_view text, char mark) {
  std::string out(1, mark);
  for (char c : text) {
    if (c == mark) out.push_back(mark);
    out.push_back(c);
  }
  out.push_back(mark);
  return out;
}

std::pair<std::string, std::string> leading_words(std::string_view sql) {
  Lexer lex(sql);
  const Token first = lex.next_significant();
  const Token second = lex.next_significant();
  // Other tokens keep their place as empty text: "(select" gives "" and "select".
  auto word = [&](const Token& t) { return t.kind == TokenKind::Word ? text::ascii_lower(text_of(sql, t)) : std::string(); };
  return {word(first), word(second)};
}

bool changes_schema(std::string_view sql) {
  const std::string first = leading_words(sql).first;
  return first == "create" || first == "alter" || first == "drop";
}

bool nothing_to_run(std::string_view sql) {
  Lexer lex(sql);
  // An empty text reaches End at once and so counts as nothing to run.
  for (Token t = lex.next_significant(); t.kind != TokenKind::End; t = lex.next_significant()) {
    if (!is_punct(sql, t, ';')) return false;
  }
  return true;
}

}  // namespace nexolum::sql
