/*
 * Runs scripts in one Duktape heap and turns what stops them into a ScriptFailure. evaluate and
 * call_global leave a result or an error on top of the value stack, and after_call pops it, so
 * each call leaves the stack as deep as it was. The engine reaches back through its udata, which
 * is the ScriptHeap itself: the memory functions keep the byte budget and the time-out check reads
 * the deadline. The timed-out and page-ended flags stay set across calls until restart_clock
 * clears them.
 */
#include "script_heap.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "js_values.h"

// The engine's time-out check (its configuration names this function): asked now and then while
// a script runs, with the heap's own pointer.
duk_bool_t quorvane_script_timed_out(void* udata) {
  return static_cast<quorvane::serve::ScriptHeap*>(udata)->time_is_up() ? 1 : 0;
}

namespace quorvane::serve {
namespace {

// Each block starts with its size, so that the budget knows what a free gives back.
constexpr size_t kHeader = alignof(std::max_align_t);

// The size lies at the start of the malloc block, kHeader bytes before the pointer the engine
// holds. kHeader is the strictest fundamental alignment, so that pointer stays aligned for any
// ordinary type.
size_t& block_size(void* block) { return *static_cast<size_t*>(block); }

}  // namespace

ScriptHeap::ScriptHeap(ScriptLimits limits)
    : limits_(limits), deadline_(std::chrono::steady_clock::now() + limits.time) {
  // The engine already allocates during this call, with `this` as udata, so limits_ and used_ must
  // be set by now; both are initialized before the constructor's body runs.
  ctx_ = duk_create_heap(&ScriptHeap::allocate, &ScriptHeap::reallocate, &ScriptHeap::deallocate, this, nullptr);
  if (!ctx_) throw std::bad_alloc();
}

ScriptHeap::~ScriptHeap() {
  // The engine goes first: finalizers run inside this call and can reach the heap's held objects,
  // so held_ is emptied only after it returns.
  duk_destroy_heap(ctx_);
  held_.clear();
}

ScriptHeap& ScriptHeap::of(duk_context* ctx) {
  duk_memory_functions functions;
  duk_get_memory_functions(ctx, &functions);
  return *static_cast<ScriptHeap*>(functions.udata);
}

void ScriptHeap::restart_clock() {
  deadline_ = std::chrono::steady_clock::now() + limits_.time;
  timed_out_ = false;
  ended_ = false;
}

bool ScriptHeap::time_is_up() {
  // Once set, the flag is kept, so a script that catches the error is stopped again at the next
  // check.
  if (!timed_out_ && std::chrono::steady_clock::now() >= deadline_) timed_out_ = true;
  return timed_out_;
}

namespace {

// Safe calls (an allocation past the heap's budget raises inside them): the function at the top
// from the compiled bytes there, and the compiled bytes of the function there.
duk_ret_t load_function(duk_context* ctx, void*) {
  duk_load_function(ctx);
  return 1;
}

duk_ret_t dump_function(duk_context* ctx, void*) {
  duk_dump_function(ctx);
  return 1;
}

}  // namespace

bool ScriptHeap::load_or_compile(std::string_view name, std::string_view code, CompiledScript* compiled) {
  if (compiled) {
    if (auto bytes = compiled->bytes()) {
      duk_push_external_buffer(ctx_);
      // The external buffer points into the stored string without a copy; `bytes` shares ownership
      // and keeps it alive during the load.
      duk_config_buffer(ctx_, -1, const_cast<char*>(bytes->data()), bytes->size());
      return duk_safe_call(ctx_, load_function, nullptr, 1, 1) == DUK_EXEC_SUCCESS;
    }
  }
  duk_push_lstring(ctx_, name.data(), name.size());
  if (duk_pcompile_lstring_filename(ctx_, 0, code.data(), code.size()) != 0) return false;
  if (compiled) {
    // Dumping replaces the function on the stack, so a copy is dumped and the original stays to be
    // called. When the dump fails, for instance past the memory budget, nothing is stored and the
    // script still runs.
    duk_dup_top(ctx_);
    if (duk_safe_call(ctx_, dump_function, nullptr, 1, 1) == DUK_EXEC_SUCCESS) {
      duk_size_t size = 0;
      const auto* bytes = static_cast<const char*>(duk_get_buffer(ctx_, -1, &size));
      compiled->store(std::string(bytes, size));
    }
    duk_pop(ctx_);
  }
  return true;
}

std::optional<ScriptFailure> ScriptHeap::evaluate(std::string_view name, std::string_view code,
                                                  CompiledScript* compiled) {
  if (!load_or_compile(name, code, compiled)) return after_call(DUK_EXEC_ERROR);
  return after_call(duk_pcall(ctx_, 0));
}

std::optional<ScriptFailure> ScriptHeap::call_global(const char* name) {
  if (!duk_get_global_string(ctx_, name) || !duk_is_function(ctx_, -1)) {
    duk_pop(ctx_);
    return std::nullopt;
  }
  return after_call(duk_pcall(ctx_, 0));
}

std::optional<ScriptFailure> ScriptHeap::after_call(duk_int_t rc) {
  std::optional<ScriptFailure> failure;
  if (rc != DUK_EXEC_SUCCESS && !ended_) failure = failure_at_top();
  duk_pop(ctx_);
  return failure;
}

ScriptFailure ScriptHeap::failure_at_top() {
  ScriptFailure failure;
  failure.timed_out = timed_out_;
  if (timed_out_) {
    failure.message = "the page ran for longer than " + std::to_string(limits_.time.count()) + " ms and was stopped";
    return failure;
  }
  failure.error = com_error_of(ctx_, -1);
  if (failure.error) {
    failure.message = std::to_string(failure.error->number()) + " " + failure.error->source() + ": " +
                      failure.error->description();
  } else {
    duk_dup(ctx_, -1);  // the text replaces the value on the stack
    failure.message = duk_safe_to_string(ctx_, -1);
    duk_pop(ctx_);
  }
  if (duk_is_error(ctx_, -1)) {
    duk_get_prop_string(ctx_, -1, "stack");
    if (duk_is_string(ctx_, -1)) failure.location = duk_get_string(ctx_, -1);
    duk_pop(ctx_);
  }
  return failure;
}

nexolum::ObjectRef* ScriptHeap::hold(nexolum::ObjectRef object) {
  auto owned = std::make_unique<nexolum::ObjectRef>(std::move(object));
  // The map owns the object through a pointer, so a rehash does not move it and `raw` stays valid.
  nexolum::ObjectRef* raw = owned.get();
  held_.emplace(raw, std::move(owned));
  return raw;
}

void ScriptHeap::release(nexolum::ObjectRef* held) { held_.erase(held); }

void* ScriptHeap::allocate(void* udata, duk_size_t size) {
  auto& heap = *static_cast<ScriptHeap*>(udata);
  if (heap.used_ + size > heap.limits_.memory) return nullptr;
  void* block = std::malloc(kHeader + size);
  if (!block) return nullptr;
  block_size(block) = size;
  heap.used_ += size;
  return static_cast<char*>(block) + kHeader;
}

void* ScriptHeap::reallocate(void* udata, void* ptr, duk_size_t size) {
  if (!ptr) return allocate(udata, size);
  auto& heap = *static_cast<ScriptHeap*>(udata);
  void* block = static_cast<char*>(ptr) - kHeader;
  const size_t old = block_size(block);
  // Only growth is checked against the budget: going from 100 to 160 bytes needs room for 60 more.
  // On a null return the old block and its recorded size are unchanged.
  if (size > old && heap.used_ + (size - old) > heap.limits_.memory) return nullptr;
  void* moved = std::realloc(block, kHeader + size);
  if (!moved) return nullptr;
  block_size(moved) = size;
  heap.used_ = heap.used_ - old + size;
  return static_cast<char*>(moved) + kHeader;
}

void ScriptHeap::deallocate(void* udata, void* ptr) {
  if (!ptr) return;
  auto& heap = *static_cast<ScriptHeap*>(udata);
  void* block = static_cast<char*>(ptr) - kHeader;
  heap.used_ -= block_size(block);
  std::free(block);
}

}  // namespace quorvane::serve
