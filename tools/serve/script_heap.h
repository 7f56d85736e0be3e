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
#include "js_members.h"
#include "script_files.h"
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

  // Compiles and runs `code` in the global environment; `name` names it in traces. With
  // `compiled`, loads the compiled form stored there instead, or stores it after compiling.
  // Returns the failure, or nothing when it ran to its end (or ended the page on purpose).
  std::optional<ScriptFailure> evaluate(std::string_view name, std::string_view code,
                                        CompiledScript* compiled = nullptr);

  // Calls the global function `name` without arguments; nothing when the global is not a
  // function. Returns the failure as evaluate() does.
  std::optional<ScriptFailure> call_global(const char* name);

  // A component object kept alive for a script wrapper; the pointer stays valid until
  // `release` or the end of the heap.
  nexolum::ObjectRef* hold(nexolum::ObjectRef object);
  void release(nexolum::ObjectRef* held);
  // True while `held` came from `hold` and was not released.
  bool holds(nexolum::ObjectRef* held) const { return held_.count(held) != 0; }

  // The members that scripts reached on component objects (js_component.h).
  MemberCache& members() { return members_; }

  // Whatever the host binds to the heap (the page being run).
  void* host = nullptr;

  // Marks the page as ended on purpose (a redirect, Response.End): the error that unwinds the
  // script is then no failure.
  void end_page() { ended_ = true; }
  bool page_ended() const { return ended_; }

  // Called by the engine now and then while it runs: true once the time is up.
  bool time_is_up();
  // Starts the time limit again, for a heap made before the page that runs in it.
  void restart_clock();

 private:
  static void* allocate(void* udata, duk_size_t size);
  static void* reallocate(void* udata, void* ptr, duk_size_t size);
  static void deallocate(void* udata, void* ptr);
  ScriptFailure failure_at_top();
  // What a protected call that returned `rc` leaves: its result or error is popped; the failure,
  // or nothing when it succeeded or ended the page on purpose.
  std::optional<ScriptFailure> after_call(duk_int_t rc);
  // Pushes the function of the script (or the error that stopped it); false on an error.
  bool load_or_compile(std::string_view name, std::string_view code, CompiledScript* compiled);

  ScriptLimits limits_;
  std::chrono::steady_clock::time_point deadline_;
  bool timed_out_ = false;
  bool ended_ = false;
  size_t used_ = 0;
  std::unordered_map<nexolum::ObjectRef*, std::unique_ptr<nexolum::ObjectRef>> held_;
  MemberCache members_;
  duk_context* ctx_ = nullptr;
};

}  // namespace quorvane::serve
