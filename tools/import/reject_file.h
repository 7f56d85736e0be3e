// The reject file of an import: beside the input, named after it ("clientes.csv" gives
// "clientes.rejects.csv"), in UTF-8 with a byte-order mark and the input's separator. Its
// header is "linha", "erro" and the input's own columns; each refused row follows with its line
// number in the input, the reason, and its cells as the input holds them, so that the file can
// be corrected and imported as it is (import ignores the two columns in front).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "csv_text.h"
#include "csv_writer.h"
#include "row_source.h"

namespace quorvane::transfer {

std::filesystem::path reject_path(const std::filesystem::path& input);

class RejectFile {
 public:
  // Creates (or empties) the file and writes its header. Raises std::runtime_error when the
  // file cannot be written.
  RejectFile(std::filesystem::path path, char separator, const std::vector<std::string>& own_names);

  void add(const InputRow& row, const std::string& reason);
  // Flushes the file; raises std::runtime_error when writing failed.
  void close();

  size_t count() const { return count_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  csv::Writer writer_;
  size_t count_ = 0;
};

}  // namespace quorvane::transfer
