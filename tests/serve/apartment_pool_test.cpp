// The page threads: each task on one of them, the work after each task on the same thread once
// the caller has been let go, and the work at each thread's end.
#include "apartment_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace quorvane::serve {
namespace {

TEST(ApartmentPool, RunsTheWorkAfterEachTaskOnItsThreadAndTheEndWorkOnEveryThread) {
  std::mutex mutex;
  std::set<std::thread::id> task_threads, after_threads, end_threads;
  std::atomic<int> after{0};
  {
    ApartmentPool pool(
        3,
        [&] {
          std::lock_guard lock(mutex);
          after_threads.insert(std::this_thread::get_id());
          ++after;
        },
        [&] {
          std::lock_guard lock(mutex);
          end_threads.insert(std::this_thread::get_id());
        });
    for (int i = 0; i < 30; ++i) {
      bool ran = false;
      pool.run([&] {
        ran = true;
        std::lock_guard lock(mutex);
        task_threads.insert(std::this_thread::get_id());
      });
      EXPECT_TRUE(ran);  // run() returns once its task is done
    }
  }
  EXPECT_EQ(after.load(), 30);  // every task's, done before the threads ended
  EXPECT_EQ(end_threads.size(), 3u);
  for (const auto& id : after_threads) EXPECT_TRUE(task_threads.count(id));
  EXPECT_FALSE(task_threads.count(std::this_thread::get_id()));
}

}  // namespace
}  // namespace quorvane::serve
