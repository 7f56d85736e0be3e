// Which page file a URL path names. Pages are the files NAME.js under the pages folder, asked for
// as /NAME (folders as /folder/NAME; "/" is the page "index"). A path that is not made of such
// names, or whose file lies outside the pages folder once links are followed, is refused.
#pragma once

#include <filesystem>
#include <string_view>

namespace quorvane::serve {

enum class PageLookup { Found, NotFound, Refused };

struct PageFile {
  PageLookup result = PageLookup::NotFound;
  std::filesystem::path file;  // the page's script when Found
};

// The page that `url_path` (decoded, without the query string) names under `pages_dir`.
// Segments are letters, digits, '_' and '-'; anything else ("..", ".js", "%00") is Refused.
PageFile find_page(const std::filesystem::path& pages_dir, std::string_view url_path);

}  // namespace quorvane::serve
