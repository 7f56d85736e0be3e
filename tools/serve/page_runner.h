// Runs one page: its script and the page library, in a script heap of its own, inside an object
// context bound to the request, on the calling thread (whose component objects the page uses).
//
// Each page thread keeps one heap made ready for its next page, and what a page leaves behind
// (its heap, with the objects it holds) is ended by finish_page(), which the page thread calls
// once the page's answer has been handed over; so neither making nor ending a heap is in the
// time a visitor waits. A page thread is used by one PageRunner.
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
  // When the page ends, its objects' page end calls run; every object it held is released by
  // the next finish_page() on this thread (at the latest when the next page starts on it).
  PageResult run(const std::filesystem::path& page, const std::string& name, const PageRequest& request,
                 UserSession& session);

  // Ends what the last page of this thread left (releasing its objects, inside that page's
  // object context) and, when `next` is true, makes the heap for the thread's next page.
  // Raises nothing.
  void finish_page(bool next = true);

 private:
  std::unique_ptr<ScriptHeap> make_heap() const;
  std::optional<ScriptFailure> run_scripts(ScriptHeap& heap, const std::filesystem::path& page,
                                           const std::string& name);
  PageResult error_page(const std::string& name, const PageRequest& request, const ScriptFailure& failure);

  PageRunnerOptions options_;
  std::shared_ptr<nexolum::host::InProcessApplication> application_;
  ScriptFiles files_;
};

}  // namespace quorvane::serve
