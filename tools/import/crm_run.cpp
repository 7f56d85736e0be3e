/*
 * Opens and closes a CRM component inside an in-process request, and runs work on a separate
 * thread, handing its exception back to the caller. The connection settings must be in the
 * application before the connection opens.
 */
#include "crm_run.h"

#include <exception>

#include "nexolum/frame/factory.h"
#include "worker_thread.h"

namespace quorvane::transfer {
namespace {

constexpr int16_t kTimeOutSeconds = 30;

}  // namespace

CrmRun::CrmRun(const std::string& connection_string)
    : request([&] {
        auto r = nexolum::host::make_request();
        auto& app = *r->application();
        app.SetValue("dataconn_ConnectionString", connection_string);
        app.SetValue("dataconn_ConnectionTimeout", kTimeOutSeconds);
        app.SetValue("dataconn_CommandTimeout", kTimeOutSeconds);
        return r;
      }()),
      scope(request) {
  crm = std::dynamic_pointer_cast<CRM>(nexolum::CreateObject("Quorvane.CRM"));
  crm->NexConn()->OpenConn();
}

CrmRun::~CrmRun() {
  // An exception leaving a destructor would end the program, so a failed close is swallowed.
  try {
    crm->NexConn()->CloseConn();
  } catch (...) {
    // The connection closes with the thread's objects all the same.
  }
}

void on_own_thread(const std::function<void()>& work) {
  std::exception_ptr failure;
  cli::WorkerThread thread;
  thread.run([&] {
    // The exception is caught on the thread that raised it and kept, to be thrown again on the
    // caller's thread once run has returned.
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quorvane::transfer
