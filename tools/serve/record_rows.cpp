/*
 * Parses a row template once into pieces of literal text and field name, then replays them for a
 * row, fetching the values by name from the record set.
 */
#include "record_rows.h"

#include "html_escape.h"
#include "js_values.h"

namespace quorvane::serve {
namespace {

[[noreturn]] void bad_template(const std::string& why) {
  throw nexolum::ComError(nexolum::err::kInvalidCall, std::string(kScriptSource), "row template: " + why);
}

}  // namespace

RowTemplate::RowTemplate(std::string_view text) {
  Piece piece;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Doubled braces are tested first, so "{{{A}}}" yields a literal "{", the value of A and a
    // literal "}"; a lone "}" is kept as text.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      piece.literal += c;
      ++i;
    } else if (c == '{') {
      const size_t end = text.find('}', i + 1);
      if (end == std::string_view::npos) bad_template("a \"{\" without its \"}\"");
      piece.field = std::string(text.substr(i + 1, end - i - 1));
      if (piece.field.empty()) bad_template("a field without a name");
      pieces_.push_back(std::move(piece));
      piece = Piece{};
      i = end;
    } else {
      piece.literal += c;
    }
  }
  // Text after the last field becomes a piece with an empty field, which write_row takes as
  // literal only; an empty field name could not be told from it.
  if (!piece.literal.empty()) pieces_.push_back(std::move(piece));
}

void RowTemplate::write_row(nexolum::Dispatch& rs, std::string& out) const {
  for (const Piece& piece : pieces_) {
    out += piece.literal;
    if (piece.field.empty()) continue;
    nexolum::Args key{nexolum::Variant(piece.field)};
    const nexolum::Variant value = rs.invoke("Collect", nexolum::CallKind::Get, key);
    if (value.is_null() || value.is_empty()) continue;
    const std::string text = nexolum::to_text(value);
    if (html_safe(text)) {
      out += text;
    } else {
      out += html_escape(text);
    }
  }
}

}  // namespace quorvane::serve
