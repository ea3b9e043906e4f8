#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// One queued pointer event, in canvas pixels.
struct PointerEvent {
    enum class Kind : std::uint8_t { Press, Move, Release };
    Kind kind = Kind::Press;
    glm::vec2 position{0.0f};
};

// Sees, once a frame, the pointer events that frame is about to apply (none on most frames).
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void OnInputFrame(const std::vector<PointerEvent>& events) = 0;
};

// The primary pointer (mouse or first finger) in screen pixels of the logical canvas
// (1080 x 1920, origin at the bottom left, y up). Events are queued and take effect at the
// start of the next frame, so a press and a release in one frame are both seen.
class Input {
public:
    static constexpr int kScreenWidth = 1080;
    static constexpr int kScreenHeight = 1920;

    // The pointer and its queued events, one of the engine's services.
    struct State {
        std::vector<PointerEvent> queue;
        std::vector<InputTap*> taps;
        bool held = false, down = false, up = false;
        glm::vec2 position{kScreenWidth / 2.0f, kScreenHeight / 2.0f};
        State() { queue.reserve(64); }
    };

    static bool GetMouseButtonDown(int button = 0);  // pressed this frame
    static bool GetMouseButton(int button = 0);      // held
    static bool GetMouseButtonUp(int button = 0);    // released this frame
    static glm::vec2 MousePosition();
    static int ScreenWidth() { return kScreenWidth; }
    static int ScreenHeight() { return kScreenHeight; }

    // Feeding the pointer (the window, scripted input and tests).
    static void QueuePress(glm::vec2 screen);
    static void QueueMove(glm::vec2 screen);
    static void QueueRelease(glm::vec2 screen);
    static bool HasQueuedEvents();

    // Taps (replay recorders) see every frame's events before they are applied. Not owned.
    static void AddTap(InputTap& tap);
    static void RemoveTap(InputTap& tap);

    static void BeginFrame();  // applies the queued events
    static void Reset();
};

}  // namespace engine
