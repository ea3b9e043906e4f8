#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The live components of one update phase, in the order they were registered with their scene.
// Components join and leave as they become live or not, also while the list is being run: one
// that joins ahead of the running position is run in this pass, one behind it waits for the next,
// one that leaves is skipped. So a pass visits exactly what a walk over every registered component,
// asking each whether it is live, would visit, without walking the inactive ones (pooled units).
class UpdateList {
public:
    void Join(Component& c, std::uint64_t order);
    void Leave(std::uint64_t order);
    void Clear();

    template <class F>
    void Run(F&& run) {
        ++running;
        for (cursor = 0; cursor < entries.size(); ++cursor)
            if (Component* c = entries[cursor].component) run(*c);
        if (--running == 0 && holes > 0) Compact();
    }

private:
    struct Entry {
        std::uint64_t order;
        Component* component;  // nullptr: left while the list was being run
    };
    void Compact();

    std::vector<Entry> entries;  // ascending order
    std::size_t cursor = 0;      // the entry being run
    int running = 0;
    std::size_t holes = 0;
};

}  // namespace engine
