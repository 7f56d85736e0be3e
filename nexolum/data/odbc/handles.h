// Owning handles of the ODBC driver manager. A Handle frees what it holds when it goes, so no
// statement, connection or environment is left behind on any path, the error paths included.
// The driver manager's own types stay out of this header (its handles are untyped pointers).
#pragma once

#include <utility>

namespace nexolum::odbc {

class Handle {
 public:
  Handle() = default;
  // Takes ownership of `handle`, of the driver manager's handle type `type` (SQL_HANDLE_DBC...).
  Handle(short type, void* handle) : type_(type), handle_(handle) {}
  Handle(Handle&& other) noexcept : type_(other.type_), handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      reset();
      type_ = other.type_;
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }

  void* get() const { return handle_; }
  short type() const { return type_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Frees the handle (a connection handle is disconnected first); afterwards it holds nothing.
  void reset();

 private:
  short type_ = 0;
  void* handle_ = nullptr;
};

// The process's one environment handle (ODBC 3 behaviour), made on first use.
void* environment();

// A new statement handle on the connection `dbc`; raises the driver's error when none can be made.
Handle new_statement(void* dbc);

}  // namespace nexolum::odbc
