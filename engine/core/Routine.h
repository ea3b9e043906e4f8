#pragma once
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace engine {

// Something a routine waits for. Awaited objects live in the routine's frame while it waits,
// and the scene asks them once per frame whether the routine may go on.
class RoutineWait {
public:
    virtual ~RoutineWait() = default;
    virtual bool Ready() = 0;
};

class WaitSeconds : public RoutineWait {  // game time: stops while the time scale is 0
public:
    explicit WaitSeconds(float seconds);
    bool Ready() override;

private:
    float until;
};

class WaitRealSeconds : public RoutineWait {  // unscaled time
public:
    explicit WaitRealSeconds(float seconds);
    bool Ready() override;

private:
    float until;
};

class NextFrame : public RoutineWait {
public:
    NextFrame();
    bool Ready() override;

private:
    int frame;
};

// A stepped routine: a C++20 coroutine returning Routine, started with Component::StartRoutine.
// It runs at once up to its first co_await, then resumes in the routine phase of later frames.
// `co_await OtherRoutine()` runs the other one to its end first.
class Routine {
public:
    struct promise_type {
        RoutineWait* wait = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class W>
        auto await_transform(W w)
            requires std::is_base_of_v<RoutineWait, W>
        {
            struct Awaiter {
                W w;
                promise_type* p;
                bool await_ready() { return false; }
                void await_suspend(std::coroutine_handle<>) { p->wait = &w; }
                void await_resume() { p->wait = nullptr; }
            };
            return Awaiter{std::move(w), this};
        }
        auto await_transform(Routine child);

        // Routine frames come from a recycling pool, so starting routines in play does not touch the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Done() const { return !handle || handle.done(); }
    // Resumes once if what it waits for is ready; true while it has more to do.
    bool Step();
    Handle Release() { return std::exchange(handle, {}); }

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

class WaitRoutine : public RoutineWait {
public:
    explicit WaitRoutine(Routine r) : child(std::move(r)) {}
    bool Ready() override { return !child.Step(); }
    Routine child;
};

inline auto Routine::promise_type::await_transform(Routine child) {
    struct Awaiter {
        WaitRoutine w;
        promise_type* p;
        bool await_ready() { return !w.child.Step(); }  // the child runs at once up to its first wait
        void await_suspend(std::coroutine_handle<>) { p->wait = &w; }
        void await_resume() { p->wait = nullptr; }
    };
    return Awaiter{WaitRoutine(std::move(child)), this};
}

}  // namespace engine
