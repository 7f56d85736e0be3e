/*
 * Passes one task at a time to a thread through task_ and done_, guarded by mutex_; both sides
 * wait on one condition variable, each with its own predicate.
 */
#include "worker_thread.h"

namespace quorvane::cli {

// thread_ is declared last, so the mutex and flags exist before loop() starts.
WorkerThread::WorkerThread() : thread_([this] { loop(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

void WorkerThread::run(const std::function<void()>& task) {
  std::unique_lock lock(mutex_);
  task_ = &task;
  done_ = false;
  cv_.notify_all();
  cv_.wait(lock, [this] { return done_; });
  task_ = nullptr;
}

void WorkerThread::loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    cv_.wait(lock, [this] { return stop_ || (task_ && !done_); });
    if (task_ && !done_) {
      const auto* task = task_;
      lock.unlock();
      (*task)();
      lock.lock();
      done_ = true;
      cv_.notify_all();
      continue;
    }
    if (stop_) return;
  }
}

}  // namespace quorvane::cli
