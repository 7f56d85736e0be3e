/*
 * Throws errors as a number, source and description, and brings other exceptions into the same
 * form. raise_runtime takes the description from a fixed table, while RaiseError gets all three
 * values from its caller. current_error works on the exception being handled, so a handler such as
 * guarded has a single type to deal with whatever its body threw.
 */
#include "nexolum/frame/error.h"

#include <new>

namespace nexolum {

void RaiseError(int32_t number, std::string source, std::string description) {
  throw ComError(number, std::move(source), std::move(description));
}

// The views point at string literals, so they stay valid for the whole run. A number without a
// case of its own, such as kBusinessRule or kProviderError, gets the general text at the end, so
// the lookup never fails.
std::string_view runtime_error_text(int32_t number) {
  switch (number) {
    case err::kInvalidCall: return "Invalid procedure call or argument";
    case err::kOverflow: return "Overflow";
    case err::kOutOfMemory: return "Out of memory";
    case err::kSubscriptOutOfRange: return "Subscript out of range";
    case err::kTypeMismatch: return "Type mismatch";
    case err::kOutOfStackSpace: return "Out of stack space";
    case err::kObjectNotSet: return "Object variable or With block variable not set";
    case err::kInvalidUseOfNull: return "Invalid use of Null";
    case err::kObjectRequired: return "Object required";
    case err::kCannotCreateObject: return "ActiveX component can't create object";
    case err::kNoSuchMember: return "Object doesn't support this property or method";
    case err::kArgumentNotOptional: return "Argument not optional";
    case err::kWrongArguments: return "Wrong number of arguments or invalid property assignment";
    case err::kInternal: return "Internal error";
    case err::kNoCurrentRecord:
      return "Either BOF or EOF is True, or the current record has been deleted. Requested "
             "operation requires a current record.";
    case err::kNotUpdatable:
      return "Current Recordset does not support updating. This may be a limitation of the "
             "provider, or of the selected locktype.";
    case err::kItemNotFound:
      return "Item cannot be found in the collection corresponding to the requested name or "
             "ordinal.";
    case err::kObjectClosed: return "Operation is not allowed when the object is closed.";
    case err::kObjectOpen: return "Operation is not allowed when the object is open.";
    case err::kNotAllowedInContext: return "Operation is not allowed in this context.";
    case err::kArgumentsWrongType:
      return "Arguments are of the wrong type, are out of acceptable range, or are in conflict "
             "with one another.";
    case err::kProviderNotFound: return "Provider cannot be found. It may not be properly installed.";
    case err::kConnectionInvalid:
      return "The connection cannot be used to perform this operation. It is either closed or "
             "invalid in this context.";
    case err::kRowNotFound:
      return "Row cannot be located for updating. Some values may have been changed since it "
             "was last read.";
    default: return "Application-defined or object-defined error";
  }
}

void raise_runtime(int32_t number, std::string_view source) {
  throw ComError(number, std::string(source), std::string(runtime_error_text(number)));
}

// Rethrows the exception in flight so that the catch clauses can sort it by type. It must be
// called from within a handler: with no exception in flight, the bare throw ends the program
// through std::terminate.
ComError current_error() {
  try {
    throw;
  } catch (const ComError& e) {
    // The source is kept here; guarded is what replaces it with its own.
    return e;
  } catch (const std::bad_alloc&) {
    // This clause has to come before std::exception, its base class, or memory exhaustion would be
    // reported as 51 instead of 7.
    return ComError(err::kOutOfMemory, "Nexolum", std::string(runtime_error_text(err::kOutOfMemory)));
  } catch (const std::exception& e) {
    return ComError(err::kInternal, "Nexolum", e.what());
  } catch (...) {
    return ComError(err::kInternal, "Nexolum", std::string(runtime_error_text(err::kInternal)));
  }
}

}  // namespace nexolum
