// The current request's host objects as a library keeps them per thread (its slots
// gApplication, gSession, gServer, gResponse, gRequest). Each library has a set of its own. A
// slot is fetched from the calling thread's object context the first time it is asked for and
// then reused by every later call on the thread, until ReleaseHostObjects empties the set (the
// end of a CMain or of a CRM does).
#pragma once

#include <memory>
#include <string_view>

#include "nexolum/host/host.h"

namespace nexolum::host {

class HostObjects {
 public:
  // Fill the slot from the object context ("Application", "Response", "Session") when it is
  // empty; do nothing otherwise. Raise 91 when there is no object context or it has no such
  // item (the library runs outside a request), 13 when the item is of another kind.
  void GetApplication();
  void GetResponse();
  void GetSession();
  // Empties the five slots.
  void ReleaseHostObjects();

  // The slot's object, fetched first as above (same errors).
  Application& application();
  Response& response();
  Session& session();

  // The slots as they are, without fetching.
  const std::shared_ptr<Application>& gApplication() const { return application_; }
  const std::shared_ptr<Session>& gSession() const { return session_; }
  const std::shared_ptr<Response>& gResponse() const { return response_; }

 private:
  template <class T>
  static void fetch(std::shared_ptr<T>& slot, std::string_view item);

  std::shared_ptr<Application> application_;
  std::shared_ptr<Session> session_;
  ObjectRef server_;  // never filled: no operation needs the Server object
  std::shared_ptr<Response> response_;
  std::shared_ptr<Request> request_;  // never filled: no operation needs the Request object
};

}  // namespace nexolum::host
