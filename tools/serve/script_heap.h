// One script engine heap: the scripts of one page request run in it, and it ends with the request.
//
// A heap has limits: a time by which its scripts must be done (after that every script of the
// heap is stopped with an error that a page's own try/catch cannot keep running), and a memory
// budget (an allocation past it fails, which the engine raises as an error in the script).
// It holds the component objects that scripts reach, and releases them when it ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "duktape.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/variant.h"

namespace quorvane::serve {

struct ScriptLimits {
  std::chrono::milliseconds time{10'000};
  size_t memory = 64u << 20;
};

// Why a script did not finish.
struct ScriptFailure {
  std::string message;   // what went wrong, one line ("TypeError: ...", "13 Quorvane.CRM.X: ...")
  std::string location;  // the script's own trace, where known
  bool timed_out = false;
  std::optional<nexolum::ComError> error;  // the raised error, when a component or host raised it
};

class ScriptHeap {
 public:
  explicit ScriptHeap(ScriptLimits limits);
  // Destroys the heap: finalizers run and every component object it held is released, on the
  // calling thread.
  ~ScriptHeap();
  ScriptHeap(const ScriptHeap&) = delete;
  ScriptHeap& operator=(const ScriptHeap&) = delete;

  duk_context* context() { return ctx_; }
  // The heap that runs `ctx`.
  static ScriptHeap& of(duk_context* ctx);

  // Compiles and runs `code` in the global environment; `name` names it in traces.
  // Returns the failure, or nothing when it ran to its end (or ended the page on purpose).
  std::optional<ScriptFailure> evaluate(std::string_view name, std::string_view code);

  // A component object kept alive for a script wrapper; the pointer stays valid until
  // `release` or the end of the heap.
  nexolum::ObjectRef* hold(nexolum::ObjectRef object);
  void release(nexolum::ObjectRef* held);
  // True while `held` came from `hold` and was not released.
  bool holds(nexolum::ObjectRef* held) const { return held_.count(held) != 0; }

  // The function that calls member `name` of component wrappers, made by `make` (which pushes
  // it) on first use: pushes it. Kept for the heap's life, one per name.
  template <class Make>
  void push_member_function(const std::string& name, Make make);
  // The member name given to a member function (its magic number).
  const std::string& member_name(int index) const { return member_names_[static_cast<size_t>(index)]; }

  // Whatever the host binds to the heap (the page being run).
  void* host = nullptr;

  // Marks the page as ended on purpose (a redirect, Response.End): the error that unwinds the
  // script is then no failure.
  void end_page() { ended_ = true; }
  bool page_ended() const { return ended_; }

  // Called by the engine now and then while it runs: true once the time is up.
  bool time_is_up();

 private:
  static void* allocate(void* udata, duk_size_t size);
  static void* reallocate(void* udata, void* ptr, duk_size_t size);
  static void deallocate(void* udata, void* ptr);
  ScriptFailure failure_at_top();

  ScriptLimits limits_;
  std::chrono::steady_clock::time_point deadline_;
  bool timed_out_ = false;
  bool ended_ = false;
  size_t used_ = 0;
  std::unordered_map<nexolum::ObjectRef*, std::unique_ptr<nexolum::ObjectRef>> held_;
  std::vector<std::string> member_names_;
  std::unordered_map<std::string, void*> member_functions_;
  duk_context* ctx_ = nullptr;
};

template <class Make>
void ScriptHeap::push_member_function(const std::string& name, Make make) {
  auto it = member_functions_.find(name);
  if (it != member_functions_.end()) {
    duk_push_heapptr(ctx_, it->second);
    return;
  }
  // A member function knows its name by a 16-bit number.
  if (member_names_.size() > 32767) nexolum::raise_runtime(nexolum::err::kOutOfMemory, "Quorvane.Page");
  member_names_.emplace_back(name);
  make(static_cast<int>(member_names_.size() - 1));
  // The stash keeps the function alive; the table finds it without a property lookup.
  duk_push_global_stash(ctx_);
  duk_dup(ctx_, -2);
  duk_put_prop_index(ctx_, -2, static_cast<duk_uarridx_t>(member_names_.size() - 1));
  duk_pop(ctx_);
  member_functions_.emplace(name, duk_get_heapptr(ctx_, -1));
}

}  // namespace quorvane::serve
