// Runs one page: its script and the page library, in a new script heap, inside an object
// context bound to the request, on the calling thread (whose component objects the page uses).
#pragma once

#include <filesystem>
#include <memory>

#include "nexolum/host/inprocess.h"
#include "page_scope.h"
#include "script_files.h"
#include "script_heap.h"

namespace quorvane::serve {

struct PageRunnerOptions {
  std::filesystem::path lib_dir;  // the page library: every *.js, run before each page
  ScriptLimits limits;
  bool show_errors = false;       // error pages tell what went wrong (for development)
};

class PageRunner {
 public:
  PageRunner(PageRunnerOptions options, std::shared_ptr<nexolum::host::InProcessApplication> application);

  // Runs the page script `page` (named `name` in traces) for `request` in `session`. A script
  // that fails or runs too long gives an error page (500) and a log line; nothing is raised.
  // When the page ends, its objects' page end calls run and every object it held is released.
  PageResult run(const std::filesystem::path& page, const std::string& name, const PageRequest& request,
                 UserSession& session);

 private:
  std::optional<ScriptFailure> run_scripts(ScriptHeap& heap, const std::filesystem::path& page,
                                           const std::string& name);
  PageResult error_page(const std::string& name, const PageRequest& request, const ScriptFailure& failure);

  PageRunnerOptions options_;
  std::shared_ptr<nexolum::host::InProcessApplication> application_;
  ScriptFiles files_;
};

}  // namespace quorvane::serve
