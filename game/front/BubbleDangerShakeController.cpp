#include "game/front/BubbleDangerShakeController.h"

#include <cmath>

#include "engine/core/Audience.h"
#include "game/front/DangerZoneController.h"

namespace game {

void BubbleDangerShakeController::OnEnable() {
    // A blink cut short by the unit's deactivation would otherwise keep it from ever blinking again.
    canShake = true;
    if (shakeColorObject) shakeColorObject->SetActive(false);
}

void BubbleDangerShakeController::Start() {
    dangerZoneController = DangerZoneController::e_GetDangerZoneController.Invoke();
}

void BubbleDangerShakeController::Update() {
    // The blink is for the eye only.
    if (!canShake || !dangerZoneController || !engine::Audience::Present()) return;
    const float dy = dangerZoneController->GetNode().Position().y - GetNode().Position().y;
    if (std::fabs(dy) <= checkDistance) StartRoutine(Blink());
}

engine::Routine BubbleDangerShakeController::Blink() {
    canShake = false;
    if (shakeColorObject) shakeColorObject->SetActive(true);
    co_await engine::WaitSeconds{shakeDuration};
    if (shakeColorObject) shakeColorObject->SetActive(false);
    // Without this dark pause the next Update could relight the overlay at once.
    co_await engine::WaitSeconds{shakeDuration};
    canShake = true;
}

ENGINE_REGISTER_COMPONENT(BubbleDangerShakeController)

}  // namespace game
