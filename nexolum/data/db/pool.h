// The pool of engine sessions, as ODBC and OLE DB pool connections: a session whose connection
// closes is kept, per connection string and access (read-only or not), and the next open with
// the same settings takes it instead of opening the database again.
//
// A session comes back only clean (its release() rolled back what was open and dropped what
// the caller left) and only when nothing else holds it (a record set still open on it keeps it
// out). Idle sessions are kept for kIdleLifetime at most, kMaxIdlePerKey per key and kMaxIdle
// in all, the oldest going first. "Pooling=false" in a connection string keeps its sessions out.
// Safe to use from many threads; a session is used by one thread at a time. A child process
// made by fork() starts with an empty pool: the idle sessions it inherited share their
// connections with the parent, so the child neither uses nor closes them.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "nexolum/data/db/engine.h"

namespace nexolum::db {

class SessionPool {
 public:
  static constexpr std::chrono::seconds kIdleLifetime{60};
  static constexpr size_t kMaxIdlePerKey = 8;
  static constexpr size_t kMaxIdle = 32;

  // The process's pool.
  static SessionPool& instance();

  // An idle session for these settings, made ready by its reuse(), or a new one from the
  // provider the connection string names. Raises what finding the provider or opening raises.
  std::shared_ptr<Session> open(const SessionSettings& settings);
  // Takes back the session of a closing connection (see the top of this file). Never raises.
  void release(const SessionSettings& settings, std::shared_ptr<Session> session) noexcept;
  // Sessions the providers opened.
  int64_t opens() const { return opens_.load(std::memory_order_relaxed); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Idle {
    std::shared_ptr<Session> session;
    Clock::time_point since;
  };
  struct Entry {
    std::shared_ptr<Provider> provider;
    bool pooled = true;
    std::vector<Idle> idle;  // oldest first
  };

  static std::string key_of(const SessionSettings& settings);
  // The entry of `key`, made on first use (finding its provider). Needs mutex_.
  Entry& entry(const std::string& key, const SessionSettings& settings);
  // Takes the most recent idle session of `key` that has not expired; expired ones go to
  // `expired`. Needs mutex_.
  std::shared_ptr<Session> take_idle(Entry& e, std::vector<std::shared_ptr<Session>>& expired);
  // Removes idle sessions beyond the limits into `evicted`. Needs mutex_.
  void trim(Entry& e, std::vector<std::shared_ptr<Session>>& evicted);
  static void close_all(std::vector<std::shared_ptr<Session>>& sessions) noexcept;
  // In a child process after fork(): forgets the idle sessions without closing them.
  void abandon_idle() noexcept;

  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  size_t idle_count_ = 0;
  std::atomic<int64_t> opens_{0};
};

}  // namespace nexolum::db
