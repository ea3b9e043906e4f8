#pragma once

namespace engine {

// Frame timing. Game time follows the time scale; unscaled time follows the wall clock of the frame.
class Time {
public:
    static float deltaTime;          // scaled seconds of this frame (fixedDeltaTime inside a fixed step)
    static float unscaledDeltaTime;  // seconds of this frame
    static float time;               // scaled seconds since the run began
    static float unscaledTime;       // seconds since the run began
    static float timeScale;          // 0 stops game time
    static float fixedDeltaTime;     // 0.02 s
    static int frameCount;

    static void Reset();
};

}  // namespace engine
