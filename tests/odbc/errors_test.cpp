// What the server refuses arrives with the embedded engine's error numbers, the server's text
// and the SQLSTATE.
#include <gtest/gtest.h>

#include <thread>

#include "nexolum/data/db/recordset.h"
#include "tests/odbc/server_support.h"
#include "tests/support/fixtures.h"

namespace nexolum::testing::odbc_tests {
namespace {

// Runs statements that the server must refuse and checks the error raised for each: its number,
// its SQLSTATE and part of its message. A table drives the first test over one shared connection,
// which must still be open afterwards. The second test makes two connections compete for one row,
// so that the refusal comes from waiting too long.
struct Refusal {
  const char* sql;
  int32_t number;
  const char* state;
  const char* text;   // part of the server's message
};

TEST(OdbcErrors, RefusedStatementsCarryTheNumberTheTextAndTheSqlstate) {
  REQUIRE_SERVER();
  ServerDatabase db;
  // This row must exist first: the first case inserts the same OID again to get the duplicate key.
  db.exec("INSERT INTO item (OID, CID, NOME) VALUES (200001, 46, 'ACME')");
  const Refusal cases[] = {
      {"INSERT INTO item (OID, CID, NOME) VALUES (200001, 46, 'de novo')", err::kIntegrityViolation, "23505",
       "duplicate key value"},
      {"INSERT INTO item (CID, NOME) VALUES (46, 'sem OID')", err::kIntegrityViolation, "23502", "null value"},
      {"INSERT INTO item (OID, CID) VALUES (0, 46)", err::kIntegrityViolation, "23514", "check constraint"},
      {"UPDATE aditivo SET NVALOR = 'abc'", err::kIntegrityViolation, "22P02", "invalid input syntax"},
      {"UPDATE item SET CRIADOEM = '2024-02-30 00:00:00'", err::kIntegrityViolation, "22008", "out of range"},
      {"UPDATE item SET RESCOPO = 2147483648", err::kIntegrityViolation, "22003", "out of range"},
      {"UPDATE controlaoid SET Delta = 0", err::kIntegrityViolation, "23514", "check constraint"},
      {"DELETE FROM contadoroid", err::kIntegrityViolation, "23000", "exactly one row"},
      {"SELECT nada FROM item", err::kStatementRefused, "42703", "column \"nada\" does not exist"},
      {"SELECT * FROM tabela_ausente", err::kStatementRefused, "42P01", "does not exist"},
      {"SELEC 1", err::kStatementRefused, "42601", "syntax error"},
      {"SELECT 1 / 0", err::kStatementRefused, "22012", "division by zero"},
      // A value that an expression of a query refuses refuses the statement, as on the embedded
      // engine; only where a row is written is it the column's constraint.
      {"SELECT CONVERT(INTEGER, 'doze')", err::kStatementRefused, "22P02", "invalid input syntax"},
      {"SELECT CONVERT(INTEGER, 3000000000)", err::kStatementRefused, "22003", "out of range"},
      {"SELECT OID FROM item WHERE CRIADOEM = '2024-02-30 00:00:00'", err::kStatementRefused, "22008", "out of range"},
  };
  auto c = db.connect();
  for (const auto& r : cases) {
    const ComError e = raised([&] { c->Execute(r.sql); });
    // The SQLSTATE alone does not settle the number. 22P02, 22003 and 22008 each occur twice in
    // the table, as an integrity violation in an UPDATE and as a refused statement in a SELECT.
    EXPECT_EQ(e.number(), r.number) << r.sql << ": " << e.description();
    EXPECT_NE(e.description().find(std::string("(SQLSTATE ") + r.state + ")"), std::string::npos)
        << r.sql << ": " << e.description();
    EXPECT_NE(e.description().find(r.text), std::string::npos) << r.sql << ": " << e.description();
    // The ODBC driver's own wording must not be mixed into the server's message.
    EXPECT_EQ(e.description().find("Error while executing"), std::string::npos) << e.description();
  }
  // A refused statement leaves the connection usable.
  EXPECT_EQ(c->State(), db::state::kOpen);
  // One row means that the refused duplicate neither added a second row nor removed the first.
  EXPECT_EQ(db.query_text("SELECT count(*) FROM item WHERE oid = 200001"), "1");
}

TEST(OdbcErrors, WaitingForALockLongerThanTheCommandTimeoutIsATimeout) {
  REQUIRE_SERVER();
  ServerDatabase db;
  auto holder = db.connect();
  // The open transaction keeps the row locked after the UPDATE. The waiter has to be another
  // connection, since a session does not wait for its own locks.
  holder->BeginTrans();
  holder->Execute("UPDATE item SET NOME = 'preso' WHERE OID = 1");
  db::Connection waiter;
  waiter.ConnectionString(db.connection_string());
  waiter.CommandTimeout(1);
  waiter.Open();
  const ComError e = raised([&] { waiter.Execute("UPDATE item SET NOME = 'outro' WHERE OID = 1"); });
  EXPECT_EQ(e.number(), err::kTimeout) << e.description();
  // The lock is released only after the timeout was raised; released earlier, the second UPDATE
  // would simply succeed.
  holder->RollbackTrans();
  EXPECT_EQ(waiter.State(), db::state::kOpen);
}

}  // namespace
}  // namespace nexolum::testing::odbc_tests
