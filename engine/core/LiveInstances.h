#pragma once
// The enabled instances of one component type, with a creation number for each instance that
// orders them (the list itself is in no particular order: readers sort or pick by that number).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class LiveInstances {
public:
    static const std::vector<T*>& All() { return List(); }
    static std::uint64_t NextCreationOrder() {
        static std::uint64_t next = 0;
        return next++;
    }
    // Adds `item` unless `registered` says it is in already.
    static void Enter(T* item, bool& registered) {
        if (registered) return;
        List().push_back(item);
        registered = true;
    }
    // Takes `item` out if it is in.
    static void Leave(T* item, bool& registered) {
        if (!registered) return;
        auto& all = List();
        auto it = std::find(all.begin(), all.end(), item);
        if (it != all.end()) {
            *it = all.back();
            all.pop_back();
        }
        registered = false;
    }
    // For a reader that keeps the list sorted in place.
    static std::vector<T*>& List() {
        static std::vector<T*> all;
        return all;
    }
};

}  // namespace engine
