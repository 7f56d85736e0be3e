// Usage sessions and application sessions: opening (with reuse of another application's usage
// session at the workstation) and closing.
#include "people_fixture.h"

namespace nexolum::testing {
namespace {

// Opens and closes sessions through Base and checks the two tables behind them: a usage session,
// and the application sessions that point to it. Opening first looks for a usage session that
// another application holds open at the same workstation. If it finds one it returns that OID and
// writes nothing; otherwise it writes a new pair and returns the application session's OID.
// Closing takes the OID of an application session, closes it and then its usage session. The two
// kinds of returned OID therefore behave differently when they are passed to the closing call.
constexpr int32_t kApp = 20090;
constexpr int32_t kOtherApp = 30500;

// Reads as state, open, has a start. "1|1|1" is an open session in state 1 and "2|0|1" one closed
// with state 2.
std::string usage_session(const TestDatabase& db, int32_t oid) {
  return row(db, "sessaodeuso", "SITUACAO," + is_null("TERMINO") + "," + is_not_null("INICIO"), oid_is(oid));
}
// The last two values are again "open" and "has a start"; the times themselves vary from run to
// run, so they are not compared.
std::string app_session(const TestDatabase& db, int32_t oid) {
  return row(db, "sessaoaplicativo", "RAPLICATIVO,RUSUARIO,ESTACAO," + is_null("TERMINO") + "," + is_not_null("INICIO"),
             oid_is(oid));
}
int32_t usage_of(const TestDatabase& db, int32_t app_session_oid) {
  // The application session has to exist, because std::stoi throws on a text without digits.
  return std::stoi(query_text(db, "SELECT RSESSAODEUSO FROM sessaoaplicativo WHERE " + oid_is(app_session_oid)));
}
int session_rows(const TestDatabase& db) { return count_rows(db, "sessaodeuso") + count_rows(db, "sessaoaplicativo"); }

// Rows written directly: a usage session and one application session of it.
void add_usage_session(const TestDatabase& db, int32_t oid, int situacao, bool closed) {
  exec_sql(db, "INSERT INTO sessaodeuso (OID, INICIO, TERMINO, SITUACAO) VALUES (" + std::to_string(oid) +
                   ", '2024-05-10 08:00:00', " + (closed ? "'2024-05-10 09:00:00'" : "NULL") + ", " +
                   std::to_string(situacao) + ")");
}
// The user is 55 in all these rows. It does not matter for the reuse, since a call for user 56
// finds the same session.
void add_app_session(const TestDatabase& db, int32_t oid, int32_t usage, int32_t app, const std::string& estacao,
                     bool closed = false) {
  exec_sql(db, "INSERT INTO sessaoaplicativo (OID, RSESSAODEUSO, RAPLICATIVO, RUSUARIO, ESTACAO, INICIO, TERMINO)"
               " VALUES (" + std::to_string(oid) + ", " + std::to_string(usage) + ", " + std::to_string(app) +
                   ", 55, '" + estacao + "', '2024-05-10 08:00:00', " +
                   (closed ? "'2024-05-10 09:00:00'" : "NULL") + ")");
}

TEST(IniciarSessaoUso, OpensAUsageSessionAndAnApplicationSession) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    const int32_t first = page.base->Iniciar_Sessao_Uso(55, "PC-01", kApp);
    EXPECT_EQ(app_session(db, first), "20090|55|'PC-01'|1|1");
    EXPECT_EQ(usage_session(db, usage_of(db, first)), "1|1|1");
    // The call returns the application session's OID; the usage session has a different one.
    EXPECT_NE(usage_of(db, first), first);

    // Nothing else is active at the workstation: a second log-in opens its own pair.
    const int32_t second = page.base->Iniciar_Sessao_Uso(55, "PC-01", kApp);
    EXPECT_NE(second, first);
    EXPECT_NE(usage_of(db, second), usage_of(db, first));
    EXPECT_EQ(count_rows(db, "sessaodeuso"), 2);
    EXPECT_EQ(count_rows(db, "sessaoaplicativo"), 2);
  });
}

