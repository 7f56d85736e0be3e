#include "script_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quorvane::serve {

ScriptFile ScriptFiles::read(const std::filesystem::path& file, const std::string& name) {
  std::error_code ec;
  const auto modified = std::filesystem::last_write_time(file, ec);
  if (ec) throw std::runtime_error("cannot read " + name);
  {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(file);
    if (it != cache_.end() && it->second.modified == modified) return {name, it->second.code};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::ostringstream text;
  text << in.rdbuf();
  auto code = std::make_shared<const std::string>(text.str());
  std::lock_guard lock(mutex_);
  cache_[file] = Cached{modified, code};
  return {name, code};
}

std::vector<ScriptFile> ScriptFiles::folder(const std::filesystem::path& folder, const std::string& prefix) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() == ".js" && it->is_regular_file()) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  std::vector<ScriptFile> scripts;
  for (const auto& f : files) scripts.push_back(read(f, prefix + "/" + f.filename().string()));
  return scripts;
}

}  // namespace quorvane::serve
