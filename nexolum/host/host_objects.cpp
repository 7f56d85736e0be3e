/*
 * Fills a library's host object slots on demand from the calling thread's object context. The Get
 * methods fill a slot, and the accessors call them first, so a caller needs no separate fetch.
 */
#include "nexolum/host/host_objects.h"

namespace nexolum::host {

template <class T>
void HostObjects::fetch(std::shared_ptr<T>& slot, std::string_view item) {
  if (slot) return;
  auto typed = std::dynamic_pointer_cast<T>(context_item(item));
  if (!typed) raise_runtime(err::kTypeMismatch);
  // The slot is assigned only after both checks, so a failed fetch leaves it empty and the next
  // call tries again.
  slot = std::move(typed);
}

void HostObjects::GetApplication() { fetch(application_, "Application"); }
void HostObjects::GetResponse() { fetch(response_, "Response"); }
void HostObjects::GetSession() { fetch(session_, "Session"); }

void HostObjects::ReleaseHostObjects() {
  application_.reset();
  session_.reset();
  server_.reset();
  response_.reset();
  request_.reset();
}

// The reference is borrowed from the slot; do not keep it past ReleaseHostObjects, which gives up
// the slot's ownership.
Application& HostObjects::application() {
  GetApplication();
  return *application_;
}

Response& HostObjects::response() {
  GetResponse();
  return *response_;
}

Session& HostObjects::session() {
  GetSession();
  return *session_;
}

}  // namespace nexolum::host
