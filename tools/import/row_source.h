// The rows of an input file: the file checked as a whole first (a text file, an encoding that
// can be read, a header that names the columns of its kind), then one row per record, each
// decoded, its text cells freed of the formula guard, and mapped onto the kind's columns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "csv_text.h"
#include "file_kinds.h"

namespace quorvane::transfer {

struct InputRow {
  size_t line = 0;                   // where the record starts in the file
  std::vector<std::string> values;   // by the kind's column index; empty for a column left out
  std::vector<std::string> cells;    // the record's own cells, decoded, as the file holds them
  std::string problem;               // why the row cannot be read; empty when it can
};

class RowSource {
 public:
  // Opens `file` and reads its header. Raises std::runtime_error with the reason, naming line 1
  // where it applies, when the file cannot be read as a CSV file of `kind`.
  RowSource(const std::filesystem::path& file, Kind kind, csv::Encoding encoding);

  // The next row that holds anything (records whose cells are all empty are passed over);
  // false at the end of the file.
  bool next(InputRow& row);

  const Header& header() const { return *header_; }
  char separator() const { return separator_; }
  uint64_t bytes_read() const { return offset_ + reader_->bytes_read(); }
  uint64_t size() const { return size_; }

 private:
  std::string decode(const std::string& bytes, std::string& problem, size_t cell) const;
  void map_cells(InputRow& row) const;

  Kind kind_;
  csv::Encoding encoding_;
  std::ifstream in_;
  uint64_t size_ = 0;
  uint64_t offset_ = 0;  // bytes before the reader's start (the byte-order mark)
  char separator_ = ',';
  std::unique_ptr<csv::Reader> reader_;
  std::unique_ptr<Header> header_;
};

}  // namespace quorvane::transfer
