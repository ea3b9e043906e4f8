#pragma once
// The enabled instances of one component type, with a creation number for each instance that
// orders them (the list itself is in no particular order: readers sort or pick by that number).
// The engine's services hold one for each type that needs it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// An instance's place in its LiveInstances list, kept by the instance: taking it out needs no search.
struct LiveSlot {
    bool registered = false;
    std::size_t index = 0;  // where it was put; checked before use, as a reader may reorder the list
};

template <class T>
class LiveInstances {
public:
    const std::vector<T*>& All() const { return all; }
    std::uint64_t NextCreationOrder() { return next++; }
    // Adds `item` unless `slot` says it is in already.
    void Enter(T* item, LiveSlot& slot) {
        if (slot.registered) return;
        slot.index = all.size();
        all.push_back(item);
        slots.push_back(&slot);
        slot.registered = true;
    }
    // Takes `item` out if it is in: the last one takes its place.
    void Leave(T* item, LiveSlot& slot) {
        if (!slot.registered) return;
        size_t i = slot.index;
        if (i >= all.size() || all[i] != item) i = static_cast<size_t>(std::find(all.begin(), all.end(), item) - all.begin());
        if (i < all.size()) {
            all[i] = all.back();
            all.pop_back();
            slots[i] = slots.back();
            slots.pop_back();
            if (i < slots.size()) slots[i]->index = i;  // a hint only, should a reader have reordered the list
        }
        slot.registered = false;
    }
    // For a reader that keeps the list sorted in place.
    std::vector<T*>& List() { return all; }

private:
    std::vector<T*> all;
    std::vector<LiveSlot*> slots;  // the slot of each item of `all`, in the order items came and went
    std::uint64_t next = 0;
};

}  // namespace engine
