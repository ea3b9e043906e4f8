#pragma once
// The copy of a handler list that one invocation walks, so that handlers added or removed while it
// runs take effect from the next invocation on.
#include <cstddef>
#include <vector>

namespace game {

// The snapshots of one handler type live on a shared stack that only grows (nested invocations
// stack up on it), so a steady game allocates nothing here once the stack has reached its largest size.
template <class Handler>
class HandlerSnapshot {
public:
    explicit HandlerSnapshot(const std::vector<Handler>& handlers) : stack(Stack()), begin(stack.size()) {
        stack.insert(stack.end(), handlers.begin(), handlers.end());
        end = stack.size();
    }
    ~HandlerSnapshot() { stack.resize(begin); }
    HandlerSnapshot(const HandlerSnapshot&) = delete;
    HandlerSnapshot& operator=(const HandlerSnapshot&) = delete;

    // Calls `call(handler)` for each handler of the snapshot, in the order they were added.
    template <class F>
    void ForEach(F&& call) {
        for (size_t i = begin; i < end; ++i) {
            Handler h = stack[i];  // by value: a nested invocation may grow the stack
            call(h);
        }
    }

private:
    static std::vector<Handler>& Stack() {
        static std::vector<Handler> shared;
        return shared;
    }

    std::vector<Handler>& stack;
    size_t begin;
    size_t end = 0;
};

}  // namespace game
