// Late binding: every public class can be called by member name, with its arguments as a list of
// values passed by reference (omitted ones as Missing), the way page scripts call components.
//
// A class's interface declares its typed members; one member table per interface maps each name
// to a small adapter that converts the arguments, calls the typed member, and writes changed
// by-reference arguments back. Typed C++ calls and calls by name so reach the same code.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "nexolum/frame/convert.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"
#include "nexolum/frame/variant.h"

namespace nexolum {

enum class CallKind : uint8_t {
  Method,  // a call; a property read is accepted too
  Get,     // property get; a method call is accepted too
  Let,     // property let: the value is the last argument
  Set,     // property set (object reference): the value is the last argument
  Describe,  // asks what the member is (MemberKind, as an Integer); nothing is called
};

// What a member of a class is, for a caller that must choose between reading a value and
// making a call (a script engine that gives properties as values and methods as functions).
enum class MemberKind : uint8_t {
  None,      // the class has no member of that name
  Method,    // a method (it may also answer a property get)
  Property,  // only get, let or set
};

// Arguments of a call by name, in order; the callee may change them (by reference).
using Args = std::vector<Variant>;

class Dispatch : public std::enable_shared_from_this<Dispatch> {
 public:
  virtual ~Dispatch() = default;

  // Class name, as a reply names the object ("Conn", "Recordset").
  virtual std::string_view class_name() const = 0;

  // Calls `member` (compared without regard to case). Raises 438 for an unknown member, and
  // whatever the member raises.
  virtual Variant invoke(std::string_view member, CallKind kind, Args& args) = 0;

  // The value of the default member (a field's Value); raises 438 when the class has none.
  virtual Variant default_value();

  // A call of the object itself, `object(args)`: without arguments the default value, with
  // arguments the member Item, which collections have as their default member (a record set's
  // Fields("nome")). Raises 438 when the class has neither.
  virtual Variant call_default(Args& args);

  // What `member` is (compared without regard to case), asked through invoke with
  // CallKind::Describe; None when the class does not know the name.
  MemberKind member_kind(std::string_view member);

  // Convenience for callers in C++: invoke with a copy of the arguments.
  Variant call(std::string_view member, Args args = {});
  Variant get(std::string_view member, Args args = {});
  void let(std::string_view member, Variant value);
};

// Typed view of the argument list of one call by name.
class ArgList {
 public:
  ArgList(Args& args, CallKind kind) : args_(args), kind_(kind) {}

  CallKind kind() const { return kind_; }
  size_t size() const { return args_.size(); }
  // The argument at `i`, Missing past the end.
  const Variant& operator[](size_t i) const;
  bool omitted(size_t i) const { return (*this)[i].is_missing(); }

  // Required arguments: raise 449 (argument not optional) when omitted, else convert.
  const Variant& required(size_t i) const;
  int16_t integer(size_t i) const { return to_integer(required(i)); }
  int32_t long_(size_t i) const { return to_long(required(i)); }
  uint8_t byte(size_t i) const { return to_byte(required(i)); }
  bool boolean(size_t i) const { return to_bool(required(i)); }
  double real(size_t i) const { return to_double(required(i)); }
  Date date(size_t i) const { return to_date(required(i)); }
  std::string text(size_t i) const { return to_text(required(i)); }
  ObjectRef object(size_t i) const;
  template <class T>
  std::shared_ptr<T> object_as(size_t i) const {
    ObjectRef o = object(i);
    if (!o) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(o);
    if (!typed) raise_runtime(err::kTypeMismatch);
    return typed;
  }

  // Optional arguments: the default when omitted.
  int16_t integer_or(size_t i, int16_t def) const { return omitted(i) ? def : to_integer((*this)[i]); }
  int32_t long_or(size_t i, int32_t def) const { return omitted(i) ? def : to_long((*this)[i]); }
  uint8_t byte_or(size_t i, uint8_t def) const { return omitted(i) ? def : to_byte((*this)[i]); }
  bool boolean_or(size_t i, bool def) const { return omitted(i) ? def : to_bool((*this)[i]); }
  double real_or(size_t i, double def) const { return omitted(i) ? def : to_double((*this)[i]); }
  std::string text_or(size_t i, std::string_view def) const {
    return omitted(i) ? std::string(def) : to_text((*this)[i]);
  }
  // A flag that counts as true only when it is True itself (-1, a fraction rounding to it
  // included); any other number, one beyond 16 bits too, is false rather than an overflow.
  bool true_itself_or(size_t i, bool def) const;

  // The value of a Let or Set: the last argument.
  const Variant& value() const;

  // By-reference write-back: stores `value` into argument `i` when the caller supplied it and
  // the value differs from what the caller passed (a value of another type that converts to the
  // same value counts as unchanged and keeps its type).
  void write_back(size_t i, Variant value);
  // By-reference write-back of a Variant parameter: stores `value` as it is (its type
  // included) into argument `i` when the caller supplied it.
  void assign(size_t i, Variant value);

