/*
 * Turns a URL path into a script file in two stages: the text is checked first, without touching
 * the disk, and then the file is resolved and compared with the resolved pages folder. Both sides
 * must be canonical before inside() compares them, since a link could otherwise hide where a file
 * really lies.
 */
#include "page_paths.h"

#include <algorithm>
#include <string>

namespace quorvane::serve {
namespace {

bool name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Letters, digits, '_' and '-' in segments joined by single '/'.
bool well_formed(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  bool after_slash = true;
  for (char c : path) {
    if (c == '/') {
      if (after_slash) return false;
      after_slash = true;
    } else if (!name_char(c)) {
      return false;
    } else {
      after_slash = false;
    }
  }
  return true;
}

// Compares whole path components, so /srv/pages2/a.js is not inside /srv/pages, and the folder
// itself does not count as inside.
bool inside(const std::filesystem::path& folder, const std::filesystem::path& file) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    if (f == file.end() || *d != *f) return false;
  }
  return f != file.end();
}

}  // namespace

PageFile find_page(const std::filesystem::path& pages_dir, std::string_view url_path) {
  if (url_path.empty() || url_path.front() != '/') return {PageLookup::Refused, {}};
  std::string_view name = url_path.substr(1);
  if (name.empty()) name = "index";
  if (!well_formed(name)) return {PageLookup::Refused, {}};

  std::error_code ec;
  const auto folder = std::filesystem::canonical(pages_dir, ec);
  if (ec) return {PageLookup::NotFound, {}};
  const auto candidate = folder / (std::string(name) + ".js");
  if (!std::filesystem::exists(candidate, ec)) return {PageLookup::NotFound, {}};
  const auto file = std::filesystem::canonical(candidate, ec);
  // A link leading out of the folder is refused here, although its own name passed the check
  // above.
  if (ec || !inside(folder, file)) return {PageLookup::Refused, {}};
  if (!std::filesystem::is_regular_file(file, ec)) return {PageLookup::NotFound, {}};
  return {PageLookup::Found, file};
}

}  // namespace quorvane::serve
