// The in-process web host: host objects kept in memory, for tests and for the run driver.
// Every object is safe to use from several threads (the run driver plays one request on several).
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "nexolum/host/host.h"

namespace nexolum::host {

// Variables by name, compared without regard to case.
class VariableStore {
 public:
  Variant get(std::string_view name) const;
  void set(std::string_view name, Variant value);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Variant> values_;
};

// Application or Session variables kept in memory.
template <class Kind>
class InProcessVariables : public Kind {
 public:
  Variant Value(std::string_view name) override { return store_.get(name); }
  void SetValue(std::string_view name, Variant value) override { store_.set(name, std::move(value)); }

 private:
  VariableStore store_;
};

using InProcessApplication = InProcessVariables<Application>;
using InProcessSession = InProcessVariables<Session>;

class InProcessRequest : public Request {
 public:
  using QueryPairs = std::vector<std::pair<std::string, std::string>>;

  Variant QueryString(std::string_view name) override;
  int32_t QueryStringCount() override;
  // Replaces the whole query string.
  void set_query(QueryPairs pairs);

 private:
  std::mutex mutex_;
  QueryPairs pairs_;
};

class InProcessResponse : public Response {
 public:
  void Write(std::string_view text) override;
  // Everything written so far, and its length in bytes.
  std::string text() const;
  size_t size() const;
  // What was written from byte `offset` on.
  std::string text_from(size_t offset) const;

 private:
  mutable std::mutex mutex_;
  std::string buffer_;
};

// One request: its object context and scripting context over shared host objects.
class InProcessRequestContext : public ObjectContext, public ScriptingContext {
 public:
  InProcessRequestContext(std::shared_ptr<InProcessApplication> application,
                          std::shared_ptr<InProcessSession> session,
                          std::shared_ptr<InProcessRequest> request = nullptr,
                          std::shared_ptr<InProcessResponse> response = nullptr);

  ObjectRef Item(std::string_view name) override;
  std::shared_ptr<host::Application> Application() override { return application_; }
  std::shared_ptr<host::Request> Request() override { return request_; }
  std::shared_ptr<host::Response> Response() override { return response_; }
  std::shared_ptr<host::Session> Session() override { return session_; }

  const std::shared_ptr<InProcessApplication>& application() const { return application_; }
  const std::shared_ptr<InProcessSession>& session() const { return session_; }
  const std::shared_ptr<InProcessRequest>& request() const { return request_; }
  const std::shared_ptr<InProcessResponse>& response() const { return response_; }

 private:
  std::shared_ptr<InProcessApplication> application_;
  std::shared_ptr<InProcessSession> session_;
  std::shared_ptr<InProcessRequest> request_;
  std::shared_ptr<InProcessResponse> response_;
};

// A fresh request on new Application and Session objects (the usual start of a test).
std::shared_ptr<InProcessRequestContext> make_request();

}  // namespace nexolum::host
