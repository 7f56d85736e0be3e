// The seller that import and export act as (--as LOGIN), logged in the way the log-in page does
// it: CRM.Logar with the login and its password, which opens a usage session of the CRM for the
// run ("quorvane import" or "quorvane export" as the workstation) and names the person behind
// the login, the seller whose rules apply. The password never comes from the command line: it
// is read from the environment variable QUORVANE_PASSWORD, else asked for on the terminal
// without echo, else taken from the first line of standard input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "quorvane/crm/crm.h"

namespace quorvane::transfer {

// The environment variable that may hold the password of the --as login.
constexpr const char* kPasswordVariable = "QUORVANE_PASSWORD";

// The password for `login`, from the first of the sources above that gives one; nothing when
// none does.
std::optional<std::string> read_password(const std::string& login);

struct Seller {
  std::string login;      // as given
  int32_t person = 0;     // the seller: the person linked to the login user (7 for the support login)
  int32_t session = 0;    // the usage session opened for the run
};

// Logs `login` in with `password` through CRM.Logar. Raises std::runtime_error with the reason
// when the log-in fails (a wrong login or password, a user linked to more than one person).
// The seller register lookup that Logar runs last may find nothing (a database without the
// other application's register): the user and the person are checked by then, and the session
// is open, so that failure does not stop the run. Needs the CRM's connection open.
Seller log_in(CRM& crm, const std::string& login, const std::string& password, const std::string& workstation);

// Closes the run's usage session.
void log_out(CRM& crm, const Seller& seller);

}  // namespace quorvane::transfer
