// The host objects of page scripts: Server, Request, Response, Session, Application and
// ScriptingContext. Nothing else of the server, the file system or the process is reachable.
//
//   Server.CreateObject(progid)  a new "Nexolum.CMain", "Nexolum.treeview" or "Quorvane.CRM"
//                                (any other name raises 429); a class with OnStartPage receives
//                                it with the request's ScriptingContext, and OnEndPage at the end
//   Server.HTMLEncode(value)     the value as text, escaped for HTML (the page library's `esc`)
//   Request.QueryString(name)    a query-string value, undefined when absent (several values of
//                                the name are joined by ", "); without a name the number of
//                                values (also Request.QueryStringCount())
//   Request.Form(name)           a posted form value, as QueryString gives it: the boxes of one
//                                name that a form checked come as "3, 5"
//   Request.Method, Request.Path the request's method and path
//   Response.Write(value, ...)   appends each value as text (null and undefined write nothing)
//   Response.WriteRows(rs, template)  writes the template once for each row of the record set rs
//                                from its current row to the end, each "{FIELD}" escaped as
//                                esc() writes it (record_rows.h); rs is left at its end
//   Response.Redirect(url)       a redirect to a page of this site; ends the page
//   Response.End()               ends the page; what was written is sent
//   Response.SetStatus(code), Response.SetContentType(type)
//   Session.Value(name), Session.SetValue(name, value)   session variables (values, not objects)
//   Session.Token()              the token that forms of this session must post as "_token"
//   Session.Abandon()            ends the session after this request (also when the page
//                                fails afterwards)
//   Session.Renew()              after this request the session goes on under a new id and
//                                token (a log-in calls it, then redirects)
//   Request.RemoteAddress        the client's address
//   Application.Value(name)      the application's variables (from the settings file)
//   ScriptingContext             the request's scripting context, a component wrapper
// Values convert as js_values.h says; texts are written as the components write values (numbers
// with a decimal comma, dates as dd/mm/yyyy).
#pragma once

#include "duktape.h"
#include "page_scope.h"

namespace quorvane::serve {

// Installs the host objects into the heap's global environment and removes the engine's own
// extensions that reach outside the language (the `Duktape` object). They answer for the page
// that the heap's `host` names (a PageScope); while it names none (the page library run before a
// request) every call of them raises 5.
void install_host_objects(duk_context* ctx);

// Gives the host objects the request of `scope`: Request.Method, Path and RemoteAddress, and
// ScriptingContext. The heap's `host` must name `scope` while scripts run.
void bind_request(duk_context* ctx, PageScope& scope);

// True when `url` stays on this site: a path ("/x", not "//x") or a relative reference without a
// scheme, and no control characters.
bool local_url(std::string_view url);

}  // namespace quorvane::serve
