// A named thread of the run driver: runs the tasks it is given one at a time, each to its end
// before the caller goes on, so that a script's steps keep their order across threads.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace quorvane::cli {

class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();  // finishes the thread (its per-thread objects end with it)
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Runs `task` on this thread and waits for it. `task` must not throw.
  void run(const std::function<void()>& task);

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable cv_;
  const std::function<void()>* task_ = nullptr;
  bool done_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace quorvane::cli
