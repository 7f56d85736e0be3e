// The providers by name, and the sessions they open through the pool.
#include <map>
#include <mutex>

#include "nexolum/data/db/engine.h"
#include "nexolum/data/db/pool.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::db {
namespace {

constexpr std::string_view kDefaultProvider = "SQLite";

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Provider>> providers;
};

// A function-local static is built on first call, so a provider registered during another file's
// static initialization still finds a constructed registry.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void register_provider(std::string_view name, std::shared_ptr<Provider> provider) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Names are stored in lower case, and registering a name again replaces its provider. Pool
  // entries made earlier keep the provider they already found.
  r.providers[text::ascii_lower(name)] = std::move(provider);
}

std::shared_ptr<Provider> find_provider(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.providers.find(text::ascii_lower(name));
  // Only an empty name falls back to the default, and only when nothing is registered under the
  // empty name itself. An unknown name raises instead of opening a different engine.
  if (it == r.providers.end() && name.empty()) it = r.providers.find(text::ascii_lower(kDefaultProvider));
  if (it == r.providers.end() || !it->second) raise_runtime(err::kProviderNotFound, "Nexolum.Connection");
  return it->second;
}

std::shared_ptr<Session> open_session(const SessionSettings& settings) { return SessionPool::instance().open(settings); }

void release_session(const SessionSettings& settings, std::shared_ptr<Session> session) noexcept {
  SessionPool::instance().release(settings, std::move(session));
}

int64_t engine_opens() { return SessionPool::instance().opens(); }

Session& SessionLease::get() const {
  // Checked on each access, because the session can be closed while the lease still refers to it.
  if (!session_ || !session_->is_open()) raise_runtime(err::kObjectClosed, "Nexolum.Connection");
  return *session_;
}

}  // namespace nexolum::db
