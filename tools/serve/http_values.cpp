/*
 * Cuts raw request text into values: a query string or form body into decoded pairs, and a Cookie
 * header down to the one value asked for. Both functions are stateless scans that find the next
 * separator, handle the piece before it and step past it.
 */
#include "http_values.h"

#include <httplib.h>

namespace quorvane::serve {

Pairs parse_url_encoded(std::string_view text) {
  Pairs pairs;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(start, end - start);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      // Without "=", eq is npos and the whole pair becomes the name. Only the first "=" splits, so
      // "a=b=c" gives "a" and "b=c".
      const std::string name(pair.substr(0, eq));
      const std::string value(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
      // Decoding follows the splitting, so "a=1%262" stays one pair with the value "1&2".
      pairs.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
    }
    start = end + 1;
  }
  return pairs;
}

std::string cookie_value(std::string_view header, std::string_view name) {
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find(';', start);
    if (end == std::string_view::npos) end = header.size();
    std::string_view item = header.substr(start, end - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const size_t eq = item.find('=');
    // The first match wins, case counts, and the value is returned undecoded.
    if (eq != std::string_view::npos && item.substr(0, eq) == name) return std::string(item.substr(eq + 1));
    start = end + 1;
  }
  return std::string();
}

}  // namespace quorvane::serve
