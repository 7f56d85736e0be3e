#include "page_runner.h"

#include "html_escape.h"
#include "js_host_objects.h"
#include "server_log.h"

namespace quorvane::serve {

PageRunner::PageRunner(PageRunnerOptions options, std::shared_ptr<nexolum::host::InProcessApplication> application)
    : options_(std::move(options)), application_(std::move(application)) {}

PageResult PageRunner::run(const std::filesystem::path& page, const std::string& name, const PageRequest& request,
                           UserSession& session) {
  PageResult result;
  auto query = std::make_shared<nexolum::host::InProcessRequest>();
  query->set_query(request.query);
  auto context = std::make_shared<nexolum::host::InProcessRequestContext>(application_, session.variables, query);
  nexolum::host::ContextScope in_request(context);
  PageScope scope{request, result, session, *context, nexolum::ObjectRef(context), {}};

  std::optional<ScriptFailure> failure;
  try {
    ScriptHeap heap(options_.limits);
    heap.host = &scope;
    failure = run_scripts(heap, page, name);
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
  if (failure) return error_page(name, request, *failure);
  result.body = context->response()->text();
  return result;
}

std::optional<ScriptFailure> PageRunner::run_scripts(ScriptHeap& heap, const std::filesystem::path& page,
                                                     const std::string& name) {
  install_host_objects(heap.context(), *static_cast<PageScope*>(heap.host));
  for (const auto& lib : files_.folder(options_.lib_dir, "lib")) {
    if (auto failure = heap.evaluate(lib.name, *lib.code)) return failure;
  }
  const ScriptFile script = files_.read(page, name);
  return heap.evaluate(script.name, *script.code);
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
