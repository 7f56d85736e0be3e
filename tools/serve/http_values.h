// Values carried by HTTP requests: URL-encoded query strings and forms, and cookies.
#pragma once

#include <string>
#include <string_view>

#include "page_scope.h"

namespace quorvane::serve {

// The name=value pairs of a query string or a URL-encoded form body, decoded ("+" is a blank),
// in the order they stand. A pair without "=" has an empty value; empty pairs are skipped.
Pairs parse_url_encoded(std::string_view text);

// The value of cookie `name` in a Cookie header; empty when it is not there.
std::string cookie_value(std::string_view header, std::string_view name);

}  // namespace quorvane::serve
