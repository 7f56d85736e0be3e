// The server's log: one line per event on standard error, with the local time. Lines never
// carry secrets (connection strings, cookies, tokens, form values).
#pragma once

#include <string_view>

namespace quorvane::serve {

void log_line(std::string_view text);

}  // namespace quorvane::serve
