// What the libraries use of the web host: the current request's Application, Session, Request and
// Response objects, reached through the object context of the current call, and the scripting
// context handed to page start calls. A web server binds these interfaces to real requests; the
// in-process host (inprocess.h) serves tests and the run driver.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "nexolum/frame/dispatch.h"

namespace nexolum::host {

// Variables by name: what the Application and the Session hold.
class Variables : public Dispatch {
 public:
  // The variable's value; Empty when it was never set. Names compare without regard to case.
  virtual Variant Value(std::string_view name) = 0;
  virtual void SetValue(std::string_view name, Variant value) = 0;

  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

// The web application's shared variables; safe to read from many threads.
class Application : public Variables {
 public:
  std::string_view class_name() const override { return "Application"; }
};

// The user's session variables.
class Session : public Variables {
 public:
  std::string_view class_name() const override { return "Session"; }
};

// The request's query string. By name, QueryString(name) is a value and QueryString alone the
// collection of the values, with its Count.
class Request : public Dispatch {
 public:
  // The value of a query-string parameter; Empty when absent.
  virtual Variant QueryString(std::string_view name) = 0;
  // The number of query-string parameters.
  virtual int32_t QueryStringCount() = 0;

  std::string_view class_name() const override { return "Request"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

// The page being produced.
class Response : public Dispatch {
 public:
  // Appends text to the page, in call order.
  virtual void Write(std::string_view text) = 0;

  std::string_view class_name() const override { return "Response"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

// What page start calls receive: the request's host objects.
class ScriptingContext : public Dispatch {
 public:
  virtual std::shared_ptr<host::Application> Application() = 0;
  virtual std::shared_ptr<host::Request> Request() = 0;
  virtual std::shared_ptr<host::Response> Response() = 0;
  virtual std::shared_ptr<host::Session> Session() = 0;

  std::string_view class_name() const override { return "ScriptingContext"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

// The object context of the current call: its items "Application", "Response", "Session" and
// "Request" by name (without regard to case); nothing for another name.
class ObjectContext {
 public:
  virtual ~ObjectContext() = default;
  virtual ObjectRef Item(std::string_view name) = 0;
};

// The object context of the calling thread; nullptr outside a request.
std::shared_ptr<ObjectContext> current_context();

// The named item of the current object context. Raises 91 (object not set) when there is no
// context or it has no such item, as the host does outside a web request.
ObjectRef context_item(std::string_view name);

// Makes `context` the calling thread's object context until the scope ends (then the previous
// one is restored). A null context runs the thread outside any request.
class ContextScope {
 public:
  explicit ContextScope(std::shared_ptr<ObjectContext> context);
  ~ContextScope();
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  std::shared_ptr<ObjectContext> previous_;
};

}  // namespace nexolum::host
