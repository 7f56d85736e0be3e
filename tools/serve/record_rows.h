// Writing the rows of a record set through a template, in one call from a page: the usual shape
// of a list page, without crossing into the script engine for every value.
//
// A template is literal markup with fields: "{NAME}" stands for the value of the field NAME of
// the current row (any name the record set's Collect takes); "{{" and "}}" are single braces.
// Each value is written as esc() writes it (its text as the components write values, nothing for
// Null and Empty, then html_escape), so a template cannot leave a value unescaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nexolum/frame/dispatch.h"

namespace quorvane::serve {

class RowTemplate {
 public:
  // Raises ComError 5 (invalid procedure call) for a "{" without its "}" or an empty field name.
  explicit RowTemplate(std::string_view text);

  // Appends one row of `rs` (its current row) to `out`.
  void write_row(nexolum::Dispatch& rs, std::string& out) const;

 private:
  struct Piece {
    std::string literal;  // written first
    std::string field;    // then this field's value, when not empty
  };
  std::vector<Piece> pieces_;
};

// Writes `row` for every row of `rs` from the current one to the end, moving through the record
// set by its calls by name (EOF, Collect, MoveNext) as a page's loop would, and hands the text to
// `write` (in pieces of about 64 KB). What was written before a failure stays written.
template <class Write>
void write_rows(nexolum::Dispatch& rs, const RowTemplate& row, Write&& write) {
  constexpr size_t kPiece = 64 * 1024;
  std::string text;
  nexolum::Args none;
  try {
    while (!nexolum::to_bool(rs.invoke("EOF", nexolum::CallKind::Get, none))) {
      row.write_row(rs, text);
      rs.invoke("MoveNext", nexolum::CallKind::Method, none);
      if (text.size() >= kPiece) {
        write(text);
        text.clear();
      }
    }
  } catch (...) {
    if (!text.empty()) write(text);
    throw;
  }
  if (!text.empty()) write(text);
}

}  // namespace quorvane::serve
