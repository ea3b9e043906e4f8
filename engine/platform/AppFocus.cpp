/*
 * Keeps the window's focus state in a shared service and passes each change of it to the
 * registered listeners.
 */
#include "engine/platform/AppFocus.h"

#include <algorithm>

#include "engine/core/Service.h"

namespace engine {
std::vector<AppFocus::Entry>& AppFocus::Listeners() { return Service<AppFocus::State>::Get().listeners; }

bool AppFocus::Has() { return Service<AppFocus::State>::Get().focused; }

void AppFocus::Set(bool nowFocused) {
    bool& focused = Service<AppFocus::State>::Get().focused;
    // A repeated report of the same state ends here, so listeners hear only real changes.
    if (nowFocused == focused) return;
    focused = nowFocused;
    // A listener may add or remove listeners: only those present now are told.
    const std::vector<Entry> snapshot = Listeners();
    for (const Entry& e : snapshot) {
        const auto& now = Listeners();
        // The snapshot holds copies, so ids tell whether an earlier listener in this round has
        // removed this one.
        const bool stillThere = std::any_of(now.begin(), now.end(), [&](const Entry& x) { return x.id == e.id; });
        if (stillThere && e.listener) e.listener(focused);
    }
}

int AppFocus::AddListener(Listener listener) {
    const int id = Service<AppFocus::State>::Get().nextId++;
    Listeners().push_back({id, std::move(listener)});
    return id;
}

void AppFocus::RemoveListener(int id) {
    auto& l = Listeners();
    l.erase(std::remove_if(l.begin(), l.end(), [id](const Entry& e) { return e.id == id; }), l.end());
}

void AppFocus::Reset() {
    // nextId keeps counting, so an id from before the reset cannot remove a listener added after
    // it.
    Service<AppFocus::State>::Get().focused = true;
    Listeners().clear();
}

}  // namespace engine
