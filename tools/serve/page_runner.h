// Runs one page: its script, after the page library, in a script heap of its own, inside an
// object context bound to the request, on the calling thread (whose component objects the page
// uses).
//
// Every page gets a new heap, so nothing a page leaves in its globals (or in the library's
// objects) reaches the next one. Each page thread keeps one heap made ready for its next page,
// with the page library already run in it (every *.js of the library folder, in name order,
// before any request is known: the library's own code may not use the request's objects until a
// page runs), and what a page leaves behind (its heap, with the objects it holds) is ended by
// finish_page(), which the page thread calls once the page's answer has been handed over; so
// neither making a heap, nor running the library, nor ending a heap is in the time a visitor
// waits. A ready heap whose library files changed on disk since is not used.
//
// Before the page's script, the host calls the library's startPage() (when it defines one),
// with the request's objects bound: the log-in check ends a page there. A page thread is used by
// one PageRunner.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "nexolum/host/inprocess.h"
#include "page_scope.h"
#include "script_files.h"
#include "script_heap.h"

namespace quorvane::serve {

// A heap made for a page, with the library that was run in it (page_runner.cpp).
struct PreparedHeap;

struct PageRunnerOptions {
  std::filesystem::path lib_dir;  // the page library: every *.js, run before each page
  ScriptLimits limits;
  bool show_errors = false;       // error pages tell what went wrong (for development)
};

class PageRunner {
 public:
  PageRunner(PageRunnerOptions options, std::shared_ptr<nexolum::host::InProcessApplication> application);

  // Runs the page script `page` (named `name` in traces) for `request` in `session`. A script
  // that fails or runs too long gives an error page (500) and a log line; nothing is raised. A
  // session that the page abandoned before it failed ends all the same.
  // When the page ends, its objects' page end calls run; every object it held is released by
  // the next finish_page() on this thread (at the latest when the next page starts on it).
  PageResult run(const std::filesystem::path& page, const std::string& name, const PageRequest& request,
                 UserSession& session);

  // Ends what the last page of this thread left (releasing its objects, inside that page's
  // object context) and, when `next` is true, makes the heap for the thread's next page.
  // Raises nothing.
  void finish_page(bool next = true);

 private:
  // A new heap with the host objects and the library `library` run in it (the failure of a
  // library file is kept, for the page that takes the heap to report).
  PreparedHeap make_heap(const std::vector<ScriptFile>& library) const;
  // The ready heap of this thread when it was made with `library`, else a new one.
  PreparedHeap take_heap(const std::vector<ScriptFile>& library) const;
  std::optional<ScriptFailure> run_scripts(ScriptHeap& heap, const std::filesystem::path& page,
                                           const std::string& name);
  PageResult error_page(const std::string& name, const PageRequest& request, const ScriptFailure& failure);

  PageRunnerOptions options_;
  std::shared_ptr<nexolum::host::InProcessApplication> application_;
  mutable ScriptFiles files_;
};

}  // namespace quorvane::serve
