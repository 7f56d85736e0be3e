// Fixtures of the CRM tests: a page that creates Quorvane.CRM inside a request on a fresh
// thread (so that each test has its own per-thread objects and OID range, as a new thread of the
// host would), with the thread's connection open.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "../support/fixtures.h"
#include "nexolum/frame/factory.h"
#include "quorvane/crm/crm.h"

namespace quorvane::testing {

using nexolum::testing::RequestScope;
using nexolum::testing::TestDatabase;

inline CRMRef new_crm() { return std::dynamic_pointer_cast<CRM>(nexolum::CreateObject("Quorvane.CRM")); }

struct CrmPage {
  explicit CrmPage(const TestDatabase& db) : request(db), crm(new_crm()) { crm->NexConn()->OpenConn(); }
  RequestScope request;
  CRMRef crm;
};

// Runs `body` on a new thread with a CRM page on `db`; an exception that escapes it fails the
// test.
inline void on_crm_thread(const TestDatabase& db, const std::function<void(CrmPage&)>& body) {
  nexolum::testing::on_new_thread([&] {
    CrmPage page(db);
    body(page);
  });
}

}  // namespace quorvane::testing
