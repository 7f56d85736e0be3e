#include "page_runner.h"

#include "html_escape.h"
#include "js_host_objects.h"
#include "server_log.h"

namespace quorvane::serve {

PageRunner::PageRunner(PageRunnerOptions options, std::shared_ptr<nexolum::host::InProcessApplication> application)
    : options_(std::move(options)), application_(std::move(application)) {}

struct PreparedHeap {
  std::unique_ptr<ScriptHeap> heap;
  std::vector<std::shared_ptr<const std::string>> library;  // the texts of the library files run in it
  std::optional<ScriptFailure> failure;                      // of the library file that failed
};

namespace {

// The library's function that the host calls before each page.
constexpr const char* kStartPage = "startPage";

// What a page thread keeps between pages: the heap made for its next page, and the heap that
// its last page left, with that page's object context.
struct ThreadHeaps {
  PreparedHeap ready;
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

std::vector<std::shared_ptr<const std::string>> texts_of(const std::vector<ScriptFile>& files) {
  std::vector<std::shared_ptr<const std::string>> texts;
  for (const auto& f : files) texts.push_back(f.code);
  return texts;
}

}  // namespace

PreparedHeap PageRunner::make_heap(const std::vector<ScriptFile>& library) const {
  PreparedHeap prepared{std::make_unique<ScriptHeap>(options_.limits), texts_of(library), std::nullopt};
  install_host_objects(prepared.heap->context());
  for (const auto& lib : library) {
    prepared.failure = prepared.heap->evaluate(lib.name, *lib.code, lib.compiled.get());
    if (prepared.failure) break;
  }
  return prepared;
}

PreparedHeap PageRunner::take_heap(const std::vector<ScriptFile>& library) const {
  PreparedHeap ready = std::move(thread_heaps.ready);
  if (ready.heap && ready.library == texts_of(library)) return ready;
  return make_heap(library);
}

void PageRunner::finish_page(bool next) {
  end_last_page();
  ThreadHeaps& heaps = thread_heaps;
  if (!next) {
    heaps.ready = PreparedHeap{};
    return;
  }
  if (!heaps.ready.heap) {
    try {
      heaps.ready = make_heap(files_.folder(options_.lib_dir, "lib"));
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
    PreparedHeap prepared = take_heap(files_.folder(options_.lib_dir, "lib"));
    heap = std::move(prepared.heap);
    heap->restart_clock();
    heap->host = &scope;
    failure = prepared.failure ? std::move(prepared.failure) : run_scripts(*heap, page, name);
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
  if (failure) {
    // A session the page abandoned before it failed still ends: a log-out that fails further
    // on does not leave the visitor logged in.
    PageResult page = error_page(name, request, *failure);
    page.end_session = result.end_session;
    return page;
  }
  result.body = context->response()->text();
  return result;
}

std::optional<ScriptFailure> PageRunner::run_scripts(ScriptHeap& heap, const std::filesystem::path& page,
                                                     const std::string& name) {
  bind_request(heap.context(), *static_cast<PageScope*>(heap.host));
  if (auto failure = heap.call_global(kStartPage)) return failure;
  // The library ended the page (the log-in check's redirect) before it ran.
  if (heap.page_ended()) return std::nullopt;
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
