/*
 * Supplies the class-independent part of calling by name. The C++ shortcuts call, get, let and
 * member_kind end in the virtual invoke, which each class answers, while ArgList gives an adapter
 * checked access to the argument vector it shares with the caller. Reads past the end yield
 * Missing, so a short list and an omitted argument look alike. The write-backs touch only
 * arguments that were supplied.
 */
#include "nexolum/frame/dispatch.h"

#include <cmath>

namespace nexolum {

Variant Dispatch::default_value() { raise_runtime(err::kNoSuchMember); }

Variant Dispatch::call_default(Args& args) {
  if (args.empty()) return default_value();
  return invoke("Item", CallKind::Get, args);
}

MemberKind Dispatch::member_kind(std::string_view member) {
  Args none;
  try {
    return static_cast<MemberKind>(to_integer(invoke(member, CallKind::Describe, none)));
  } catch (const ComError& e) {
    if (e.number() == err::kNoSuchMember) return MemberKind::None;
    throw;
  }
}

Variant Dispatch::call(std::string_view member, Args args) { return invoke(member, CallKind::Method, args); }

Variant Dispatch::get(std::string_view member, Args args) { return invoke(member, CallKind::Get, args); }

void Dispatch::let(std::string_view member, Variant value) {
  Args args{std::move(value)};
  invoke(member, args.back().is_object() ? CallKind::Set : CallKind::Let, args);
}

const Variant& ArgList::operator[](size_t i) const {
  // Static, so the reference handed out stays valid after the return.
  static const Variant kMissing = Variant::missing();
  return i < args_.size() ? args_[i] : kMissing;
}

const Variant& ArgList::required(size_t i) const {
  const Variant& v = (*this)[i];
  if (v.is_missing()) raise_runtime(err::kArgumentNotOptional);
  return v;
}

ObjectRef ArgList::object(size_t i) const {
  const Variant& v = required(i);
  if (v.is_object()) return v.as_object();
  if (v.is_empty() || v.is_null()) return nullptr;
  raise_runtime(err::kObjectRequired);
}

bool ArgList::true_itself_or(size_t i, bool def) const {
  if (omitted(i)) return def;
  // For example, -0.6 rounds to -1 and counts as true, while -1.5 rounds to -2 and does not.
  return std::nearbyint(to_double((*this)[i])) == kTrue;  // rounds half to even, as to_integer does
}

const Variant& ArgList::value() const {
  if (args_.empty()) raise_runtime(err::kWrongArguments);
  return args_.back();
}

void ArgList::write_back(size_t i, Variant value) {
  if (i >= args_.size() || args_[i].is_missing()) return;
  if (args_[i] == value) return;
  if (args_[i].type() != value.type()) {
    // A caller's value of another type that converts to the same value was not changed.
    try {
      if (coerce(args_[i], value.type()) == value) return;
    } catch (const ComError&) {
    }
  }
  // Reached also when the conversion fails. A caller's text "5" stays text if the member leaves 5,
  // but becomes the number 6 if it leaves 6.
  args_[i] = std::move(value);
}

void ArgList::assign(size_t i, Variant value) {
  if (i < args_.size() && !args_[i].is_missing()) args_[i] = std::move(value);
}

}  // namespace nexolum
