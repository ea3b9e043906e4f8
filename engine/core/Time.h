#pragma once

namespace engine {

// Frame timing. Game time follows the time scale; unscaled time follows the wall clock of the frame.
// The engine advances it each frame.
class Time {
public:
    // The clock, one of the engine's services.
    struct State {
        float deltaTime = 0.0f;          // scaled seconds of this frame (fixedDeltaTime inside a fixed step)
        float unscaledDeltaTime = 0.0f;  // seconds of this frame
        float time = 0.0f;               // scaled seconds since the run began
        float unscaledTime = 0.0f;       // seconds since the run began
        float timeScale = 1.0f;          // 0 stops game time
        float fixedDeltaTime = 0.02f;    // 0.02 s
        int frameCount = 0;
    };

    static float Delta();
    static float UnscaledDelta();
    static float Elapsed();
    static float UnscaledElapsed();
    static float Scale();
    static void SetScale(float scale);
    static float FixedDelta();
    static void SetFixedDelta(float seconds);
    static int FrameCount();

    static void Reset();
};

}  // namespace engine
