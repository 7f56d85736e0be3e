// The thread's OID allocator: ranges reserved through atualoid, handed out one by one.
#include <chrono>
#include <set>

#include "nexolum/data/db/connection.h"

#include "store_fixture.h"

namespace nexolum::testing {
namespace {

TEST(OidAllocator, HandsOutARangeThenReservesTheNext) {
  TestDatabase db;
  use_test_counter(db, 100, 10);
  on_new_thread(db, [&](Page& page) {
    ManipulaOID& oid = thread_allocator();
    EXPECT_FALSE(oid.TemOID());
    EXPECT_EQ(page.base->Gerar_Oid(), 101);
    EXPECT_TRUE(oid.TemOID());
    EXPECT_EQ(oid.UltimoOID(), 110);
    EXPECT_EQ(oid.Delta(), 10);
    for (int32_t expected = 102; expected <= 110; ++expected) EXPECT_EQ(page.base->Gerar_Oid(), expected);
    EXPECT_EQ(query_text(db, "SELECT v FROM t_counter"), "110");
    EXPECT_EQ(page.base->Gerar_Oid(), 111);
    EXPECT_EQ(oid.UltimoOID(), 120);
    EXPECT_EQ(query_text(db, "SELECT v FROM t_counter"), "120");
  });
}

TEST(OidAllocator, DeltaOneReservesOnEveryCall) {
  TestDatabase db;
  use_test_counter(db, 500, 1);
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(page.base->Gerar_Oid(), 501);
    EXPECT_EQ(page.base->Gerar_Oid(), 502);
    EXPECT_EQ(page.base->Gerar_Oid(), 503);
    EXPECT_EQ(query_text(db, "SELECT v FROM t_counter"), "503");
  });
}

TEST(OidAllocator, NothingReservedRollsBackAndTheNextCallTriesAgain) {
  TestDatabase db;
  use_test_counter(db, 100, 10);
  exec_sql(db, "UPDATE procedimento SET corpo = 'UPDATE t_counter SET v = v + 1; SELECT 0 AS novooid;' WHERE nome = 'atualoid'");
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(page.base->Gerar_Oid(), 0);
    EXPECT_FALSE(thread_allocator().TemOID());
    EXPECT_EQ(query_text(db, "SELECT v FROM t_counter"), "100");  // the procedure's change was rolled back
    use_test_counter(db, 100, 10);
    EXPECT_EQ(page.base->Gerar_Oid(), 101);
  });
}

TEST(OidAllocator, WithoutARangeSizeTheCommittedRangeIsAbandoned) {
  TestDatabase db;
  use_test_counter(db, 100, 10);
  on_new_thread(db, [&](Page& page) {
    exec_sql(db, "DELETE FROM controlaoid");
    // The counter moves by the (now missing) Delta: nothing; the reservation itself is committed.
    exec_sql(db, "UPDATE procedimento SET corpo = 'UPDATE t_counter SET v = v + 10; SELECT v AS novooid FROM t_counter;'"
                 " WHERE nome = 'atualoid'");
    EXPECT_EQ(page.base->Gerar_Oid(), 0);
    EXPECT_EQ(query_text(db, "SELECT v FROM t_counter"), "110");
    EXPECT_FALSE(thread_allocator().TemOID());
  });
}

TEST(OidAllocator, ARangeSizeBelowOneReservesNothingUsable) {
  TestDatabase db;
  use_test_counter(db, 100, 1);
  // A range size the schema itself would refuse.
  exec_sql(db, "DROP TABLE controlaoid; CREATE TABLE controlaoid (Delta INTEGER); INSERT INTO controlaoid VALUES (0)");
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(page.base->Gerar_Oid(), 0);
    EXPECT_FALSE(thread_allocator().TemOID());
  });
}

TEST(OidAllocator, TwoThreadsAlternatingGetDifferentRanges) {
  TestDatabase db;
  use_test_counter(db, 1000, 5);
  std::set<int32_t> seen;
  on_new_thread(db, [&](Page& first) {
    on_new_thread(db, [&](Page& second) {
      for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(seen.insert(first.base->Gerar_Oid()).second);
        EXPECT_TRUE(seen.insert(second.base->Gerar_Oid()).second);
      }
    });
  });
  EXPECT_EQ(seen.size(), 24u);
  // Six ranges of five were reserved: 1001..1030.
  EXPECT_GT(*seen.begin(), 1000);
  EXPECT_LE(*seen.rbegin(), 1030);
}

