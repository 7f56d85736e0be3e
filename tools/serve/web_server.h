// The HTTP side of `quorvane serve`: reads requests, finds the page, keeps the session, checks
// the form token, has the page run on a page thread and writes its result.
//
// GET and POST of /NAME run the page NAME.js of the pages folder (403 for a path that is not a
// page name or leaves the folder, 404 for none). /static/... are the files of the static folder.
// Every response of a page carries the session cookie (HttpOnly, SameSite=Lax); a post whose
// "_token" form value (or X-Quorvane-Token header) is not its session's token is refused with
// 403 before any page code runs.
#pragma once

#include <memory>

#include "settings.h"

namespace quorvane::serve {

class WebServer {
 public:
  // Settings as complete_settings leaves them.
  explicit WebServer(const ServeSettings& settings);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds the listening socket; returns the port (the one chosen when the setting is 0).
  // Throws std::runtime_error when it cannot bind.
  int bind();
  // Serves until stop() (from another thread); returns false when listening failed.
  bool serve();
  void stop();
  // True from the moment serve() accepts connections until it returns.
  bool running() const;

  // The cookie that carries the session.
  static constexpr const char* kSessionCookie = "quorvane_session";
  // The form value (and header) that carries the session's token.
  static constexpr const char* kTokenField = "_token";
  static constexpr const char* kTokenHeader = "X-Quorvane-Token";

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorvane::serve