 private:
  Args& args_;
  CallKind kind_;
};

// A by-reference argument of a call by name: the converted value for the typed member, written
// back to the caller's argument when the scope ends, also when the call raises (a member that
// changes its argument and then fails leaves the change visible). A Variant parameter hands
// back exactly what the member left in it (ArgList::assign); a typed one by write_back.
template <class T>
class ByRef {
 public:
  ByRef(ArgList& args, size_t index, T value) : args_(args), index_(index), value_(std::move(value)) {}
  ~ByRef() {
    try {
      if constexpr (std::is_same_v<T, Variant>) {
        args_.assign(index_, value_);
      } else {
        args_.write_back(index_, Variant(value_));
      }
    } catch (...) {
      // Nothing can be raised from here; the argument keeps the caller's value.
    }
  }
  ByRef(const ByRef&) = delete;
  ByRef& operator=(const ByRef&) = delete;

  T& operator*() { return value_; }
  T* operator->() { return &value_; }

 private:
  ArgList& args_;
  size_t index_;
  T value_;
};

// How many arguments a member takes at most; a call by name with more raises 450, as
// automation does. For a property let or set the count leaves out the assigned value. A method
// registered without a count accepts any number; a property without one takes none.
constexpr size_t kAnyArgumentCount = static_cast<size_t>(-1);

// The names of one interface and their adapters. `source_prefix` ("Nexolum.Base.") followed by
// a member's name is the source of the errors that the table itself raises for that member.
template <class T>
class MemberTable {
 public:
  using Adapter = Variant (*)(T& self, ArgList& args);

  explicit MemberTable(std::string_view source_prefix = {}) : source_prefix_(source_prefix) {}

  // Registers `fn` for `name`; a call with more than `max_args` arguments raises 450 before the
  // adapter runs.
  MemberTable& method(std::string_view name, Adapter fn, size_t max_args = kAnyArgumentCount) {
    return add(name, &Entry::method, fn, max_args);
  }
  MemberTable& get(std::string_view name, Adapter fn, size_t max_args = 0) {
    return add(name, &Entry::get, fn, max_args);
  }
  MemberTable& let(std::string_view name, Adapter fn, size_t max_args = 0) {
    return add(name, &Entry::let, fn, max_args);
  }
  MemberTable& set(std::string_view name, Adapter fn, size_t max_args = 0) {
    return add(name, &Entry::set, fn, max_args);
  }

  // Calls `member` (without regard to case). Raises 438 for an unknown member or kind, 450 (with
  // the member's source) for more arguments than the member takes, and whatever it raises.
  Variant invoke(T& self, std::string_view member, CallKind kind, Args& args) const {
    auto it = entries_.find(text::ascii_lower(member));
    if (it == entries_.end()) raise_runtime(err::kNoSuchMember);
    const Entry& e = it->second;
    if (kind == CallKind::Describe) {
      return Variant(static_cast<int16_t>(e.method.fn ? MemberKind::Method : MemberKind::Property));
    }
    const Slot* slot = nullptr;
    switch (kind) {
      case CallKind::Method: slot = e.method.fn ? &e.method : &e.get; break;
      case CallKind::Get: slot = e.get.fn ? &e.get : &e.method; break;
      case CallKind::Let: slot = e.let.fn ? &e.let : &e.set; break;
      case CallKind::Set: slot = e.set.fn ? &e.set : &e.let; break;
      case CallKind::Describe: break;
    }
    if (!slot->fn) raise_runtime(err::kNoSuchMember);
    const bool assigns = kind == CallKind::Let || kind == CallKind::Set;
    const size_t given = assigns && !args.empty() ? args.size() - 1 : args.size();
    if (slot->max_args != kAnyArgumentCount && given > slot->max_args) too_many_arguments(e);
    ArgList list(args, kind);
    return slot->fn(self, list);
  }

 private:
  struct Slot {
    Adapter fn = nullptr;
    size_t max_args = kAnyArgumentCount;
  };
  struct Entry {
    std::string name;  // as registered
    Slot method;
    Slot get;
    Slot let;
    Slot set;
  };
  MemberTable& add(std::string_view name, Slot Entry::*slot, Adapter fn, size_t max_args) {
    Entry& e = entries_[text::ascii_lower(name)];
    e.name = std::string(name);
    e.*slot = Slot{fn, max_args};
    return *this;
  }
  [[noreturn]] void too_many_arguments(const Entry& e) const {
    if (source_prefix_.empty()) raise_runtime(err::kWrongArguments);
    raise_runtime(err::kWrongArguments, std::string(source_prefix_) + e.name);
  }

  std::string source_prefix_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace nexolum
