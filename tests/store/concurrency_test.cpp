// Several threads and several processes on one database: OIDs never repeat, every range is
// exactly Delta OIDs, and sequence numbers are handed out once each without gaps.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "store_fixture.h"

namespace nexolum::testing {
namespace {

constexpr int kDelta = 40;
constexpr int kCounterStart = 100000;

// What one worker received, in order.
using Received = std::vector<int32_t>;

// Runs `work` on `threads` threads of this process at once, each with its own page on `db`.
std::vector<Received> run_threads(const TestDatabase& db, int threads, const std::function<Received(Page&)>& work) {
  std::vector<Received> results(static_cast<size_t>(threads));
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] { on_new_thread(db, [&](Page& page) { results[static_cast<size_t>(t)] = work(page); }); });
  }
  for (auto& w : workers) w.join();
  return results;
}

// Runs `run_threads(db, threads, work)` in each of `processes` child processes at once and
// gathers what every worker of every process received.
std::vector<Received> run_processes(const TestDatabase& db, int processes, int threads,
                                    const std::function<Received(Page&)>& work) {
  std::vector<pid_t> children;
  for (int p = 0; p < processes; ++p) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      int code = 0;
      try {
        std::ofstream out(db.dir() / ("out" + std::to_string(p)));
        for (const Received& r : run_threads(db, threads, work)) {
          out << r.size();
          for (int32_t v : r) out << ' ' << v;
          out << '\n';
        }
        code = ::testing::Test::HasFailure() ? 2 : 0;
      } catch (...) {
        code = 3;
      }
      ::_exit(code);
    }
    children.push_back(pid);
  }
  std::vector<Received> all;
  for (size_t p = 0; p < children.size(); ++p) {
    int status = 0;
    ::waitpid(children[p], &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << p << " status " << status;
    std::ifstream in(db.dir() / ("out" + std::to_string(p)));
    size_t n = 0;
    while (in >> n) {
      Received r(n);
      for (auto& v : r) in >> v;
      all.push_back(std::move(r));
    }
  }
  return all;
}

Received allocate(Page& page, int count) {
  Received r;
  r.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) r.push_back(page.base->Gerar_Oid());
  return r;
}

// Every OID once; together one unbroken run of reserved ranges; each worker's OIDs in runs of
// exactly kDelta consecutive values, each run one range reserved from the counter.
void expect_whole_ranges(const std::vector<Received>& workers, size_t expected_total) {
  std::vector<int32_t> all;
  for (const Received& r : workers) {
    all.insert(all.end(), r.begin(), r.end());
    for (size_t start = 0; start < r.size(); start += kDelta) {
      const int32_t first = r[start];
      EXPECT_EQ((first - kCounterStart - 1) % kDelta, 0) << first;
      for (size_t i = 1; i < kDelta && start + i < r.size(); ++i) ASSERT_EQ(r[start + i], first + static_cast<int32_t>(i));
    }
  }
  ASSERT_EQ(all.size(), expected_total);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an OID was handed out twice";
  EXPECT_EQ(all.front(), kCounterStart + 1);
  EXPECT_EQ(all.back(), kCounterStart + static_cast<int32_t>(expected_total));
}

TEST(Concurrency, ThreadsOfOneProcessNeverShareAnOid) {
  TestDatabase db;
  use_test_counter(db, kCounterStart, kDelta);
  constexpr int kThreads = 8, kEach = 5000;
  expect_whole_ranges(run_threads(db, kThreads, [](Page& page) { return allocate(page, kEach); }), kThreads * kEach);
  EXPECT_EQ(query_text(db, "SELECT v FROM t_counter"), std::to_string(kCounterStart + kThreads * kEach));
}

TEST(Concurrency, ProcessesOnOneDatabaseNeverShareAnOid) {
  TestDatabase db;
  use_test_counter(db, kCounterStart, kDelta);
  constexpr int kProcesses = 4, kThreads = 2, kEach = 5000;
  expect_whole_ranges(run_processes(db, kProcesses, kThreads, [](Page& page) { return allocate(page, kEach); }),
                      kProcesses * kThreads * kEach);
  EXPECT_EQ(query_text(db, "SELECT v FROM t_counter"), std::to_string(kCounterStart + kProcesses * kThreads * kEach));
}

TEST(Concurrency, ItemsCreatedAtOnceGetDistinctOids) {
  TestDatabase db;
  constexpr int kThreads = 4, kEach = 300;
  auto results = run_threads(db, kThreads, [](Page& page) {
    Received r;
    for (int i = 0; i < kEach; ++i) r.push_back(page.base->cadastrar_item(1, "item " + std::to_string(i), 45));
    return r;
  });
  std::set<int32_t> oids;
  for (const Received& r : results) oids.insert(r.begin(), r.end());
  EXPECT_EQ(oids.size(), static_cast<size_t>(kThreads * kEach));
  EXPECT_EQ(count_rows(db, "item WHERE NOME LIKE 'item %'"), kThreads * kEach);
}

TEST(Concurrency, ProcessesNumberingOneCodeGetEachNumberOnce) {
  TestDatabase db;
  constexpr int kProcesses = 3, kThreads = 2, kEach = 100;
  auto results = run_processes(db, kProcesses, kThreads, [](Page& page) {
    Received r;
    for (int i = 0; i < kEach; ++i) r.push_back(page.base->fObterNovoNumOrd("PED"));
    return r;
  });
  std::vector<int32_t> all;
  for (const Received& r : results) {
    EXPECT_TRUE(std::is_sorted(r.begin(), r.end()));  // one caller's numbers only grow
    all.insert(all.end(), r.begin(), r.end());
  }
  std::sort(all.begin(), all.end());
  constexpr int kTotal = kProcesses * kThreads * kEach;
  ASSERT_EQ(all.size(), static_cast<size_t>(kTotal));
  for (int i = 0; i < kTotal; ++i) ASSERT_EQ(all[static_cast<size_t>(i)], i + 1) << "a number was skipped or repeated";
  EXPECT_EQ(count_rows(db, "chaveunica WHERE DESCRICAO LIKE '##PED##%'"), kTotal);
}

}  // namespace
}  // namespace nexolum::testing
