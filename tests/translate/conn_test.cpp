// The translation as the thread's Conn offers it: traduzsql by typed call and by name, and
// RunSQL with the Oracle dialect.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixtures.h"
#include "nexolum/main/cmain.h"

namespace nexolum {
namespace {

constexpr const char* kRightJoin = "select a.x from a, b where a.id =* b.id";
// The blank before =* goes too, so "a.id =*" becomes "a.id(+) =".
constexpr const char* kRightJoinOracle = "select a.x from a, b where a.id(+) = b.id";
// Pass 1 rewrites the join before pass 5 finds the LEFT( without a comma.
constexpr const char* kFailing = "select a.x =* b.x, LEFT(nome) from a";
// The join is already in Oracle form while LEFT( stands as it was: a failure does not undo the
// passes before it.
constexpr const char* kFailingPartial = "select a.x(+) = b.x, LEFT(nome) from a";

TEST(ConnTraduzsql, RewritesTheCallersText) {
  CMainRef main = make_cmain();
  ConnRef conn = main->CConn();
  std::string statement = kRightJoin;
  std::string server = "Oracle";
  EXPECT_TRUE(conn->traduzsql(statement, server));
  EXPECT_EQ(statement, kRightJoinOracle);

  // The first call rewrote the statement in place, so it is set again; with this marker the call
  // still returns true but changes nothing.
  server = "SQLSERVER";
  statement = kRightJoin;
  EXPECT_TRUE(conn->traduzsql(statement, server));
  EXPECT_EQ(statement, kRightJoin);
}

TEST(ConnTraduzsql, FailureCarriesItsSourceAndLeavesThePartialText) {
  CMainRef main = make_cmain();
  std::string statement = kFailing;
  std::string server = "Oracle";
  try {
    main->CConn()->traduzsql(statement, server);
    ADD_FAILURE() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), err::kInvalidCall);
    EXPECT_EQ(e.source(), "Nexolum.Conn.traduzsql");
  }
  // Compared after the catch, because the rewrite made before the error must still be in the
  // caller's string.
  EXPECT_EQ(statement, kFailingPartial);
}

TEST(ConnTraduzsql, ByNameChangesTheByReferenceArgument) {
  CMainRef main = make_cmain();
  ConnRef conn = main->CConn();
  Args args{Variant(kRightJoin), Variant("Oracle")};
  EXPECT_EQ(conn->invoke("traduzsql", CallKind::Method, args), Variant(true));
  EXPECT_EQ(args[0], Variant(kRightJoinOracle));

  // The first call left its result in args[0], so the arguments are built afresh; the capitals
  // below check that the name is found in other letters.
  args = {Variant(kFailing), Variant("Oracle")};
  try {
    conn->invoke("TRADUZSQL", CallKind::Method, args);
    ADD_FAILURE() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), err::kInvalidCall);
    EXPECT_EQ(e.source(), "Nexolum.Conn.traduzsql");
  }
  EXPECT_EQ(args[0], Variant(kFailingPartial));
}

// Members are built in the order declared: request_ takes db_, and conn_ comes from main_, so
// neither pair may be swapped.
class ConnRunSQLOracle : public ::testing::Test {
 protected:
  // The thread's Conn outlives the test: configure it from this request's application.
  ConnRunSQLOracle() : request_(db_), main_(make_cmain()), conn_(main_->CConn()) {
    conn_->ConfigureConn();
    // ASSERT_TRUE cannot be used in a constructor, so a failed open is recorded and the test body
    // still runs.
    EXPECT_TRUE(conn_->OpenConn());
    conn_->Database(kOracle);
  }

  testing::TestDatabase db_;
  testing::RequestScope request_;
  CMainRef main_;
  ConnRef conn_;
};

TEST_F(ConnRunSQLOracle, RunsTheTranslatedText) {
  std::string query = "select LEFT('Relatórios',3) as r";
  db::RecordsetRef rs = conn_->RunSQL(query);
  // The caller's string now holds the Oracle text, with the start position 1 put in before the
  // length.
  EXPECT_EQ(query, "select SubStr('Relatórios', 1,3) as r");
  EXPECT_EQ(conn_->LastSQL(), query);
  EXPECT_EQ(rs->Field("r"), Variant("Rel"));
  rs->Close();
}

TEST_F(ConnRunSQLOracle, CallerKeepsTheOracleTextWhenTheEngineRefusesIt) {
  std::string query = kRightJoin;
  EXPECT_THROW(conn_->RunSQL(query), ComError);
  EXPECT_EQ(query, kRightJoinOracle);
  // The translated text is recorded although the engine refused it.
  EXPECT_EQ(conn_->LastSQL(), kRightJoinOracle);
}

TEST_F(ConnRunSQLOracle, TranslationFailureArrivesAsRunSQLs) {
  std::string query = kFailing;
  try {
    conn_->RunSQL(query);
    ADD_FAILURE() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), err::kInvalidCall);
    // The error is the one traduzsql raises, but it carries the name of the method the caller
    // used.
    EXPECT_EQ(e.source(), "Nexolum.Conn.RunSQL");
  }
  EXPECT_EQ(query, kFailingPartial);
}

TEST_F(ConnRunSQLOracle, SqlServerDialectRunsTheTextAsGiven) {
  conn_->Database(kSqlServer);
  // The operator stands inside a literal: the Oracle passes ignore quotes and would make it 'a(+)
  // = b'.
  std::string query = "select 'a =* b' as r";
  db::RecordsetRef rs = conn_->RunSQL(query);
  EXPECT_EQ(query, "select 'a =* b' as r");
  EXPECT_EQ(rs->Field("r"), Variant("a =* b"));
  rs->Close();
}

}  // namespace
}  // namespace nexolum
