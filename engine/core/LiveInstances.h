#pragma once
// The enabled instances of one component type, with a creation number for each instance that
// orders them (the list itself is in no particular order: readers sort or pick by that number).
// The engine's services hold one for each type that needs it.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class LiveInstances {
public:
    const std::vector<T*>& All() const { return all; }
    std::uint64_t NextCreationOrder() { return next++; }
    // Adds `item` unless `registered` says it is in already.
    void Enter(T* item, bool& registered) {
        if (registered) return;
        all.push_back(item);
        registered = true;
    }
    // Takes `item` out if it is in.
    void Leave(T* item, bool& registered) {
        if (!registered) return;
        auto it = std::find(all.begin(), all.end(), item);
        if (it != all.end()) {
            *it = all.back();
            all.pop_back();
        }
        registered = false;
    }
    // For a reader that keeps the list sorted in place.
    std::vector<T*>& List() { return all; }

private:
    std::vector<T*> all;
    std::uint64_t next = 0;
};

}  // namespace engine
