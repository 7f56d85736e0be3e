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

void Reader::skip_line() {
  for (int c = get(); c != kEnd; c = get()) {
    if (is_line_break(c)) {
      end_line(c);
      return;
    }
  }
}

bool Reader::next(Record& record) {
  if (peek() == kEnd) return false;
  record.line = line_;
  record.cells.assign(1, std::string());
  record.problem.clear();
  size_t size = 0;
  bool quoted = false;      // inside a quoted cell
  bool after_quote = false; // a quoted cell's closing quote was read
  size_t quote_line = 0;    // where the open quoted cell started
  for (int c = get();; c = get()) {
    if (c == kEnd) {
      if (quoted) {
        record.problem = "the quoted cell that starts on line " + std::to_string(quote_line) +
                         " is not closed before the end of the file";
      }
      return true;
    }
    if (c == 0) {
      record.problem = "the line holds a NUL byte: this is not a text file";
      skip_line();
      return true;
    }
    if (++size > kMaxRecordBytes) {
      record.cells.assign(1, std::string());
      record.problem = "the line is longer than 1 MB";
      if (!is_line_break(c)) skip_line();
      else end_line(c);
      return true;
    }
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
      record.cells.emplace_back();
      after_quote = false;
      continue;
    }
    if (is_line_break(c)) {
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
    if (c == '"' && cell.empty()) {
      quoted = true;
      quote_line = line_;
      continue;
    }
    // A quote inside an unquoted cell is taken as it is.
    cell.push_back(static_cast<char>(c));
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
