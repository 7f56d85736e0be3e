/*
 * Lets the host objects be called by member name and keeps the object context of each thread. Each
 * invoke builds its member table once, on the first call, and shares it between all instances, so
 * the handlers receive the object as self and forward to its virtual methods. A ContextScope
 * installs a context for the calling thread, and context_item then looks up host objects in it.
 * Work moved to another thread sees no context until a scope is opened there.
 */
#include "nexolum/host/host.h"

namespace nexolum::host {
namespace {

// Changed only by ContextScope; null until a scope on this thread installs a context.
thread_local std::shared_ptr<ObjectContext> t_context;

// Request.QueryString without a name: the collection of the query string's values, with their
// Count and each value by name (Item, also its default member). As a plain value it reads as
// the count.
class QueryStringValues final : public Dispatch {
 public:
  // Sharing ownership keeps the request alive for as long as a caller holds the collection. No
  // values are copied, so the count and the items are read from the request at the time of each
  // call.
  explicit QueryStringValues(std::shared_ptr<Request> request) : request_(std::move(request)) {}

  std::string_view class_name() const override { return "QueryString"; }
  Variant default_value() override { return Variant(request_->QueryStringCount()); }

  Variant invoke(std::string_view member, CallKind kind, Args& args) override {
    static const MemberTable<QueryStringValues> table = [] {
      MemberTable<QueryStringValues> t;
      t.get("Count", [](QueryStringValues& self, ArgList&) { return Variant(self.request_->QueryStringCount()); });
      t.get("Item", [](QueryStringValues& self, ArgList& a) { return self.request_->QueryString(a.text(0)); }, 1);
      return t;
    }();
    return table.invoke(*this, member, kind, args);
  }

 private:
  std::shared_ptr<Request> request_;
};

}  // namespace

Variant Variables::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<Variables> table = [] {
    MemberTable<Variables> t;
    // In both handlers argument 0 is the variable's name. A write takes the assigned value
    // separately through a.value() and returns Empty, since an assignment has no result.
    auto read = [](Variables& self, ArgList& a) { return self.Value(a.text(0)); };
    auto write = [](Variables& self, ArgList& a) {
      self.SetValue(a.text(0), a.value());
      return Variant();
    };
    t.get("Value", read, 1).get("Contents", read, 1).get("Item", read, 1);
    t.let("Value", write, 1).set("Value", write, 1).let("Contents", write, 1).let("Item", write, 1);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

Variant Request::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<Request> table = [] {
    MemberTable<Request> t;
    t.get("QueryString", [](Request& self, ArgList& a) {
      // The presence of the name decides the result: with one, the caller gets that parameter's
      // value; without one, a new collection object over this same request.
      if (!a.omitted(0)) return self.QueryString(a.text(0));
      // shared_from_this requires the request to be owned by a shared_ptr already. It yields the
      // base type, hence the cast back to Request.
      return Variant(std::make_shared<QueryStringValues>(std::static_pointer_cast<Request>(self.shared_from_this())));
    }, 1);
    t.get("QueryStringCount", [](Request& self, ArgList&) { return Variant(self.QueryStringCount()); });
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

Variant Response::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<Response> table = [] {
    MemberTable<Response> t;
    t.method("Write", [](Response& self, ArgList& a) {
      // The argument is converted to text before Write is called, so a failing conversion adds
      // nothing to the page.
      self.Write(to_text(a.required(0)));
      return Variant();
    });
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

Variant ScriptingContext::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<ScriptingContext> table = [] {
    MemberTable<ScriptingContext> t;
    t.get("Application", [](ScriptingContext& self, ArgList&) { return Variant(self.Application()); });
    t.get("Request", [](ScriptingContext& self, ArgList&) { return Variant(self.Request()); });
    t.get("Response", [](ScriptingContext& self, ArgList&) { return Variant(self.Response()); });
    t.get("Session", [](ScriptingContext& self, ArgList&) { return Variant(self.Session()); });
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

std::shared_ptr<ObjectContext> current_context() { return t_context; }

ObjectRef context_item(std::string_view name) {
  ObjectRef item;
  // A missing context and an unknown name both leave item null, so the single check below covers
  // the two cases.
  if (t_context) item = t_context->Item(name);
  if (!item) raise_runtime(err::kObjectNotSet);
  return item;
}

// The old context is moved into previous_ before the body installs the new one; the reverse order
// would lose it. With A installed, a scope for B keeps A in previous_ and puts it back at its end.
// Nested scopes must therefore end in reverse order, on the thread that opened them.
ContextScope::ContextScope(std::shared_ptr<ObjectContext> context) : previous_(std::move(t_context)) {
  t_context = std::move(context);
}

ContextScope::~ContextScope() { t_context = std::move(previous_); }

}  // namespace nexolum::host
