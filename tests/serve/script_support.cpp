/*
 * Connects script tests to a component and to the values their scripts produce. put_global makes
 * an object reachable by name, and script calls on a Probe arrive at Probe::invoke, which looks
 * the member up in a table. eval and eval_error then hand back the result or the error's message.
 * Each helper leaves the Duktape stack as it found it, so calls can follow one another on one
 * heap.
 */
#include "script_support.h"

#include <gtest/gtest.h>

#include "js_component.h"

namespace quorvane::serve::testing {

using nexolum::ArgList;
using nexolum::Variant;

Variant Probe::invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) {
  // Built on the first call and shared by all Probes, so the handlers take the object as an
  // argument instead of capturing it.
  static const nexolum::MemberTable<Probe> table = [] {
    nexolum::MemberTable<Probe> t;
    t.method("Twice", [](Probe&, ArgList& a) { return Variant(a.long_(0) * 2); });
    t.method("Echo", [](Probe&, ArgList& a) { return Variant(a[0]); });
    t.method("Kinds", [](Probe&, ArgList& a) {
      std::string kinds;
      for (size_t i = 0; i < a.size(); ++i) {
        if (i) kinds += ',';
        kinds += nexolum::type_name(a[i].type());
      }
      return Variant(kinds);
    });
    t.method("Fill", [](Probe&, ArgList& a) {
      nexolum::ByRef<std::string> text(a, 0, a.text(0));
      *text = "filled";
      if (a.boolean_or(1, false)) throw nexolum::ComError(1001, "Probe.Fill", "falhou de prop\xc3\xb3sito");
      return Variant(true);
    });
    t.get("Name", [](Probe& self, ArgList&) { return Variant(self.name); });
    t.let("Name", [](Probe& self, ArgList& a) {
      self.name = nexolum::to_text(a.value());
      return Variant();
    });
    t.method("Child", [](Probe&, ArgList&) { return Variant(nexolum::ObjectRef(std::make_shared<Probe>())); });
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

Variant eval(ScriptHeap& heap, const std::string& code) {
  duk_context* ctx = heap.context();
  // A protected evaluation leaves one value on the stack, the result or the error, so both paths
  // pop once.
  if (duk_peval_lstring(ctx, code.data(), code.size()) != 0) {
    ADD_FAILURE() << code << " raised " << duk_safe_to_string(ctx, -1);
    duk_pop(ctx);
    return Variant();
  }
  Variant v = to_variant(ctx, -1);
  duk_pop(ctx);
  return v;
}

std::string eval_error(ScriptHeap& heap, const std::string& code) {
  duk_context* ctx = heap.context();
  std::string message;
  // The message is copied before the pop, because Duktape's string pointer holds only while the
  // value is on the stack.
  if (duk_peval_lstring(ctx, code.data(), code.size()) != 0) message = duk_safe_to_string(ctx, -1);
  duk_pop(ctx);
  return message;
}

void put_global(ScriptHeap& heap, const char* name, nexolum::ObjectRef object) {
  push_component(heap.context(), std::move(object));
  // Takes the wrapper off the stack while storing it.
  duk_put_global_string(heap.context(), name);
}

}  // namespace quorvane::serve::testing
