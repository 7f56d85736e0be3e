#include "js_component.h"

#include <string>
#include <vector>

#include "js_values.h"
#include "script_heap.h"

namespace quorvane::serve {

using nexolum::Args;
using nexolum::CallKind;
using nexolum::ObjectRef;
using nexolum::Variant;

namespace {

// Where a wrapper and its target keep the pointer to the held object. Hidden keys are out of
// reach of scripts and pass by the wrapper's traps.
constexpr const char* kHeld = DUK_HIDDEN_SYMBOL("held");
// Stash entries: the traps shared by all wrappers.
constexpr const char* kHandler = "component_handler";
constexpr const char* kToString = "component_to_string";
constexpr const char* kValueOf = "component_value_of";

// What the wrapper at `index` holds; nullptr when it is no wrapper of this heap.
ObjectRef* held_at(duk_context* ctx, duk_idx_t index) {
  if (!duk_is_object(ctx, index)) return nullptr;
  duk_get_prop_string(ctx, index, kHeld);
  auto* held = static_cast<ObjectRef*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  return held && ScriptHeap::of(ctx).holds(held) ? held : nullptr;
}

ObjectRef this_object(duk_context* ctx) {
  duk_push_this(ctx);
  ObjectRef* held = held_at(ctx, -1);
  duk_pop(ctx);
  if (!held) nexolum::raise_runtime(nexolum::err::kObjectRequired, kScriptSource);
  return *held;
}

// Puts each boxed argument's value after the call back into its box.
void write_back(duk_context* ctx, const std::vector<duk_idx_t>& boxes, const Args& args) {
  for (duk_idx_t box : boxes) {
    push_variant(ctx, args[static_cast<size_t>(box)]);
    duk_put_prop_string(ctx, box, "value");
  }
}

duk_ret_t call_member(duk_context* ctx) {
  return script_call(ctx, [ctx] {
    const duk_idx_t count = duk_get_top(ctx);
    ObjectRef object = this_object(ctx);
    const std::string& member = ScriptHeap::of(ctx).member_name(duk_get_current_magic(ctx));

    Args args;
    args.reserve(static_cast<size_t>(count));
    std::vector<duk_idx_t> boxes;
    for (duk_idx_t i = 0; i < count; ++i) {
      if (duk_is_undefined(ctx, i)) {
        args.push_back(Variant::missing());
      } else if (is_ref_box(ctx, i)) {
        duk_get_prop_string(ctx, i, "value");
        args.push_back(to_variant(ctx, -1));
        duk_pop(ctx);
        boxes.push_back(i);
      } else {
        args.push_back(to_variant(ctx, i));
      }
    }
    Variant result;
    try {
      result = object->invoke(member, CallKind::Method, args);
    } catch (const std::exception&) {
      write_back(ctx, boxes, args);
      throw;
    }
    write_back(ctx, boxes, args);
    push_variant(ctx, result);
    return duk_ret_t{1};
  });
}

duk_ret_t component_to_string(duk_context* ctx) {
  return script_call(ctx, [ctx] {
    ObjectRef object = this_object(ctx);
    try {
      const std::string text = nexolum::to_text(object->default_value());
      duk_push_lstring(ctx, text.data(), text.size());
    } catch (const nexolum::ComError& e) {
      if (e.number() != nexolum::err::kNoSuchMember) throw;
      const std::string text = "[object " + std::string(object->class_name()) + "]";
      duk_push_lstring(ctx, text.data(), text.size());
    }
    return duk_ret_t{1};
  });
}

duk_ret_t component_value_of(duk_context* ctx) {
  return script_call(ctx, [ctx] {
    ObjectRef object = this_object(ctx);
    try {
      push_variant(ctx, object->default_value());
    } catch (const nexolum::ComError& e) {
      if (e.number() != nexolum::err::kNoSuchMember) throw;
      duk_push_this(ctx);
    }
    return duk_ret_t{1};
  });
}

void push_stash_entry(duk_context* ctx, const char* key) {
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, key);
  duk_remove(ctx, -2);
}

// Pushes the stash's entry `key`, made by `make` (which pushes it) on first use.
template <class Make>
void push_shared(duk_context* ctx, const char* key, Make make) {
  push_stash_entry(ctx, key);
  if (!duk_is_undefined(ctx, -1)) return;
  duk_pop(ctx);
  make();
  duk_push_global_stash(ctx);
  duk_dup(ctx, -2);
  duk_put_prop_string(ctx, -2, key);
  duk_pop(ctx);
}

// Names a script engine or a caller may look up on any object without meaning a member.
bool reserved_name(std::string_view key) {
  return key == "then" || key == "toJSON" || key == "constructor" || key == "inspect" || key == "prototype" ||
         key == "__proto__";
}

// get(target, key, receiver): the member's function.
duk_ret_t get_trap(duk_context* ctx) {
  if (duk_is_symbol(ctx, 1) || !duk_is_string(ctx, 1)) return 0;
  const std::string key = text_at(ctx, 1);
  if (reserved_name(key)) return 0;
  if (key == "toString" || key == "valueOf") {
    const bool text = key == "toString";
    push_shared(ctx, text ? kToString : kValueOf, [&] {
      duk_push_c_function(ctx, text ? component_to_string : component_value_of, 0);
    });
    return 1;
  }
  ScriptHeap::of(ctx).push_member_function(key, [ctx](int index) {
    duk_push_c_function(ctx, call_member, DUK_VARARGS);
    duk_set_magic(ctx, -1, index);
  });
  return 1;
}

// set(target, key, value, receiver): a property let, or a property set for an object value.
duk_ret_t set_trap(duk_context* ctx) {
  return script_call(ctx, [ctx] {
    if (duk_is_symbol(ctx, 1) || !duk_is_string(ctx, 1)) nexolum::raise_runtime(nexolum::err::kNoSuchMember, kScriptSource);
    ObjectRef* held = held_at(ctx, 0);
    if (!held) nexolum::raise_runtime(nexolum::err::kObjectRequired, kScriptSource);
    ObjectRef object = *held;
    Args args{to_variant(ctx, 2)};
    const CallKind kind = args.back().is_object() ? CallKind::Set : CallKind::Let;
    object->invoke(text_at(ctx, 1), kind, args);
    duk_push_true(ctx);
    return duk_ret_t{1};
  });
}

// The target's finalizer: the wrapper is gone, so the object may go too.
duk_ret_t finalize_target(duk_context* ctx) {
  duk_get_prop_string(ctx, 0, kHeld);
  auto* held = static_cast<ObjectRef*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  if (held) ScriptHeap::of(ctx).release(held);
  return 0;
}

void push_handler(duk_context* ctx) {
  push_shared(ctx, kHandler, [ctx] {
    duk_push_bare_object(ctx);
    duk_push_c_function(ctx, get_trap, 3);
    duk_put_prop_string(ctx, -2, "get");
    duk_push_c_function(ctx, set_trap, 4);
    duk_put_prop_string(ctx, -2, "set");
  });
}

}  // namespace

void push_component(duk_context* ctx, ObjectRef object) {
  ObjectRef* held = ScriptHeap::of(ctx).hold(std::move(object));
  duk_push_bare_object(ctx);
  duk_push_pointer(ctx, held);
  duk_put_prop_string(ctx, -2, kHeld);
  duk_push_c_function(ctx, finalize_target, 2);
  duk_set_finalizer(ctx, -2);
  push_handler(ctx);
  duk_push_proxy(ctx, 0);
  duk_push_pointer(ctx, held);
  duk_put_prop_string(ctx, -2, kHeld);
}

ObjectRef component_of(duk_context* ctx, duk_idx_t index) {
  ObjectRef* held = held_at(ctx, index);
  return held ? *held : nullptr;
}

}  // namespace quorvane::serve
