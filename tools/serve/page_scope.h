// One page request as the script host sees it: what came in, what goes out, and the request's
// host objects.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "nexolum/host/inprocess.h"
#include "session_store.h"

namespace quorvane::serve {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct PageRequest {
  std::string method;  // "GET", "POST"
  std::string path;    // decoded, without the query string
  Pairs query;         // the query string's values, in order
  Pairs form;          // a posted form's values, in order
};

struct PageResult {
  int status = 200;
  std::string content_type = "text/html; charset=utf-8";
  std::string location;      // where a redirect goes
  std::string body;
  bool end_session = false;  // Session.Abandon was called
};

struct PageScope {
  const PageRequest& request;
  PageResult& result;
  UserSession& session;
  nexolum::host::InProcessRequestContext& context;
  nexolum::ObjectRef scripting_context;  // the same context, as page start calls receive it
  // Objects created by the page that received the page start call, for the page end call.
  std::vector<nexolum::ObjectRef> started;
};

}  // namespace quorvane::serve
