#include "nexolum/data/sqlite/numbering.h"

#include "nexolum/data/sql_lexer.h"
#include "nexolum/data/sql_adaptation.h"
#include "nexolum/frame/text.h"

namespace nexolum::sqlite {
namespace {

// The numbering statement as the libraries send it; each "0" stands for a number of the
// statement's own (the position of the number in DESCRICAO, then the starting value).
constexpr std::string_view kTemplate =
    "SELECT ISNULL(MAX(CONVERT(INTEGER, SUBSTRING(DESCRICAO, 0, 8000))) + 1, 0) AS nNumOrd FROM chaveunica "
    "WHERE DESCRICAO >= ? AND DESCRICAO < ?";

// The code of a row ("##PED##" of "##PED##12") and its number, as the schema's index
// chaveunica_numero holds them; the expressions must be the index's, letter for letter.
constexpr std::string_view kCode = "rtrim(DESCRICAO, '0123456789')";
constexpr std::string_view kNumber = "CAST(substr(DESCRICAO, length(rtrim(DESCRICAO, '0123456789')) + 1) AS INTEGER)";

// The numbers of `sql` where the template has its "0"s; false when `sql` is not the template.
bool matches(std::string_view sql, std::string& position, std::string& start) {
  sql::Lexer text(sql);
  sql::Lexer shape(kTemplate);
  int captured = 0;
  while (true) {
    const sql::Token t = text.next_significant();
    const sql::Token s = shape.next_significant();
    if (t.kind != s.kind) return false;
    if (s.kind == sql::TokenKind::End) return captured == 2;
    const std::string_view word = sql::text_of(sql, t);
    const std::string_view expected = sql::text_of(kTemplate, s);
    if (s.kind == sql::TokenKind::Number && expected == "0") {
      (captured++ == 0 ? position : start) = std::string(word);
    } else if (!text::iequals(word, expected)) {
      return false;
    }
  }
}

}  // namespace

std::optional<std::string> indexed_numbering(std::string_view sql) {
  std::string position;
  std::string start;
  if (!matches(sql, position, start)) return std::nullopt;
  const std::string code(kCode);
  const std::string number(kNumber);
  const std::string largest = "(SELECT MAX(" + number + ") FROM chaveunica WHERE " + code + " = ?1)";
  // The statement as written (adapted): every row of the code read.
  const std::string scan = "(SELECT IFNULL(MAX(" + std::string(sql::function_name::kToInteger) + "(substr(DESCRICAO, " +
                           position + ", 8000))) + 1, " + start + ") FROM chaveunica WHERE DESCRICAO >= ?1 AND "
                           "DESCRICAO < ?2)";
  return "SELECT CASE WHEN " + position + " = length(?1) + 1 AND substr(?1, -1) = '#' AND ?2 = substr(?1, 1, length(?1) - 1) || '$'"
         " AND NOT EXISTS (SELECT 1 FROM chaveunica WHERE " + code + " > ?1 AND " + code + " < ?2)"
         " AND IFNULL(" + largest + ", 0) <= 2147483647"
         " THEN IFNULL(" + largest + " + 1, " + start + ") ELSE " + scan + " END AS nNumOrd";
}

}  // namespace nexolum::sqlite
