#pragma once
#include <glm/vec2.hpp>

namespace game {

// The corners of the visible screen in world units (x and y), seen through the main camera at
// screen depth 0; without an active camera, through the engine's default view.
struct ScreenCorners {
    glm::vec2 bottomLeft{0.0f};
    glm::vec2 bottomRight{0.0f};
    glm::vec2 topRight{0.0f};
    glm::vec2 topLeft{0.0f};

    static ScreenCorners Take();
};

}  // namespace game
