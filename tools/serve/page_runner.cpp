#include "page_runner.h"

#include "html_escape.h"
#include "js_host_objects.h"
#include "server_log.h"

namespace quorvane::serve {

PageRunner::PageRunner(PageRunnerOptions options, std::shared_ptr<nexolum::host::InProcessApplication> application)
    : options_(std::move(options)), application_(std::move(application)) {}

namespace {

// What a page thread keeps between pages: the heap made for its next page, and the heap that
// its last page left, with that page's object context.
struct ThreadHeaps {
  std::unique_ptr<ScriptHeap> ready;
  std::unique_ptr<ScriptHeap> ended;
  std::shared_ptr<nexolum::host::InProcessRequestContext> ended_context;
};
thread_local ThreadHeaps thread_heaps;

// Ends the heap that the last page of this thread left, inside that page's object context.
void end_last_page() {
  ThreadHeaps& heaps = thread_heaps;
  if (heaps.ended) {
    nexolum::host::ContextScope in_request(heaps.ended_context);
    try {
      heaps.ended.reset();
    } catch (const std::exception& e) {
      log_line(std::string("ending a page's heap: ") + e.what());
    }
    heaps.ended_context.reset();
  }
}

}  // namespace

std::unique_ptr<ScriptHeap> PageRunner::make_heap() const {
  auto heap = std::make_unique<ScriptHeap>(options_.limits);
  install_host_objects(heap->context());
  return heap;
}

void PageRunner::finish_page(bool next) {
  end_last_page();
  ThreadHeaps& heaps = thread_heaps;
  if (!next) {
    heaps.ready.reset();
    return;
  }
  if (!heaps.ready) {
    try {
      heaps.ready = make_heap();
    } catch (const std::exception&) {
      // The next page makes its own.
    }
  }
}

PageResult PageRunner::run(const std::filesystem::path& page, const std::string& name, const PageRequest& request,
                           UserSession& session) {
  end_last_page();
  PageResult result;
  auto query = std::make_shared<nexolum::host::InProcessRequest>();
  query->set_query(request.query);
  auto context = std::make_shared<nexolum::host::InProcessRequestContext>(application_, session.variables, query);
  nexolum::host::ContextScope in_request(context);
  PageScope scope{request, result, session, *context, nexolum::ObjectRef(context), {}};

  std::optional<ScriptFailure> failure;
  std::unique_ptr<ScriptHeap> heap;
  try {
    heap = thread_heaps.ready ? std::move(thread_heaps.ready) : make_heap();
    heap->restart_clock();
    heap->host = &scope;
    failure = run_scripts(*heap, page, name);
    for (auto& object : scope.started) {
      try {
        object->call("OnEndPage");
      } catch (const nexolum::ComError& e) {
        log_line(name + ": OnEndPage of " + std::string(object->class_name()) + " raised " + std::to_string(e.number()) +
                 " " + e.source() + ": " + e.description());
      }
    }
    scope.started.clear();
  } catch (const std::exception& e) {
    failure = ScriptFailure{e.what(), "", false, std::nullopt};
  }
  if (heap) {
    // Nothing of the heap runs a host function once its scripts are done.
    heap->host = nullptr;
    thread_heaps.ended = std::move(heap);
    thread_heaps.ended_context = context;
  }
  if (failure) return error_page(name, request, *failure);
  result.body = context->response()->text();
  return result;
}

std::optional<ScriptFailure> PageRunner::run_scripts(ScriptHeap& heap, const std::filesystem::path& page,
                                                     const std::string& name) {
  bind_request(heap.context(), *static_cast<PageScope*>(heap.host));
  for (const auto& lib : files_.folder(options_.lib_dir, "lib")) {
    if (auto failure = heap.evaluate(lib.name, *lib.code, lib.compiled.get())) return failure;
    // A library that ends the page (the log-in check's redirect) ends it before the page runs.
    if (heap.page_ended()) return std::nullopt;
  }
  const ScriptFile script = files_.read(page, name);
  return heap.evaluate(script.name, *script.code, script.compiled.get());
}

PageResult PageRunner::error_page(const std::string& name, const PageRequest& request, const ScriptFailure& failure) {
  log_line("error in " + name + " (" + request.method + " " + request.path + "): " + failure.message +
           (failure.location.empty() ? "" : " | " + failure.location));
  PageResult page;
  page.status = 500;
  page.body =
      "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>Erro</title></head><body>"
      "<h1>Erro na p\xc3\xa1gina</h1><p>A p\xc3\xa1gina n\xc3\xa3o p\xc3\xb4" "de ser conclu\xc3\xad" "da.</p>";
  if (options_.show_errors) {
    page.body += "<pre>" + html_escape(failure.message) + "\n" + html_escape(failure.location) + "</pre>";
  }
  page.body += "</body></html>\n";
  return page;
}

}  // namespace quorvane::serve
