#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// Keeps a unit's shadow at a fixed world offset from the unit, however the unit turns.
class DropShadowController : public engine::Component {
public:
    glm::vec3 offset{0.0f};

    void Start() override;
    void Update() override;
};

}  // namespace game
