#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// Keeps a unit's shadow at a fixed world offset from the unit, however the unit turns. The place is
// worked out again only when the unit's chain turns, scales or is re-parented (or someone else moved
// the shadow): the same place as working it out every frame.
class DropShadowController : public engine::Component {
public:
    glm::vec3 offset{0.0f};

    void Start() override;
    void Update() override;

private:
    std::uint64_t placedAt = UINT64_MAX;  // the chain's reshape stamp when last placed
    const engine::Node* placedUnder = nullptr;
    glm::vec3 placed{0.0f};
};

}  // namespace game
