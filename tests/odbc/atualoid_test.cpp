// atualoid on the server, called as the OID allocator calls it: ranges of Delta OIDs that never
// overlap and leave no gap, across connections, threads and processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "nexolum/data/db/command.h"
#include "nexolum/frame/convert.h"
#include "tests/odbc/server_support.h"
#include "tests/support/fixtures.h"

namespace nexolum::testing::odbc_tests {
namespace {

// These must match what a new ServerDatabase holds in contadoroid and controlaoid. The first range
// then runs from 100001 to 101000.
constexpr int64_t kCounterStart = 100000;
constexpr int64_t kDelta = 1000;

// The procedure answers through the parameter, which is shared with the command, so its value is
// read only after Execute. No transaction is opened here; the callers decide whether the
// reservation is committed or rolled back.
int32_t call_atualoid(const std::shared_ptr<db::Connection>& connection) {
  auto command = std::make_shared<db::Command>();
  command->ActiveConnection(connection);
  command->CommandType(db::command_type::kStoredProc);
  command->CommandText("atualoid");
  auto parameter = command->CreateParameter("@novooid", 3, 2, 0);
  command->Parameters()->Append(parameter);
  command->Execute();
  return to_long(parameter->Value());
}

int32_t reserve(const std::shared_ptr<db::Connection>& connection) {
  connection->BeginTrans();
  const int32_t last = call_atualoid(connection);
  connection->CommitTrans();
  return last;
}

// Every OID of the ranges ending at `lasts`, sorted; none may repeat and, from the first range
// on, none may be missing.
void expect_disjoint_and_gapless(const std::vector<int32_t>& lasts, int64_t count) {
  // A range is rebuilt from its last OID: 101000 gives 101000 - 1000 + 1 = 100001 up to 101000.
  // This holds only while Delta stays at kDelta.
  std::vector<int32_t> oids;
  for (int32_t last : lasts) {
    for (int32_t oid = last - static_cast<int32_t>(kDelta) + 1; oid <= last; ++oid) oids.push_back(oid);
  }
  std::sort(oids.begin(), oids.end());
  // Checked before front and back are used, since both callers expect at least one range and an
  // empty list has no first element.
  ASSERT_EQ(static_cast<int64_t>(lasts.size()), count);
  // With the number of OIDs known, no repeats and both ends in place, the list must fill the whole
  // stretch, so no separate search for gaps is needed.
  EXPECT_EQ(std::adjacent_find(oids.begin(), oids.end()), oids.end()) << "an OID was reserved twice";
  EXPECT_EQ(oids.front(), kCounterStart + 1);
  EXPECT_EQ(oids.back(), kCounterStart + count * kDelta);
}

// The new Delta counts from the next call on: the results are 101000, then 101010, then 101011.
// The counter itself holds the last OID handed out.
TEST(ServerAtualoid, AdvancesByDeltaAndReturnsTheLastOidOfTheRange) {
  REQUIRE_SERVER();
  ServerDatabase db;
  auto c = db.connect();
  EXPECT_EQ(reserve(c), kCounterStart + kDelta);
  db.exec("UPDATE controlaoid SET Delta = 10");
  EXPECT_EQ(reserve(c), kCounterStart + kDelta + 10);
  db.exec("DELETE FROM controlaoid");
  EXPECT_EQ(reserve(c), kCounterStart + kDelta + 11);  // an empty controlaoid reserves one
  EXPECT_EQ(db.query_text("SELECT ultimooid FROM contadoroid"), std::to_string(kCounterStart + kDelta + 11));
}

// The call sees its own advance inside the transaction, but after the rollback the next
// reservation returns the same 101000 again.
TEST(ServerAtualoid, RolledBackReservationLeavesTheCounter) {
  REQUIRE_SERVER();
  ServerDatabase db;
  auto c = db.connect();
  c->BeginTrans();
  EXPECT_EQ(call_atualoid(c), kCounterStart + kDelta);
  c->RollbackTrans();
  EXPECT_EQ(db.query_text("SELECT ultimooid FROM contadoroid"), "100000");
  EXPECT_EQ(reserve(c), kCounterStart + kDelta);
}

// 2147483600 + 1000 passes the largest 32-bit value, 2147483647, so the call must fail rather than
// wrap round. The counter is read after the rollback and must not have moved.
TEST(ServerAtualoid, RefusesARangeBeyondThe32BitOids) {
  REQUIRE_SERVER();
  ServerDatabase db;
  db.exec("UPDATE contadoroid SET ultimooid = 2147483600");
  auto c = db.connect();
  c->BeginTrans();
  EXPECT_EQ(error_number([&] { call_atualoid(c); }), err::kIntegrityViolation);
  c->RollbackTrans();
  EXPECT_EQ(db.query_text("SELECT ultimooid FROM contadoroid"), "2147483600");
}

TEST(ServerAtualoid, AnUnknownProcedureIsTheServersError) {
  REQUIRE_SERVER();
  ServerDatabase db;
  auto c = db.connect();
  auto command = std::make_shared<db::Command>();
  command->ActiveConnection(c);
  command->CommandType(db::command_type::kStoredProc);
  // The second name carries SQL of its own. It must be refused as a procedure name like the first,
  // and the count after the loop shows that the item table is still there.
  for (const char* name : {"nao_existe", "atualoid(); DROP TABLE item; --"}) {
    command->CommandText(name);
    EXPECT_EQ(error_number([&] { command->Execute(); }), err::kStatementRefused) << name;
  }
  EXPECT_EQ(db.query_text("SELECT count(*) FROM item WHERE oid = 7"), "1");
}

TEST(ServerAtualoid, ThreadsWithTheirOwnConnectionsGetDisjointRanges) {
  REQUIRE_SERVER();
  ServerDatabase db;
  constexpr int kThreads = 8;
  constexpr int kCalls = 25;
  // Both vectors get their full size before a thread starts, and each thread writes only to its
  // own index, so they need no lock.
  std::vector<std::vector<int32_t>> results(kThreads);
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      try {
        auto c = db.connect();
        for (int i = 0; i < kCalls; ++i) results[t].push_back(reserve(c));
      } catch (const std::exception& e) {
        // An exception that left the thread's function would end the whole process, so its text is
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
  // 8 threads with 25 calls each make 200 ranges, so the last OID must be 300000.
  expect_disjoint_and_gapless(lasts, kThreads * kCalls);
}

TEST(ServerAtualoid, ProcessesGetDisjointRanges) {
  REQUIRE_SERVER();
  ServerDatabase db;
  TempDir dir;
  constexpr int kProcesses = 4;
  constexpr int kCalls = 25;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    // Each child opens its connection after the fork, so no connection is shared between
    // processes. The results come back through files, one per child, since memory is no longer
    // shared.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        // The stream lives inside the try block so that it is closed, and its buffer written out,
        // before _exit, which flushes nothing.
        std::ofstream out(dir.path() / std::to_string(p));
        auto c = db.connect();
        for (int i = 0; i < kCalls; ++i) out << reserve(c) << "\n";
        c->Close();
      } catch (...) {
        status = 1;
      }
      // _exit ends the child without running destructors, so its copies of db and dir are not torn
      // down while the parent and the other children use them, and the child does not go on to
      // later tests.
      _exit(status);
    }
    children.push_back(pid);
  }
  // All children are waited for before their files are read. A child that threw reports status 1
  // here.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<int32_t> lasts;
  for (int p = 0; p < kProcesses; ++p) {
    std::ifstream in(dir.path() / std::to_string(p));
    // A missing or short file just yields fewer numbers, which the count check in
    // expect_disjoint_and_gapless then catches.
    for (int32_t v; in >> v;) lasts.push_back(v);
  }
  expect_disjoint_and_gapless(lasts, kProcesses * kCalls);
}

}  // namespace
}  // namespace nexolum::testing::odbc_tests