// The returned 9000 is the usage session's own OID, and the row count stays at 2: a reusing open
// records neither the application nor the user.
TEST(IniciarSessaoUso, ReusesAnotherApplicationsUsageSessionAtTheWorkstation) {
  TestDatabase db;
  add_usage_session(db, 9000, 1, false);
  add_app_session(db, 9001, 9000, kOtherApp, "PC-01");
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(page.base->Iniciar_Sessao_Uso(55, "PC-01", kApp), 9000);
    EXPECT_EQ(session_rows(db), 2);
    EXPECT_EQ(to_long(page.base->call("Iniciar_Sessao_Uso", {int32_t{56}, "PC-01", int32_t{kApp}})), 9000);
    EXPECT_EQ(session_rows(db), 2);
    // Another application at the workstation finds it as well; the one that keeps it does not.
    EXPECT_EQ(page.base->Iniciar_Sessao_Uso(55, "PC-01", 40000), 9000);
    // Application 30500 already has the open session 9001 in 9000, so it gets a new pair instead.
    EXPECT_NE(page.base->Iniciar_Sessao_Uso(55, "PC-01", kOtherApp), 9000);
  });
}

// An open usage session 9000 in state 1, held by another application at "PC-01", would be reused.
// Each case departs from that in one respect, which must be enough for a new pair to be opened.
// The first two show that the OID has to be greater than 7, and the case of "pc-01" that upper and
// lower case count.
TEST(IniciarSessaoUso, SessionsThatCannotBeReused) {
  struct Case {
    const char* what;
    int32_t usage;
    int situacao;
    bool usage_closed;
    const char* estacao;
    bool own_open_session;  // this application already has an open session in it there
  };
  const Case cases[] = {
      {"the root OID", 7, 1, false, "PC-01", false},
      {"an OID below the root", 5, 1, false, "PC-01", false},
      {"a closed usage session", 9000, 1, true, "PC-01", false},
      {"a usage session in another state", 9000, 2, false, "PC-01", false},
      {"another workstation", 9000, 1, false, "PC-02", false},
      {"a workstation written in other case", 9000, 1, false, "pc-01", false},
      {"this application already there", 9000, 1, false, "PC-01", true},
  };
  for (const Case& c : cases) {
    // Each case writes OID 9001 again, and most write 9000, so each needs an empty database.
    TestDatabase db;
    add_usage_session(db, c.usage, c.situacao, c.usage_closed);
    add_app_session(db, 9001, c.usage, kOtherApp, c.estacao);
    if (c.own_open_session) add_app_session(db, 9002, c.usage, kApp, c.estacao);
    on_new_thread(db, [&](Page& page) {
      // Counted after the setup, which leaves one row or two depending on the case, so that the
      // check can ask for exactly one more.
      const int before = count_rows(db, "sessaoaplicativo");
      const int32_t oid = page.base->Iniciar_Sessao_Uso(55, "PC-01", kApp);
      EXPECT_NE(oid, c.usage) << c.what;
      EXPECT_EQ(count_rows(db, "sessaoaplicativo"), before + 1) << c.what;
      EXPECT_EQ(app_session(db, oid), "20090|55|'PC-01'|1|1") << c.what;
    });
  }
}

// Same rows as the last case above except that session 9002 is closed. Only an open session of the
// calling application rules out the reuse.
TEST(IniciarSessaoUso, AClosedSessionOfThisApplicationDoesNotStopTheReuse) {
  TestDatabase db;
  add_usage_session(db, 9000, 1, false);
  add_app_session(db, 9001, 9000, kOtherApp, "PC-01");
  add_app_session(db, 9002, 9000, kApp, "PC-01", true);
  on_new_thread(db, [&](Page& page) { EXPECT_EQ(page.base->Iniciar_Sessao_Uso(55, "PC-01", kApp), 9000); });
}

