// A fixed set of threads that run pages. Each thread keeps its own component objects for its
// whole life (the per-thread slots), so a page always meets the objects of the thread that runs
// it, and two pages running at once never share one.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvane::serve {

class ApartmentPool {
 public:
  explicit ApartmentPool(size_t threads);
  // Runs what was queued, then ends the threads (their per-thread objects end with them).
  ~ApartmentPool();
  ApartmentPool(const ApartmentPool&) = delete;
  ApartmentPool& operator=(const ApartmentPool&) = delete;

  // Runs `task` on one of the threads and waits for it to finish. `task` must not throw.
  void run(const std::function<void()>& task);

 private:
  struct Job {
    const std::function<void()>* task = nullptr;
    bool done = false;
    std::condition_variable finished;
  };
  void loop();

  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<Job*> jobs_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quorvane::serve
