/*
 * Finds the password for a login, opens a CRM session with it and turns Logar's result into a
 * Seller, which log_out later needs to close that session. read_password tries its sources in a
 * fixed order and does not judge what it finds. log_in takes the session element of the
 * information array as the sign of success, not the absence of an error from Logar.
 */
#include "seller_login.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "nexolum/frame/convert.h"
#include "nexolum/frame/error.h"

namespace quorvane::transfer {
namespace {

// The elements of Logar's information array that the run reads.
constexpr size_t kOidPessoa = 0;
constexpr size_t kSession = 6;
constexpr size_t kCount = 7;

// Turns the terminal's echo off until the scope ends.
class EchoOff {
 public:
  explicit EchoOff(int fd) : fd_(fd) {
    if (tcgetattr(fd_, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    // active_ stays false when either terminal call fails, so the destructor never writes back
    // settings that were not saved or not changed.
    active_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) tcsetattr(fd_, TCSAFLUSH, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

std::optional<std::string> first_line_of_stdin() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  // Input with CRLF line ends would otherwise leave a carriage return at the end of the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<std::string> ask_terminal(const std::string& login) {
  std::cerr << "password of " << login << ": " << std::flush;
  std::optional<std::string> line;
  {
    // The block restores echo before the newline below, which stands in for the Enter that was not
    // shown.
    EchoOff quiet(STDIN_FILENO);
    line = first_line_of_stdin();
  }
  std::cerr << "\n";
  return line;
}

}  // namespace

std::optional<std::string> read_password(const std::string& login) {
  // A variable that is set but empty still counts: it gives an empty password and nothing is
  // asked.
  if (const char* from_environment = std::getenv(kPasswordVariable)) return std::string(from_environment);
  if (isatty(STDIN_FILENO)) return ask_terminal(login);
  return first_line_of_stdin();
}

Seller log_in(CRM& crm, const std::string& login, const std::string& password, const std::string& workstation) {
  nexolum::Variant info;
  std::optional<nexolum::ComError> failure;
  try {
    crm.Logar(login, password, info, workstation, true, "");
  } catch (const nexolum::ComError& e) {
    // Kept instead of reported at once, because info may still hold an open session.
    failure = e;
  }
  // kCount is the highest index read, so the array needs at least 8 elements.
  const bool has_array = info.is_array() && info.as_array().size() > kCount;
  // A session opened means that exactly one user of that login and password, linked to one
  // person, was found: only the seller register lookup can have failed after that.
  if (!has_array || info.as_array()[kSession].is_empty()) {
    if (failure) throw std::runtime_error("cannot log in as " + login + ": " + failure->description());
    const std::string count = has_array ? nexolum::to_text(info.as_array()[kCount]) : "no";
    throw std::runtime_error("cannot log in as " + login + ": the user is linked to " + count +
                             " persons, so the seller is not known");
  }
  const nexolum::Array& row = info.as_array();
  return Seller{login, nexolum::to_long(row[kOidPessoa]), nexolum::to_long(row[kSession])};
}

void log_out(CRM& crm, const Seller& seller) { crm.Finalizar_Sessao_Uso(seller.session); }

}  // namespace quorvane::transfer