// None of these names equals "PC-01". The second would match session 9000 if its quote ended the
// text in the SQL, and "%" would match if names were compared as patterns. Each has to open a new
// session and be stored unchanged.
TEST(IniciarSessaoUso, TheWorkstationNameIsTakenAsText) {
  TestDatabase db;
  add_usage_session(db, 9000, 1, false);
  add_app_session(db, 9001, 9000, kOtherApp, "PC-01");
  on_new_thread(db, [&](Page& page) {
    for (const char* estacao : {"O'Hara", "PC-01' OR '1'='1", "%", "Estação ç"}) {
      const int32_t oid = page.base->Iniciar_Sessao_Uso(55, estacao, kApp);
      EXPECT_NE(oid, 9000) << estacao;
      EXPECT_EQ(query_text(db, "SELECT ESTACAO FROM sessaoaplicativo WHERE " + oid_is(oid)), estacao);
    }
  });
}

// Two points of failure: with no OID to be had, the call stops before writing either row, and
// without the table the first lookup of sessions already fails.
TEST(IniciarSessaoUso, FailuresCarryTheOperationsName) {
  TestDatabase db;
  no_more_oids(db);
  on_new_thread(db, [&](Page& page) {
    ComError e = raised([&] { page.base->Iniciar_Sessao_Uso(55, "PC-01", kApp); });
    EXPECT_EQ(e.number(), err::kBusinessRule);
    EXPECT_EQ(e.source(), "Nexolum.Base.Iniciar_Sessao_Uso");
    EXPECT_EQ(session_rows(db), 0);
    // Dropped only after session_rows, which reads this table.
    exec_sql(db, "DROP TABLE sessaoaplicativo");
    EXPECT_EQ(raised([&] { page.base->Iniciar_Sessao_Uso(55, "PC-01", kApp); }).source(),
              "Nexolum.Base.Iniciar_Sessao_Uso");
  });
}

TEST(FinalizarSessaoUso, ClosesTheApplicationSessionAndItsUsageSession) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    // Two sessions with separate usage sessions, so that each closing reason can be checked on its
    // own row.
    const int32_t with_default = page.base->Iniciar_Sessao_Uso(55, "PC-01", kApp);
    const int32_t with_three = page.base->Iniciar_Sessao_Uso(55, "PC-02", kApp);
    // The second argument becomes SITUACAO of the usage session: 2 here and 3 in the call by name.
    EXPECT_TRUE(page.base->Finalizar_Sessao_Uso(with_default, 2));
    EXPECT_EQ(page.base->call("Finalizar_Sessao_Uso", {with_three, int16_t{3}}), Variant(true));

    EXPECT_EQ(row(db, "sessaoaplicativo", is_not_null("TERMINO") + "," + holds("TERMINO >= INICIO"), oid_is(with_default)),
              "1|1");
    EXPECT_EQ(row(db, "sessaodeuso", "SITUACAO," + is_not_null("TERMINO"), oid_is(usage_of(db, with_default))), "2|1");
    EXPECT_EQ(row(db, "sessaodeuso", "SITUACAO," + is_not_null("TERMINO"), oid_is(usage_of(db, with_three))), "3|1");

    // Closed once: a second close changes nothing.
    exec_sql(db, "UPDATE sessaoaplicativo SET TERMINO = '2001-01-01 00:00:00'");
    EXPECT_TRUE(page.base->Finalizar_Sessao_Uso(with_three, 4));
    EXPECT_EQ(row(db, "sessaodeuso", "SITUACAO", oid_is(usage_of(db, with_three))), "3");
    EXPECT_EQ(count_rows(db, "sessaoaplicativo WHERE TERMINO = '2001-01-01 00:00:00'"), 2);
  });
}

TEST(FinalizarSessaoUso, ByNameTheReasonDefaultsToTwo) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    const int32_t oid = page.base->Iniciar_Sessao_Uso(55, "PC-01", kApp);
    EXPECT_EQ(page.base->call("Finalizar_Sessao_Uso", {oid}), Variant(true));
    EXPECT_EQ(row(db, "sessaodeuso", "SITUACAO", oid_is(usage_of(db, oid))), "2");
  });
}

