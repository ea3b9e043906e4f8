#pragma once
#include <glm/vec2.hpp>

namespace engine {

class Collider2D;
class Rigidbody2D;

// The result of a 2D query; tests false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    glm::vec2 point{0.0f};     // where the ray (or the cast circle's surface) meets the collider
    glm::vec2 normal{0.0f};    // the surface normal at the hit, facing the caster
    glm::vec2 centroid{0.0f};  // circle casts: the circle's centre at the hit; rays: the point
    float distance = 0.0f;
    float fraction = 0.0f;     // distance / the cast's length

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* GetRigidbody() const;
};

}  // namespace engine
