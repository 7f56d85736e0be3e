// Fixtures of the object-store tests: a page on a fresh thread (so that each test has its own
// Conn, Base and OID allocator, as a new thread of the host would), and helpers for raised errors.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/fixtures.h"
#include "nexolum/frame/error.h"
#include "nexolum/main/cmain.h"
#include "nexolum/main/module.h"
#include "nexolum/store/manipula_oid.h"

namespace nexolum::testing {

// What a page holds during a request: a CMain, the thread's Conn (configured from the
// application variables and opened) and the thread's Base.
struct Page {
  explicit Page(const TestDatabase& db) : request(db), main(make_cmain()), conn(main->CConn()), base(main->CBase()) {
    conn->ConfigureConn(true);
    conn->OpenConn();
  }
  RequestScope request;
  CMainRef main;
  ConnRef conn;
  BaseRef base;
};

// The calling thread's OID allocator.
inline ManipulaOID& thread_allocator() { return Module::current()->oid(); }

// Runs `body` on a new thread with a page on `db`; an exception that escapes it fails the test.
inline void on_new_thread(const TestDatabase& db, const std::function<void(Page&)>& body) {
  nexolum::testing::on_new_thread([&] {
    Page page(db);
    body(page);
  });
}

// Replaces the body of the stored procedure atualoid with a counter of the test's own, starting
// at `counter`, advanced by controlaoid.Delta on each call; sets Delta to `delta`.
inline void use_test_counter(const TestDatabase& db, int counter, int delta) {
  exec_sql(db, "CREATE TABLE IF NOT EXISTS t_counter (v INTEGER); DELETE FROM t_counter; INSERT INTO t_counter VALUES (" +
                   std::to_string(counter) + "); UPDATE controlaoid SET Delta = " + std::to_string(delta));
  replace_atualoid(db, "UPDATE t_counter SET v = v + (SELECT Delta FROM controlaoid); SELECT v AS novooid FROM t_counter;");
}

inline int count_rows(const TestDatabase& db, const std::string& from_where) {
  return std::stoi(query_text(db, "SELECT COUNT(*) FROM " + from_where));
}

}  // namespace nexolum::testing
