#pragma once
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// Inside a routine: `co_await engine::WaitTween{handle};` goes on in the first routine phase after
// the tween has ended (completed, killed or dropped with its target). An empty handle does not wait.
class WaitTween : public RoutineWait {
public:
    explicit WaitTween(TweenHandle tween) : handle(tween) {}
    bool Ready() override { return !handle.IsActive(); }

private:
    TweenHandle handle;
};

}  // namespace engine
