#pragma once
// The notification a pool kind sends after every single spawn and every give-back.
#include <cstddef>
#include <vector>

#include "game/frame/HandlerSnapshot.h"

namespace game {

// The empty payload of a pool notification.
struct PoolEventArgs {};

// A multicast list of handlers (sender, event data) with the same rules as the game's hooks:
// adding appends (a handler already present is appended again), removing drops the last equal
// handler, and an invocation calls the handlers that were present when it began, in the order
// they were added. Handlers are equal when both the instance and the method are the same.
template <class Sender>
class PoolChangeEvent {
public:
    class Handler {
    public:
        Handler() = default;
        // A handler that calls `Method(Sender&, const PoolEventArgs&)` on `target`.
        template <auto Method, class C>
        static Handler Of(C* target) {
            Handler h;
            h.instance = target;
            h.call = &Thunk<Method, C>;
            return h;
        }
        bool operator==(const Handler&) const = default;

    private:
        friend class PoolChangeEvent;
        template <auto Method, class C>
        static void Thunk(void* target, Sender& sender, const PoolEventArgs& args) {
            (static_cast<C*>(target)->*Method)(sender, args);
        }
        void* instance = nullptr;
        void (*call)(void*, Sender&, const PoolEventArgs&) = nullptr;
    };

    void Add(const Handler& handler) {
        if (handler.call) handlers.push_back(handler);
    }
    void Remove(const Handler& handler) {
        for (size_t i = handlers.size(); i-- > 0;) {
            if (handlers[i] == handler) {
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    bool HasHandlers() const { return !handlers.empty(); }
    int HandlerCount() const { return static_cast<int>(handlers.size()); }

    void Invoke(Sender& sender, const PoolEventArgs& args) {
        HandlerSnapshot<Handler> snapshot(handlers);
        snapshot.ForEach([&](const Handler& h) { h.call(h.instance, sender, args); });
    }

private:
    std::vector<Handler> handlers;
};

}  // namespace game
