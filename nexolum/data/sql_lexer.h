// The scanner of literals and identifiers that every adaptation of SQL Server statements shares
// (the embedded engine's dialect, the numeric-literal parameterization, the row identity of
// updatable record sets). It splits a text into tokens without parsing it: words, numbers,
// string literals, quoted and bracketed names, comments, blanks and single characters, so that a
// rule looks only at words and characters outside literals and comments and copies the rest
// byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace nexolum::sql {

enum class TokenKind { Blank, Comment, Word, Number, String, Quoted, Bracketed, Punct, End };

// Byte offsets [begin, end) of one token in the text it came from.
struct Token {
  TokenKind kind = TokenKind::End;
  size_t begin = 0;
  size_t end = 0;
};

bool is_blank(char c);
bool is_digit(char c);

// Splits SQL text into tokens, blanks and comments included, so that every byte belongs to
// exactly one token. Words are names, keywords and @variables; bytes beyond ASCII belong to
// words, so that a word boundary is never found inside an accented name. A number runs over the
// digits, letters, dots and underscores that follow its first digit ("1e5", "0x1F", "1.5").
// Literals use doubled closing characters as escapes ('it''s', "a""b", [a]]b]); unterminated
// literals and comments run to the end of the text. A copy of a lexer reads ahead without
// moving the original.
class Lexer {
 public:
  explicit Lexer(std::string_view sql) : sql_(sql) {}

  Token next();
  // The next token that is neither a blank nor a comment.
  Token next_significant();
  // The next token that is not a blank (comments are returned).
  Token next_non_blank();

 private:
  char at(size_t offset) const { return pos_ + offset < sql_.size() ? sql_[pos_ + offset] : '\0'; }
  template <class Pred>
  void skip_while(Pred pred) {
    while (pos_ < sql_.size() && pred(sql_[pos_])) ++pos_;
  }
  // From the opening character at pos_ to just after the closing one.
  void skip_quoted(char close);

  std::string_view sql_;
  size_t pos_ = 0;
};

// Reading tokens back in the text they came from.
inline std::string_view text_of(std::string_view sql, const Token& t) { return sql.substr(t.begin, t.end - t.begin); }
// A word equal to `w` without regard to (ASCII) case.
bool is_word(std::string_view sql, const Token& t, std::string_view w);
bool is_punct(std::string_view sql, const Token& t, char c);

// `text` between two `mark`s, each `mark` inside doubled: a string literal ('it''s') or a quoted
// name ("a""b") as the scanner reads it back.
std::string quoted(std::string_view text, char mark);

// What a statement is, from its first words (after blanks and comments).
// The first two words in lower case (empty where there is no word).
std::pair<std::string, std::string> leading_words(std::string_view sql);
// CREATE, ALTER or DROP: table descriptions are read again after it.
bool changes_schema(std::string_view sql);
// Only blanks, comments and semicolons.
bool nothing_to_run(std::string_view sql);

}  // namespace nexolum::sql
