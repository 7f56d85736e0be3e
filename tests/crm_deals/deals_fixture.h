// Fixtures of the deal and visibility tests: a CRM page on a fresh thread (its own per-thread
// objects, connection and OID range) with the thread's connection open, and the rows of a
// database read directly.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "../support/fixtures.h"
#include "nexolum/frame/factory.h"
#include "quorvane/crm/crm.h"

namespace quorvane::testing {

using nexolum::testing::RequestScope;
using nexolum::testing::TestDatabase;

struct CrmPage {
  explicit CrmPage(const TestDatabase& db)
      : request(db), crm(std::dynamic_pointer_cast<CRM>(nexolum::CreateObject("Quorvane.CRM"))) {
    crm->NexConn()->OpenConn();
  }
  RequestScope request;
  CRMRef crm;
};

// Runs `body` on a new thread with a CRM page on `db`; an error that escapes it fails the test.
inline void on_crm_thread(const TestDatabase& db, const std::function<void(CrmPage&)>& body) {
  std::string failure;
  std::thread worker([&] {
    try {
      CrmPage page(db);
      body(page);
    } catch (const nexolum::ComError& e) {
      failure = std::to_string(e.number()) + " from " + e.source() + ": " + e.description();
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  worker.join();
  if (!failure.empty()) ADD_FAILURE() << "raised " << failure;
}

}  // namespace quorvane::testing
