// Writing CSV files as spreadsheets read them (RFC 4180): cells separated by one separator
// character, each record ended by CRLF; a cell holding the separator, a double quote or a line
// break is written between double quotes with its quotes doubled. Cells are written byte for
// byte (UTF-8).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quorvane::csv {

class Writer {
 public:
  // Writes to `out`, which must outlive the writer.
  Writer(std::ostream& out, char separator) : out_(out), separator_(separator) {}

  void write(const std::vector<std::string>& cells);

 private:
  void write_cell(const std::string& cell);

  std::ostream& out_;
  char separator_;
};

}  // namespace quorvane::csv
