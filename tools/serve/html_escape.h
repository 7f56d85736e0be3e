// Text made safe to stand inside HTML: the one escaping routine behind the page library's `esc`
// and the server's own error pages.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::serve {

// `text` with & < > " ' replaced by character references, so that it reads as text inside an
// element and inside a quoted attribute value.
std::string html_escape(std::string_view text);

}  // namespace quorvane::serve
