/*
 * Turns queued pointer events into per-frame button state. The Queue functions only append;
 * BeginFrame shows the batch to the taps, applies it in order and empties the queue, so queries
 * between two calls see one steady state. Only button 0 exists, and other buttons read as not
 * pressed.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Service.h"

namespace engine {
namespace {
using Kind = PointerEvent::Kind;
using State = Input::State;
State& S() { return Service<Input::State>::Get(); }
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
glm::vec2 Input::MousePosition() { return S().position; }

void Input::QueuePress(glm::vec2 screen) { S().queue.push_back({Kind::Press, screen}); }
void Input::QueueMove(glm::vec2 screen) { S().queue.push_back({Kind::Move, screen}); }
void Input::QueueRelease(glm::vec2 screen) { S().queue.push_back({Kind::Release, screen}); }
bool Input::HasQueuedEvents() { return !S().queue.empty(); }

void Input::AddTap(InputTap& tap) { S().taps.push_back(&tap); }

void Input::RemoveTap(InputTap& tap) {
    auto& taps = S().taps;
    taps.erase(std::remove(taps.begin(), taps.end(), &tap), taps.end());
}

void Input::BeginFrame() {
    State& s = S();
    s.down = s.up = false;
    for (InputTap* tap : s.taps) tap->OnInputFrame(s.queue);
    for (const PointerEvent& e : s.queue) {
        s.position = e.position;
        // Only a change of state counts: a second press while held sets nothing. Press and release
        // in one batch leave down and up true and held false.
        if (e.kind == Kind::Press && !s.held) {
            s.held = true;
            s.down = true;
        } else if (e.kind == Kind::Release && s.held) {
            s.held = false;
            s.up = true;
        }
    }
    s.queue.clear();
}

// Leaves the taps registered; they go only through RemoveTap.
void Input::Reset() {
    State& s = S();
    s.queue.clear();
    s.held = s.down = s.up = false;
    s.position = {kScreenWidth / 2.0f, kScreenHeight / 2.0f};
}

}  // namespace engine
