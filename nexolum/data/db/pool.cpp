/*
 * Hands out database sessions by their settings and keeps returned ones for a later open. open()
 * picks an idle session under mutex_, then calls reuse() or the provider with the lock released;
 * release() lets the session clean itself up before it locks, files and trims. Sessions leaving
 * the pool gather in a local vector that reaches close_all() after the lock is dropped, so a slow
 * close doesn't hold up other threads. idle_count_ must stay equal to the sum of the entries' idle
 * sizes.
 */
#include "nexolum/data/db/pool.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "nexolum/frame/text.h"

namespace nexolum::db {
namespace {

bool pooling_refused(const std::map<std::string, std::string>& parts) {
  const auto it = parts.find("pooling");
  if (it == parts.end()) return false;
  const std::string value = text::ascii_lower(it->second);
  return value == "false" || value == "no" || value == "0";
}

}  // namespace

SessionPool& SessionPool::instance() {
  static SessionPool pool;
  // The static initializer registers the handlers once. Holding mutex_ across the fork means no
  // other thread can be halfway through changing entries_ when the child gets its copy; parent and
  // child then each unlock their own.
  static const bool fork_handlers = [] {
    pthread_atfork([] { pool.mutex_.lock(); }, [] { pool.mutex_.unlock(); },
                   [] {
                     pool.mutex_.unlock();
                     pool.abandon_idle();
                   });
    return true;
  }();
  (void)fork_handlers;
  return pool;
}

void SessionPool::abandon_idle() noexcept {
  // Never freed: closing a session would end the connection the parent still uses.
  for (auto& [key, e] : entries_) {
    if (e.idle.empty()) continue;
    // Moving the vector into a heap object that nobody deletes keeps the session destructors from
    // running. If that allocation fails, going on would destroy the sessions, so the process
    // aborts.
    if (!new (std::nothrow) std::vector<Idle>(std::move(e.idle))) std::abort();
    e.idle.clear();
  }
  idle_count_ = 0;
}

std::string SessionPool::key_of(const SessionSettings& settings) {
  std::string key = settings.connection_string;
  // The zero byte marks where the connection string ends: "Data Source=a" opened for reading at
  // level 4096 gives that text, a zero byte, then "r4096".
  key.push_back('\0');
  key.push_back(settings.mode == mode::kRead ? 'r' : 'w');
  key += std::to_string(settings.isolation_level);
  return key;
}

SessionPool::Entry& SessionPool::entry(const std::string& key, const SessionSettings& settings) {
  auto it = entries_.find(key);
  if (it != entries_.end()) return it->second;
  const auto parts = parse_connection_string(settings.connection_string);
  const auto name = parts.find("provider");
  Entry e;
  // Runs with mutex_ held and takes the registry's lock inside it, so registry code must not call
  // into the pool under its own lock. If the provider isn't found, the exception leaves no entry
  // behind and the next open looks again.
  e.provider = find_provider(name == parts.end() ? std::string_view() : std::string_view(name->second));
  e.pooled = !pooling_refused(parts);
  return entries_.emplace(key, std::move(e)).first->second;
}

std::shared_ptr<Session> SessionPool::take_idle(Entry& e, std::vector<std::shared_ptr<Session>>& expired) {
  const auto now = Clock::now();
  // Newest first, so once one session has expired all those left are older and the loop empties
  // the vector. An age of exactly 60 seconds still counts as usable.
  while (!e.idle.empty()) {
    Idle idle = std::move(e.idle.back());
    e.idle.pop_back();
    --idle_count_;
    if (now - idle.since <= kIdleLifetime) return std::move(idle.session);
    expired.push_back(std::move(idle.session));
  }
  return nullptr;
}

std::shared_ptr<Session> SessionPool::open(const SessionSettings& settings) {
  const std::string key = key_of(settings);
  while (true) {
    std::shared_ptr<Provider> provider;
    std::shared_ptr<Session> candidate;
    std::vector<std::shared_ptr<Session>> expired;
    {
      std::lock_guard lock(mutex_);
      Entry& e = entry(key, settings);
      provider = e.provider;
      candidate = take_idle(e, expired);
    }
    close_all(expired);
    if (!candidate) {
      auto session = provider->open(settings);
      opens_.fetch_add(1, std::memory_order_relaxed);
      return session;
    }
    bool ready = false;
    try {
      ready = candidate->reuse(settings);
    } catch (...) {
    }
    // A session that refuses or throws in reuse() is closed and the loop tries the next idle one,
    // until none is left and the provider opens a new one.
    if (ready) return candidate;
    std::vector<std::shared_ptr<Session>> unusable{std::move(candidate)};
    close_all(unusable);
  }
}

void SessionPool::release(const SessionSettings& settings, std::shared_ptr<Session> session) noexcept {
  if (!session) return;
  std::vector<std::shared_ptr<Session>> to_close;
  bool clean = false;
  if (session.use_count() == 1 && session->is_open()) {
    try {
      clean = session->release();
    } catch (...) {
    }
  }
  if (clean) {
    try {
      const std::string key = key_of(settings);
      std::lock_guard lock(mutex_);
      auto it = entries_.find(key);
      if (it != entries_.end() && it->second.pooled) {
        it->second.idle.push_back({std::move(session), Clock::now()});
        ++idle_count_;
        trim(it->second, to_close);
      }
    } catch (...) {
      // Without memory for the pool the session is closed instead.
    }
  }
  if (session) to_close.push_back(std::move(session));
  close_all(to_close);
}

void SessionPool::trim(Entry& e, std::vector<std::shared_ptr<Session>>& evicted) {
  const auto now = Clock::now();
  auto drop_front = [&](Entry& from) {
    evicted.push_back(std::move(from.idle.front().session));
    from.idle.erase(from.idle.begin());
    --idle_count_;
  };
  while (!e.idle.empty() && (e.idle.size() > kMaxIdlePerKey || now - e.idle.front().since > kIdleLifetime)) {
    drop_front(e);
  }
  // The limit across keys is checked after the key's own. With four keys holding 8 each, a session
  // filed under a fifth makes 33, and the oldest front of any entry is dropped.
  while (idle_count_ > kMaxIdle) {
    Entry* oldest = nullptr;
    for (auto& [key, other] : entries_) {
      if (!other.idle.empty() && (!oldest || other.idle.front().since < oldest->idle.front().since)) oldest = &other;
    }
    if (!oldest) break;
    drop_front(*oldest);
  }
}

void SessionPool::close_all(std::vector<std::shared_ptr<Session>>& sessions) noexcept {
  for (auto& s : sessions) {
    try {
      if (s && s->is_open()) s->close();
    } catch (...) {
    }
  }
  sessions.clear();
}

}  // namespace nexolum::db
