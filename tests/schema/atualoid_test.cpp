// The stored procedure atualoid: called through the engine layer as the OID allocator calls it,
// it reserves ranges of Delta OIDs that never overlap, across connections and processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "nexolum/frame/error.h"
#include "tests/schema/schema_support.h"

namespace nexolum::testing::schema_tests {
namespace {

// One reservation as the allocator makes it: its own transaction on its own connection.
int32_t reserve(const std::shared_ptr<db::Connection>& connection) {
  // The reservation counts only once this commit lands, because the counter's advance belongs to
  // the caller's transaction.
  connection->BeginTrans();
  const int32_t last = call_atualoid(connection);
  connection->CommitTrans();
  return last;
}

// Every OID of the ranges ending at `lasts`, each `delta` long, sorted.
std::vector<int32_t> oids_of_ranges(const std::vector<int32_t>& lasts, int32_t delta) {
  std::vector<int32_t> oids;
  for (int32_t last : lasts) {
    // The procedure returns the end of a range, so its start is worked back: last 100010 with
    // delta 10 gives 100001 to 100010.
    for (int32_t oid = last - delta + 1; oid <= last; ++oid) oids.push_back(oid);
  }
  // Sorting puts a doubly reserved OID next to its twin for adjacent_find, and makes front() and
  // back() the lowest and highest OID.
  std::sort(oids.begin(), oids.end());
  return oids;
}

TEST(Atualoid, AdvancesByDeltaAndReturnsTheLastOidOfTheRange) {
  EmbeddedDatabase db;
  auto connection = open_connection(db.connection_string());
  EXPECT_EQ(reserve(connection), kCounterStart + kDelta);
  EXPECT_EQ(reserve(connection), kCounterStart + 2 * kDelta);
  // Delta changes while the connection stays open, so the next call must read the new step rather
  // than one remembered from earlier calls.
  exec_sql(db, "UPDATE controlaoid SET Delta = 10");
  EXPECT_EQ(reserve(connection), kCounterStart + 2 * kDelta + 10);
  exec_sql(db, "UPDATE controlaoid SET Delta = 1");
  EXPECT_EQ(reserve(connection), kCounterStart + 2 * kDelta + 11);
  // The counter holds the last OID handed out, not the next free one.
  EXPECT_EQ(number(db, "SELECT ultimooid FROM contadoroid"), kCounterStart + 2 * kDelta + 11);
}

// Without a row to give the step, the procedure falls back to 1, so the counter goes from 100000
// to 100001.
TEST(Atualoid, EmptyControlaoidStillReservesOneOidAndCommits) {
  EmbeddedDatabase db;
  exec_sql(db, "DELETE FROM controlaoid");
  auto connection = open_connection(db.connection_string());
  EXPECT_EQ(reserve(connection), 100001);
  connection->Close();
  EXPECT_EQ(number(db, "SELECT ultimooid FROM contadoroid"), 100001);
}

// A rollback gives the range back, and the next reservation returns the same OIDs. An OID taken in
// a transaction that was rolled back must therefore not be kept.
TEST(Atualoid, RolledBackReservationLeavesTheCounter) {
  EmbeddedDatabase db;
  auto connection = open_connection(db.connection_string());
  connection->BeginTrans();
  EXPECT_EQ(call_atualoid(connection), kCounterStart + kDelta);
  connection->RollbackTrans();
  EXPECT_EQ(number(db, "SELECT ultimooid FROM contadoroid"), 100000);
  EXPECT_EQ(reserve(connection), kCounterStart + kDelta);
}

TEST(Atualoid, RefusesARangeBeyondThe32BitOids) {
  EmbeddedDatabase db;
  // Only 47 OIDs remain below 2147483647, so the test relies on kDelta being larger than that.
  exec_sql(db, "UPDATE contadoroid SET ultimooid = 2147483600");
  auto connection = open_connection(db.connection_string());
  connection->BeginTrans();
  try {
    call_atualoid(connection);
    ADD_FAILURE() << "a range past 2147483647 was reserved";
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), err::kIntegrityViolation);
  }
  // The transaction is still open after the error and has to be ended here before the counter is
  // read.
  connection->RollbackTrans();
  EXPECT_EQ(number(db, "SELECT ultimooid FROM contadoroid"), 2147483600);
}

TEST(Atualoid, ThreadsWithTheirOwnConnectionsGetDisjointRanges) {
  EmbeddedDatabase db;
  constexpr int kThreads = 8;
  constexpr int kCalls = 25;
  // Both vectors get their full size before any thread starts, and each thread touches only its
  // own slot, so no lock is needed.
  std::vector<std::vector<int32_t>> results(kThreads);
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      try {
        auto connection = open_connection(db.connection_string());
        for (int i = 0; i < kCalls; ++i) results[t].push_back(reserve(connection));
        connection->Close();
      } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the whole process, so its text is
        // kept and checked after the join.
        failures[t] = e.what();
      }
    });
  }
  for (auto& th : threads) th.join();
  std::vector<int32_t> lasts;
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(failures[t], "") << "thread " << t;
    lasts.insert(lasts.end(), results[t].begin(), results[t].end());
  }
  // This stops the test on missing results, since front() and back() below need a filled vector.
  ASSERT_EQ(lasts.size(), size_t{kThreads * kCalls});
  const auto oids = oids_of_ranges(lasts, kDelta);
  EXPECT_EQ(std::adjacent_find(oids.begin(), oids.end()), oids.end()) << "an OID was reserved twice";
  // Together the ranges fill the counter's advance without gaps.
  EXPECT_EQ(oids.front(), 100001);
  // 200 ranges without duplicates hold 200 * kDelta different OIDs. Between 100001 and this end
  // there are exactly that many numbers, which leaves no room for a gap.
  EXPECT_EQ(oids.back(), kCounterStart + kThreads * kCalls * kDelta);
  EXPECT_EQ(number(db, "SELECT ultimooid FROM contadoroid"), oids.back());
}

TEST(Atualoid, ProcessesGetDisjointRanges) {
  EmbeddedDatabase db;
  constexpr int kProcesses = 4;
  constexpr int kCalls = 25;
  // Forked children share no memory with the parent, so each one reports its results through a
  // file of its own.
  const std::string base = db.path() + ".ranges-";
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        std::ofstream out(base + std::to_string(p));
        // Opened after the fork, because a SQLite connection must not be carried from one process
        // into another.
        auto connection = open_connection(db.connection_string());
        for (int i = 0; i < kCalls; ++i) out << reserve(connection) << "\n";
        connection->Close();
      } catch (...) {
        status = 1;
      }
      // _exit skips destructors and exit handlers, so the child neither cleans up the parent's
      // database nor goes on to run other tests. The output stream was already flushed and closed
      // at the end of the try block.
      _exit(status);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal fails here too, not only one that returned status 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<int32_t> lasts;
  for (int p = 0; p < kProcesses; ++p) {
    std::ifstream in(base + std::to_string(p));
    // Reading stops at the end or at the first thing that is no number, so a cut-off file shows up
    // as a wrong count below.
    for (int32_t v; in >> v;) lasts.push_back(v);
  }
  ASSERT_EQ(lasts.size(), size_t{kProcesses * kCalls});
  const auto oids = oids_of_ranges(lasts, kDelta);
  EXPECT_EQ(std::adjacent_find(oids.begin(), oids.end()), oids.end()) << "an OID was reserved twice";
  EXPECT_EQ(oids.back(), kCounterStart + kProcesses * kCalls * kDelta);
}

}  // namespace
}  // namespace nexolum::testing::schema_tests
