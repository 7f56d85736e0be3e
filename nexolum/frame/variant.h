// The value type the libraries exchange, as automation clients do: Empty, Null, Missing (an
// omitted optional argument), Integer (16-bit), Long (32-bit), Byte, Boolean, Double, Date,
// String (UTF-8), a byte array, an array of values and an object reference.
// Conversions between them live in convert.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "nexolum/frame/date.h"

namespace nexolum {

class Dispatch;
using ObjectRef = std::shared_ptr<Dispatch>;
using Bytes = std::vector<uint8_t>;
class Variant;
using Array = std::vector<Variant>;

// The order matches the alternatives of Variant's storage.
enum class VarType : uint8_t {
  Empty, Null, Missing, Integer, Long, Byte, Boolean, Double, Date, String, Bytes, Array, Object
};

// Name of a type as automation clients write it ("Long", "String").
std::string_view type_name(VarType t);

class Variant {
 public:
  Variant() = default;  // Empty
  Variant(int16_t v) : v_(v) {}
  Variant(int32_t v) : v_(v) {}
  Variant(uint8_t v) : v_(v) {}
  Variant(bool v) : v_(BoolValue{v}) {}
  Variant(double v) : v_(v) {}
  Variant(Date v) : v_(v) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(std::string_view v) : v_(std::string(v)) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(Bytes v) : v_(std::move(v)) {}
  Variant(Array v) : v_(std::make_shared<Array>(std::move(v))) {}
  Variant(ObjectRef v) : v_(std::move(v)) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<Dispatch, T>>>
  Variant(std::shared_ptr<T> v) : v_(ObjectRef(std::move(v))) {}

  static Variant null() { return Variant(NullValue{}); }
  static Variant missing() { return Variant(MissingValue{}); }
  // An object reference that refers to nothing.
  static Variant nothing() { return Variant(ObjectRef{}); }

  VarType type() const { return static_cast<VarType>(v_.index()); }
  bool is_empty() const { return type() == VarType::Empty; }
  bool is_null() const { return type() == VarType::Null; }
  bool is_missing() const { return type() == VarType::Missing; }
  bool is_object() const { return type() == VarType::Object; }
  bool is_string() const { return type() == VarType::String; }
  bool is_array() const { return type() == VarType::Array; }
  // True for an object reference that refers to nothing.
  bool is_nothing() const { return is_object() && !std::get<ObjectRef>(v_); }

  // Direct access to the stored value; each requires the matching type().
  int16_t as_integer() const { return std::get<int16_t>(v_); }
  int32_t as_long() const { return std::get<int32_t>(v_); }
  uint8_t as_byte() const { return std::get<uint8_t>(v_); }
  bool as_bool() const { return std::get<BoolValue>(v_).value; }
  double as_double() const { return std::get<double>(v_); }
  Date as_date() const { return std::get<Date>(v_); }
  const std::string& as_string() const { return std::get<std::string>(v_); }
  const Bytes& as_bytes() const { return std::get<Bytes>(v_); }
  const Array& as_array() const { return *std::get<std::shared_ptr<Array>>(v_); }
  // Mutable array; copies it first when another Variant shares it.
  Array& array_mut();
  const ObjectRef& as_object() const { return std::get<ObjectRef>(v_); }

  // Same type and same value (objects: the same object).
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  struct NullValue {
    bool operator==(const NullValue&) const = default;
  };
  struct MissingValue {
    bool operator==(const MissingValue&) const = default;
  };
  struct BoolValue {
    bool value;
    bool operator==(const BoolValue&) const = default;
  };
  explicit Variant(NullValue v) : v_(v) {}
  explicit Variant(MissingValue v) : v_(v) {}

  std::variant<std::monostate, NullValue, MissingValue, int16_t, int32_t, uint8_t, BoolValue, double,
               Date, std::string, Bytes, std::shared_ptr<Array>, ObjectRef>
      v_;
};

// Booleans as automation clients hold them in 16 bits.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

}  // namespace nexolum
