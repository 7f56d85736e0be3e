/*
 * Keeps a process-wide map from lower-cased class names to creator functions, filled by
 * register_class and read by CreateObject under one mutex.
 */
#include "nexolum/frame/factory.h"

#include <map>
#include <mutex>
#include <string>

#include "nexolum/frame/text.h"

namespace nexolum {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, Creator> creators;
};

// Built on first use, so registrations made during static initialisation find it ready whatever
// their order.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void register_class(std::string_view progid, Creator creator) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.creators[text::ascii_lower(progid)] = creator;
}

ObjectRef CreateObject(std::string_view progid) {
  Creator creator = nullptr;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.creators.find(text::ascii_lower(progid));
    if (it != r.creators.end()) creator = it->second;
  }
  // The lock is already released, so a creator may itself call CreateObject.
  if (!creator) raise_runtime(err::kCannotCreateObject);
  return creator();
}

}  // namespace nexolum
