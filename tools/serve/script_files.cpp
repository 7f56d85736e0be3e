/*
 * Reads script files through a cache keyed by path, and keeps with each text a holder for its
 * compiled form. folder() lists and sorts the scripts and passes each to read(), which returns the
 * cached entry while time and size match, and otherwise loads the file and compares its text. The
 * file is read with the cache unlocked.
 */
#include "script_files.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quorvane::serve {

std::shared_ptr<const std::string> CompiledScript::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

void CompiledScript::store(std::string bytes) {
  std::lock_guard lock(mutex_);
  // The first form stored wins, so threads that compiled the same text at once end up sharing one.
  if (!bytes_) bytes_ = std::make_shared<const std::string>(std::move(bytes));
}

namespace {

// How long after a write a file's modification time may still stay the same through another
// write: the file system stamps files with a coarse clock.
constexpr auto kRacyWindow = std::chrono::seconds(2);

}  // namespace

ScriptFile ScriptFiles::read(const std::filesystem::path& file, const std::string& name) {
  std::error_code ec;
  // Time and size are taken before the text, so a write that comes in between leaves an old stamp
  // in the cache and a later call reads again.
  const auto modified = std::filesystem::last_write_time(file, ec);
  const auto size = ec ? 0 : std::filesystem::file_size(file, ec);
  if (ec) throw std::runtime_error("cannot read " + name);
  {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(file);
    if (it != cache_.end() && it->second.settled && it->second.modified == modified && it->second.size == size) {
      return {name, it->second.code, it->second.compiled};
    }
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::ostringstream text;
  text << in.rdbuf();
  // A file written 1 second ago is cached unsettled, and the next call reads it again even if time
  // and size match; one written 3 seconds ago counts as settled.
  const bool settled = std::filesystem::file_time_type::clock::now() - modified > kRacyWindow;
  std::lock_guard lock(mutex_);
  auto it = cache_.find(file);
  if (it != cache_.end() && *it->second.code == text.view()) {
    // The same text: keep its compiled form.
    it->second.modified = modified;
    it->second.size = size;
    it->second.settled = settled;
    return {name, it->second.code, it->second.compiled};
  }
  auto code = std::make_shared<const std::string>(std::move(text).str());
  auto compiled = std::make_shared<CompiledScript>();
  cache_[file] = Cached{modified, size, settled, code, compiled};
  return {name, code, compiled};
}

std::vector<ScriptFile> ScriptFiles::folder(const std::filesystem::path& folder, const std::string& prefix) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // An error ends the listing quietly, so a folder that cannot be opened gives no scripts.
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
