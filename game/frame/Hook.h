#pragma once
// Hooks: static multicast callback slots through which the game's components talk.
//
// Rules: adding appends (a handler already present is appended again); removing drops the last
// equal handler; an invocation calls the handlers that were in the slot when it began, in the
// order they were added; a query returns the last handler's result. Handlers are equal when
// both the instance and the method are the same.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "game/frame/HandlerSnapshot.h"

namespace game {

// What every hook shares: its name, its handler count, and the list of all hooks of the program (so
// that a test can see that a scene leaves none of them served, and every run starts with none served).
class HookBase {
public:
    HookBase(const HookBase&) = delete;
    HookBase& operator=(const HookBase&) = delete;
    const char* Name() const { return name; }
    virtual int HandlerCount() const = 0;
    virtual void Clear() = 0;
    static const std::vector<HookBase*>& All() { return Registry(); }

protected:
    explicit HookBase(const char* hookName) : name(hookName) { Registry().push_back(this); }
    ~HookBase() { std::erase(Registry(), this); }

private:
    static std::vector<HookBase*>& Registry() {
        static std::vector<HookBase*> hooks;
        return hooks;
    }
    const char* name;
};

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> : public HookBase {
public:
    explicit Hook(const char* hookName) : HookBase(hookName) { handlers.reserve(16); }

    template <auto Method, class C>
    void Add(C* instance) {
        handlers.push_back({instance, &Thunk<Method, C>});
    }
    template <auto Method, class C>
    void Remove(C* instance) {
        for (size_t i = handlers.size(); i-- > 0;) {
            if (handlers[i].instance == instance && handlers[i].call == &Thunk<Method, C>) {
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    bool IsServed() const { return !handlers.empty(); }
    int HandlerCount() const override { return static_cast<int>(handlers.size()); }

    // *Must be served*: with no handler it logs an error naming the hook and abandons the caller's step.
    R Invoke(Args... args) {
        if (handlers.empty()) {
            std::string message = std::string("hook ") + Name() + " must be served but has no handler";
            engine::Log::Error(message);
            throw engine::StepAbandoned(message);
        }
        return Call(args...);
    }
    // *If served*: nothing happens on an empty hook; a query yields none (a value-initialised result).
    R InvokeIfServed(Args... args) {
        if (handlers.empty()) return R();
        return Call(args...);
    }

    void Clear() override { handlers.clear(); }

private:
    struct Handler {
        void* instance;
        R (*call)(void*, Args...);
    };

    template <auto Method, class C>
    static R Thunk(void* instance, Args... args) {
        return (static_cast<C*>(instance)->*Method)(args...);
    }

    R Call(Args... args) {
        if (handlers.size() == 1) {  // most hooks have one handler: its copy is the whole snapshot
            const Handler h = handlers.front();
            return h.call(h.instance, args...);
        }
        HandlerSnapshot<Handler> snapshot(handlers);
        if constexpr (std::is_void_v<R>) {
            snapshot.ForEach([&](const Handler& h) { h.call(h.instance, args...); });
        } else {
            R result{};
            snapshot.ForEach([&](const Handler& h) { result = h.call(h.instance, args...); });
            return result;
        }
    }

    std::vector<Handler> handlers;
};

}  // namespace game
