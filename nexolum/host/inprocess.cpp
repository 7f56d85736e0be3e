/*
 * Keeps a request's variables, query string and page text in memory, each behind its own mutex.
 * Methods return copies made under the lock, so no caller holds a reference into guarded data.
 * InProcessRequestContext ties the four objects together and serves them both by name and through
 * typed methods.
 */
#include "nexolum/host/inprocess.h"

#include "nexolum/frame/text.h"

namespace nexolum::host {

Variant VariableStore::get(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // Keys are stored in ASCII lower case, so get and set must fold names the same way: a value set
  // as "UserId" is found as "USERID". Accented letters are not folded.
  auto it = values_.find(text::ascii_lower(name));
  return it == values_.end() ? Variant() : it->second;
}

void VariableStore::set(std::string_view name, Variant value) {
  std::lock_guard lock(mutex_);
  values_[text::ascii_lower(name)] = std::move(value);
}

Variant InProcessRequest::QueryString(std::string_view name) {
  std::lock_guard lock(mutex_);
  // The pairs keep their order and duplicates, and the first match wins. For a=1 and A=2, asking
  // for "a" gives "1", while QueryStringCount gives 2.
  for (const auto& [key, value] : pairs_) {
    if (text::iequals(key, name)) return value;
  }
  return Variant();
}

int32_t InProcessRequest::QueryStringCount() {
  std::lock_guard lock(mutex_);
  return static_cast<int32_t>(pairs_.size());
}

void InProcessRequest::set_query(QueryPairs pairs) {
  std::lock_guard lock(mutex_);
  pairs_ = std::move(pairs);
}

void InProcessResponse::Write(std::string_view text) {
  std::lock_guard lock(mutex_);
  buffer_.append(text);
}

std::string InProcessResponse::text() const {
  std::lock_guard lock(mutex_);
  return buffer_;
}

size_t InProcessResponse::size() const {
  std::lock_guard lock(mutex_);
  return buffer_.size();
}

std::string InProcessResponse::text_from(size_t offset) const {
  std::lock_guard lock(mutex_);
  // The check is needed because substr throws for an offset beyond the end. With "abcdef" written,
  // offset 4 gives "ef" and offset 6 or more gives an empty string.
  return offset >= buffer_.size() ? std::string() : buffer_.substr(offset);
}

// A null request or response is replaced by a new empty one. Application and session are kept as
// given, so a null one makes Item return null for its name.
InProcessRequestContext::InProcessRequestContext(std::shared_ptr<InProcessApplication> application,
                                                 std::shared_ptr<InProcessSession> session,
                                                 std::shared_ptr<InProcessRequest> request,
                                                 std::shared_ptr<InProcessResponse> response)
    : application_(std::move(application)),
      session_(std::move(session)),
      request_(request ? std::move(request) : std::make_shared<InProcessRequest>()),
      response_(response ? std::move(response) : std::make_shared<InProcessResponse>()) {}

ObjectRef InProcessRequestContext::Item(std::string_view name) {
  if (text::iequals(name, "Application")) return application_;
  if (text::iequals(name, "Session")) return session_;
  if (text::iequals(name, "Request")) return request_;
  if (text::iequals(name, "Response")) return response_;
  return nullptr;
}

std::shared_ptr<InProcessRequestContext> make_request() {
  return std::make_shared<InProcessRequestContext>(std::make_shared<InProcessApplication>(),
                                                   std::make_shared<InProcessSession>());
}

}  // namespace nexolum::host
