/*
 * Keeps the sessions in a map under one mutex and ends idle ones without a timer: find drops the
 * expired session it is asked for, and create now and then sweeps out the others.
 */
#include "session_store.h"

#include <iterator>

#include "random_token.h"

namespace quorvane::serve {

// last_sweep_ can call now_ here because now_ is declared, and so initialized, before it.
SessionStore::SessionStore(Clock::duration idle_limit, std::function<Clock::time_point()> now)
    : idle_limit_(idle_limit), now_(std::move(now)), last_sweep_(now_()) {}

std::shared_ptr<UserSession> SessionStore::find(std::string_view id) {
  const auto now = now_();
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return nullptr;
  // A session idle for exactly the limit is still live. Erasing drops only the map's reference, so
  // a request that already holds the session can finish with it.
  if (now - it->second.last_use > idle_limit_) {
    sessions_.erase(it);
    return nullptr;
  }
  it->second.last_use = now;
  return it->second.session;
}

std::shared_ptr<UserSession> SessionStore::create() {
  auto session = std::make_shared<UserSession>();
  session->id = random_token();
  session->token = random_token();
  const auto now = now_();
  std::lock_guard lock(mutex_);
  // Sweeping walks every session: at most once per tenth of the idle limit.
  if (now - last_sweep_ > idle_limit_ / 10) sweep_locked(now);
  sessions_[session->id] = Entry{session, now};
  return session;
}

void SessionStore::end(std::string_view id) {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(id);
  if (it != sessions_.end()) sessions_.erase(it);
}

size_t SessionStore::size() const {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

void SessionStore::sweep_locked(Clock::time_point now) {
  last_sweep_ = now;
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    it = now - it->second.last_use > idle_limit_ ? sessions_.erase(it) : std::next(it);
  }
}

}  // namespace quorvane::serve
