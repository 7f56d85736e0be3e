// Splitting SQL text into tokens: words, numbers, string literals, quoted and bracketed names,
// comments, blanks and single characters, so that a rewrite looks only at words and characters
// outside literals and comments and copies everything else byte for byte.
//
// The embedded engine's adaptation has the same scanner in its own file; the two become one
// shared scanner of the data layer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace nexolum::odbc::scan {

enum class Kind { Blank, Comment, Word, Number, String, Quoted, Bracketed, Punct, End };

struct Token {
  Kind kind = Kind::End;
  size_t begin = 0;
  size_t end = 0;
};

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Words are names, keywords and @variables; letters beyond ASCII belong to them, so that a word
// boundary is never found inside an accented name.
inline bool is_word_start(char c) {
  return is_ascii_letter(c) || c == '_' || c == '@' || c == '#' || static_cast<unsigned char>(c) >= 0x80;
}
inline bool is_word_char(char c) { return is_word_start(c) || is_digit(c) || c == '$'; }
inline bool is_number_char(char c) { return is_digit(c) || is_ascii_letter(c) || c == '.' || c == '_'; }

// Splits SQL text into tokens, blanks and comments included, so that every byte belongs to
// exactly one token. Literals use doubled closing characters as escapes ('it''s', "a""b", [a]]b]);
// unterminated literals and comments run to the end of the text.
class Lexer {
 public:
  explicit Lexer(std::string_view sql) : sql_(sql) {}

  Token next() {
    const size_t begin = pos_;
    if (begin >= sql_.size()) return {Kind::End, begin, begin};
    const char c = sql_[begin];
    Kind kind = Kind::Punct;
    if (is_blank(c)) {
      kind = Kind::Blank;
      skip_while(is_blank);
    } else if (c == '-' && at(1) == '-') {
      kind = Kind::Comment;
      pos_ = std::min(sql_.find('\n', pos_), sql_.size());
    } else if (c == '/' && at(1) == '*') {
      kind = Kind::Comment;
      const size_t close = sql_.find("*/", pos_ + 2);
      pos_ = close == std::string_view::npos ? sql_.size() : close + 2;
    } else if (c == '\'') {
      kind = Kind::String;
      skip_quoted('\'');
    } else if (c == '"') {
      kind = Kind::Quoted;
      skip_quoted('"');
    } else if (c == '[') {
      kind = Kind::Bracketed;
      skip_quoted(']');
    } else if (is_digit(c) || (c == '.' && is_digit(at(1)))) {
      kind = Kind::Number;
      ++pos_;
      skip_while(is_number_char);
    } else if (is_word_start(c)) {
      kind = Kind::Word;
      skip_while(is_word_char);
    } else {
      ++pos_;
    }
    return {kind, begin, pos_};
  }

  // The next token that is neither a blank nor a comment.
  Token next_significant() {
    Token t = next();
    while (t.kind == Kind::Blank || t.kind == Kind::Comment) t = next();
    return t;
  }

  // The next token that is not a blank (comments are returned).
  Token next_non_blank() {
    Token t = next();
    while (t.kind == Kind::Blank) t = next();
    return t;
  }

 private:
  char at(size_t offset) const { return pos_ + offset < sql_.size() ? sql_[pos_ + offset] : '\0'; }

  template <class Pred>
  void skip_while(Pred pred) {
    while (pos_ < sql_.size() && pred(sql_[pos_])) ++pos_;
  }

  // From the opening character at pos_ to just after the closing one.
  void skip_quoted(char close) {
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

  std::string_view sql_;
  size_t pos_ = 0;
};

}  // namespace nexolum::odbc::scan
