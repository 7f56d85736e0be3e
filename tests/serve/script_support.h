// What the script tests share: a component of their own to call from scripts, and a way to run
// an expression in a heap and read its value.
#pragma once

#include <string>

#include "js_values.h"
#include "nexolum/frame/dispatch.h"
#include "script_heap.h"

namespace quorvane::serve::testing {

// A component: Twice(n), Echo(v) (returns v), Kinds(...) (the type names of its arguments,
// "Long,Missing"), Fill(text, fail) (by reference: sets text to "filled", then raises 1001 when
// fail), Name (property get/let, the default value), Child() (a new Probe).
class Probe : public nexolum::Dispatch {
 public:
  Probe() { ++alive; }
  ~Probe() override { --alive; }
  static inline int alive = 0;
  std::string name = "probe";

  std::string_view class_name() const override { return "Probe"; }
  nexolum::Variant default_value() override { return name; }
  nexolum::Variant invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) override;
};

// The value of the script expression `code` run in `heap`; a script error fails the test and
// gives Empty.
nexolum::Variant eval(ScriptHeap& heap, const std::string& code);

// The message of the error that `code` raises in `heap` ("" when it raises nothing).
std::string eval_error(ScriptHeap& heap, const std::string& code);

// Puts a wrapper of `object` into the heap's global `name`.
void put_global(ScriptHeap& heap, const char* name, nexolum::ObjectRef object);

}  // namespace quorvane::serve::testing
