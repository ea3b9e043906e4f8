#include "game/units/DropShadowController.h"

#include <cmath>
#include <cstring>

#include "engine/core/Audience.h"
#include "engine/core/Fields.h"

namespace game {

ENGINE_REGISTER_COMPONENT(DropShadowController)

void DropShadowController::Start() { offset = GetNode().LocalPosition(); }

void DropShadowController::Update() {
    if (!engine::Audience::Present()) return;  // only the picture reads a shadow's place
    // The offset seen from the unit: the unit's own position cancels out, only its turn and scale count.
    engine::Node& node = GetNode();
    const engine::Node* parent = node.Parent();
    if (!parent) return;
    const std::uint64_t stamp = parent->ChainReshapeStamp();
    const glm::vec3& now = node.LocalPosition();
    if (stamp == placedAt && parent == placedUnder && std::memcmp(&now, &placed, sizeof placed) == 0) return;
    placedAt = stamp;
    placedUnder = parent;
    const glm::vec3 local = parent->InverseTransformVector(offset);
    // A unit shrunk to nothing (popping in or out) has no inverse; the shadow stays where it was.
    if (std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z)) node.SetLocalPosition(local);
    placed = node.LocalPosition();
}

}  // namespace game
