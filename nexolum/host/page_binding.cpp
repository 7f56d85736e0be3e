/*
 * Holds a page's context, request and response between bind and release, and raises an error when
 * they are asked for outside that span.
 */
#include "nexolum/host/page_binding.h"

namespace nexolum::host {

void PageBinding::bind(const std::shared_ptr<ScriptingContext>& context) {
  if (!context) raise_runtime(err::kObjectNotSet);
  // Both objects are fetched before any member changes, so an exception from either call leaves
  // the earlier binding whole.
  auto request = context->Request();
  auto response = context->Response();
  context_ = context;
  request_ = std::move(request);
  response_ = std::move(response);
}

void PageBinding::release() {
  context_.reset();
  request_.reset();
  response_.reset();
}

Response& PageBinding::response() const {
  if (!response_) raise_runtime(err::kObjectNotSet);
  return *response_;
}

Request& PageBinding::request() const {
  if (!request_) raise_runtime(err::kObjectNotSet);
  return *request_;
}

}  // namespace nexolum::host
