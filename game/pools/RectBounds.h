#pragma once
#include <glm/vec3.hpp>

namespace game {

// Two corners of a rectangle laid on the horizontal X-Z plane.
struct RectBounds {
    glm::vec3 topRight{0.0f};
    glm::vec3 bottomLeft{0.0f};
};

}  // namespace game
