// Page start and end calls. A web server calls OnStartPage with the request's scripting context
// when a page creates an object that has it, and OnEndPage when the page ends; an object that a
// page reaches otherwise receives them from whoever hands it to the page. Between the two, the
// object writes through the response of the page it was given.
#pragma once

#include <memory>

#include "nexolum/host/host.h"

namespace nexolum::host {

// What the page host calls on an object that takes page start and end calls.
class PageEvents {
 public:
  virtual ~PageEvents() = default;
  // Binds the object to the page of `context`. Raises 91 when `context` is nothing.
  virtual void OnStartPage(const std::shared_ptr<ScriptingContext>& context) = 0;
  // Releases what OnStartPage kept; the object is unbound afterwards.
  virtual void OnEndPage() = 0;
};

// Adds OnStartPage(context) and OnEndPage to the calls by name of a class that takes them. A
// context that is not an object raises 424, another kind of object 13.
template <class T>
void add_page_events(MemberTable<T>& t) {
  t.method("OnStartPage", [](T& self, ArgList& a) {
    self.OnStartPage(a.object_as<ScriptingContext>(0));
    return Variant();
  }, 1);
  t.method("OnEndPage", [](T& self, ArgList&) {
    self.OnEndPage();
    return Variant();
  }, 0);
}

// What an object keeps of its page from OnStartPage to OnEndPage: the scripting context and,
// taken from it, the request and the response.
class PageBinding {
 public:
  // Keeps `context` and takes its Request and Response (replacing an earlier binding). Raises
  // 91 when `context` is nothing; the object then stays as it was.
  void bind(const std::shared_ptr<ScriptingContext>& context);
  // Releases the context, request and response.
  void release();

  // The bound page's objects. Raise 91 when the object is not bound (OnStartPage not called,
  // or OnEndPage since).
  Response& response() const;
  Request& request() const;

 private:
  std::shared_ptr<ScriptingContext> context_;
  std::shared_ptr<Request> request_;
  std::shared_ptr<Response> response_;
};

}  // namespace nexolum::host
