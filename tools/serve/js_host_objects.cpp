/*
 * Gives page scripts their global objects by binding native functions into a Duktape heap.
 * install_host_objects builds the objects without needing a page, and bind_request later adds the
 * data of one request. Each bound function runs through host_call, which fetches the PageScope
 * that the heap names at that moment. The functions read the request, session and application from
 * that scope, write to its response, or note in its result what is to happen to the reply and the
 * session.
 */
#include "js_host_objects.h"

#include <array>
#include <string>

#include "html_escape.h"
#include "js_component.h"
#include "js_values.h"
#include "nexolum/frame/factory.h"
#include "nexolum/frame/text.h"
#include "record_rows.h"
#include "script_heap.h"

namespace quorvane::serve {

using nexolum::ComError;
using nexolum::Variant;

namespace {

// The classes that pages may create by name.
constexpr std::array<std::string_view, 3> kCreatable = {"Nexolum.CMain", "Nexolum.treeview", "Quorvane.CRM"};

// The page that the heap runs; the library's own code, run before a page is known, reaches none.
PageScope& scope_of(duk_context* ctx) {
  // Looked up on each call, not at installation, so the same functions answer for whichever page
  // the heap names now. The cast relies on host pointing to a PageScope whenever it is set.
  void* host = ScriptHeap::of(ctx).host;
  if (!host) {
    throw ComError(nexolum::err::kInvalidCall, std::string(kScriptSource),
                   "the request's objects are there only while a page runs (in startPage or the page's script)");
  }
  return *static_cast<PageScope*>(host);
}

[[noreturn]] void invalid_call(std::string description) {
  throw ComError(nexolum::err::kInvalidCall, std::string(kScriptSource), std::move(description));
}

// The argument as text, the way components write values; empty for null and undefined.
std::string written_text(duk_context* ctx, duk_idx_t index) {
  if (duk_is_string(ctx, index)) return text_at(ctx, index);
  if (duk_is_null_or_undefined(ctx, index)) return std::string();
  return nexolum::to_text(to_variant(ctx, index));
}

// A required text argument.
std::string name_at(duk_context* ctx, duk_idx_t index) {
  // Duktape fills an omitted argument of a fixed-count function with undefined, so leaving it out
  // ends here too. An empty string is accepted.
  if (duk_is_null_or_undefined(ctx, index)) nexolum::raise_runtime(nexolum::err::kArgumentNotOptional, kScriptSource);
  return written_text(ctx, index);
}

// The values of `name` (without regard to case): undefined when there is none, else the values
// in order, joined by ", " when there are several (the boxes of one name that a form checked).
void push_values(duk_context* ctx, const Pairs& pairs, const std::string& name) {
  std::string joined;
  bool found = false;
  for (const auto& [key, value] : pairs) {
    if (!nexolum::text::iequals(key, name)) continue;
    if (found) joined += ", ";
    joined += value;
    // Kept apart from joined so that a name sent with an empty value gives "" and not undefined.
    // Empty values keep their place as well: "3", "" and "5" join to "3, , 5".
    found = true;
  }
  if (found) {
    duk_push_lstring(ctx, joined.data(), joined.size());
  } else {
    duk_push_undefined(ctx);
  }
}

// Arrays are searched at every depth, so an object inside an array inside an array is found too.
// session_set_value depends on this before it stores a value.
bool holds_object(const Variant& v) {
  if (v.is_object()) return true;
  if (!v.is_array()) return false;
  for (const auto& item : v.as_array()) {
    if (holds_object(item)) return true;
  }
  return false;
}

// Ends the page on purpose: the error unwinds the script and is not reported.
duk_ret_t end_page(duk_context* ctx) {
  // The flag is set before the throw because a script can catch the error and carry on.
  // response_write and response_write_rows test it and then add nothing more to the output.
  ScriptHeap::of(ctx).end_page();
  duk_push_error_object(ctx, DUK_ERR_ERROR, "the page ended");
  return duk_throw(ctx);
}

// Body is a template argument, so each host function becomes a plain function pointer of the kind
// Duktape's tables need. scope_of is called inside script_call, so its error takes the same way
// out as one raised by Body.
template <duk_ret_t (*Body)(duk_context*, PageScope&)>
duk_ret_t host_call(duk_context* ctx) {
  return script_call(ctx, [ctx] { return Body(ctx, scope_of(ctx)); });
}

// --- Server

duk_ret_t server_create_object(duk_context* ctx, PageScope& scope) {
  const std::string progid = name_at(ctx, 0);
  bool creatable = false;
  // Case is ignored, so "nexolum.cmain" passes. An unlisted name is refused before CreateObject is
  // reached.
  for (auto name : kCreatable) creatable = creatable || nexolum::text::iequals(name, progid);
  if (!creatable) nexolum::raise_runtime(nexolum::err::kCannotCreateObject, kScriptSource);
  nexolum::ObjectRef object = nexolum::CreateObject(progid);
  try {
    nexolum::Args args{Variant(scope.scripting_context)};
    object->invoke("OnStartPage", nexolum::CallKind::Method, args);
    // Reached only when OnStartPage succeeded, so a class without that call is never listed as
    // started. The list takes its own reference, which leaves the local one free to be moved into
    // the wrapper.
    scope.started.push_back(object);
  } catch (const ComError& e) {
    if (e.number() != nexolum::err::kNoSuchMember) throw;  // the class has no page start call
  }
  push_component(ctx, std::move(object));
  return 1;
}

duk_ret_t server_html_encode(duk_context* ctx, PageScope&) {
  // Duktape counts symbols as strings, so they are ruled out separately here.
  if (duk_is_string(ctx, 0) && !duk_is_symbol(ctx, 0)) {
    duk_size_t size = 0;
    const char* text = duk_get_lstring(ctx, 0, &size);
    // A text with nothing to escape is its own answer.
    if (html_safe(std::string_view(text, size))) {
      duk_dup(ctx, 0);
      return 1;
    }
  }
  // Numbers, dates and booleans are written with digits, "/", ":", "," and letters only.
  const std::string text = written_text(ctx, 0);
  const bool plain = duk_is_number(ctx, 0) || duk_is_boolean(ctx, 0) || duk_is_null_or_undefined(ctx, 0);
  const std::string escaped = plain ? text : html_escape(text);
  duk_push_lstring(ctx, escaped.data(), escaped.size());
  return 1;
}

// --- Request

duk_ret_t request_query_string(duk_context* ctx, PageScope& scope) {
  // A call without a name arrives as undefined. The number counts pairs, not distinct names:
  // "a=1&a=2&b=3" gives 3. A null name is not taken as omitted and raises in name_at.
  if (duk_is_undefined(ctx, 0)) {
    duk_push_uint(ctx, static_cast<duk_uint_t>(scope.request.query.size()));
    return 1;
  }
  push_values(ctx, scope.request.query, name_at(ctx, 0));
  return 1;
}

duk_ret_t request_query_count(duk_context* ctx, PageScope& scope) {
  duk_push_uint(ctx, static_cast<duk_uint_t>(scope.request.query.size()));
  return 1;
}

duk_ret_t request_form(duk_context* ctx, PageScope& scope) {
  push_values(ctx, scope.request.form, name_at(ctx, 0));
  return 1;
}

// --- Response

duk_ret_t response_write(duk_context* ctx, PageScope& scope) {
  if (ScriptHeap::of(ctx).page_ended()) return 0;
  const duk_idx_t count = duk_get_top(ctx);
  // The pieces of one call go out as one text.
  std::string text;
  // All arguments are converted before the single Write below, so when a later one raises, nothing
  // of this call is written. Strings are appended with their length, which keeps embedded zero
  // bytes.
  for (duk_idx_t i = 0; i < count; ++i) {
    if (duk_is_string(ctx, i) && !duk_is_symbol(ctx, i)) {
      duk_size_t size = 0;
      const char* piece = duk_get_lstring(ctx, i, &size);
      text.append(piece, size);
    } else {
      text += written_text(ctx, i);
    }
  }
  scope.context.response()->Write(text);
  return 0;
}

duk_ret_t response_write_rows(duk_context* ctx, PageScope& scope) {
  // Tested before the arguments, so once the page has ended even a wrong record set raises
  // nothing.
  if (ScriptHeap::of(ctx).page_ended()) return 0;
  nexolum::ObjectRef rs = component_of(ctx, 0);
  if (!rs) nexolum::raise_runtime(nexolum::err::kObjectRequired, kScriptSource);
  // Built once and used for all rows. The local rs holds its own reference to the record set while
  // they are written.
  const RowTemplate row(name_at(ctx, 1));
  write_rows(*rs, row, [&](const std::string& text) { scope.context.response()->Write(text); });
  return 0;
}

duk_ret_t response_redirect(duk_context* ctx, PageScope& scope) {
  const std::string url = name_at(ctx, 0);
  // Checked before the result is touched, so a refused address leaves status and location as they
  // were.
  if (!local_url(url)) invalid_call("Response.Redirect goes only to pages of this site");
  scope.result.status = 302;
  scope.result.location = url;
  return end_page(ctx);
}

duk_ret_t response_end(duk_context* ctx, PageScope&) { return end_page(ctx); }

duk_ret_t response_set_status(duk_context* ctx, PageScope& scope) {
  const int32_t code = nexolum::to_long(to_variant(ctx, 0));
  // Codes below 200 are interim answers in HTTP and cannot be the final status of a page.
  if (code < 200 || code > 599) invalid_call("a status is a number from 200 to 599");
  scope.result.status = code;
  return 0;
}

duk_ret_t response_set_content_type(duk_context* ctx, PageScope& scope) {
  const std::string type = name_at(ctx, 0);
  for (unsigned char c : type) {
    // A content type travels in a header line, which a carriage return or line feed would end
    // early.
    if (c < 0x20 || c == 0x7f) invalid_call("a content type has no control characters");
  }
  scope.result.content_type = type;
  return 0;
}

// --- Session and Application

duk_ret_t session_value(duk_context* ctx, PageScope& scope) {
  push_variant(ctx, scope.session.variables->Value(name_at(ctx, 0)));
  return 1;
}

duk_ret_t session_set_value(duk_context* ctx, PageScope& scope) {
  const std::string name = name_at(ctx, 0);
  Variant value = to_variant(ctx, 1);
  // The session outlives the request and its thread; component objects stay on theirs.
  if (holds_object(value)) {
    throw ComError(nexolum::err::kTypeMismatch, std::string(kScriptSource), "Session variables hold values, not objects");
  }
  scope.session.variables->SetValue(name, std::move(value));
  return 0;
}

duk_ret_t session_token(duk_context* ctx, PageScope& scope) {
  duk_push_lstring(ctx, scope.session.token.data(), scope.session.token.size());
  return 1;
}

duk_ret_t session_abandon(duk_context*, PageScope& scope) {
  // Only a mark for later: the rest of this page can still read and set the session's variables.
  scope.result.end_session = true;
  return 0;
}

duk_ret_t session_renew(duk_context*, PageScope& scope) {
  // Also just a mark. Session.Token() keeps giving the present token until the request is over, so
  // a form written after this call in the same page would carry the old one.
  scope.result.renew_session = true;
  return 0;
}

duk_ret_t application_value(duk_context* ctx, PageScope& scope) {
  push_variant(ctx, scope.context.application()->Value(name_at(ctx, 0)));
  return 1;
}

void put_object(duk_context* ctx, const char* name, const duk_function_list_entry* functions) {
  duk_push_object(ctx);
  duk_put_function_list(ctx, -1, functions);
  duk_put_global_string(ctx, name);
}

// Expects the receiving object on top of the stack. The pushed text moves it to -2, and storing
// the text pops it, so calls can follow one another.
void put_text(duk_context* ctx, const char* name, const std::string& value) {
  duk_push_lstring(ctx, value.data(), value.size());
  duk_put_prop_string(ctx, -2, name);
}

}  // namespace

bool local_url(std::string_view url) {
  // Read as unsigned because bytes of UTF-8 text from 0x80 up could be negative as plain char and
  // would then be refused as control characters.
  for (unsigned char c : url) {
    // Browsers read a backslash in a web address like "/", so "/\host" would lead to another host
    // just as "//host" does.
    if (c < 0x20 || c == 0x7f || c == '\\') return false;
  }
  // Must come before url[0], which an empty view does not have.
  if (url.empty()) return false;
  if (url[0] == '/') return url.size() == 1 || url[1] != '/';
  const size_t colon = url.find(':');
  return colon == std::string_view::npos || url.find_first_of("/?#") < colon;
}

void install_host_objects(duk_context* ctx) {
  // The number is the argument count that Duktape pads with undefined or cuts down to; DUK_VARARGS
  // passes the arguments as given, which is why Write asks for the stack top. The null entry ends
  // each table and must stay last.
  static const duk_function_list_entry kServer[] = {
      {"CreateObject", host_call<server_create_object>, 1},
      {"HTMLEncode", host_call<server_html_encode>, 1},
      {nullptr, nullptr, 0}};
  static const duk_function_list_entry kRequest[] = {
      {"QueryString", host_call<request_query_string>, 1},
      {"QueryStringCount", host_call<request_query_count>, 0},
      {"Form", host_call<request_form>, 1},
      {nullptr, nullptr, 0}};
  static const duk_function_list_entry kResponse[] = {
      {"Write", host_call<response_write>, DUK_VARARGS},
      {"WriteRows", host_call<response_write_rows>, 2},
      {"Redirect", host_call<response_redirect>, 1},
      {"End", host_call<response_end>, 0},
      {"SetStatus", host_call<response_set_status>, 1},
      {"SetContentType", host_call<response_set_content_type>, 1},
      {nullptr, nullptr, 0}};
  static const duk_function_list_entry kSession[] = {
      {"Value", host_call<session_value>, 1},
      {"SetValue", host_call<session_set_value>, 2},
      {"Token", host_call<session_token>, 0},
      {"Abandon", host_call<session_abandon>, 0},
      {"Renew", host_call<session_renew>, 0},
      {nullptr, nullptr, 0}};
  static const duk_function_list_entry kApplication[] = {
      {"Value", host_call<application_value>, 1},
      {nullptr, nullptr, 0}};

  put_object(ctx, "Server", kServer);
  put_object(ctx, "Response", kResponse);
  put_object(ctx, "Session", kSession);
  put_object(ctx, "Application", kApplication);
  put_object(ctx, "Request", kRequest);

  // The engine's own object reaches its internals (raw strings, pointers, threads).
  duk_push_global_object(ctx);
  duk_del_prop_string(ctx, -1, "Duktape");
  duk_pop(ctx);
}

// Needs install_host_objects to have run, since the texts go onto the existing Request object.
// Binding again overwrites the texts and ScriptingContext of the earlier request.
void bind_request(duk_context* ctx, PageScope& scope) {
  duk_get_global_string(ctx, "Request");
  put_text(ctx, "Method", scope.request.method);
  put_text(ctx, "Path", scope.request.path);
  put_text(ctx, "RemoteAddress", scope.request.remote_address);
  duk_pop(ctx);
  push_component(ctx, scope.scripting_context);
  duk_put_global_string(ctx, "ScriptingContext");
}

}  // namespace quorvane::serve
