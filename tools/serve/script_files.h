// The script files of the web folder, read once and read again when they change on disk.
// A file is known unchanged by its modification time and size; a file written in the last
// moments is read again on every use and compared, because a second write within the same tick
// of the file system's clock leaves the modification time as it was. Safe to use from many threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorvane::serve {

// A script's compiled form, filled by the first heap that compiles the script and loaded by the
// others (loading it costs a fraction of compiling). Safe to use from many threads.
class CompiledScript {
 public:
  // The compiled bytes; empty until stored.
  std::shared_ptr<const std::string> bytes() const;
  void store(std::string bytes);

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const std::string> bytes_;
};

struct ScriptFile {
  std::string name;  // as traces show it: "lib/html.js", "pages/index.js"
  std::shared_ptr<const std::string> code;
  std::shared_ptr<CompiledScript> compiled;  // of this text of the file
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
    std::uintmax_t size = 0;
    bool settled = false;  // modified long enough before it was read that a change shows in the time
    std::shared_ptr<const std::string> code;
    std::shared_ptr<CompiledScript> compiled;
  };
  std::mutex mutex_;
  std::map<std::filesystem::path, Cached> cache_;
};

}  // namespace quorvane::serve
