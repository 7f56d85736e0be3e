/*
 * Turns counts of rows and bytes into a progress text, written at a limited rate. Calls to
 * update() that come too soon after the last showing are dropped, while finish() shows the state
 * regardless; both draw through show(). The time and width of the last showing carry over between
 * calls, so nothing else should write to the terminal line in between.
 */
#include "progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvane::transfer {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTerminalEvery = std::chrono::milliseconds(100);
constexpr auto kLineEvery = std::chrono::seconds(5);
constexpr int kBarWidth = 24;

}  // namespace

std::string clock_text(double seconds) {
  // Rounded before it is split, so 59.7 seconds give "1:00" and not "0:60".
  const long total = std::lround(std::max(0.0, seconds));
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

// The start counts as a showing, so the first text appears only after a full interval.
Progress::Progress(std::ostream& out, bool terminal, uint64_t total_bytes)
    : out_(out), terminal_(terminal), total_(total_bytes), start_(Clock::now()), shown_(start_) {}

double Progress::elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

std::string Progress::line(size_t rows, uint64_t bytes) const {
  const double seconds = elapsed();
  const double rate = seconds > 0 ? static_cast<double>(rows) / seconds : 0;
  std::string text;
  const double part = total_ > 0 ? std::min(1.0, static_cast<double>(bytes) / static_cast<double>(total_)) : 0;
  if (terminal_ && total_ > 0) {
    const int filled = static_cast<int>(part * kBarWidth);
    // Appended piece by piece: GCC's Release build warns about the same text made with "+".
    text += '[';
    text.append(static_cast<size_t>(filled), '#');
    text.append(static_cast<size_t>(kBarWidth - filled), '.');
    text += "] ";
  }
  char numbers[128];
  std::snprintf(numbers, sizeof numbers, "%zu rows, %.0f rows/s", rows, rate);
  text += numbers;
  // Assumes the rest is read at the same pace: a quarter read in 30 seconds leaves 30 * 0.75 /
  // 0.25 = 90, shown as "1:30 left". A part of 0 would divide by zero.
  if (total_ > 0 && part > 0 && part < 1) text += ", " + clock_text(seconds * (1 - part) / part) + " left";
  return text;
}

void Progress::show(size_t rows, uint64_t bytes, bool last) {
  const std::string text = line(rows, bytes);
  if (terminal_) {
    out_ << "\r" << text;
    // Spaces cover what a longer earlier text left behind: 60 characters after 64 need four.
    if (text.size() < width_) out_ << std::string(width_ - text.size(), ' ');
    width_ = text.size();
    if (last) out_ << "\n";
  } else {
    out_ << text << "\n";
  }
  out_.flush();
  shown_ = Clock::now();
}

void Progress::update(size_t rows, uint64_t bytes) {
  const auto now = Clock::now();
  if (now - shown_ < (terminal_ ? std::chrono::duration_cast<Clock::duration>(kTerminalEvery)
                                : std::chrono::duration_cast<Clock::duration>(kLineEvery))) {
    return;
  }
  show(rows, bytes, false);
}

void Progress::finish(size_t rows, uint64_t bytes) { show(rows, bytes, true); }

}  // namespace quorvane::transfer
