#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace game {

class DangerZoneController;

// On a unit: blinks a warning overlay while the unit is near the danger zone.
class BubbleDangerShakeController : public engine::Component {
public:
    engine::Entity* shakeColorObject = nullptr;  // the overlay that blinks
    float checkDistance = 0.0f;                  // vertical distance to the zone within which it blinks
    float shakeDuration = 0.0f;                  // seconds on, and seconds off, per blink
    DangerZoneController* dangerZoneController = nullptr;
    bool canShake = true;

    static void Describe(engine::TypeBuilder<BubbleDangerShakeController>& t) {
        t.Field("shakeColorObject", &BubbleDangerShakeController::shakeColorObject)
            .Field("checkDistance", &BubbleDangerShakeController::checkDistance)
            .Field("shakeDuration", &BubbleDangerShakeController::shakeDuration);
    }

    // A unit taken again from its pool starts a new life: no blink left over from the last one.
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Blink();
};

}  // namespace game
