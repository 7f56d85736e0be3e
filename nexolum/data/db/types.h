// Numeric values of the connection, command and record-set interface, as callers pass them.
#pragma once

#include <cstdint>
#include <string>

namespace nexolum::db {

namespace cursor {
constexpr int32_t kForwardOnly = 0;
constexpr int32_t kKeyset = 1;
constexpr int32_t kDynamic = 2;
constexpr int32_t kStatic = 3;
}  // namespace cursor

namespace lock {
constexpr int32_t kReadOnly = 1;
constexpr int32_t kPessimistic = 2;
constexpr int32_t kOptimistic = 3;
constexpr int32_t kBatchOptimistic = 4;
}  // namespace lock

namespace location {
constexpr int32_t kServer = 2;
constexpr int32_t kClient = 3;
}  // namespace location

namespace command_type {
constexpr int32_t kText = 1;
constexpr int32_t kTable = 2;
constexpr int32_t kStoredProc = 4;
constexpr int32_t kUnknown = 8;
}  // namespace command_type

namespace state {
constexpr int32_t kClosed = 0;
constexpr int32_t kOpen = 1;
}  // namespace state

namespace mode {
constexpr int32_t kUnknown = 0;
constexpr int32_t kRead = 1;
constexpr int32_t kWrite = 2;
constexpr int32_t kReadWrite = 3;
}  // namespace mode

namespace direction {
constexpr int32_t kInput = 1;
constexpr int32_t kOutput = 2;
constexpr int32_t kInputOutput = 3;
constexpr int32_t kReturnValue = 4;
}  // namespace direction

constexpr int32_t kReadCommitted = 4096;

// Data types of fields and parameters (the interface's numbering).
namespace data_type {
constexpr int32_t kEmpty = 0;
constexpr int32_t kSmallInt = 2;
constexpr int32_t kInteger = 3;
constexpr int32_t kDouble = 5;
constexpr int32_t kDate = 7;
constexpr int32_t kBoolean = 11;
constexpr int32_t kVariant = 12;
constexpr int32_t kUnsignedTinyInt = 17;
constexpr int32_t kVarChar = 200;
constexpr int32_t kVarWChar = 202;
constexpr int32_t kVarBinary = 204;
}  // namespace data_type

// What a column holds, from its declared type; values written to it are converted to this.
enum class FieldKind : uint8_t {
  Any,        // no declared type (an expression): values as the engine gives them
  Integer16,  // SMALLINT
  Integer32,  // INT, INTEGER
  Byte,       // TINYINT
  Boolean,    // BIT
  Real,       // FLOAT, REAL, NUMERIC, DECIMAL, MONEY
  Date,       // DATE, DATETIME, TIMESTAMP
  Text,       // CHAR, VARCHAR, TEXT
  Bytes,      // BLOB, BINARY, IMAGE
};

// The interface's data type number of a kind.
int32_t data_type_of(FieldKind kind);
// The kind of a declared column type ("VARCHAR(60)", "DATETIME", "SMALLINT").
FieldKind kind_of_declared_type(const std::string& declared);

}  // namespace nexolum::db
