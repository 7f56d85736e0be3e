// Members that a class declares but whose operation is not built yet: called (by name or
// typed) they raise a clear error instead of doing something else.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane {

// The automation number for a member that exists but is not implemented.
constexpr int32_t kNotAvailable = -2147467263;

// Raises kNotAvailable with `prefix` + `member` as source ("Quorvane.CRM.Cadastrar_Negocio") and
// a description that names the operation and says it is not available.
[[noreturn]] void raise_not_available(std::string_view prefix, std::string_view member);

}  // namespace quorvane
