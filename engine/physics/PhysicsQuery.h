#pragma once
#include <span>

#include <glm/vec2.hpp>

#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

// The circle queries shared by Physics2D and the 3D sphere casts.
class PhysicsQuery {
public:
    // With `skipStartOverlaps`, colliders the circle already overlaps at its start are passed by
    // (the 3D convention); otherwise they are hit at distance 0.
    static RaycastHit2D CircleCast(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                                   int layerMask, bool skipStartOverlaps);
    static int OverlapCircle(glm::vec2 point, float radius, int layerMask, std::span<Collider2D*> results);
};

}  // namespace engine
