// Tables in which a thread keeps results that depend on nothing but what they are kept under,
// shared by every engine of the thread: the same words and beginnings of words come back all
// the time. Each table is direct-mapped: a result takes the slot its key hashes to, replacing
// what was there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace zelvan {

// The thread's kCount slots of a table, zeroed, allocated at their first use; null when memory
// is exhausted, and then nothing is kept.
template <typename Slot, size_t kCount>
Slot *thread_slots() {
  static_assert((kCount & (kCount - 1)) == 0, "a hash picks a slot by its low bits");
  struct Free {
    void operator()(Slot *slots) const { std::free(slots); }
  };
  thread_local std::unique_ptr<Slot, Free> slots(
      static_cast<Slot *>(std::calloc(kCount, sizeof(Slot))));
  return slots.get();
}

}  // namespace zelvan
