#include "game/units/DropShadowController.h"

#include <cmath>

#include "engine/core/Fields.h"

namespace game {

ENGINE_REGISTER_COMPONENT(DropShadowController)

void DropShadowController::Start() { offset = GetNode().LocalPosition(); }

void DropShadowController::Update() {
    // The offset seen from the unit: the unit's own position cancels out, only its turn and scale count.
    engine::Node* parent = GetNode().Parent();
    if (!parent) return;
    const glm::vec3 local = parent->InverseTransformVector(offset);
    // A unit shrunk to nothing (popping in or out) has no inverse; the shadow stays where it was.
    if (std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z)) GetNode().SetLocalPosition(local);
}

}  // namespace game
