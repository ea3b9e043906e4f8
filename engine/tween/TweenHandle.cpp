/*
 * Each call looks its tween up in the pool by index and generation, and does nothing or gives a
 * neutral answer when the tween has ended. No pointer to a record is kept between calls.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/tween/TweenPool.h"

namespace engine {

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenRecord* t = TweenPool::Instance().Get(*this)) t->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // Once started, a tween no longer looks at its delay, so a late change is ignored.
    if (TweenRecord* t = TweenPool::Instance().Get(*this); t && !t->started) t->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle TweenHandle::SetSpeedBased(bool speedBased) const {
    // The speed is turned into a duration once, at the start; after that the flag must not change.
    if (TweenRecord* t = TweenPool::Instance().Get(*this); t && !t->started) t->speedBased = speedBased;
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool realTime) const {
    if (TweenRecord* t = TweenPool::Instance().Get(*this)) t->realTime = realTime;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (TweenRecord* t = TweenPool::Instance().Get(*this)) t->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) const { TweenPool::Instance().Kill(*this, complete); }

bool TweenHandle::IsActive() const { return TweenPool::Instance().Get(*this) != nullptr; }

bool TweenHandle::IsPlaying() const {
    const TweenRecord* t = TweenPool::Instance().Get(*this);
    return t && t->started;
}

float TweenHandle::Elapsed() const {
    const TweenRecord* t = TweenPool::Instance().Get(*this);
    return t && t->started ? std::min(t->elapsed, t->duration) : 0.0f;
}

float TweenHandle::Duration() const {
    const TweenRecord* t = TweenPool::Instance().Get(*this);
    // Until a speed-based tween starts, its `duration` field holds the speed, so 0 is given
    // instead.
    if (!t || (t->speedBased && !t->started)) return 0.0f;
    return std::max(t->duration, 0.0f);
}

}  // namespace engine
