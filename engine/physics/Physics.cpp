#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Service.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsQuery.h"

namespace engine {

// The colliders are prisms along z, so a sphere moving along d meets them exactly when its
// circle in the xy plane, moving along d's xy part, meets their outlines.
glm::vec3 Physics::Gravity() { return Service<Physics::State>::Get().gravity; }
void Physics::SetGravity(glm::vec3 gravity) { Service<Physics::State>::Get().gravity = gravity; }

RaycastHit Physics::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float distance, int layerMask) {
    RaycastHit result;
    const float len = glm::length(direction);
    if (!(len > 1e-5f) || std::isnan(distance) || distance < 0.0f) return result;
    const glm::vec3 d = direction / len;
    const glm::vec2 planar(d.x, d.y);
    const float planarLength = glm::length(planar);
    if (planarLength <= 1e-5f) return result;  // along z: only start overlaps, which are not reported
    distance = std::min(distance, Physics2D::kUnlimited);
    const RaycastHit2D hit = PhysicsQuery::CircleCast({origin.x, origin.y}, radius, planar / planarLength,
                                                      distance * planarLength, layerMask, true);
    if (!hit) return result;
    result.collider = hit.collider;
    result.distance = hit.distance / planarLength;
    result.point = glm::vec3(hit.point, origin.z + d.z * result.distance);
    result.normal = glm::vec3(hit.normal, 0.0f);
    return result;
}

}  // namespace engine
