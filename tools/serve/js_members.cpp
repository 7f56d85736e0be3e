/*
 * Remembers, for one script heap, what a member name means on a class and which function calls it.
 * add records an entry that find returns by comparing pointers alone, and push_function turns an
 * entry into a callable. Raw heap pointers serve as keys and slots, so keep first stores each
 * value in the stash, out of the collector's reach.
 */
#include "js_members.h"

#include "nexolum/frame/error.h"

namespace quorvane::serve {
namespace {

// Stash entry: the array that keeps the cache's strings and functions alive.
constexpr const char* kKept = "component_members";

}  // namespace

const MemberCache::Member* MemberCache::find(const void* cls, const void* key) const {
  auto it = members_.find(Key{cls, key});
  return it == members_.end() ? nullptr : &it->second;
}

const MemberCache::Member& MemberCache::add(duk_context* ctx, const void* cls, duk_idx_t key, Access access) {
  // The pushes below would shift what a negative index refers to.
  key = duk_normalize_index(ctx, key);
  duk_size_t size = 0;
  const char* text = duk_get_lstring(ctx, key, &size);
  const Member member{access, name_index(std::string(text ? text : "", size))};
  duk_dup(ctx, key);
  keep(ctx);
  duk_pop(ctx);
  return members_.emplace(Key{cls, duk_get_heapptr(ctx, key)}, member).first->second;
}

uint16_t MemberCache::name_index(const std::string& name) {
  auto it = name_indexes_.find(name);
  if (it != name_indexes_.end()) return it->second;
  // A member function knows its name by a 16-bit number.
  if (names_.size() > 32767) nexolum::raise_runtime(nexolum::err::kOutOfMemory, "Quorvane.Page");
  const auto index = static_cast<uint16_t>(names_.size());
  names_.push_back(name);
  // These lists grow together with names_, so one index fits all three; null means not made yet.
  method_functions_.push_back(nullptr);
  indexed_functions_.push_back(nullptr);
  name_indexes_.emplace(name, index);
  return index;
}

void MemberCache::push_function(duk_context* ctx, const Member& member, duk_c_function native) {
  // A reference, so the assignment at the end fills the list itself. Classes that share a member
  // name share the function.
  void*& slot = member.access == Access::Method ? method_functions_[member.name] : indexed_functions_[member.name];
  if (slot) {
    duk_push_heapptr(ctx, slot);
    return;
  }
  duk_push_c_function(ctx, native, DUK_VARARGS);
  duk_set_magic(ctx, -1, member.name);
  keep(ctx);
  slot = duk_get_heapptr(ctx, -1);
}

void MemberCache::keep(duk_context* ctx) {
  duk_push_global_stash(ctx);
  if (!duk_get_prop_string(ctx, -1, kKept)) {
    duk_pop(ctx);
    duk_push_bare_array(ctx);
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, -3, kKept);
  }
  // The stack now holds value, stash, array, which puts the value at -3.
  duk_dup(ctx, -3);
  duk_put_prop_index(ctx, -2, kept_++);
  duk_pop_2(ctx);
}

}  // namespace quorvane::serve
