// A CRM component for a command that works as a page does: a request of the in-process host
// whose application points at the database, and a Quorvane.CRM created in it with the thread's
// connection open. Lives on the thread that makes it (each thread has its own component objects,
// OID allocator and connection).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "nexolum/host/inprocess.h"
#include "quorvane/crm/crm.h"

namespace quorvane::transfer {

struct CrmRun {
  // Raises the CRM's or the connection's error when the database cannot be reached.
  explicit CrmRun(const std::string& connection_string);
  ~CrmRun();

  std::shared_ptr<nexolum::host::InProcessRequestContext> request;
  nexolum::host::ContextScope scope;
  CRMRef crm;
};

// Runs `work` on a thread of its own and waits for it; what it throws is thrown here.
void on_own_thread(const std::function<void()>& work);

}  // namespace quorvane::transfer
