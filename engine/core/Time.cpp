/*
 * Gives access to the clock in the bound Time::State, looking it up again on each call so that a
 * change of binding takes effect at once.
 */
#include "engine/core/Time.h"

#include "engine/core/Service.h"

namespace engine {
namespace {
Time::State& S() { return Service<Time::State>::Get(); }
}  // namespace

float Time::Delta() { return S().deltaTime; }
float Time::UnscaledDelta() { return S().unscaledDeltaTime; }
float Time::Elapsed() { return S().time; }
float Time::UnscaledElapsed() { return S().unscaledTime; }
float Time::Scale() { return S().timeScale; }
void Time::SetScale(float scale) { S().timeScale = scale; }
float Time::FixedDelta() { return S().fixedDeltaTime; }
void Time::SetFixedDelta(float seconds) { S().fixedDeltaTime = seconds; }
int Time::FrameCount() { return S().frameCount; }

// Assigning a fresh State brings back the member defaults, such as a scale of 1 and a fixed step
// of 0.02 s.
void Time::Reset() { S() = State{}; }

}  // namespace engine
