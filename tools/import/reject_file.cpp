/*
 * Collects refused rows in a CSV file: the constructor empties it and writes the header, add()
 * appends and counts, and close() is where a failed write is reported.
 */
#include "reject_file.h"

#include <stdexcept>

namespace quorvane::transfer {

std::filesystem::path reject_path(const std::filesystem::path& input) {
  std::filesystem::path path = input;
  // Only the last extension goes, so "a.b.csv" gives "a.b.rejects.csv" in the same directory.
  path.replace_filename(input.stem().string() + ".rejects.csv");
  return path;
}

RejectFile::RejectFile(std::filesystem::path path, char separator, const std::vector<std::string>& own_names)
    : path_(std::move(path)), out_(path_, std::ios::binary | std::ios::trunc), writer_(out_, separator) {
  if (!out_) throw std::runtime_error("cannot write the reject file " + path_.string());
  out_ << csv::kUtf8Bom;
  std::vector<std::string> header{"linha", "erro"};
  header.insert(header.end(), own_names.begin(), own_names.end());
  writer_.write(header);
}

void RejectFile::add(const InputRow& row, const std::string& reason) {
  std::vector<std::string> cells{std::to_string(row.line), reason};
  cells.insert(cells.end(), row.cells.begin(), row.cells.end());
  writer_.write(cells);
  ++count_;
}

void RejectFile::close() {
  // Buffered text may be written out only now, so the stream is tested after the flush.
  out_.flush();
  if (!out_) throw std::runtime_error("cannot write the reject file " + path_.string());
  out_.close();
}

}  // namespace quorvane::transfer
