#include "csv_reader.h"

namespace quorvane::csv {
namespace {

constexpr int kEnd = std::char_traits<char>::eof();

bool is_line_break(int c) { return c == '\n' || c == '\r'; }

}  // namespace

Reader::Reader(std::istream& in, char separator, size_t first_line)
    : in_(*in.rdbuf()), separator_(separator), line_(first_line) {}

int Reader::get() {
  const int c = in_.sbumpc();
  if (c != kEnd) ++bytes_;
  return c;
}

int Reader::peek() { return in_.sgetc(); }

void Reader::end_line(int c) {
  if (c == '\r' && peek() == '\n') get();
  ++line_;
}

bool Reader::next(Record& record) {
  if (peek() == kEnd) return false;
  record.line = line_;
  record.cells.assign(1, std::string());
  record.problem.clear();
  size_t size = 0;
  bool quoted = false;      // inside a quoted cell
  bool after_quote = false; // a quoted cell's closing quote was read
  bool too_long = false;    // past kMaxRecordBytes: read on to the record's end, keeping nothing
  bool cell_begun = false;  // the current cell holds a byte (kept or not)
  size_t quote_line = 0;    // where the open quoted cell started
  // A record too long to keep is still read to its own end, quoted line breaks included, so
  // that the lines inside its quoted cells are never taken for records of their own.
  bool binary = false;       // a NUL byte was read: the record is refused, its cells from there on dropped
  std::vector<std::string> kept;  // the cells as they were when the NUL byte was read
  const auto refuse_binary = [&] {
    if (!binary) return;
    record.cells = std::move(kept);
    record.problem = "the line holds a NUL byte: this is not a text file";
  };
  const auto refuse_length = [&] {
    record.cells.assign(1, std::string());
    record.problem = record.line == line_ ? std::string("the line is longer than 1 MB")
                                          : "the record on lines " + std::to_string(record.line) + " to " +
                                                std::to_string(line_) + " is longer than 1 MB";
  };
  for (int c = get();; c = get()) {
    if (c == kEnd) {
      if (too_long) refuse_length();
      if (quoted) {
        record.problem = "the quoted cell that starts on line " + std::to_string(quote_line) +
                         " is not closed before the end of the file";
      }
      refuse_binary();
      return true;
    }
    if (c == 0) {
      // Not a text record: the cells read before the byte are kept for the reject file, the
      // rest is read to the record's own end (quoted line breaks included) and left out.
      if (!binary) {
        binary = true;
        kept = record.cells;
      }
      continue;
    }
    // The line break that ends the record is not part of it.
    if ((quoted || !is_line_break(c)) && ++size > kMaxRecordBytes && !too_long) {
      too_long = true;
      record.cells.assign(1, std::string());
    }
    if (too_long) record.cells.back().clear();
    std::string& cell = record.cells.back();
    if (quoted) {
      if (c == '"') {
        if (peek() == '"') {
          get();
          cell.push_back('"');
        } else {
          quoted = false;
          after_quote = true;
        }
        continue;
      }
      if (is_line_break(c)) {
        // A line break inside a quoted cell belongs to the cell, byte for byte.
        cell.push_back(static_cast<char>(c));
        if (c == '\r' && peek() == '\n') cell.push_back(static_cast<char>(get()));
        ++line_;
        continue;
      }
      cell.push_back(static_cast<char>(c));
      continue;
    }
    if (c == separator_) {
      if (!too_long) record.cells.emplace_back();
      after_quote = false;
      cell_begun = false;
      continue;
    }
    if (is_line_break(c)) {
      if (too_long) refuse_length();
      refuse_binary();
      end_line(c);
      return true;
    }
    if (after_quote) {
      if (record.problem.empty()) {
        record.problem = "cell " + std::to_string(record.cells.size()) + " has text after its closing quote";
      }
      cell.push_back(static_cast<char>(c));
      continue;
    }
    if (c == '"' && !cell_begun) {
      quoted = true;
      cell_begun = true;
      quote_line = line_;
      continue;
    }
    // A quote inside an unquoted cell is taken as it is.
    cell.push_back(static_cast<char>(c));
    cell_begun = true;
  }
}

char detect_separator(std::string_view first_line) {
  size_t commas = 0;
  size_t semicolons = 0;
  bool quoted = false;
  for (char c : first_line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (is_line_break(c)) break;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
  }
  return semicolons > commas ? ';' : ',';
}

}  // namespace quorvane::csv
