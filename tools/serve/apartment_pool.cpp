/*
 * Callers block in run() while a pool thread takes their stack-held Job from a first-in, first-out
 * queue; one mutex guards the queue, the stop flag and the jobs' done flags.
 */
#include "apartment_pool.h"

namespace quorvane::serve {

ApartmentPool::ApartmentPool(size_t threads) {
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { loop(); });
}

ApartmentPool::~ApartmentPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  queued_.notify_all();
  for (auto& t : threads_) t.join();
}

void ApartmentPool::run(const std::function<void()>& task) {
  Job job;
  job.task = &task;
  std::unique_lock lock(mutex_);
  jobs_.push_back(&job);
  queued_.notify_one();
  job.finished.wait(lock, [&] { return job.done; });
}

void ApartmentPool::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    Job* job = jobs_.front();
    jobs_.pop_front();
    lock.unlock();
    (*job->task)();
    lock.lock();
    job->done = true;
    // Notified with the mutex held, so the caller cannot wake and destroy the Job, condition
    // variable included, before this call returns.
    job->finished.notify_one();
  }
}

}  // namespace quorvane::serve
