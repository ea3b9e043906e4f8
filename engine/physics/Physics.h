#pragma once
#include <limits>

#include <glm/vec3.hpp>

namespace engine {

class Collider2D;

struct RaycastHit {
    Collider2D* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
};

// 3D queries for the thrown object's path preview, against the 2D colliders taken as infinitely
// deep along z. As in 3D engines, a sphere that already overlaps a collider at its start does not
// report it; so a cast straight along z never hits anything.
class Physics {
public:
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    // The 3D bodies' gravity, one of the engine's services.
    struct State {
        glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    };
    static glm::vec3 Gravity();
    static void SetGravity(glm::vec3 gravity);

    static RaycastHit SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                 float distance = std::numeric_limits<float>::infinity(),
                                 int layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
