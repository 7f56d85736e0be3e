/*
 * Reads a CSV file into rows that carry both the values for the importers and the cells for the
 * reject file. The constructor first reads the opening line raw, to refuse other formats and find
 * the separator, then goes back and parses the same line as the header, which maps the cells of
 * later rows. Trouble in that line raises an error, while trouble in a later row is noted in its
 * problem text and the row is still handed out.
 */
#include "row_source.h"

#include <cstdio>
#include <stdexcept>

#include "nexolum/frame/text.h"

namespace quorvane::transfer {
namespace {

std::string hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

[[noreturn]] void refuse_file(const std::string& reason) { throw std::runtime_error(reason); }

// The bytes up to the first line break outside quotes, at most one record's worth.
std::string first_line(std::istream& in) {
  std::string line;
  bool quoted = false;
  // The line may grow one byte past the limit, which is how the constructor recognises one that is
  // too long.
  for (int c = in.get(); c != EOF && line.size() <= csv::kMaxRecordBytes; c = in.get()) {
    // A doubled quote inside a quoted cell flips the state twice and so leaves it unchanged.
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) break;
    line.push_back(static_cast<char>(c));
  }
  return line;
}

// Refuses what is plainly no CSV text: UTF-16 text, a workbook, a binary file.
void check_start(std::string_view start, csv::Encoding encoding) {
  // The known formats are tested before the NUL byte, which UTF-16 text and workbooks usually hold
  // as well, so that their users get the more helpful message.
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) {
    refuse_file("line 1: the file is UTF-16 text; save it as CSV in UTF-8 (or cp1252) and import that");
  }
  if (start.starts_with("PK\x03\x04")) {
    refuse_file("line 1: the file is a spreadsheet workbook, not CSV; save it as CSV and import that");
  }
  if (start.find('\0') != std::string_view::npos) refuse_file("line 1 holds a NUL byte: the file is not a text file");
  if (encoding == csv::Encoding::kCp1252 && start.starts_with(csv::kUtf8Bom)) {
    refuse_file("the file starts with the UTF-8 byte-order mark: it is UTF-8, not cp1252; leave out --encoding");
  }
}

}  // namespace

RowSource::RowSource(const std::filesystem::path& file, Kind kind, csv::Encoding encoding)
    : kind_(kind), encoding_(encoding), in_(file, std::ios::binary) {
  if (!in_) refuse_file("cannot open " + file.string());
  std::error_code error;
  size_ = std::filesystem::file_size(file, error);
  const std::string line = first_line(in_);
  check_start(line, encoding);
  if (line.empty() || line == csv::kUtf8Bom) refuse_file("the file has no header line naming its columns");
  if (line.size() > csv::kMaxRecordBytes) refuse_file("line 1 is longer than 1 MB: the file is not CSV");
  offset_ = line.starts_with(csv::kUtf8Bom) ? csv::kUtf8Bom.size() : 0;
  separator_ = csv::detect_separator(std::string_view(line).substr(offset_));

  // If the header is all the file holds, first_line() ran into its end, and the seek would fail
  // with that state still set.
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(offset_));
  reader_ = std::make_unique<csv::Reader>(in_, separator_);
  csv::Record record;
  reader_->next(record);
  if (!record.problem.empty()) refuse_file("line 1: " + record.problem);
  std::vector<std::string> names;
  for (size_t i = 0; i < record.cells.size(); ++i) {
    std::string problem;
    names.push_back(decode(record.cells[i], problem, i));
    if (!problem.empty()) refuse_file("line 1: " + problem);
  }
  try {
    header_ = std::make_unique<Header>(kind, names);
  } catch (const std::runtime_error& e) {
    refuse_file(std::string("line 1: ") + e.what());
  }
}

// Bytes that are not UTF-8 are noted in `problem`, unless it already holds an earlier finding, and
// the cell is converted all the same so the row keeps a text for it. Positions are counted from 1
// in the message: index 0 and offset 4 read as cell 1, byte 5.
std::string RowSource::decode(const std::string& bytes, std::string& problem, size_t cell) const {
  if (encoding_ == csv::Encoding::kCp1252) return csv::cp1252_to_utf8(bytes);
  const auto bad = csv::find_bad_utf8(bytes);
  if (!bad) return bytes;
  if (problem.empty()) {
    problem = "cell " + std::to_string(cell + 1) + " is not UTF-8 text (byte " + hex(bad->byte) + " at byte " +
              std::to_string(bad->offset + 1) + " of the cell); if the file is in cp1252, import it with " +
              "--encoding cp1252";
  }
  return nexolum::text::to_utf8(nexolum::text::to_u32(bytes));
}

void RowSource::map_cells(InputRow& row) const {
  const auto& targets = header_->targets();
  const auto known = columns(kind_);
  // Sized by the known columns, so a column missing from the file or from a short line reads as
  // empty.
  row.values.assign(known.size(), std::string());
  std::vector<std::string> own;
  std::vector<std::string> beyond;  // the cells past the header's columns, up to the last one that holds text
  for (size_t i = 0; i < row.cells.size(); ++i) {
    if (i >= targets.size()) {
      if (row.cells[i].empty()) continue;
      if (row.problem.empty()) {
        row.problem = "the line has " + std::to_string(row.cells.size()) + " cells, more than the " +
                      std::to_string(targets.size()) + " columns of the header";
      }
      // Fills the gap left by skipped empty cells, so texts keep their distance. With 3 header
      // columns and text in cells 4 and 6, this ends as text, empty, text.
      beyond.resize(i - targets.size());
      beyond.push_back(row.cells[i]);
      continue;
    }
    if (!targets[i]) {
      // A named column without a target is dropped from the row's own cells too.
      if (!header_->unnamed()[i]) continue;
      if (!row.cells[i].empty() && row.problem.empty()) {
        row.problem = "cell " + std::to_string(i + 1) + " holds text, but its column has no name in the header";
      }
      own.push_back(row.cells[i]);
      continue;
    }
    own.push_back(row.cells[i]);
    const size_t column = *targets[i];
    // Only the value is unguarded; the copy for the reject file stays as it was read.
    row.values[column] = known[column].cell == Cell::kText ? csv::unguard_formula(row.cells[i]) : row.cells[i];
  }
  // The reject file repeats the input's own columns, and after them the cells past the header
  // that hold text, so that a line refused for them keeps all it said; empty cells past the
  // header are left out.
  own.resize(header_->own_names().size());
  own.insert(own.end(), beyond.begin(), beyond.end());
  row.cells = std::move(own);
}

bool RowSource::next(InputRow& row) {
  csv::Record record;
  while (reader_->next(record)) {
    bool blank = true;
    for (const std::string& cell : record.cells) blank = blank && cell.empty();
    // A line of nothing but separators is skipped as blank, unless the reader found a problem in
    // it.
    if (blank && record.problem.empty()) continue;
    row.line = record.line;
    row.problem = record.problem;
    row.cells.clear();
    // The reader's problem is already in place here, so it takes precedence over a decoding
    // problem, and that over the layout problems map_cells() finds.
    for (size_t i = 0; i < record.cells.size(); ++i) row.cells.push_back(decode(record.cells[i], row.problem, i));
    map_cells(row);
    return true;
  }
  return false;
}

}  // namespace quorvane::transfer
