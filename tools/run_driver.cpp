/*
 * Plays a script of JSON steps, one per line, and writes one JSON reply line for each. step parses
 * a line, dispatch picks the handler by key, and failures of the known kinds become error replies,
 * so the script goes on. Handlers share the named objects, the current request and the current
 * thread; object calls go through on_current_thread, which sets the request as context and moves
 * the work to the chosen worker. Pages started in a request get their end call before that request
 * is replaced or dropped.
 */
#include "run_driver.h"

#include <istream>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/factory.h"

namespace quorvane::cli {

using nexolum::CallKind;
using nexolum::ComError;
using nexolum::ObjectRef;
using nexolum::Variant;

namespace {

// A step the driver cannot play (bad JSON, an unknown name): replied as an error of number 0.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Json error_reply(int32_t number, const std::string& source, const std::string& description) {
  Json e;
  e["number"] = number;
  e["source"] = source;
  e["description"] = description;
  Json reply;
  reply["error"] = e;
  return reply;
}

Json error_of(const ComError& e) { return error_reply(e.number(), e.source(), e.description()); }

Json args_json(const nexolum::Args& args) {
  Json a = Json::array();
  for (const auto& v : args) a.push_back(to_json(v));
  return a;
}

// Steps nest values at most this deep; deeper JSON is refused before it is read, so that
// reading and answering it cannot exhaust the stack.
constexpr int kMaxNesting = 100;

// True when `line` opens more than `limit` arrays or objects inside one another (brackets inside
// strings do not count).
bool nests_deeper_than(const std::string& line, int limit) {
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (in_string) {
      // Steps over the escaped character, so that \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // With limit 2, [[1]] passes and [[[1]]] returns true at the third bracket.
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

std::string text_field(const Json& step, const char* key) {
  auto it = step.find(key);
  if (it == step.end() || !it->is_string()) throw ScriptError(std::string("the step needs \"") + key + "\" as text");
  return it->get<std::string>();
}

}  // namespace

// Without a starter, threads are plain WorkerThread objects. A request is opened at once, so a
// script can create pages without a "request" step.
RunDriver::RunDriver(ThreadStarter new_thread)
    : application_(std::make_shared<nexolum::host::InProcessApplication>()),
      session_(std::make_shared<nexolum::host::InProcessSession>()),
      new_thread_(new_thread ? std::move(new_thread) : [] { return std::make_unique<WorkerThread>(); }) {
  new_request();
}

RunDriver::~RunDriver() {
  // The script's end ends its request. Objects end before their threads: each named object is
  // released on the thread that runs the driver's last step, then the worker threads finish
  // with their per-thread objects.
  end_pages();
  on_current_thread([this] { names_.clear(); });
  threads_.clear();
}

void RunDriver::new_request() {
  request_ = std::make_shared<nexolum::host::InProcessRequestContext>(application_, session_);
  // last_request_ outlives request_: after "request": "none" it still receives the query string.
  // Responses are kept for the whole run, because an object from an earlier request may still
  // write to its own.
  last_request_ = request_;
  responses_.push_back(request_->response());
}

void RunDriver::play(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    // This dump runs outside the try of step, so text that is not valid UTF-8 is replaced rather
    // than thrown on. Flushing lets a program that drives the script read each reply before it
    // sends the next step.
    out << step(line).dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    out.flush();
  }
}

Json RunDriver::step(const std::string& line) {
  try {
    // Has to come before the parse, since parsing, from_json and to_json work on the nested
    // values.
    if (nests_deeper_than(line, kMaxNesting)) {
      throw ScriptError("the step nests values more than " + std::to_string(kMaxNesting) + " levels deep");
    }
    Json parsed = Json::parse(line);
    if (!parsed.is_object()) throw ScriptError("a step is a JSON object");
    return dispatch(parsed);
  } catch (const Json::exception& e) {
    return error_reply(0, "quorvane run", std::string("cannot read the step: ") + e.what());
  } catch (const ScriptError& e) {
    return error_reply(0, "quorvane run", e.what());
  } catch (const std::invalid_argument& e) {
    return error_reply(0, "quorvane run", e.what());
  } catch (const ComError& e) {
    return error_of(e);
  }
}

// The first key found in this order decides: a step with both "get" and "call" is a get. Keys such
// as "as", "args" and "value" are left to the handlers.
Json RunDriver::dispatch(const Json& s) {
  if (s.contains("app")) return on_variables(s["app"], true);
  if (s.contains("session")) return on_variables(s["session"], false);
  if (s.contains("query")) return on_query(s["query"]);
  if (s.contains("new")) return on_new(s);
  if (s.contains("get")) return on_member(s, CallKind::Get);
  if (s.contains("let")) return on_member(s, CallKind::Let);
  if (s.contains("call")) return on_member(s, CallKind::Method);
  if (s.contains("release")) return on_release(s);
  if (s.contains("thread")) return on_thread(s);
  if (s.contains("sql")) return on_sql(s);
  if (s.contains("request")) return on_request(s);
  throw ScriptError("unknown step: " + s.dump());
}

// Runs body with the current request as context, on the caller's thread for "main" and on the
// named worker otherwise. The worker's task refers to locals of this call, so run must not return
// before the task is done.
void RunDriver::on_current_thread(const std::function<void()>& body) {
  // The copy keeps the request alive for the whole task.
  auto context = request_;
  auto task = [&] {
    nexolum::host::ContextScope scope(context);
    body();
  };
  if (thread_ == "main") {
    task();
    return;
  }
  std::exception_ptr failure;
  threads_.at(thread_)->run([&] {
    try {
      task();
    } catch (...) {
      // An exception must not leave the worker's task; it is carried over and thrown again on the
      // calling thread, where the handlers catch it.
      failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
}

ObjectRef RunDriver::named(const std::string& name) const {
  // Always the current request's scripting context (nothing outside a request).
  if (name == "ScriptingContext") return request_;
  auto it = names_.find(name);
  if (it == names_.end()) throw ScriptError("no object is named '" + name + "'");
  return it->second;
}

Json RunDriver::on_variables(const Json& values, bool application) {
  if (!values.is_object()) throw ScriptError("variables are given as a JSON object");
  for (const auto& [name, value] : values.items()) {
    // Values are set one at a time: if the third cannot be read, the first two stay set.
    Variant v = from_json(value, [this](const std::string& n) { return named(n); });
    if (application) {
      application_->SetValue(name, std::move(v));
    } else {
      session_->SetValue(name, std::move(v));
    }
  }
  return Json{{"ok", true}};
}

Json RunDriver::on_query(const Json& values) {
  if (!values.is_object()) throw ScriptError("the query string is given as a JSON object");
  nexolum::host::InProcessRequest::QueryPairs pairs;
  for (const auto& [name, value] : values.items()) {
    // Other values go in as their JSON text: 5 becomes "5" and true becomes "true".
    pairs.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
  }
  if (last_request_) last_request_->request()->set_query(std::move(pairs));
  return Json{{"ok", true}};
}

// Records the size of each response before a call, so that output_since can return only what the
// call added.
std::vector<size_t> RunDriver::response_marks() const {
  std::vector<size_t> marks;
  for (const auto& r : responses_) marks.push_back(r->size());
  return marks;
}

std::string RunDriver::output_since(const std::vector<size_t>& marks) const {
  std::string out;
  // A response added after the marks were taken has no mark and is returned from its start.
  for (size_t i = 0; i < responses_.size(); ++i) out += responses_[i]->text_from(i < marks.size() ? marks[i] : 0);
  return out;
}

Json RunDriver::on_new(const Json& s) {
  const std::string progid = text_field(s, "new");
  ObjectRef created;
  try {
    // Creation and the start call share one task, so both happen on the same thread and in the
    // same context.
    on_current_thread([&] {
      created = nexolum::CreateObject(progid);
      start_page(created);
    });
  } catch (const ComError& e) {
    return error_of(e);
  }
  // Reached only on success, so a failed start leaves the name as it was.
  if (s.contains("as")) names_[text_field(s, "as")] = created;
  return Json{{"ok", true}};
}

void RunDriver::start_page(ObjectRef& created) {
  auto page = std::dynamic_pointer_cast<nexolum::host::PageEvents>(created);
  // Objects without page events, and objects created outside a request, get no start call and
  // later no end call.
  if (!page || !request_) return;
  try {
    page->OnStartPage(request_);
  } catch (...) {
    // Both references are dropped here so that the object can end on the thread that created it,
    // before the error travels back.
    page.reset();
    created.reset();
    throw;
  }
  // Recorded only after a successful start. The thread is stored too, because the end call has to
  // run there even if the script has moved on.
  started_pages_.push_back({page, thread_});
}

void RunDriver::end_pages() {
  // The list is taken over first, so each page gets at most one end call.
  const auto pages = std::move(started_pages_);
  started_pages_.clear();
  for (const auto& started : pages) {
    on_thread_named(started.thread, [&] {
      // The list does not keep pages alive: one already released is skipped.
      auto page = started.object.lock();
      if (!page) return;
      try {
        page->OnEndPage();
      } catch (...) {
        // The page has ended: nothing is left to report a failure of its end call to.
      }
    });
  }
}

// Switches thread_ for one call; Restore puts the old name back even when body throws.
void RunDriver::on_thread_named(const std::string& thread, const std::function<void()>& body) {
  struct Restore {
    std::string& current;
    std::string saved;
    ~Restore() { current = std::move(saved); }
  } restore{thread_, thread_};
  thread_ = thread;
  on_current_thread(body);
}

Json RunDriver::on_member(const Json& s, CallKind kind) {
  const char* key = kind == CallKind::Get ? "get" : kind == CallKind::Let ? "let" : "call";
  const std::string path = text_field(s, key);
  // The first dot splits off the object's name and the rest is a chain: "a.B.C" reads B from a,
  // then applies the call to C.
  const size_t dot = path.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == path.size()) {
    throw ScriptError(std::string("\"") + key + "\" takes \"object.Member\"");
  }
  ObjectRef target = named(path.substr(0, dot));
  std::vector<std::string> members;
  for (size_t start = dot + 1;;) {
    const size_t next = path.find('.', start);
    members.push_back(path.substr(start, next == std::string::npos ? std::string::npos : next - start));
    if (next == std::string::npos) break;
    start = next + 1;
  }

  auto refs = [this](const std::string& n) { return named(n); };
  nexolum::Args args;
  if (s.contains("args")) {
    if (!s["args"].is_array()) throw ScriptError("\"args\" is a JSON array");
    for (const auto& a : s["args"]) args.push_back(from_json(a, refs));
  }
  if (kind == CallKind::Let) {
    if (!s.contains("value")) throw ScriptError("\"let\" needs a \"value\"");
    Variant value = from_json(s["value"], refs);
    // Assigning an object is a Set, other values a Let. The value goes last, after any index
    // arguments.
    if (value.is_object()) kind = CallKind::Set;
    args.push_back(std::move(value));
  }

  const auto marks = response_marks();
  Variant result;
  try {
    on_current_thread([&] {
      // Local to the task, so objects met along the chain are let go on the thread that used them.
      ObjectRef object = target;
      // A name given to a result that was nothing holds no object to call.
      if (!object) nexolum::raise_runtime(nexolum::err::kObjectRequired);
      for (size_t i = 0; i + 1 < members.size(); ++i) {
        nexolum::Args none;
        Variant step = object->invoke(members[i], CallKind::Get, none);
        if (!step.is_object() || !step.as_object()) nexolum::raise_runtime(nexolum::err::kObjectRequired);
        object = step.as_object();
      }
      result = object->invoke(members.back(), kind, args);
    });
  } catch (const ComError& e) {
    Json reply = error_of(e);
    // Takes the assigned value off again, so the reply lists only the step's own arguments.
    if (kind == CallKind::Let || kind == CallKind::Set) args.pop_back();
    reply["args"] = args_json(args);
    reply["output"] = output_since(marks);
    return reply;
  }
  if (kind == CallKind::Let || kind == CallKind::Set) return Json{{"ok", true}};
  // A result that is not an object leaves the name unbound or unchanged. A null object reference
  // is stored and fails when it is used.
  if (s.contains("as") && result.is_object()) names_[text_field(s, "as")] = result.as_object();
  Json reply;
  reply["result"] = to_json(result);
  // The arguments are written out after the call, so the reply shows what the member left in them.
  reply["args"] = args_json(args);
  reply["output"] = output_since(marks);
  return reply;
}

Json RunDriver::on_release(const Json& s) {
  const std::string name = text_field(s, "release");
  auto it = names_.find(name);
  if (it == names_.end()) throw ScriptError("no object is named '" + name + "'");
  // The reference is moved out of the map so that the reset below, on the current thread, drops
  // the driver's named one. Another name for the same object keeps it alive.
  ObjectRef last = std::move(it->second);
  names_.erase(it);
  on_current_thread([&] { last.reset(); });
  return Json{{"ok", true}};
}

Json RunDriver::on_thread(const Json& s) {
  const std::string name = text_field(s, "thread");
  if (name != "main" && !threads_.count(name)) {
    // The system may refuse another thread (a limit on threads or memory): the step fails, the
    // steps go on on the current thread.
    try {
      threads_[name] = new_thread_();
    } catch (const std::system_error& e) {
      // An entry without a worker must not remain, or the count test above would take the thread
      // as started.
      threads_.erase(name);
      throw ScriptError("cannot start the thread '" + name + "': " + e.what());
    }
  }
  // Changes the thread for all later steps; "main" needs no worker because on_current_thread runs
  // it directly.
  thread_ = name;
  return Json{{"ok", true}};
}

Json RunDriver::on_sql(const Json& s) {
  const std::string statement = text_field(s, "sql");
  Json rows = Json::array();
  try {
    on_current_thread([&] {
      auto connection = std::make_shared<nexolum::db::Connection>();
      // The script has to set this application variable first. Each step opens its own connection,
      // so it does not use one held by the script's objects.
      connection->ConnectionString(nexolum::to_text(application_->Value("dataconn_ConnectionString")));
      connection->Open();
      auto rs = connection->Execute(statement);
      // A statement without a recordset gives an empty "rows" array.
      if (rs) {
        const size_t n = rs->field_count();
        while (!rs->IsEOF()) {
          Json row = Json::object();
          // Columns are keyed by name: when two share one, the later value replaces the earlier.
          for (size_t i = 0; i < n; ++i) row[rs->column(i).name] = to_json(rs->value_at(i));
          rows.push_back(std::move(row));
          rs->MoveNext();
        }
      }
      connection->Close();
    });
  } catch (const ComError& e) {
    return error_of(e);
  }
  return Json{{"rows", rows}};
}

Json RunDriver::on_request(const Json& s) {
  const std::string what = text_field(s, "request");
  if (what != "new" && what != "none") throw ScriptError("\"request\" is \"new\" or \"none\"");
  // Has to run before request_ changes, because the end calls take their context from it.
  end_pages();
  if (what == "new") {
    new_request();
  } else {
    request_.reset();
  }
  return Json{{"ok", true}};
}

}  // namespace quorvane::cli
