// The users' sessions: each one is known by a random cookie value, holds its Session variables
// and the token that its forms must send back, and ends after a set time without requests.
//
// Safe to use from many threads. A session found by one request may be in use by another request
// of the same user at the same time; its variables lock themselves.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "nexolum/host/inprocess.h"

namespace quorvane::serve {

using Clock = std::chrono::steady_clock;

struct UserSession {
  std::string id;     // the cookie value
  std::string token;  // what every post of this session must carry
  std::shared_ptr<nexolum::host::InProcessSession> variables = std::make_shared<nexolum::host::InProcessSession>();
};

class SessionStore {
 public:
  // Sessions end after `idle_limit` without a request. `now` is the clock (tests move it).
  explicit SessionStore(Clock::duration idle_limit, std::function<Clock::time_point()> now = Clock::now);

  // The live session with cookie value `id`, its idle time started again; nullptr when there is
  // none or it has been idle for longer than the limit (it then ends).
  std::shared_ptr<UserSession> find(std::string_view id);

  // A new session with a fresh random id and token. Also ends the sessions idle for too long.
  std::shared_ptr<UserSession> create();

  // Ends the session (nothing when it is not known).
  void end(std::string_view id);

  // The number of live sessions (idle ones not yet swept included).
  size_t size() const;

 private:
  struct Entry {
    std::shared_ptr<UserSession> session;
    Clock::time_point last_use;
  };
  // Ends every session idle for longer than the limit. Requires mutex_.
  void sweep_locked(Clock::time_point now);

  const Clock::duration idle_limit_;
  const std::function<Clock::time_point()> now_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> sessions_;
  Clock::time_point last_sweep_;
};

}  // namespace quorvane::serve
