// What scripts reach on component objects in one script heap, remembered so that a name used
// again costs one lookup.
//
// For each class (its type_info) and member name (the key string as the script wrote it: the
// engine keeps one interned string per text, so its pointer stands for the text) the cache holds how the member
// is reached: a method is a function, a property a value read and written in place, and a
// property that takes arguments (a record set's Collect("nome")) a function that reads it. The
// cache keeps the key strings alive in the heap's stash, so their pointers stay unique; the
// functions that call members are made once per name and kept the same way.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "duktape.h"

namespace quorvane::serve {

class MemberCache {
 public:
  enum class Access : uint8_t {
    Method,           // a function that calls the member
    Property,         // read (get) and assigned (let or set) in place
    IndexedProperty,  // a function that reads the property with its arguments
  };
  struct Member {
    Access access;
    uint16_t name;  // index of the member's name (name())
  };

  // The member that `key` (an interned string) names on objects of class `cls`; nullptr when
  // it was not resolved yet.
  const Member* find(const void* cls, const void* key) const;
  // Remembers what the key string at stack index `key` names on class `cls`.
  const Member& add(duk_context* ctx, const void* cls, duk_idx_t key, Access access);

  const std::string& name(uint16_t index) const { return names_[index]; }

  // Pushes the function that calls member `member` (a Method or an IndexedProperty) on its
  // `this`: `native` with the name's index as its magic number, made on first use.
  void push_function(duk_context* ctx, const Member& member, duk_c_function native);

 private:
  struct Key {
    const void* cls;
    const void* text;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.cls) * 31 + std::hash<const void*>()(k.text);
    }
  };
  // Keeps the value on top of the stack alive for the heap's life (it stays on the stack).
  void keep(duk_context* ctx);
  uint16_t name_index(const std::string& name);

  std::unordered_map<Key, Member, KeyHash> members_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, uint16_t> name_indexes_;
  // Per name index: the method function and the indexed-property function (heap pointers).
  std::vector<void*> method_functions_;
  std::vector<void*> indexed_functions_;
  duk_uarridx_t kept_ = 0;
};

}  // namespace quorvane::serve
