// A page of the CRM benchmarks: a request of the in-process host whose application points at a
// database file, and a Quorvane.CRM created in it with the thread's connection open on that file.
#pragma once

#include <memory>
#include <string>

#include "nexolum/frame/factory.h"
#include "nexolum/host/inprocess.h"
#include "quorvane/crm/crm.h"

namespace nexolum::bench {

struct CrmPage {
  explicit CrmPage(const std::string& path) : request(host::make_request()), scope(request) {
    auto& app = *request->application();
    app.SetValue("dataconn_ConnectionString", "Provider=SQLite;Data Source=" + path);
    app.SetValue("dataconn_ConnectionTimeout", 30);
    app.SetValue("dataconn_CommandTimeout", 30);
    crm = std::dynamic_pointer_cast<quorvane::CRM>(CreateObject("Quorvane.CRM"));
    // The thread's connection stays open from one page to the next: reopen it on this file.
    crm->NexConn()->CloseConn();
    crm->NexConn()->OpenConn();
  }
  std::shared_ptr<host::InProcessRequestContext> request;
  host::ContextScope scope;
  quorvane::CRMRef crm;
};

}  // namespace nexolum::bench
