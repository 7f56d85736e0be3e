// The script files of the web folder, read once and read again when they change on disk.
// Safe to use from many threads.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorvane::serve {

struct ScriptFile {
  std::string name;  // as traces show it: "lib/html.js", "pages/index.js"
  std::shared_ptr<const std::string> code;
};

class ScriptFiles {
 public:
  // The file's current text, named `name`. Throws std::runtime_error when it cannot be read.
  ScriptFile read(const std::filesystem::path& file, const std::string& name);
  // Every *.js file of `folder`, by name, each named "<prefix>/<file name>"; none when the
  // folder does not exist.
  std::vector<ScriptFile> folder(const std::filesystem::path& folder, const std::string& prefix);

 private:
  struct Cached {
    std::filesystem::file_time_type modified;
    std::shared_ptr<const std::string> code;
  };
  std::mutex mutex_;
  std::map<std::filesystem::path, Cached> cache_;
};

}  // namespace quorvane::serve
