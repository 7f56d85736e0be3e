// Values of the run driver's scripts and replies in JSON.
//
// In: a string is a String; an integer in the 32-bit range a Long, any other number a Double;
// true/false a Boolean; null is Null; an array an array of values; tagged objects
// {"$empty": true}, {"$missing": true}, {"$int": n}, {"$long": n}, {"$byte": n}, {"$double": x},
// {"$date": "YYYY-MM-DD HH:MM:SS"}, {"$bytes": "base64"}, {"$ref": "name"}.
// Out: the same forms, Long as a plain integer, Double always tagged, an object as
// {"$object": "ClassName"}, an object reference to nothing as {"$nothing": true}.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "nexolum/frame/variant.h"

namespace quorvane::cli {

using Json = nlohmann::ordered_json;

// Resolves a {"$ref": name}; raises when the name is unknown.
using RefResolver = std::function<nexolum::ObjectRef(const std::string& name)>;

// Raises std::invalid_argument with a clear message for a value it cannot read.
nexolum::Variant from_json(const Json& j, const RefResolver& refs);
Json to_json(const nexolum::Variant& v);

std::string base64_encode(const nexolum::Bytes& bytes);
nexolum::Bytes base64_decode(const std::string& text);

}  // namespace quorvane::cli
