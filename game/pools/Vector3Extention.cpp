/*
 * Draws random points, lays 2D rectangles on the ground plane and replaces a vector's height, all
 * without stored state.
 */
#include "game/pools/Vector3Extention.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace game {

namespace {
// Ordering the ends first lets callers pass min and max swapped on any axis.
float Between(float a, float b) { return engine::Random::Range(std::min(a, b), std::max(a, b)); }
}  // namespace

glm::vec3 Vector3Extention::Random(const glm::vec3& /*myVector*/, const glm::vec3& min, const glm::vec3& max) {
    const float x = Between(min.x, max.x);
    const float y = Between(min.y, max.y);
    const float z = Between(min.z, max.z);
    return {x, y, z};
}

RectBounds Vector3Extention::GetBounds(const glm::vec4& rect, const glm::vec3& playerPosition) {
    // Rect (-2, 1, 4, 6) at position (10, 0, 5) has centre offset (0, 4) and half sizes 2 and 3,
    // giving topRight (12, 0, 12) and bottomLeft (8, 0, 6).
    const float halfX = rect.z / 2.0f;
    const float halfY = rect.w / 2.0f;
    const float centreX = rect.x + rect.z / 2.0f;
    const float centreY = rect.y + rect.w / 2.0f;
    RectBounds bounds;
    bounds.topRight = {playerPosition.x + centreX + halfX, playerPosition.y, playerPosition.z + centreY + halfY};
    bounds.bottomLeft = {playerPosition.x + centreX - halfX, playerPosition.y, playerPosition.z + centreY - halfY};
    return bounds;
}

// Works on a by-value copy, so the caller's vector is unchanged.
glm::vec3 Vector3Extention::SetY(glm::vec3 myVector, float y) {
    myVector.y = y;
    return myVector;
}

}  // namespace game
