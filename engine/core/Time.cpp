#include "engine/core/Time.h"

namespace engine {

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::time = 0.0f;
float Time::unscaledTime = 0.0f;
float Time::timeScale = 1.0f;
float Time::fixedDeltaTime = 0.02f;
int Time::frameCount = 0;

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = 0.0f;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    frameCount = 0;
}

}  // namespace engine
