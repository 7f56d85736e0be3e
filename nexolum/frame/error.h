// Raised errors: the one exception type of both libraries, the error numbers they use, and the
// handler shape that every operation with an error handler follows.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace nexolum {

// Error numbers of the run time and of the database interface that the libraries pass on or raise.
namespace err {
constexpr int32_t kInvalidCall = 5;          // invalid procedure call or argument
constexpr int32_t kOverflow = 6;
constexpr int32_t kOutOfMemory = 7;
constexpr int32_t kSubscriptOutOfRange = 9;
constexpr int32_t kTypeMismatch = 13;
constexpr int32_t kOutOfStackSpace = 28;    // a recursion too deep (a loop in stored links)
constexpr int32_t kObjectNotSet = 91;        // object variable not set (no object context, nothing)
constexpr int32_t kInvalidUseOfNull = 94;
constexpr int32_t kCannotCreateObject = 429;
constexpr int32_t kObjectRequired = 424;
constexpr int32_t kNoSuchMember = 438;
constexpr int32_t kArgumentNotOptional = 449;
constexpr int32_t kWrongArguments = 450;
constexpr int32_t kInternal = 51;
constexpr int32_t kBusinessRule = 1001;      // the only number the libraries raise of their own
// Record-set interface.
constexpr int32_t kNoCurrentRecord = 3021;
constexpr int32_t kProviderError = 3000;
constexpr int32_t kNotUpdatable = 3251;
constexpr int32_t kItemNotFound = 3265;
constexpr int32_t kObjectClosed = 3704;
constexpr int32_t kObjectOpen = 3705;
constexpr int32_t kNotAllowedInContext = 3219;
constexpr int32_t kArgumentsWrongType = 3001;
constexpr int32_t kProviderNotFound = 3706;
constexpr int32_t kConnectionInvalid = 3709;
constexpr int32_t kStatementRefused = -2147217900;     // the database refuses the statement
constexpr int32_t kIntegrityViolation = -2147217873;   // a constraint refused the row
constexpr int32_t kRowNotFound = -2147217864;          // the row to update or delete is gone
constexpr int32_t kCannotConnect = -2147467259;        // the database cannot be opened
constexpr int32_t kTimeout = -2147217871;              // the command waited too long for a lock
}  // namespace err

// A raised error: number, source and description, nothing else.
class ComError : public std::exception {
 public:
  ComError(int32_t number, std::string source, std::string description)
      : number_(number), source_(std::move(source)), description_(std::move(description)) {}

  int32_t number() const noexcept { return number_; }
  const std::string& source() const noexcept { return source_; }
  const std::string& description() const noexcept { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
};

// Raises an error with exactly these three values.
[[noreturn]] void RaiseError(int32_t number, std::string source, std::string description);

// The standard description of a run-time error number ("Overflow" for 6, "Type mismatch" for 13).
std::string_view runtime_error_text(int32_t number);

// Raises a run-time error with its standard description and the library name as source.
[[noreturn]] void raise_runtime(int32_t number, std::string_view source = "Nexolum");

// Maps any exception in flight to a ComError (non-ComError exceptions become internal errors).
ComError current_error();

// The handler shape: runs `body`; on any failure runs `cleanup` (which must not throw) and raises
// the caught number and description again with `prefix` + `operation` as source.
template <class Body, class Cleanup>
decltype(auto) guarded(std::string_view prefix, std::string_view operation, Body&& body,
                       Cleanup&& cleanup) {
  try {
    return body();
  } catch (...) {
    ComError caught = current_error();
    cleanup();
    std::string source;
    source.reserve(prefix.size() + operation.size());
    source.append(prefix).append(operation);
    throw ComError(caught.number(), std::move(source), caught.description());
  }
}

template <class Body>
decltype(auto) guarded(std::string_view prefix, std::string_view operation, Body&& body) {
  return guarded(prefix, operation, std::forward<Body>(body), [] {});
}

// Error-source prefixes of the classes.
namespace source {
constexpr std::string_view kConn = "Nexolum.Conn.";
constexpr std::string_view kBase = "Nexolum.Base.";
constexpr std::string_view kMenu = "Nexolum.Menu.";
constexpr std::string_view kManipulaOID = "Nexolum.ManipulaOID.";
constexpr std::string_view kCRM = "Quorvane.CRM.";
constexpr std::string_view kGrupoUsuarios = "Quorvane.GrupoUsuarios.";
constexpr std::string_view kPessoaJuridica = "Quorvane.PessoaJuridica.";
constexpr std::string_view kVendedor = "Quorvane.Vendedor.";
}  // namespace source

}  // namespace nexolum
