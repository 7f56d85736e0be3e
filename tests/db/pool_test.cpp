// Pooled sessions: a closed connection's session serves the next open of the same connection
// string and access, comes back clean, and stays out of the pool when it cannot.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "fixtures.h"
#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/error.h"
#include "nexolum/store/schema.h"

namespace nexolum::db {
namespace {

using testing::error_number;
using testing::exec_sql;
using testing::query_text;

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { exec_sql(db_, "CREATE TABLE t_pool (n INTEGER)"); }

  ConnectionRef open(int32_t mode = mode::kUnknown, const std::string& options = "", int32_t timeout = 30) {
    auto c = std::make_shared<Connection>();
    c->ConnectionString(db_.connection_string() + options);
    c->Mode(mode);
    c->CommandTimeout(timeout);
    c->Open();
    return c;
  }

  // Engine opens made by `body`.
  static int64_t opens_of(const std::function<void()>& body) {
    const int64_t before = engine_opens();
    body();
    return engine_opens() - before;
  }

  testing::EmbeddedDatabase db_;
};

TEST_F(PoolTest, AClosedConnectionServesTheNextOpen) {
  open()->Close();
  EXPECT_EQ(opens_of([&] {
              for (int i = 0; i < 5; ++i) {
                auto c = open();
                c->Execute("INSERT INTO t_pool VALUES (1)");
                c->Close();
              }
            }),
            0);
  EXPECT_EQ(query_text(db_, "SELECT count(*) FROM t_pool"), "5");
  // Two open at once need two sessions; both go back.
  EXPECT_EQ(opens_of([&] {
              auto a = open();
              auto b = open();
            }),
            1);
  EXPECT_EQ(opens_of([&] {
              auto a = open();
              auto b = open();
            }),
            0);
}

TEST_F(PoolTest, AnOpenTransactionIsRolledBackWhenTheConnectionCloses) {
  auto c = open();
  c->BeginTrans();
  c->Execute("INSERT INTO t_pool VALUES (1)");
  c->Close();
  EXPECT_EQ(query_text(db_, "SELECT count(*) FROM t_pool"), "0");
  // The writer is free at once (a raw connection waits for nothing), and the session comes back
  // without a transaction.
  exec_sql(db_, "INSERT INTO t_pool VALUES (2)");
  EXPECT_EQ(opens_of([&] {
              auto again = open();
              EXPECT_EQ(error_number([&] { again->CommitTrans(); }), err::kNotAllowedInContext);
              again->BeginTrans();
              again->CommitTrans();
            }),
            0);
}

TEST_F(PoolTest, ReadOnlyAndReadWriteSessionsAreKeptApart) {
  open(mode::kRead)->Close();
  EXPECT_EQ(opens_of([&] {
              auto writer = open(mode::kReadWrite);
              writer->Execute("INSERT INTO t_pool VALUES (1)");
            }),
            1);
  EXPECT_EQ(opens_of([&] {
              auto reader = open(mode::kRead);
              EXPECT_EQ(error_number([&] { reader->Execute("INSERT INTO t_pool VALUES (2)"); }), err::kStatementRefused);
              EXPECT_EQ(reader->Execute("SELECT count(*) AS n FROM t_pool")->Field("n"), Variant(int32_t{1}));
            }),
            0);
}

// A session whose settings the caller changed (a PRAGMA, an attached database, a temporary
// table) is closed instead of pooled; the next open gets the settings of its connection string.
TEST_F(PoolTest, ASessionTheCallerChangedIsNotHandedOut) {
  for (const char* change : {"PRAGMA query_only=1", "CREATE TEMP TABLE t_temp (x)", "PRAGMA foreign_keys=ON"}) {
    auto c = open();
    c->Execute(change);
    c->Close();
    EXPECT_EQ(opens_of([&] {
                auto next = open();
                next->Execute("INSERT INTO t_pool VALUES (1)");
                EXPECT_EQ(error_number([&] { next->Execute("SELECT * FROM t_temp"); }), err::kStatementRefused);
                EXPECT_EQ(next->Execute("PRAGMA foreign_keys")->Field("foreign_keys"), Variant(int32_t{0}));
              }),
              1)
        << change;
  }
}

// A record set left open when its connection closes keeps its rows but reaches the database no
// more: the session it read from serves the next open, and the record set's writes raise 3704.
TEST_F(PoolTest, ARecordSetLeftOpenReachesNoDatabaseAfterTheClose) {
  exec_sql(db_, "INSERT INTO t_pool VALUES (7)");
  auto c = open();
  auto rs = std::make_shared<Recordset>();
  rs->Open("SELECT * FROM t_pool", c, cursor::kDynamic, lock::kOptimistic);
  c->Close();
  EXPECT_EQ(rs->Field("n"), Variant(int32_t{7}));
  EXPECT_EQ(opens_of([&] {
              auto next = open();
              next->Execute("DELETE FROM t_pool");
            }),
            0);
  rs->SetField("n", Variant(8));
  EXPECT_EQ(error_number([&] { rs->Update(); }), err::kObjectClosed);
  rs->Cancel();
  rs->AddNew();
  rs->SetField("n", Variant(9));
  EXPECT_EQ(error_number([&] { rs->Update(); }), err::kObjectClosed);
  rs->Cancel();
  EXPECT_EQ(query_text(db_, "SELECT count(*) FROM t_pool"), "0");
}

TEST_F(PoolTest, ADatabaseFileReplacedAtTheSamePathIsOpenedAnew) {
  open()->Close();
  std::filesystem::remove(db_.path());
  std::filesystem::remove(db_.path() + "-wal");
  std::filesystem::remove(db_.path() + "-shm");
  schema::create_database(db_.path());
  EXPECT_EQ(opens_of([&] {
              auto c = open();
              EXPECT_EQ(error_number([&] { c->Execute("SELECT * FROM t_pool"); }), err::kStatementRefused);
            }),
            1);
}

TEST_F(PoolTest, PoolingFalseOpensEveryTime) {
  open(mode::kUnknown, ";Pooling=false")->Close();
  EXPECT_EQ(opens_of([&] { open(mode::kUnknown, ";Pooling=false")->Close(); }), 1);
}

// A pooled session waits for a lock as long as the connection that takes it says, not as long
// as the one that opened it.
TEST_F(PoolTest, ThePooledSessionTakesTheNewCommandTimeout) {
  open(mode::kUnknown, "", 60)->Close();
  auto holder = open(mode::kUnknown, ";Pooling=false");
  holder->BeginTrans();
  auto waiter = open(mode::kUnknown, "", 1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(error_number([&] { waiter->BeginTrans(); }), err::kTimeout);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  holder->RollbackTrans();
}

}  // namespace
}  // namespace nexolum::db
