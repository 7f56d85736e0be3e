// Component objects as scripts see them.
//
// A wrapper stands for one object and reaches its members by name through the object's calls by
// name. Every member is a function: `rs.MoveNext()`, `rs.EOF()`, `rs.Fields("nome").Value()`; a
// property is read by calling it (with its index arguments, if any) and written by assignment
// (`main.IsWeb = false`; an object value is a property set). A by-reference argument that the
// page wants to see changed is passed in a box, `{value: x}`: after the call (also when it
// raises) the box's `value` holds the argument as the member left it. Omitted trailing
// arguments and `undefined` ones are omitted optional arguments.
// A wrapper's toString and valueOf give the object's default value (a field's Value) when the
// class has one.
#pragma once

#include "duktape.h"
#include "nexolum/frame/dispatch.h"

namespace quorvane::serve {

// Pushes a wrapper of `object` (not null); the heap keeps the object until the wrapper is
// collected or the heap ends.
void push_component(duk_context* ctx, nexolum::ObjectRef object);

// The object that the wrapper at `index` stands for; nullptr when the value is not a wrapper.
nexolum::ObjectRef component_of(duk_context* ctx, duk_idx_t index);

}  // namespace quorvane::serve
