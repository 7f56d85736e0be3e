#include "js_component.h"

#include <string>
#include <typeinfo>
#include <vector>

#include "js_values.h"
#include "script_heap.h"

namespace quorvane::serve {

using nexolum::Args;
using nexolum::CallKind;
using nexolum::ObjectRef;
using nexolum::Variant;
using Access = MemberCache::Access;

namespace {

// Where a wrapper and its target keep the pointer to the held object. Hidden keys are out of
// reach of scripts and pass by the wrapper's traps.
#define QUORVANE_HELD DUK_HIDDEN_SYMBOL("held")
// Stash entries: the traps shared by all wrappers.
constexpr const char* kHandler = "component_handler";
constexpr const char* kToString = "component_to_string";
constexpr const char* kValueOf = "component_value_of";

// What the object at `index` holds under the hidden key; nullptr when it is no wrapper of this
// heap.
ObjectRef* held_at(duk_context* ctx, duk_idx_t index) {
  // Wrappers are callable (their targets are functions): any other value is answered at once.
  if (!duk_is_function(ctx, index)) return nullptr;
  duk_get_prop_literal(ctx, index, QUORVANE_HELD);
  auto* held = static_cast<ObjectRef*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  return held && ScriptHeap::of(ctx).holds(held) ? held : nullptr;
}

ObjectRef& this_object(duk_context* ctx) {
  duk_push_this(ctx);
  ObjectRef* held = held_at(ctx, -1);
  duk_pop(ctx);
  if (!held) nexolum::raise_runtime(nexolum::err::kObjectRequired, kScriptSource);
  return *held;
}

// Calls `member` of `object` (its default member when `member` is empty) with the arguments
// from stack index `first` to the top, boxed ones by reference, and pushes the result. Each
// box's `value` is given the argument as the call left it, also when the call raises.
void invoke_with_stack_arguments(duk_context* ctx, nexolum::Dispatch& object, const std::string& member, CallKind kind,
                                 duk_idx_t first) {
  const duk_idx_t top = duk_get_top(ctx);
  Args args;
  args.reserve(static_cast<size_t>(top - first));
  std::vector<duk_idx_t> boxes;
  for (duk_idx_t i = first; i < top; ++i) {
    if (duk_is_undefined(ctx, i)) {
      args.push_back(Variant::missing());
    } else if (is_ref_box(ctx, i)) {
      duk_get_prop_literal(ctx, i, "value");
      args.push_back(to_variant(ctx, -1));
      duk_pop(ctx);
      boxes.push_back(i);
    } else {
      args.push_back(to_variant(ctx, i));
    }
  }
  auto put_back = [&] {
    for (duk_idx_t box : boxes) {
      push_variant(ctx, args[static_cast<size_t>(box - first)]);
      duk_put_prop_literal(ctx, box, "value");
    }
  };
  Variant result;
  try {
    result = member.empty() ? object.call_default(args) : object.invoke(member, kind, args);
  } catch (const std::exception&) {
    put_back();
    throw;
  }
  put_back();
  push_variant(ctx, result);
}

// A member function: the method (or the property with arguments) named by its magic number,
// called on `this`.
template <CallKind Kind>
duk_ret_t call_member(duk_context* ctx) {
  return script_call(ctx, [ctx] {
    // `this` stays on the stack, and with it the object.
    nexolum::Dispatch& object = *this_object(ctx);
    const std::string& member = ScriptHeap::of(ctx).members().name(static_cast<uint16_t>(duk_get_current_magic(ctx)));
    invoke_with_stack_arguments(ctx, object, member, Kind, 0);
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

// How the member `key` (the string at stack index 1) of `object` is reached, asked of the
// object the first time the heap meets the name on its class. A property that cannot be read
// without arguments (the call raises 449, argument not optional) is one that takes them.
const MemberCache::Member* resolve(duk_context* ctx, nexolum::Dispatch& object, const void* cls) {
  MemberCache& cache = ScriptHeap::of(ctx).members();
  const void* key = duk_get_heapptr(ctx, 1);
  if (const auto* known = cache.find(cls, key)) return known;
  const std::string name = text_at(ctx, 1);
  switch (object.member_kind(name)) {
    case nexolum::MemberKind::None: return nullptr;
    case nexolum::MemberKind::Method: return &cache.add(ctx, cls, 1, Access::Method);
    case nexolum::MemberKind::Property: break;
  }
  Args none;
  try {
    push_variant(ctx, object.invoke(name, CallKind::Get, none));
  } catch (const nexolum::ComError& e) {
    if (e.number() != nexolum::err::kArgumentNotOptional) throw;
    return &cache.add(ctx, cls, 1, Access::IndexedProperty);
  }
  // The value just read is the answer of this first read too; it stays on the stack.
  cache.add(ctx, cls, 1, Access::Property);
  return nullptr;
}

// get(target, key, receiver): a property's value, or the function of a method.
duk_ret_t get_trap(duk_context* ctx) {
  return script_call(ctx, [ctx]() -> duk_ret_t {
    if (!duk_is_string(ctx, 1) || duk_is_symbol(ctx, 1)) return 0;
    ObjectRef* held = held_at(ctx, 0);
    if (!held) nexolum::raise_runtime(nexolum::err::kObjectRequired, kScriptSource);
    nexolum::Dispatch& object = **held;
    // The cache is per class: the object's own type stands for its table of members.
    const void* cls = &typeid(object);
    MemberCache& cache = ScriptHeap::of(ctx).members();
    const MemberCache::Member* member = cache.find(cls, duk_get_heapptr(ctx, 1));
    if (!member) {
      const std::string key = text_at(ctx, 1);
      if (key == "toString" || key == "valueOf") {
        const bool text = key == "toString";
        push_shared(ctx, text ? kToString : kValueOf, [&] {
          duk_push_c_function(ctx, text ? component_to_string : component_value_of, 0);
        });
        return 1;
      }
      if (reserved_name(key)) return 0;
      const duk_idx_t top = duk_get_top(ctx);
      member = resolve(ctx, object, cls);
      if (duk_get_top(ctx) > top) return 1;  // a property, read on the way
      if (!member) nexolum::raise_runtime(nexolum::err::kNoSuchMember, kScriptSource);
    }
    switch (member->access) {
      case Access::Property: {
        Args none;
        push_variant(ctx, object.invoke(cache.name(member->name), CallKind::Get, none));
        return 1;
      }
      case Access::Method: cache.push_function(ctx, *member, call_member<CallKind::Method>); return 1;
      case Access::IndexedProperty: cache.push_function(ctx, *member, call_member<CallKind::Get>); return 1;
    }
    return 0;
  });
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

// apply(target, this, arguments): a call of the object itself goes to its default member.
duk_ret_t apply_trap(duk_context* ctx) {
  return script_call(ctx, [ctx] {
    ObjectRef* held = held_at(ctx, 0);
    if (!held) nexolum::raise_runtime(nexolum::err::kObjectRequired, kScriptSource);
    ObjectRef object = *held;
    // The arguments array's items onto the stack, after the trap's own three values.
    const auto count = static_cast<duk_uarridx_t>(duk_get_length(ctx, 2));
    for (duk_uarridx_t i = 0; i < count; ++i) duk_get_prop_index(ctx, 2, i);
    static const std::string kDefault;
    invoke_with_stack_arguments(ctx, *object, kDefault, CallKind::Get, 3);
    return duk_ret_t{1};
  });
}

// The target's finalizer: the wrapper is gone, so the object may go too.
duk_ret_t finalize_target(duk_context* ctx) {
  duk_get_prop_literal(ctx, 0, QUORVANE_HELD);
  auto* held = static_cast<ObjectRef*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  if (held) ScriptHeap::of(ctx).release(held);
  return 0;
}

// The target of a wrapper is a function, so that the wrapper can be called; the apply trap
// answers every call, so the function itself never runs.
duk_ret_t unreachable_target(duk_context*) { return 0; }

void push_handler(duk_context* ctx) {
  push_shared(ctx, kHandler, [ctx] {
    duk_push_bare_object(ctx);
    duk_push_c_function(ctx, get_trap, 3);
    duk_put_prop_literal(ctx, -2, "get");
    duk_push_c_function(ctx, set_trap, 4);
    duk_put_prop_literal(ctx, -2, "set");
    duk_push_c_function(ctx, apply_trap, 3);
    duk_put_prop_literal(ctx, -2, "apply");
  });
}

}  // namespace

void push_component(duk_context* ctx, ObjectRef object) {
  ObjectRef* held = ScriptHeap::of(ctx).hold(std::move(object));
  duk_push_c_function(ctx, unreachable_target, 0);
  duk_push_pointer(ctx, held);
  duk_put_prop_literal(ctx, -2, QUORVANE_HELD);
  duk_push_c_function(ctx, finalize_target, 2);
  duk_set_finalizer(ctx, -2);
  push_handler(ctx);
  duk_push_proxy(ctx, 0);
  duk_push_pointer(ctx, held);
  duk_put_prop_literal(ctx, -2, QUORVANE_HELD);
}

ObjectRef component_of(duk_context* ctx, duk_idx_t index) {
  ObjectRef* held = held_at(ctx, index);
  return held ? *held : nullptr;
}

}  // namespace quorvane::serve
