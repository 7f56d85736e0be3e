// What the selection trees work with, handed over by the component's per-thread module: the
// thread's Conn (whose connection string the trees open their own read connections on) and the
// component's host objects of the thread (the Response they write to, the Application that
// holds "Link_local").
#pragma once

#include <memory>

#include "nexolum/data/conn.h"
#include "nexolum/host/host_objects.h"

namespace quorvane {

struct TreeServices {
  nexolum::ConnRef conn;
  std::shared_ptr<nexolum::host::HostObjects> host;
};

}  // namespace quorvane
