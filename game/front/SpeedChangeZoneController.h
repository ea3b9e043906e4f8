#pragma once
#include "engine/physics/Collider2D.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Collider2D;
}

namespace game {

// A place on the field that gives the wall a new speed once, when the wall or an enemy unit
// first reaches it.
class SpeedChangeZoneController : public engine::Component {
public:
    float newSpeed = 0.0f;

    static void Describe(engine::TypeBuilder<SpeedChangeZoneController>& t) {
        t.Needs<engine::Collider2D>().Field("newSpeed", &SpeedChangeZoneController::newSpeed);
    }

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
