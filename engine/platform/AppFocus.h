#pragma once
#include <functional>
#include <vector>

namespace engine {

// Whether the game's window has the player's attention: it loses it when another window takes the
// input focus or when it is minimised. The window reports changes; listeners hear each change once.
class AppFocus {
public:
    using Listener = std::function<void(bool focused)>;

    // The focus and its listeners, one of the engine's services.
    struct State {
        struct Entry {
            int id;
            Listener listener;
        };
        bool focused = true;
        int nextId = 1;
        std::vector<Entry> listeners;
    };

    static bool Has();
    // Records the state and, when it changed, tells every listener (in the order they were added).
    static void Set(bool focused);
    static int AddListener(Listener listener);  // gives an id for RemoveListener
    static void RemoveListener(int id);
    static void Reset();  // focused, no listeners

private:
    using Entry = State::Entry;
    static std::vector<Entry>& Listeners();
};

}  // namespace engine