// A range belongs to the database it was reserved from: after the thread's connection string
// names another database, the next OID comes from a range of that one, never from the old range
// (two new databases hand out the same first ranges). Setting the same string again keeps it.
TEST(OidAllocator, ARangeIsNotHandedOutInAnotherDatabase) {
  TestDatabase first;
  TestDatabase second;
  use_test_counter(first, 100, 10);
  use_test_counter(second, 500, 10);
  on_new_thread(first, [&](Page& page) {
    EXPECT_EQ(page.base->Gerar_Oid(), 101);
    page.conn->ODBC_STR(first.connection_string());
    EXPECT_EQ(page.base->Gerar_Oid(), 102);
    page.conn->CloseConn();
    page.conn->ODBC_STR(second.connection_string());
    page.conn->OpenConn();
    EXPECT_EQ(page.base->Gerar_Oid(), 501);
    EXPECT_EQ(query_text(second, "SELECT v FROM t_counter"), "510");
    page.conn->CloseConn();
    page.conn->ODBC_STR(first.connection_string());
    page.conn->OpenConn();
    EXPECT_EQ(page.base->Gerar_Oid(), 111);
    EXPECT_EQ(query_text(first, "SELECT v FROM t_counter"), "120");
  });
}

TEST(OidAllocator, FailuresCarryTheAllocatorsSource) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    page.conn->ODBC_STR("Provider=SQLite;Data Source=" + db.path() + ".missing");
    ComError e = raised([&] { page.base->Gerar_Oid(); });
    EXPECT_EQ(e.number(), err::kCannotConnect);
    EXPECT_EQ(e.source(), "Nexolum.ManipulaOID.ObtemFaixaOID");
    EXPECT_FALSE(thread_allocator().TemOID());

    // An operation that needs an OID replaces the source with its own.
    e = raised([&] { page.base->cadastrar_item(1, "x", 45); });
    EXPECT_EQ(e.number(), err::kCannotConnect);
    EXPECT_EQ(e.source(), "Nexolum.Base.cadastrar_item");
  });
}

// Inside the thread's own write transaction a new range can never be reserved on the embedded
// engine (its single writer is this thread's): refused at once with the reason, and the
// transaction stays as it was.
TEST(OidAllocator, ANewRangeInsideTheThreadsOwnWriteTransactionFailsAtOnce) {
  TestDatabase db;
  use_test_counter(db, 100, 1);
  on_new_thread(db, [&](Page& page) {
    auto conex = page.conn->Conex();
    conex->BeginTrans();
    conex->Execute("INSERT INTO item (OID, CID, RESCOPO, NOME) VALUES (200001, 46, 7, 'Antes')");
    const auto start = std::chrono::steady_clock::now();
    ComError e = raised([&] { page.base->cadastrar_item(1, "Depois", 46); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(e.number(), err::kTimeout);
    EXPECT_EQ(e.source(), "Nexolum.Base.cadastrar_item");
    EXPECT_NE(e.description().find("open write transaction"), std::string::npos) << e.description();
    conex->CommitTrans();
    EXPECT_EQ(count_rows(db, "item WHERE OID = 200001"), 1);
    // Once committed, the range is reserved as usual.
    EXPECT_EQ(page.base->Gerar_Oid(), 101);
  });
}

// The allocator's own connections wait for a lock held elsewhere at most the thread's command
// time-out, not a fixed 30 s.
TEST(OidAllocator, TheReservationWaitsAtMostTheCommandTimeOut) {
  TestDatabase db;
  use_test_counter(db, 100, 1);
  on_new_thread(db, [&](Page& page) {
    page.conn->ODBC_COM_TIMEOUT(1);
    db::Connection other;
    other.ConnectionString(db.connection_string() + ";Pooling=false");
    other.Open();
    other.BeginTrans();
    const auto start = std::chrono::steady_clock::now();
    ComError e = raised([&] { page.base->Gerar_Oid(); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(e.number(), err::kTimeout);
    EXPECT_EQ(e.source(), "Nexolum.ManipulaOID.ObtemFaixaOID");
    other.RollbackTrans();
    EXPECT_EQ(page.base->Gerar_Oid(), 101);
  });
}

TEST(OidAllocator, MissingProcedureAndMissingRangeTable) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    exec_sql(db, "DELETE FROM procedimento WHERE nome = 'atualoid'");
    ComError e = raised([&] { page.base->Gerar_Oid(); });
    EXPECT_EQ(e.source(), "Nexolum.ManipulaOID.ObtemFaixaOID");
    EXPECT_NE(e.description().find("atualoid"), std::string::npos) << e.description();

    exec_sql(db, "DROP TABLE controlaoid");
    e = raised([&] { thread_allocator().ObtemDelta(); });
    EXPECT_EQ(e.number(), err::kStatementRefused);
    EXPECT_EQ(e.source(), "Nexolum.ManipulaOID.ObtemDelta");
  });
}

}  // namespace
}  // namespace nexolum::testing