// Closing 9002 ends the shared usage session 9000 although application session 9001 is still open
// in it. Session 9001 itself is not closed along with it.
TEST(FinalizarSessaoUso, ClosesTheUsageSessionWhateverOtherSessionsItHas) {
  TestDatabase db;
  add_usage_session(db, 9000, 1, false);
  add_app_session(db, 9001, 9000, kOtherApp, "PC-01");
  add_app_session(db, 9002, 9000, kApp, "PC-01");
  on_new_thread(db, [&](Page& page) {
    EXPECT_TRUE(page.base->Finalizar_Sessao_Uso(9002, 2));
    EXPECT_EQ(usage_session(db, 9000), "2|0|1");
    EXPECT_EQ(row(db, "sessaoaplicativo", is_null("TERMINO"), "OID = 9001"), "1");
  });
}

// The call returns true even when there is nothing to close. 9000 is a usage session and not an
// application session, so an application that was given it by a reusing open closes nothing with
// it.
TEST(FinalizarSessaoUso, OidsThatAreNoOpenApplicationSessionChangeNothing) {
  TestDatabase db;
  add_usage_session(db, 9000, 1, false);
  add_app_session(db, 9001, 9000, kOtherApp, "PC-01");
  add_app_session(db, 9003, 9000, kApp, "PC-01", true);
  on_new_thread(db, [&](Page& page) {
    // The usage session's own OID (what a reusing open returns), a closed application session,
    // an OID of nothing.
    for (int32_t oid : {9000, 9003, 123456}) {
      EXPECT_TRUE(page.base->Finalizar_Sessao_Uso(oid, 3)) << oid;
      EXPECT_EQ(usage_session(db, 9000), "1|1|1") << oid;
      // The closing time written in the setup must survive, so a closed session is not stamped
      // again.
      EXPECT_EQ(row(db, "sessaoaplicativo", "TERMINO", "OID = 9003"), "'2024-05-10 09:00:00'");
    }
  });
}

// The application session is closed as usual, but a usage session that already ended keeps its
// state 5 and its time instead of taking reason 2.
TEST(FinalizarSessaoUso, AClosedUsageSessionStaysAsItWas) {
  TestDatabase db;
  add_usage_session(db, 9000, 5, true);
  add_app_session(db, 9002, 9000, kApp, "PC-01");
  on_new_thread(db, [&](Page& page) {
    EXPECT_TRUE(page.base->Finalizar_Sessao_Uso(9002, 2));
    EXPECT_EQ(row(db, "sessaoaplicativo", is_not_null("TERMINO"), "OID = 9002"), "1");
    EXPECT_EQ(row(db, "sessaodeuso", "SITUACAO,TERMINO", "OID = 9000"), "5|'2024-05-10 09:00:00'");
  });
}

TEST(FinalizarSessaoUso, FailuresCarryTheOperationsName) {
  TestDatabase db;
  add_usage_session(db, 9000, 1, false);
  add_app_session(db, 9002, 9000, kApp, "PC-01");
  // Dropped after the setup, since add_usage_session writes to this table. The closing call gets
  // through its first step, on sessaoaplicativo, and fails at the second.
  exec_sql(db, "DROP TABLE sessaodeuso");
  on_new_thread(db, [&](Page& page) {
    ComError e = raised([&] { page.base->Finalizar_Sessao_Uso(9002, 2); });
    EXPECT_EQ(e.source(), "Nexolum.Base.Finalizar_Sessao_Uso");
    EXPECT_NE(e.description().find("sessaodeuso"), std::string::npos) << e.description();
    // The application session closed before the failure stays closed.
    EXPECT_EQ(row(db, "sessaoaplicativo", is_not_null("TERMINO"), "OID = 9002"), "1");
  });
}

}  // namespace
}  // namespace nexolum::testing
