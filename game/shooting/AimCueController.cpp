#include "game/shooting/AimCueController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shooting/ShooterController.h"
#include "game/shooting/TrajectoryDot.h"
#include "game/shooting/TrajectorySystem.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AimCueController)

void AimCueController::Describe(engine::TypeBuilder<AimCueController>& t) {
    t.Field("shooter", &AimCueController::shooter).Required()
        .Field("deadBandAlpha", &AimCueController::deadBandAlpha)
        .Field("fadeSpeed", &AimCueController::fadeSpeed)
        .Field("armedPulseAlpha", &AimCueController::armedPulseAlpha)
        .Field("armedPulseRate", &AimCueController::armedPulseRate);
}

void AimCueController::Update() {
    if (!shooter) return;
    // Real time: a tutorial panel may hold game time while the path is on screen.
    const float dt = engine::Time::UnscaledDelta();
    const bool held = engine::Input::GetMouseButton(0);
    const bool armed = shooter->isDragging && !held;
    const bool cancelling = shooter->isDragging && held && !shooter->CheckMousePosition();
    const float target = cancelling ? deadBandAlpha : 1.0f;
    const float step = fadeSpeed * dt;
    faded = faded < target ? std::min(target, faded + step) : std::max(target, faded - step);

    pulseTime = armed ? pulseTime + dt : 0.0f;
    const float wave = 0.5f + 0.5f * std::cos(pulseTime * armedPulseRate * 2.0f * std::numbers::pi_v<float>);
    const float alpha = faded * (armed ? armedPulseAlpha + (1.0f - armedPulseAlpha) * wave : 1.0f);
    // The preview restyles its dots when the aim changes, so the cue is laid over them every frame
    // it is not plain.
    if (alpha == 1.0f && shown == 1.0f) return;
    shown = alpha;
    ApplyToDots(alpha);
}

void AimCueController::ApplyToDots(float alpha) const {
    if (!shooter->trajectorySystem) return;
    for (TrajectoryDot* dot : shooter->trajectorySystem->trajectoryDots) {
        if (!dot || !dot->dotRenderer) continue;
        dot->dotRenderer->color.a = static_cast<float>(dot->color.a) / 255.0f * alpha;
    }
}

}  // namespace game
