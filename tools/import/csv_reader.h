// Reading CSV files as spreadsheets write them (RFC 4180): records of cells separated by one
// separator character, a record ending at a line break (CRLF, LF or a lone CR); a cell that
// starts with a double quote runs to the matching quote, may hold separators, line breaks and
// doubled quotes (""), and ends there. The reader works on bytes: the separator, quotes and
// line breaks are ASCII in UTF-8 and in cp1252 alike, so cells come out undecoded and the
// caller decodes them (csv_text.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace quorvane::csv {

// The longest record the reader keeps, its line breaks inside quoted cells included: a longer
// one is refused (its cells are not kept), read on to its own end, and the reader goes on with
// the record after it.
constexpr size_t kMaxRecordBytes = size_t{1} << 20;

struct Record {
  size_t line = 0;                 // the 1-based line on which the record starts
  std::vector<std::string> cells;  // the bytes of each cell, its quotes removed
  std::string problem;             // why the record is malformed; empty when it is well formed
};

class Reader {
 public:
  // Reads from `in`, which the reader does not own and which must outlive it. `first_line` is
  // the line number of the first byte (1 at the start of a file).
  Reader(std::istream& in, char separator, size_t first_line = 1);

  // The next record into `record`; false (and `record` untouched) at the end of the input. A
  // malformed record is still returned, with `problem` set and the cells as far as they could
  // be read: text after a closing quote, a quote never closed before the end of the input, a
  // record longer than kMaxRecordBytes, a NUL byte (a binary file).
  bool next(Record& record);

  // Bytes consumed so far, for progress against the file's size.
  uint64_t bytes_read() const { return bytes_; }

 private:
  int get();
  int peek();
  // After a line break character `c` already read: consumes the LF of a CRLF and counts the line.
  void end_line(int c);

  std::streambuf& in_;
  char separator_;
  size_t line_;
  uint64_t bytes_ = 0;
};

// The separator of a file, from its header line (the bytes up to the first line break outside
// quotes): ';' when the line holds more semicolons than commas outside quotes, ',' otherwise.
char detect_separator(std::string_view first_line);

}  // namespace quorvane::csv
