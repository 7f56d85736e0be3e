/*
 * Formats the local time with the reentrant localtime_r, then writes under one mutex so that lines
 * from different threads do not mix.
 */
#include "server_log.h"

#include <ctime>
#include <iostream>
#include <mutex>

namespace quorvane::serve {

void log_line(std::string_view text) {
  static std::mutex mutex;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::lock_guard lock(mutex);
  std::cerr << stamp << " " << text << "\n";
  std::cerr.flush();
}

}  // namespace quorvane::serve
