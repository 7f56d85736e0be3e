// Log-in: what it leaves behind besides InfoUsr. Neither the password nor its digest is written
// into a statement, so LastSQL and the failures show neither.
#include <gtest/gtest.h>

#include "crm_fixture.h"

namespace quorvane {
namespace {

using nexolum::Variant;
using nexolum::testing::exec_sql;
using testing::CrmPage;
using testing::on_crm_thread;
using testing::TestDatabase;

constexpr const char* kPassword = "s3gr3d0-da-ana";

// Seeds one user who can log in: item 500101, named 'ANA', carries the digest in usuario, and
// comunicacao 500201 links it to the person 500001. The vendedocad row supplies the code 10 that
// the second test expects in the log-in information.
void seed_user(const TestDatabase& db, const std::string& digest) {
  exec_sql(db,
           "INSERT INTO item (OID, CID, RESCOPO, NOME, CRIADOEM, ATUALIZADOEM) VALUES"
           " (500001, 45, 7, 'Ana Lima', '2020-01-01 00:00:00', '2020-01-01 00:00:00'),"
           " (500101, 65, 26736, 'ANA', '2020-01-01 00:00:00', '2020-01-01 00:00:00');"
           "INSERT INTO pessoa (OID) VALUES (500001);"
           "INSERT INTO usuario (OID, SENHA) VALUES (500101, '" + digest + "');"
           "INSERT INTO comunicacao (OID, RITEM, RTIPO, RENDERECO) VALUES (500201, 500001, 1121, 500101);"
           "INSERT INTO vendedocad (codVend, senhaven, nome) VALUES (10, '', 'Ana');");
}

TEST(CrmLogin, NeitherPasswordNorDigestReachesTheStatementsOrTheErrors) {
  TestDatabase db;
  on_crm_thread(db, [&](CrmPage& page) {
    // The digest is taken over the upper-case name followed by the password, although the log-in
    // below passes "ana". It comes from the page's own NexBase, so the user can only be seeded
    // once the page exists.
    const std::string digest = nexolum::to_text(page.crm->NexBase()->fExecutarCriptografia(std::string("ANA") + kPassword, 11));
    seed_user(db, digest);
    Variant info;
    ASSERT_TRUE(page.crm->Logar("ana", kPassword, info, "CAIXA", false, ""));
    // Checked right after the successful log-in, before the failing one below can replace LastSQL.
    for (const std::string& secret : {std::string(kPassword), digest}) {
      EXPECT_EQ(page.crm->NexConn()->LastSQL().find(secret), std::string::npos);
    }
    // Comparing the whole description, not a part of it, also proves that the attempted password
    // is not quoted in the error.
    const nexolum::ComError wrong = nexolum::testing::raised([&] { page.crm->Logar("ana", "outra", info, "", false, ""); });
    EXPECT_EQ(wrong.description(), "Usuário ou senha inválidos!");
    EXPECT_EQ(page.crm->NexConn()->LastSQL().find("outra"), std::string::npos);
  });
}

TEST(CrmLogin, InformationHoldsTheMomentOfTheLogInAndTheCountAsInteger) {
  TestDatabase db;
  on_crm_thread(db, [&](CrmPage& page) {
    seed_user(db, nexolum::to_text(page.crm->NexBase()->fExecutarCriptografia(std::string("ANA") + kPassword, 11)));
    Variant info;
    // Taken before the log-in, so it is a lower bound for the moment stored in row[5].
    const nexolum::Date before = nexolum::date::now();
    ASSERT_TRUE(page.crm->Logar("ANA", kPassword, info, "", true, ""));
    const nexolum::Array& row = info.as_array();
    // Stops the test here if the size differs, since the lines below index the row directly.
    ASSERT_EQ(row.size(), 12u);
    ASSERT_EQ(row[5].type(), nexolum::VarType::Date);
    EXPECT_GE(row[5].as_date().serial, before.serial);
    EXPECT_EQ(row[6].type(), nexolum::VarType::Long);
    // The codVend of the seeded vendedocad row.
    EXPECT_EQ(row[7], Variant(10));
    // The working record set is closed, not gone.
    ASSERT_TRUE(page.crm->rs());
    EXPECT_EQ(page.crm->rs()->State(), nexolum::db::state::kClosed);
  });
}

}  // namespace
}  // namespace quorvane
