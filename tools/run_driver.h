// The run driver: plays a script of page calls, one JSON object per line, and answers each
// step with one JSON line. It is the scripting host of integration tests and of people who
// replay what pages do: an in-process web host with one Application and Session, a current
// request (or none), named objects, and named worker threads.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "json_values.h"
#include "nexolum/host/inprocess.h"
#include "nexolum/host/page_binding.h"
#include "worker_thread.h"

namespace quorvane::cli {

class RunDriver {
 public:
  // Starts the worker thread of a {"thread"} step; raises std::system_error when the system
  // refuses one.
  using ThreadStarter = std::function<std::unique_ptr<WorkerThread>()>;

  explicit RunDriver(ThreadStarter new_thread = {});
  ~RunDriver();

  // Plays every line of `in`, writing one reply line per step to `out`. Blank lines and lines
  // starting with '#' are skipped.
  void play(std::istream& in, std::ostream& out);

  // The reply to one step (a line of the script).
  Json step(const std::string& line);

 private:
  Json dispatch(const Json& step);
  Json on_variables(const Json& values, bool application);
  Json on_query(const Json& values);
  Json on_new(const Json& step);
  Json on_member(const Json& step, nexolum::CallKind kind);
  Json on_release(const Json& step);
  Json on_thread(const Json& step);
  Json on_sql(const Json& step);
  Json on_request(const Json& step);

  // Runs `body` on the current thread inside the current request (or outside any).
  void on_current_thread(const std::function<void()>& body);
  nexolum::ObjectRef named(const std::string& name) const;
  void new_request();
  // As a web server does: an object created inside a request whose class takes page start
  // calls gets OnStartPage with the request's scripting context, and OnEndPage when the request
  // ends. On OnStartPage's failure `created` is released (on its thread) and the error raised.
  void start_page(nexolum::ObjectRef& created);
  // Calls OnEndPage on each object that start_page bound and that is still alive, on its own
  // thread, inside the ending request.
  void end_pages();
  // Runs `body` on the thread named `thread` inside the current request.
  void on_thread_named(const std::string& thread, const std::function<void()>& body);
  // What the responses of the run received since `marks` were taken.
  std::vector<size_t> response_marks() const;
  std::string output_since(const std::vector<size_t>& marks) const;

  std::shared_ptr<nexolum::host::InProcessApplication> application_;
  std::shared_ptr<nexolum::host::InProcessSession> session_;
  std::shared_ptr<nexolum::host::InProcessRequestContext> request_;  // null: outside a request
  std::shared_ptr<nexolum::host::InProcessRequestContext> last_request_;
  std::vector<std::shared_ptr<nexolum::host::InProcessResponse>> responses_;
  std::map<std::string, nexolum::ObjectRef> names_;
  struct StartedPage {
    std::weak_ptr<nexolum::host::PageEvents> object;
    std::string thread;
  };
  std::vector<StartedPage> started_pages_;  // of the current request, in creation order
  std::map<std::string, std::unique_ptr<WorkerThread>> threads_;
  std::string thread_ = "main";
  ThreadStarter new_thread_;
};

}  // namespace quorvane::cli
