#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

// A small value naming one tween of the pool (slot index + generation). Safe to keep and to use
// after its tween has ended: then every setter is a no-op and IsActive() is false.
// A default-constructed handle names no tween.
//
// Setters return a copy of the handle, so they chain:
//   Tweens::MoveY(node, 0.0f, 3.0f).SetSpeedBased().SetEase(Ease::InCubic).OnComplete([this] { Land(); });
// Callbacks are std::function: keep captures to at most 16 bytes (`this` plus a pointer or two ints);
// libstdc++ stores such callables inline, so starting a tween allocates nothing.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle SetEase(Ease ease) const;
    // Seconds to wait before the tween starts; its start value is read when the wait is over.
    // Only before the tween has started.
    TweenHandle SetDelay(float seconds) const;
    // The duration given is a speed (world units, degrees, scale or alpha units per second); the
    // duration becomes distance / speed when the tween starts. Only before the tween has started.
    TweenHandle SetSpeedBased(bool speedBased = true) const;
    // true: advance by unscaled (real) time, going on while the time scale is 0. Default false: game time.
    TweenHandle SetUpdate(bool realTime) const;
    // Runs once, after the final value has been applied. Not run when the tween is killed
    // without completing or dropped with its target's entity.
    TweenHandle OnComplete(std::function<void()> callback) const;

    // Ends the tween now. With `complete` the final value is applied and the completion runs.
    // A no-op on an ended tween or an empty handle.
    void Kill(bool complete = false) const;

    bool IsActive() const;   // neither completed, killed nor dropped
    bool IsPlaying() const;  // active and past its delay (started)
    float Elapsed() const;   // seconds since the tween started (after its delay); 0 when not active
    float Duration() const;  // seconds; for a speed-based tween known once started; 0 when not active

    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenPool;
    TweenHandle(std::uint32_t i, std::uint32_t g) : index(i), generation(g) {}
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live tween
};

}  // namespace engine
