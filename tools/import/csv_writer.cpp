/*
 * Writes records straight to the stream, quoting only the cells that need it; an empty cell leaves
 * nothing between its separators.
 */
#include "csv_writer.h"

namespace quorvane::csv {

void Writer::write(const std::vector<std::string>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out_.put(separator_);
    write_cell(cells[i]);
  }
  out_ << "\r\n";
}

void Writer::write_cell(const std::string& cell) {
  // A cell holding a"b fails this test and is written as "a""b".
  if (cell.find_first_of(std::string{separator_, '"', '\r', '\n'}) == std::string::npos) {
    out_ << cell;
    return;
  }
  out_.put('"');
  for (char c : cell) {
    if (c == '"') out_.put('"');
    out_.put(c);
  }
  out_.put('"');
}

}  // namespace quorvane::csv
