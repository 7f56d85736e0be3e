// Progress of a long run. On a terminal: one line redrawn in place, with a bar, the rows done,
// rows a second and the time left (estimated from the part of the file read so far). Elsewhere
// (a file, a pipe): a plain line at most every few seconds. Both end with the final count.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace quorvane::transfer {

class Progress {
 public:
  // `total_bytes` is the size of what is read (0 when unknown: no bar, no time left).
  Progress(std::ostream& out, bool terminal, uint64_t total_bytes);

  // Rows done so far and bytes read; shown when enough time has passed since the last showing.
  void update(size_t rows, uint64_t bytes);
  // Shows the last state (and ends the terminal's line).
  void finish(size_t rows, uint64_t bytes);

  // Seconds since the start.
  double elapsed() const;

 private:
  void show(size_t rows, uint64_t bytes, bool last);
  std::string line(size_t rows, uint64_t bytes) const;

  std::ostream& out_;
  bool terminal_;
  uint64_t total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point shown_;
  size_t width_ = 0;  // of the terminal line last drawn
};

// "0:37", "1:02:05".
std::string clock_text(double seconds);

}  // namespace quorvane::transfer
