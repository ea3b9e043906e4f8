#pragma once
#include "engine/core/Engine.h"

namespace engine {

// Drives the tweens: in the frame's tween phase (after routines) it advances game-time tweens by
// Time::Delta() (standing still at time scale 0) and real-time tweens by Time::UnscaledDelta().
// Add one to the engine (app and test world do). Its destruction drops every tween.
class TweenModule : public EngineModule {
public:
    TweenModule() = default;
    ~TweenModule() override;
    void LateFrame() override;
};

}  // namespace engine
