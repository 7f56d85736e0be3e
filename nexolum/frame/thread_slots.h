// Per-thread slots. Each library keeps what it holds per thread in a module object of its own,
// one per thread (apartment threading: nothing here is locked); most slots of a module are
// filled on first use and then keep their object until the thread ends.
#pragma once

#include <memory>
#include <utility>

namespace nexolum {

// A slot filled on first use: every caller gets the same object afterwards.
template <class T>
class LazySlot {
 public:
  // The object in the slot, made with `make()` first when the slot is empty.
  template <class Make>
  const std::shared_ptr<T>& get(Make&& make) {
    if (!value_) value_ = std::forward<Make>(make)();
    return value_;
  }
  // The object in the slot, or nullptr; never fills it.
  const std::shared_ptr<T>& peek() const { return value_; }

 private:
  std::shared_ptr<T> value_;
};

// The calling thread's module kept in `slot`, a thread_local of the module's own source file.
// On the first call on a thread the module is made and its Main runs.
template <class Module>
const std::shared_ptr<Module>& thread_module(std::shared_ptr<Module>& slot) {
  if (!slot) {
    slot = std::make_shared<Module>();
    slot->Main();
  }
  return slot;
}

}  // namespace nexolum
