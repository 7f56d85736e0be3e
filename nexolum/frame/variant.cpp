/*
 * Holds the parts of the value type that need more than one line: naming a type, handing out an
 * array for writing, and comparing two values.
 */
#include "nexolum/frame/variant.h"

namespace nexolum {

std::string_view type_name(VarType t) {
  switch (t) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Missing: return "Missing";
    case VarType::Integer: return "Integer";
    case VarType::Long: return "Long";
    case VarType::Byte: return "Byte";
    case VarType::Boolean: return "Boolean";
    case VarType::Double: return "Double";
    case VarType::Date: return "Date";
    case VarType::String: return "String";
    case VarType::Bytes: return "Byte()";
    case VarType::Array: return "Variant()";
    case VarType::Object: return "Object";
  }
  return "Unknown";
}

// Arrays are shared between copies of a Variant until one writes. With a use count of 2, the
// elements are copied and this holder moves to the copy, so the other Variant keeps its values.
Array& Variant::array_mut() {
  auto& holder = std::get<std::shared_ptr<Array>>(v_);
  if (holder.use_count() > 1) holder = std::make_shared<Array>(*holder);
  return *holder;
}

bool operator==(const Variant& a, const Variant& b) {
  if (a.type() != b.type()) return false;
  // Comparing the stored pointers would only tell whether both hold the same array. Comparing
  // contents makes separate arrays with equal elements equal.
  if (a.is_array()) return a.as_array() == b.as_array();
  return a.v_ == b.v_;
}

}  // namespace nexolum
