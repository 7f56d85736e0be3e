// Unguessable tokens for session cookies and form tokens.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::serve {

// `bytes` bytes from the kernel's cryptographically secure generator, as lower-case hex (twice as
// many characters). Throws std::runtime_error when the generator cannot be read.
std::string random_token(size_t bytes = 32);

// True when both texts are equal; the time taken does not depend on where they differ.
bool same_token(std::string_view a, std::string_view b);

}  // namespace quorvane::serve
